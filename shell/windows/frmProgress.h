#pragma once
#include "shell/windows/ProgressWindow.h"

#include <cstdint>

class FormTimer;

// The progress window of the long operations: a bar, a percentage, an
// optional file counter and the blinking stage text lblOperazione, kept on top
// while loaded. Cancel only raises state().answers.AnnullaOperazione; the running
// operation tests it and stops by itself; the close box and Escape are Cancel too.
//
// Use: set ProgMax (and TotFile when counting files), load() or show() the
// window, call Progresso for a start position, then per stage set
// lblOperazione and call Step / IncrementaContatoreFile, testing
// AnnullaOperazione between steps; unload() at the end. The members and the
// position keep their values across an unload.
class frmProgress final : public ProgressWindow {
    Q_OBJECT
public:
    static frmProgress& instance();

    int32_t ProgMin = 0;
    int32_t ProgMax = 0;
    int32_t TotFile = 0;
    int32_t IndiceFile = 0;

    void Progresso(int32_t valProg);
    void Step(int32_t NumFile = 0, bool IndiceFileAutomatico = false);
    void IncrementaContatoreFile();
    // The stage text (the caption of lblOperazione).
    void setStageText(const QString& text);

    int32_t position() const { return m_position; }

    void picAnnulla_Click();
    void tmrCicla_Timer();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool onQueryUnload(UnloadMode mode) override;
    void onUnload() override;

private:
    frmProgress() : ProgressWindow(QStringLiteral("frmProgress"), 7) {}
    void drawBar();

    Control<FormTimer> tmrCicla;

    int32_t m_position = 0;
};
