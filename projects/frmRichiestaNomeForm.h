#pragma once
#include "shell/windows/Form.h"

#include <QString>

class ClickableLabel;
class QLineEdit;

// The project-name prompt of the card import: asks for another name when the
// card's project name is taken or cannot name a folder. It only tests the
// name against the project-name rules and hands it back; the import makes
// the folder. Go on (also Enter) accepts a name that passes; Back, Esc and
// the close box leave it without one.
class frmRichiestaNomeForm final : public Form {
    Q_OBJECT
public:
    static frmRichiestaNomeForm& instance();

    // The window shown again when the prompt closes; the import sets it to
    // the open-project window.
    Form* frmDaMostrare = nullptr;

    void picGoOn_Click();
    void picGoBack_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmRichiestaNomeForm() : Form(QStringLiteral("frmRichiestaNomeForm"), 3, Help::F1) {}
    friend QString askProjectName(const QString& proposed, Form* caller);

    QString m_name; // the accepted name; "" when the prompt was left without one

    Control<QLineEdit> txtNomeProgetto;
    Control<ClickableLabel> lblNota;
};

// Shows the prompt modal with `proposed` in its name box and the caption of
// the card import, and returns the accepted name ("" when left without one).
QString askProjectName(const QString& proposed, Form* caller);
