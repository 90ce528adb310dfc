/*
 * Shows a chooser of memory-card roots. onLoad resets the cancel flag and the last choice, then
 * fills the drop-down with the platform's removable volumes. With none it shows a notice and
 * unloads, so the chooser never appears. OK stores the current root in m_chosen and
 * state().card.PercorsoMemoryCard, and Cancel, by its button or Escape, raises
 * AnnullaSelezioneFlash. chooseMemoryCard sets the window to show again and shows the chooser. It
 * then reads the outcome from m_chosen and the cancel flag.
 */
#include "shell/windows/frmSelectFlash.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/ShownName.h"

#include <QComboBox>

frmSelectFlash& frmSelectFlash::instance()
{
    static frmSelectFlash f;
    return f;
}

void frmSelectFlash::buildControls(Builder& b)
{
    b.window(QStringLiteral("Selezione Percorso Memory Card"), 6000, 2700);
    ClickableLabel* heading =
        b.label(QStringLiteral("lblMp3_Dir"), QStringLiteral("Select Memory Card path"), 3, {240, 240, 4800, 360});
    heading->setProperty("heading", true);
    cmdFlash = b.dropDownList(QStringLiteral("cmdFlash"), {240, 780, 5520, 420});
    b.nameBy(cmdFlash, heading);
    b.pictureButton(QStringLiteral("picOk"), QStringLiteral("lblOk"), QStringLiteral("Ok"), 4,
                    QStringLiteral(":/images/ok.png"), {240, 1560, 1800, 720}, &frmSelectFlash::picOk_Click);
    b.pictureButton(QStringLiteral("picOpen"), QStringLiteral("lblExplore"), QStringLiteral("Explore"), 6,
                    QStringLiteral(":/images/explore.png"), {2100, 1560, 1800, 720}, &frmSelectFlash::picOpen_Click);
    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCancel"), QStringLiteral("Cancel"), 5,
                    QStringLiteral(":/images/cancel.png"), {3960, 1560, 1800, 720}, &frmSelectFlash::picCancel_Click);
    b.helpPicture({5220, 120, 540, 540});
    b.escape(&frmSelectFlash::picCancel_Click);
}

void frmSelectFlash::onLoad()
{
    state().card.AnnullaSelezioneFlash = false;
    // Cleared at each load, so a close by the close box returns "" rather than the root of an
    // earlier showing.
    m_chosen.clear();
    cmdFlash->clear();
    addNames(cmdFlash, platform().removableVolumes());
    if (cmdFlash->count() > 0) {
        // Selecting the first volume means OK always has a root to store whenever one was found.
        cmdFlash->setCurrentIndex(0);
        return;
    }
    showNotice(LeggiStringaLingua("0060002"), LeggiStringaLingua("0060001"), okButtonText());
    letEventsRun();
    unload();
}

QString frmSelectFlash::selectedRoot() const
{
    return cmdFlash ? cmdFlash->currentText() : QString();
}

void frmSelectFlash::picOk_Click()
{
    m_chosen = selectedRoot();
    state().card.PercorsoMemoryCard = m_chosen;
    unload();
}

void frmSelectFlash::picCancel_Click()
{
    state().card.AnnullaSelezioneFlash = true;
    unload();
}

void frmSelectFlash::picOpen_Click()
{
    // With an empty list the root is "" and Explore does nothing.
    if (const QString root = selectedRoot(); !root.isEmpty())
        openWithDesktop(root);
}

void frmSelectFlash::onUnload()
{
    // onUnload runs on every way out, including the no-card unload inside onLoad, so the caller's
    // window comes back in each case.
    if (frmDaMostrare)
        frmDaMostrare->show();
}

QString chooseMemoryCard(Form* caller)
{
    frmSelectFlash& chooser = frmSelectFlash::instance();
    chooser.frmDaMostrare = caller;
    chooser.show(true);
    letEventsRun();
    const QString chosen = chooser.m_chosen;
    // A cancel yields "" whatever m_chosen holds.
    return state().card.AnnullaSelezioneFlash ? QString() : chosen;
}
