/*
 * Runs the program's one save dialog. buildControls lays out the heading, the MP3 checkbox with
 * its clickable wrapping text, a note, and the Cancel and Save buttons. onLoad fills in the
 * heading and the remembered choice. Each button sets AnnullaSalvataggio and unloads, and onUnload
 * hides the dialog and shows frmDaMostrare again.
 */
#include "playerconfig/frmSalva.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"

#include <QCheckBox>
#include <QStyle>

frmSalva& frmSalva::instance()
{
    // A function-local static is built on first use and reused by every later save, so each load
    // must refill what the last run left.
    static frmSalva f;
    return f;
}

void frmSalva::buildControls(Builder& b)
{
    b.window(QStringLiteral("Save"), 6600, 3120);
    lblSalvaprogetto = b.label(QStringLiteral("lblSalvaprogetto"), QStringLiteral("SavePrj"), 0, {240, 180, 5400, 360});
    lblSalvaprogetto->setProperty("heading", true);
    chkSaveMp3Inputs = b.checkBox(QStringLiteral("chkSaveMp3Inputs"), QString(), 0, {240, 780, 300, 300});
    ClickableLabel* text = b.label(QStringLiteral("lblSaveMp3Inputs"), QString(), 1, {600, 720, 5760, 420});
    text->setWordWrap(true);
    b.nameBy(chkSaveMp3Inputs, text);
    connect(text, &ClickableLabel::clicked, this, &frmSalva::lblSaveMp3Inputs_Click);
    ClickableLabel* note = b.label(QStringLiteral("lblNota"), QString(), 2, {240, 1260, 6120, 780});
    note->setWordWrap(true);
    note->setProperty("note", true);
    b.pictureButton(QStringLiteral("picGoBack"), QStringLiteral("lblIndietro"), QStringLiteral("Cancel"), 3,
                    QStyle::SP_DialogCancelButton, {240, 2340, 2700, 540}, &frmSalva::picGoBack_Click);
    b.escape(&frmSalva::picGoBack_Click);
    b.pictureButton(QStringLiteral("picSalva"), QStringLiteral("lblSalva"), QStringLiteral("Save"), 4,
                    QStyle::SP_DialogSaveButton, {3180, 2340, 2700, 540}, &frmSalva::picSalva_Click,
                    Builder::Side::PictureRight);
    b.helpPicture({6000, 120, 480, 480});
}

void frmSalva::onLoad()
{
    BusyCursor busyCursor;
    // The title is the caption alone: blanks before it only indent the
    // title bar, and a screen reader reads them out as part of the name.
    widget()->setWindowTitle(widget()->windowTitle().trimmed());
    // The heading keeps the builder's text when the language file has none.
    if (const QString heading = LeggiStringaLingua("0120000"); !heading.isEmpty())
        lblSalvaprogetto->setText(heading);
    // The checkbox starts from the choice of the last confirmed save.
    chkSaveMp3Inputs->setChecked(state().answers.SaveMp3Inputs);
}

void frmSalva::lblSaveMp3Inputs_Click()
{
    // Lets a click on the text beside the checkbox toggle it as well.
    chkSaveMp3Inputs->setChecked(!chkSaveMp3Inputs->isChecked());
}

void frmSalva::picSalva_Click()
{
    state().answers.SaveMp3Inputs = chkSaveMp3Inputs->isChecked();
    AnnullaSalvataggio = false;
    unload();
}

void frmSalva::picGoBack_Click()
{
    AnnullaSalvataggio = true;
    unload();
}

void frmSalva::onUnload()
{
    // The dialog is hidden before the caller is shown, so the two windows never stand together.
    widget()->hide();
    if (frmDaMostrare)
        frmDaMostrare->show();
}
