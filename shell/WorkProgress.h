#pragma once
#include <QString>
#include <functional>

// Where a long operation stands (a save, a card write, a card import), as
// every one of them tells it to the window that runs it: the stage, shown by
// the text of its language key, the bar's position of its maximum and, while
// files or rows are counted, which one of how many.
struct WorkProgress {
    QString stageKey;   // language key of the stage's text
    int position = 0;   // of `maximum`
    int maximum = 0;
    int fileNumber = 0; // 1-based, of fileCount; 0 shows no counter
    int fileCount = 0;
    // From here on the work shows in a window of its own (the copy window):
    // the progress window goes for the rest of the run, and reports only ask
    // whether to stop.
    bool inOwnWindow = false;

    static WorkProgress shownInOwnWindow(int position = 0)
    {
        WorkProgress p;
        p.position = position;
        p.inOwnWindow = true;
        return p;
    }
};

// Told of every stage and every counted step; returning false asks the
// operation to stop where it can.
using WorkProgressFn = std::function<bool(const WorkProgress&)>;
