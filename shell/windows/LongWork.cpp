/*
 * Runs one long operation at a time from a window, with a scoped Running object keeping the window
 * busy and the hourglass up. The operation's reports through LongWork drive the shared progress
 * window. A Cancel reaches the work through state().answers.AnnullaOperazione, which each report
 * reads after letting pending events run.
 */
#include "shell/windows/LongWork.h"

#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/BusyWindow.h"
#include "shell/windows/Form.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/frmProgress.h"

namespace {

bool g_running = false;
constexpr int kRefreshMs = 100;
int g_lateWindowMs = 1000;

// For as long as a long operation runs: the window busy (BusyWindow), the
// hourglass; all undone in reverse, with the progress window gone first,
// whatever ends the work.
class Running {
public:
    // `busy` may be null: BusyWindow then binds m_unused, which must stay declared before m_window
    // so it exists when m_window is built.
    Running(Form& form, bool* busy) : m_window(form, busy ? *busy : m_unused) { g_running = true; }
    ~Running()
    {
        // This runs before the members are destroyed, so the progress window is gone before the
        // window takes input again and the hourglass ends.
        frmProgress& progress = frmProgress::instance();
        if (progress.isLoaded())
            progress.unload();
        g_running = false;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool m_unused = false; // the busy flag of a window that keeps none
    const BusyWindow m_window;
    BusyCursor m_hourglass;
};

} // namespace

bool LongWork::stopAsked() const { return state().answers.AnnullaOperazione; }

void LongWork::forgetStop() { state().answers.AnnullaOperazione = false; }

bool LongWork::keepGoing()
{
    // The first call, with the timer never started, lets events run at once.
    if (!m_refresh.isValid() || m_refresh.elapsed() >= kRefreshMs) {
        letEventsRun();
        m_refresh.start();
    }
    return !stopAsked();
}

bool LongWork::report(const WorkProgress& p)
{
    frmProgress& f = frmProgress::instance();
    if (m_aside || p.inOwnWindow) {
        if (!m_aside) {
            m_aside = true;
            if (f.isLoaded())
                f.unload();
        }
        return keepGoing();
    }
    if (m_shown && !f.isLoaded())
        return false; // gone while the work runs: a Cancel
    if (!m_shown && m_late && m_running.elapsed() < g_lateWindowMs)
        return keepGoing();
    // The window's own ProgMax and TotFile are compared too, so a change in the maximum or the
    // file count is drawn.
    const bool changed = !m_shown || p.stageKey != m_stage || p.position != m_position ||
                         p.fileNumber != m_fileNumber || p.maximum != f.ProgMax || p.fileCount != f.TotFile;
    if (!changed)
        return keepGoing();
    if (!m_shown) {
        m_shown = true;
        f.ProgMax = p.maximum;
        f.TotFile = p.fileCount;
        f.IndiceFile = 0;
        f.show(); // its load clears the Cancel flag
    }
    if (p.stageKey != m_stage) {
        m_stage = p.stageKey;
        f.setStageText(LeggiStringaLingua(p.stageKey));
    }
    m_position = p.position;
    m_fileNumber = p.fileNumber;
    f.ProgMax = p.maximum;
    f.TotFile = p.fileCount;
    // Position 3 is drawn as Progresso(2). A position of 0 or less draws an empty bar and leaves
    // the file step as it was.
    if (p.position > 0) {
        f.Progresso(p.position - 1);
        f.Step(p.fileNumber);
    } else {
        f.Progresso(0);
    }
    letEventsRun();
    // Events just ran, so the next keepGoing waits its 100 ms from here.
    m_refresh.start();
    return !stopAsked();
}

bool LongWork::askYesNo(const QString& title, const QString& text)
{
    frmProgress& f = frmProgress::instance();
    const bool shown = f.isLoaded();
    if (shown)
        f.hide();
    const bool yes = ::askYesNo(title, text) == 1;
    // The window comes back only if it showed before the question.
    if (shown)
        f.show();
    letEventsRun();
    return yes;
}

bool longWorkRunning() { return g_running; }

int progressWindowDelay() { return g_lateWindowMs; }

void setProgressWindowDelayForTests(int milliseconds) { g_lateWindowMs = milliseconds; }

bool runWithProgress(Form& form, const std::function<void(LongWork&)>& work, bool* busy)
{
    // A start made while another operation runs, even from inside it, is refused.
    if (g_running)
        return false;
    const Running running(form, busy);
    state().answers.AnnullaOperazione = false;
    LongWork progress;
    // This is the clock the late showing of the progress window measures from.
    progress.m_running.start();
    work(progress);
    return true;
}
