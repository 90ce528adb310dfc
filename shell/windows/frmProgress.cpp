/*
 * Drives the single progress window of the long operations. Each update loads the window when
 * needed, moves the position, redraws the bar and lets pending events run, so the window repaints
 * and Cancel can be clicked while the operation works. Cancel, whether by its button or by the
 * close box through allowUnload, raises AnnullaOperazione and replaces the stage text. onLoad
 * clears that flag again. A one-second timer toggles the stage label's visibility to make it
 * blink, and onUnload stops that timer.
 */
#include "shell/windows/frmProgress.h"
#include "shell/windows/Builder.h"
#include "shell/windows/SempreInPrimoPiano.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"

#include "shell/windows/ClickableLabel.h"

frmProgress& frmProgress::instance()
{
    static frmProgress f;
    return f;
}

void frmProgress::buildControls(Builder& b)
{
    buildProgressControls(b, QStringLiteral("Progress"), &frmProgress::picAnnulla_Click);
    tmrCicla = b.timer(QStringLiteral("tmrCicla"), 1000, &frmProgress::tmrCicla_Timer, Builder::TimerStart::Running);
}

void frmProgress::onLoad()
{
    // Each load clears the flag and empties the bar, so a cancel of an earlier operation does not
    // stop the next one.
    state().answers.AnnullaOperazione = false;
    setBarWidth(0);
    SempreInPrimoPiano(widget(), true);
}

bool frmProgress::onQueryUnload(UnloadMode mode)
{
    return allowUnload(mode, [this] { picAnnulla_Click(); });
}

void frmProgress::onUnload()
{
    tmrCicla->stop();
    unloadFromTop();
}

void frmProgress::drawBar()
{
    // The width is the position's share of ProgMax, e.g. position 50 of ProgMax 200 draws a
    // quarter of kBarFull.
    setBarWidth(static_cast<double>(m_position) / ProgMax * kBarFull);
}

void frmProgress::Progresso(int32_t valProg)
{
    load();
    m_position = valProg;
    // An out-of-range position is still stored but draws nothing, and ProgMax 0 is refused before
    // drawBar divides by it.
    if (m_position < ProgMin || m_position > ProgMax || ProgMax == 0)
        return;
    drawBar();
    letEventsRun();
}

void frmProgress::Step(int32_t NumFile, bool IndiceFileAutomatico)
{
    load();
    ++m_position;
    if (m_position > ProgMax || m_position < ProgMin)
        return;
    if (ProgMax != 0) {
        drawBar();
        letEventsRun();
        // Whole percent, rounded down, in integers: 57.99 % never shows as 58 %
        // and 100 % never as 99 % through a floating-point remainder.
        const int64_t scaled = static_cast<int64_t>(m_position) * 100;
        int64_t percent = scaled / ProgMax;
        // Integer division truncates toward zero, so this step turns it into rounding down when
        // the signs differ: -150/100 truncates to -1 with remainder -50, and becomes -2.
        if ((scaled % ProgMax != 0) && ((scaled < 0) != (ProgMax < 0)))
            --percent;
        lblPerc->setText(QString::number(percent) + QLatin1Char('%'));
    }
    if (NumFile > 0) {
        // With IndiceFileAutomatico the counter counts on by one; otherwise it takes NumFile as
        // the current file.
        IndiceFile = IndiceFileAutomatico ? IndiceFile + 1 : NumFile;
        lblNumFile->setText(QString::number(IndiceFile) + QLatin1Char('/') + QString::number(TotFile));
        lblNumFile->setVisible(true);
        letEventsRun();
    } else {
        lblNumFile->setVisible(false);
    }
}

void frmProgress::IncrementaContatoreFile()
{
    load();
    ++IndiceFile;
    lblNumFile->setText(QString::number(IndiceFile) + QLatin1Char('/') + QString::number(TotFile));
    lblNumFile->setVisible(true);
    letEventsRun();
}

void frmProgress::setStageText(const QString& text)
{
    load();
    lblOperazione->setText(text);
}

void frmProgress::picAnnulla_Click()
{
    if (!isLoaded())
        return;
    state().answers.AnnullaOperazione = true;
    lblOperazione->setText(LeggiStringaLingua("70008"));
    letEventsRun();
}

void frmProgress::tmrCicla_Timer()
{
    if (lblOperazione)
        lblOperazione->setVisible(!lblOperazione->isVisibleTo(widget()));
}
