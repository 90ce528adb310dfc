#pragma once
#include "shell/windows/Form.h"

#include <QString>

class QComboBox;

// The memory-card chooser: lists the mounted removable volumes (the platform
// finds them) in a list that cannot be typed into. OK stores the chosen root
// in state().card.PercorsoMemoryCard; Cancel raises AnnullaSelezioneFlash;
// the close box changes neither. With no card mounted a notice shows instead
// and the chooser closes before it is ever shown. Its unload shows
// frmDaMostrare again.
class frmSelectFlash final : public Form {
    Q_OBJECT
public:
    static frmSelectFlash& instance();

    // The window shown again when the chooser closes; every caller sets it.
    Form* frmDaMostrare = nullptr;

    void picOk_Click();
    void picCancel_Click();
    void picOpen_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmSelectFlash() : Form(QStringLiteral("frmSelectFlash"), 6, Help::F1) {}
    friend QString chooseMemoryCard(Form* caller);
    QString selectedRoot() const;

    QString m_chosen; // the root OK chose at the last showing

    Control<QComboBox> cmdFlash;
};

// Shows the chooser modal for `caller` and returns the root chosen with OK,
// with its trailing separator; "" when it was cancelled, closed, or found no
// card, so a caller never mistakes an earlier choice for this one.
QString chooseMemoryCard(Form* caller);
