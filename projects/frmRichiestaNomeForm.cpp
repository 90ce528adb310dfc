/*
 * Runs a box that asks for a project name. askProjectName loads the box, fills in the proposed
 * name, shows it and returns m_name. m_name stays empty unless Go on accepts a name that
 * checkNewProjectName finds usable for the projects folder. Closing shows the calling form, or the
 * main menu when there is none.
 */
#include "projects/frmRichiestaNomeForm.h"
#include "projects/NameRefusal.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/AppHooks.h"
#include "shell/windows/Builder.h"

#include <QLineEdit>

frmRichiestaNomeForm& frmRichiestaNomeForm::instance()
{
    static frmRichiestaNomeForm f;
    return f;
}

void frmRichiestaNomeForm::buildControls(Builder& b)
{
    b.window(QStringLiteral("Project name"), 7200, 3900);
    ClickableLabel* heading =
        b.label(QStringLiteral("lblDigitareNomeProgetto"), QStringLiteral("DigitareNomeProgetto"), 1, {360, 300, 5700, 360});
    heading->setProperty("heading", true);
    txtNomeProgetto = b.textBox(QStringLiteral("txtNomeProgetto"), {360, 720, 6480, 420});
    b.nameBy(txtNomeProgetto, heading);
    txtNomeProgetto->setMaxLength(255);
    // Enter acts like the Go on button.
    connect(txtNomeProgetto, &QLineEdit::returnPressed, this, &frmRichiestaNomeForm::picGoOn_Click);
    lblNota = b.label(QStringLiteral("lblNota"), QStringLiteral("back"), 0, {360, 1260, 6480, 900});
    lblNota->setWordWrap(true);
    lblNota->setProperty("note", true);
    b.pictureButton(QStringLiteral("picGoBack"), QStringLiteral("lblIndietro"), QStringLiteral("back"), 4,
                    QStringLiteral(":/projects/back.png"), {360, 2700, 3000, 720}, &frmRichiestaNomeForm::picGoBack_Click);
    b.pictureButton(QStringLiteral("picGoOn"), QStringLiteral("lblOn"), QStringLiteral("on"), 3,
                    QStringLiteral(":/projects/forward.png"), {3840, 2700, 3000, 720}, &frmRichiestaNomeForm::picGoOn_Click,
                    Builder::Side::PictureRight);
    b.helpPicture({6300, 180, 540, 540});
    // Escape acts like Back and leaves the name empty.
    b.escape(&frmRichiestaNomeForm::picGoBack_Click);
}

void frmRichiestaNomeForm::onLoad()
{
    // Cleared on each load, so Back, Escape or closing the box returns an empty name.
    m_name.clear();
    // The characters begin a line of their own: not with the blank that parts them from the text in the wizard.
    lblNota->setText(LeggiStringaLingua("0030002") + QLatin1Char('\n') + forbiddenCharactersText().trimmed());
}

void frmRichiestaNomeForm::picGoOn_Click()
{
    if (!txtNomeProgetto)
        return;
    const QString name = txtNomeProgetto->text();
    // A refused name is told next to the text box, and the box stays open for another try.
    if (const NewProjectName verdict = checkNewProjectName(name, state().settings.ProjectsDir);
        verdict != NewProjectName::Usable) {
        tellRefusedProjectName(verdict, name, txtNomeProgetto);
        return;
    }
    m_name = name;
    unload();
}

void frmRichiestaNomeForm::picGoBack_Click() { unload(); }

void frmRichiestaNomeForm::onUnload()
{
    // The box is hidden before the caller or the menu is shown.
    widget()->hide();
    letEventsRun();
    if (frmDaMostrare)
        frmDaMostrare->show();
    else
        showMainMenu();
    letEventsRun();
}

QString askProjectName(const QString& proposed, Form* caller)
{
    frmRichiestaNomeForm& prompt = frmRichiestaNomeForm::instance();
    prompt.load();
    prompt.frmDaMostrare = caller;
    // The proposal goes into the text box after load, so it is the text the user sees.
    prompt.txtNomeProgetto->setText(proposed);
    // The title changes only when the language string is not empty.
    if (const QString caption = LeggiStringaLingua("0030011"); !caption.isEmpty())
        prompt.widget()->setWindowTitle(caption);
    prompt.show(true);
    // Returns m_name as it stands when show returns: the accepted name, or empty.
    return prompt.m_name;
}
