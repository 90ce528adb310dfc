/*
 * Runs a copy behind a progress window that shows only once the copy has lasted the delay,
 * refreshes at most every 100 ms and offers a Cancel. CopiaFiles resets the single window, gives
 * copyPairs a callback into onProgress and unloads the window when the copy returns. onProgress
 * returns false once picAnnulla_Click set the flag, which stops the copy, and a cancelled result
 * is recorded in state().answers.AnnullaOperazione.
 */
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/Builder.h"
#include "shell/windows/SempreInPrimoPiano.h"
#include "shell/windows/ShownName.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"

#include "shell/windows/ClickableLabel.h"

namespace {
int g_windowDelayMs = 700;
constexpr int kRefreshMs = 100;
} // namespace

void setCopyWindowDelayForTests(int milliseconds) { g_windowDelayMs = milliseconds; }

frmCopyProgress& frmCopyProgress::instance()
{
    static frmCopyProgress f;
    return f;
}

void frmCopyProgress::buildControls(Builder& b)
{
    buildProgressControls(b, QStringLiteral("Copy"), &frmCopyProgress::picAnnulla_Click);
    // Input goes to this window only while it shows, without a modal loop of
    // its own: the copy itself drives it.
    b.root()->setWindowModality(Qt::ApplicationModal);
    b.root()->setProperty("tirkModalWithoutLoop", true);
}

void frmCopyProgress::onLoad()
{
    lblOperazione->clear();
    lblPerc->setText(QStringLiteral("0%"));
    setBarWidth(0);
    SempreInPrimoPiano(widget(), true);
}

bool frmCopyProgress::onQueryUnload(UnloadMode mode)
{
    return allowUnload(mode, [this] { picAnnulla_Click(); });
}

void frmCopyProgress::onUnload() { unloadFromTop(); }

void frmCopyProgress::picAnnulla_Click()
{
    // Only the first press counts, and a press after the window unloaded does nothing.
    if (!isLoaded() || m_cancelled)
        return;
    m_cancelled = true;
    lblOperazione->setText(LeggiStringaLingua("70008"));
    // Lets the label repaint before the copy's next onProgress reads the flag.
    letEventsRun();
}

bool frmCopyProgress::onProgress(const CopyProgress& p)
{
    if (!isLoaded() && m_started.elapsed() >= g_windowDelayMs) {
        show();
        // Invalidated so the first refresh happens in the same call that shows the window.
        m_lastRefresh.invalidate();
    }
    if (isLoaded() && !m_cancelled &&
        (!m_lastRefresh.isValid() || m_lastRefresh.elapsed() >= kRefreshMs)) {
        m_lastRefresh.start();
        // For example, 50 of 200 bytes gives 0.25: the bar at a quarter of kBarFull and "25%". A
        // total of 0 keeps the bar empty.
        const double fraction =
            p.bytesTotal > 0 ? static_cast<double>(p.bytesDone) / static_cast<double>(p.bytesTotal) : 0.0;
        setBarWidth(fraction * kBarFull);
        lblPerc->setText(QString::number(static_cast<int>(fraction * 100)) + QLatin1Char('%'));
        lblNumFile->setText(QString::number(p.fileNumber) + QLatin1Char('/') + QString::number(p.fileCount));
        showName(lblOperazione, EstraiNomeFile(p.source));
        letEventsRun();
    }
    return !m_cancelled;
}

OpResult CopiaFiles(const QList<CopyPair>& pairs, CopyFlush flush)
{
    frmCopyProgress& w = frmCopyProgress::instance();
    // The window is one object for every copy, so each copy clears the flag and restarts both
    // clocks.
    w.m_cancelled = false;
    w.m_started.start();
    w.m_lastRefresh.invalidate();
    const OpResult result = copyPairs(pairs, [&w](const CopyProgress& p) { return w.onProgress(p); }, flush);
    if (w.isLoaded())
        w.unload();
    letEventsRun();
    if (result.isCancelled())
        state().answers.AnnullaOperazione = true;
    return result;
}

OpResult CopiaFiles(QString& sources, QString& destinations)
{
    QList<CopyPair> pairs;
    // A failure in the lists returns before any copy starts or any window shows.
    if (OpResult r = pairsFromLists(sources, destinations, &pairs); !r)
        return r;
    return CopiaFiles(pairs);
}
