#pragma once
#include "shell/WorkProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

class Form;

// What a long operation started from a window gets from runWithProgress:
// the progress window, moved by what the operation reports, and the user's
// Cancel (state().answers.AnnullaOperazione).
class LongWork {
public:
    // Shows `p`, loading the progress window at the first report. A report
    // `inOwnWindow` puts the window away for good: a window of the work's own
    // (the copy window) shows what follows, and later reports only tell
    // whether to stop. The window is touched only
    // when something shown changes; in between, pending events run at most
    // every 100 ms, so a Cancel is seen. False once the user asked to stop.
    bool report(const WorkProgress& p);
    WorkProgressFn reporter()
    {
        return [this](const WorkProgress& p) { return report(p); };
    }
    bool stopAsked() const;
    // Work that is often quick (adding a few files) shows the progress window
    // only once it has run this long (progressWindowDelay()); until then the
    // hourglass alone tells the user to wait. Reports meanwhile let events run.
    void showProgressLate() { m_late = true; }
    // A stop asked before now is not meant for what follows.
    void forgetStop();
    // A yes/no question asked while the work runs: the progress window steps
    // out of its way and comes back. True for Yes.
    bool askYesNo(const QString& title, const QString& text);

    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

private:
    friend bool runWithProgress(Form&, const std::function<void(LongWork&)>&, bool*);
    LongWork() = default;
    // Between changes shown: pending events run at most every 100 ms, so a
    // Cancel is seen. False once the user asked to stop.
    bool keepGoing();

    QString m_stage;
    bool m_late = false;
    QElapsedTimer m_running;
    int m_position = -1;
    int m_fileNumber = -1;
    bool m_shown = false;
    bool m_aside = false;
    QElapsedTimer m_refresh;
};

// Runs `work` as a long operation of `form`: meanwhile the window takes no
// input, the pointer is the hourglass and `busy` (when given, for the
// window's query-unload) is true. One long operation at a time: while one
// runs, another start is refused and false comes back without running
// `work`. The Cancel flag is cleared first. At the end, also when `work`
// throws, the progress window is gone, the pointer is back and the window
// takes input again.
bool runWithProgress(Form& form, const std::function<void(LongWork&)>& work, bool* busy = nullptr);

// True while a long operation runs.
bool longWorkRunning();

// How long work that shows its progress late runs before the progress window
// shows (one second); tests set 0.
int progressWindowDelay();
void setProgressWindowDelayForTests(int milliseconds);
