#pragma once
#include "shell/windows/Form.h"
#include "shell/windows/Style.h"

#include <QColor>

class ClickableLabel;
class QScrollArea;
class Shape;

// The program's own message window, shown modal: a Yes/No question answered in
// state().answers.RispostaSiNo (1 yes, 2 no, untouched when closed with the close box),
// or a one-button notice after MostraSoloOk. Every load starts from the design:
// both buttons, the captions of the language file, the blue message colour and
// the title "Question".
class frmSiNo final : public Form {
    Q_OBJECT
public:
    static frmSiNo& instance();

    // The orange of error texts, as the callers give it (colorFromValue, shell/windows/Style.h).
    static constexpr int kErrorColour = kErrorTextColour;
    static QColor designColour() { return designBlue(); }

    // One-button notice: the No button hides, the Yes button takes the caption
    // and moves to the middle.
    void MostraSoloOk(const QString& TestoOK);

    // The message; pending window messages run after a change, as the callers
    // expect. It shows whole, a long path wrapped inside it: the window grows
    // downwards to hold it, up to the screen's height, and past that the
    // message scrolls.
    void setNote(const QString& text);
    void setNoteColour(const QColor& colour);
    QColor noteColour() const;

    void cmdSi_Click();
    void cmdNo_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSiNo() : Form(QStringLiteral("frmSiNo")) {}
    void placeButtons();
    void showWhole(const QString& text);

    Control<Shape> shaRettangoloBasso;
    Control<ClickableLabel> lblNota;
    Control<QScrollArea> m_noteArea; // holds lblNota
    Control<ClickableLabel> cmdNo;
    Control<ClickableLabel> lblNo;
    Control<ClickableLabel> cmdSi;
    Control<ClickableLabel> lblYes;
};
