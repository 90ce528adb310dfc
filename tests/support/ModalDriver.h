#pragma once
#include <QColor>
#include <QString>
#include <functional>

// Tests click in modal windows: a modal show runs its own event loop, so the
// test queues what to do before the code under test shows the window.

// Runs `action` once the next modal window is shown (from inside its modal
// loop). Several calls queue up: each modal showing takes the oldest action.
void whenModalShows(std::function<void()> action);
// Actions still waiting for their modal window.
int pendingModalActions();
// Drops the waiting actions (the test fixture does it after each test).
void clearModalActions();

// What the next message window showed when it was answered.
struct SiNoSeen {
    bool shown = false;
    QString title;
    QString text;
    QColor color;
    bool oneButton = false; // MostraSoloOk was used
    QString yesCaption;
    QString noCaption;
};

enum class SiNoAnswer { Yes, No, Close };

// Answers the next message window (frmSiNo): its Yes (or single) button, its
// No button, or its close box. `seen` (optional) receives what it showed and
// must outlive the showing.
void answerNextSiNo(SiNoAnswer answer, SiNoSeen* seen = nullptr);
