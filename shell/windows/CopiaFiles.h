#pragma once
#include "shell/FileCopy.h"
#include "shell/Result.h"
#include "shell/windows/ProgressWindow.h"

#include <QElapsedTimer>

// Copies the pairs with the copy window and its Cancel (shown once the copy
// lasts long enough to be worth watching). A cancel by the user sets
// state().answers.AnnullaOperazione; failures come back in the result for the caller
// to report. `flush` as copyPairs takes it.
OpResult CopiaFiles(const QList<CopyPair>& pairs, CopyFlush flush = CopyFlush::EachFile);
// The same for callers holding two "|"-separated lists (a leading "|" is
// dropped from both, in the caller's texts too).
OpResult CopiaFiles(QString& sources, QString& destinations);

// How long a copy runs before its window shows; tests set 0.
void setCopyWindowDelayForTests(int milliseconds);

// The copy window: the look of the progress window, with the file being
// copied as its stage text. While shown it takes the program's input, so no
// other window can start work in the middle of a copy.
class frmCopyProgress final : public ProgressWindow {
    Q_OBJECT
public:
    static frmCopyProgress& instance();

    bool cancelled() const { return m_cancelled; }
    void picAnnulla_Click();

private:
    friend OpResult CopiaFiles(const QList<CopyPair>& pairs, CopyFlush flush);
    frmCopyProgress() : ProgressWindow(QStringLiteral("frmCopyProgress"), 20) {}
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool onQueryUnload(UnloadMode mode) override;
    void onUnload() override;
    // Called for every block; shows the window when due and refreshes it at
    // most every 100 ms. False once the user cancelled.
    bool onProgress(const CopyProgress& p);

    bool m_cancelled = false;
    QElapsedTimer m_started;
    QElapsedTimer m_lastRefresh;
};
