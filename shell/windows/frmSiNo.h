#pragma once
#include "shell/windows/Form.h"

#include <QColor>

class QLabel;

// The program's own message window, shown modal: a Yes/No question answered in
// state().answers.RispostaSiNo (1 yes, 2 no, untouched when closed with the close box),
// or a one-button notice after MostraSoloOk. Every load starts from the design:
// both buttons, the captions of the language file, the blue message colour and
// the title "Question".
class frmSiNo final : public Form {
    Q_OBJECT
public:
    static frmSiNo& instance();

    // Colour of the message as the callers give it: 0x00BBGGRR, as the window
    // designs store colours (33023 is the orange of error texts).
    static QColor coloreDaValore(int valore);
    static constexpr int kColoreErrore = 33023;
    static QColor coloreDesign() { return QColor(56, 131, 188); }

    // One-button notice: the No button hides, the Yes button takes the caption
    // and moves to the middle.
    void MostraSoloOk(const QString& TestoOK);

    // The message; pending window messages run after a change, as the callers expect.
    void ImpostaNota(const QString& testo);
    void ImpostaColoreNota(const QColor& colore);
    QColor coloreNota() const;

    void cmdSi_Click();
    void cmdNo_Click();

protected:
    void buildControls(QWidget* root) override;
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSiNo() : Form(QStringLiteral("frmSiNo")) {}
    void dispondiPulsanti();
};
