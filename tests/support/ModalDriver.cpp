/*
 * Lets tests act inside modal windows, whose own event loops would otherwise block the test. One
 * application-wide event filter holds a queue of actions. whenModalShows arms the filter and
 * enqueues an action, and each Show of a modal top-level window takes the oldest action and posts
 * it to run once that window's loop is going. answerNextSiNo builds on this for the message
 * window: it records what the window showed, then clicks Yes or No or closes it.
 */
#include "tests/support/ModalDriver.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/frmSiNo.h"
#include "tests/support/WindowHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Watches every Show event of the application for a modal top-level window.
class ModalWatcher final : public QObject {
public:
    // First in, first out: each qualifying Show takes exactly one action.
    QQueue<std::function<void()>> actions;

    // Installs the filter at most once, and only once a QApplication exists; a call made before
    // that leaves the watcher unarmed until the next call.
    void arm()
    {
        if (!m_installed && qApp) {
            qApp->installEventFilter(this);
            m_installed = true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Shows with nothing queued, and objects that are not widgets, pass through without a
        // cast.
        if (event->type() == QEvent::Show && !actions.isEmpty() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // The copy window takes the input while a copy runs but has no
            // modal loop to answer in.
            if (w->isWindow() && w->isModal() && !w->property("tirkModalWithoutLoop").toBool()) {
                // Queued, so the action runs inside the window's modal loop
                // rather than before it has started.
                std::function<void()> action = actions.dequeue();
                // The zero-delay timer runs the action from the event loop, which by then is the
                // modal window's loop. With qApp as the context, the call is dropped if the
                // application is gone.
                QTimer::singleShot(0, qApp, std::move(action));
            }
        }
        // The event is never consumed, so the window still shows.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_installed = false;
};

ModalWatcher& watcher()
{
    // One watcher for the whole run: queued actions carry over between tests unless
    // clearModalActions drops them.
    static ModalWatcher w;
    return w;
}

QString labelText(frmSiNo& f, const char* name)
{
    auto* l = f.control<QLabel>(QLatin1String(name));
    return wholeText(l);
}

} // namespace

void whenModalShows(std::function<void()> action)
{
    watcher().arm();
    watcher().actions.enqueue(std::move(action));
}

int pendingModalActions() { return static_cast<int>(watcher().actions.size()); }

void clearModalActions() { watcher().actions.clear(); }

void answerNextSiNo(SiNoAnswer answer, SiNoSeen* seen)
{
    whenModalShows([answer, seen] {
        frmSiNo& f = frmSiNo::instance();
        // If another modal window took this action, the test fails and that window is closed so
        // its loop returns instead of hanging the test.
        if (!f.isModalShowing()) {
            ADD_FAILURE() << "the modal window shown is not the message window";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        if (seen) {
            seen->shown = true;
            seen->title = f.widget()->windowTitle();
            seen->text = labelText(f, "lblNota");
            seen->color = f.noteColour();
            auto* no = f.control<QWidget>(QStringLiteral("cmdNo"));
            // Counts as one-button only when cmdNo exists and is hidden within the window; a
            // missing cmdNo gives false.
            seen->oneButton = no && !no->isVisibleTo(f.widget());
            seen->yesCaption = labelText(f, "lblYes");
            seen->noCaption = labelText(f, "lblNo");
        }
        switch (answer) {
        case SiNoAnswer::Yes: f.control<ClickableLabel>(QStringLiteral("cmdSi"))->click(); break;
        case SiNoAnswer::No: f.control<ClickableLabel>(QStringLiteral("cmdNo"))->click(); break;
        case SiNoAnswer::Close: f.widget()->close(); break;
        }
    });
}
