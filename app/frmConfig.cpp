/*
 * Builds and runs the settings window. onLoad fills the folder box, the language list and the
 * player choice from the settings file. After that, any change shows the Save picture and its
 * caption, which together mark unsaved changes. Change handlers mark only once the window is
 * visible, so the filling done in onLoad leaves the marker as onLoad itself sets it. Save checks
 * the folder, writes every key through saveProgramSettings and hides the marker. Cancel and Escape
 * ask before dropping shown changes, and every unload calls restartProgram.
 */
#include "app/frmConfig.h"
#include "shell/windows/Builder.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"
#include "shell/ShownText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// These are section names in the settings file. Path holds ProjectsDir, and Config holds
// LanguageFile and UseExternalPlayer.
const QString kPath = QStringLiteral("Path");
const QString kConfig = QStringLiteral("Config");

} // namespace

frmConfig& frmConfig::instance()
{
    static frmConfig f;
    return f;
}

void frmConfig::buildControls(Builder& b)
{
    b.window(QStringLiteral("Config"), 7200, 4560);
    ClickableLabel* folder =
        b.label(QStringLiteral("lblMp3_Dir"), QStringLiteral("Project Directory"), 1, {240, 240, 6000, 300});
    txtProjectDir = b.textBox(QStringLiteral("txtProjectDir"), {240, 570, 6000, 375});
    b.nameBy(txtProjectDir, folder);
    // Every key press in the folder box goes through eventFilter first, where typing is turned
    // into opening the folder picker.
    txtProjectDir->installEventFilter(this);
    // Text set from code also arrives here. The tooltip follows every change, but markChanged
    // ignores changes made before the window is shown.
    connect(txtProjectDir, &QLineEdit::textChanged, this, [this](const QString& text) {
        txtProjectDir->setToolTip(toolTipShowing(text));
        markChanged();
    });
    cmdSelPrjDir = b.picture(QStringLiteral("cmdSelPrjDir"), QStyle::SP_DirOpenIcon, {6360, 540, 600, 435},
                             &frmConfig::cmdSelPrjDir_Click);

    ClickableLabel* language = b.label(QStringLiteral("lblLanguage"), QStringLiteral("Language"), 4, {240, 1140, 3000, 300});
    cmbLanguage = b.dropDownList(QStringLiteral("cmbLanguage"), {240, 1470, 3000, 375}, &frmConfig::markChanged);
    b.nameBy(cmbLanguage, language);

    b.label(QStringLiteral("lblPlayer"), QStringLiteral("Mp3 Player"), 0, {240, 2040, 6000, 300}); // never localised
    optInternal = b.option(QStringLiteral("optInternal"), QStringLiteral("Internal Player"), 13, {240, 2370, 6720, 330},
                           &frmConfig::optInternal_Click);
    optExternal = b.option(QStringLiteral("optExternal"), QStringLiteral("External Player (use system default player)"),
                           14, {240, 2730, 6720, 330}, &frmConfig::optExternal_Click);

    // The marker starts hidden.
    const PictureButton save = b.pictureButton(QStringLiteral("cmdSave"), QStringLiteral("lblSave"), QStringLiteral("Save"),
                                               2, QStyle::SP_DialogSaveButton, {240, 3600, 2340, 480},
                                               &frmConfig::cmdSave_Click);
    // onLoad shows the marker only when no language is stored; any later change shows it too.
    save.setVisible(false);
    cmdSave = save.picture;
    lblSave = save.caption;
    b.pictureButton(QStringLiteral("cmdExit"), QStringLiteral("lblEsci"), QStringLiteral("Cancel"), 3,
                    QStringLiteral(":/images/exit.png"), {2880, 3600, 2340, 480}, &frmConfig::cmdExit_Click);
    b.helpPicture({6480, 3600, 480, 480});
    // Escape goes through the same path as Cancel, including the question about unsaved changes.
    b.escape(&frmConfig::cmdExit_Click);
}

void frmConfig::onLoad()
{
    const QString ini = settingsFilePath();

    // A missing key reads as an empty string. The textChanged this raises comes before the window
    // is visible, so it sets no marker.
    txtProjectDir->setText(LeggiIni(ini, kPath, QStringLiteral("ProjectsDir"), QString()));
    describe(cmdSelPrjDir, LeggiStringaLingua("0090005"));

    cmbLanguage->clear();
    // listMatching gives the names sorted, so the list is in alphabetical order.
    for (const QString& file : listMatching(languageFolder(), QStringLiteral("*.lan"))) {
        // Each .lan file name passes through TogliEstensione. The stored name does too (see
        // below), so both sides compare in the same form.
        cmbLanguage->addItem(TogliEstensione(file));
        letEventsRun();
    }
    // The first entry is selected by default, so an unknown stored name still leaves a language
    // chosen. An empty list leaves the index at -1.
    if (cmbLanguage->count() > 0)
        cmbLanguage->setCurrentIndex(0);

    const QString stored = LeggiIni(ini, kConfig, QStringLiteral("LanguageFile"), QString());
    // With no language stored, the window opens already marked, so Save is there from the start.
    if (stored.isEmpty()) {
        ImpostaModificato(true);
    } else {
        // MatchFixedString compares without regard to case. A stored name missing from the list
        // keeps the first entry selected.
        const int index = cmbLanguage->findText(TogliEstensione(stored), Qt::MatchFixedString);
        if (index >= 0)
            cmbLanguage->setCurrentIndex(index);
    }

    // Only the exact value "1" selects the external player. A missing key or any other value
    // selects the internal one.
    const bool external = LeggiIni(ini, kConfig, QStringLiteral("UseExternalPlayer"), QString()) == QLatin1String("1");
    // This runs the option's click handler, but markChanged does nothing here because the window
    // is not yet visible.
    setCheckedAndClick(external ? optExternal : optInternal);
}

void frmConfig::onUnload()
{
    // restartProgram is empty unless registerAppHooks has run. In that case closing only unloads.
    if (restartProgram)
        restartProgram();
}

bool frmConfig::isChanged() const
{
    // isVisibleTo reads the picture's own state relative to the window, so the answer holds even
    // while the window itself is hidden.
    return cmdSave && cmdSave->isVisibleTo(widget());
}

void frmConfig::ImpostaModificato(bool changed)
{
    // The picture and its caption always show or hide together. Hiding leaves the enabled state as
    // it was.
    cmdSave->setVisible(changed);
    // A shown marker always comes with a Save that works.
    if (changed)
        cmdSave->setEnabled(true);
    lblSave->setVisible(changed);
}

void frmConfig::markChanged()
{
    if (widget() && widget()->isVisible())
        ImpostaModificato(true);
}

void frmConfig::optInternal_Click() { markChanged(); }
void frmConfig::optExternal_Click() { markChanged(); }

// The folder box takes no typing: a key that would type or edit opens the
// folder picker. Tab and Shift+Tab leave the box; Shift, Ctrl, Alt and the
// like pressed alone do nothing; F1 and Escape reach the window.
bool frmConfig::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the folder box are handled here. All other events go straight to Form.
    if (event->type() == QEvent::KeyPress && watched == txtProjectDir) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F1:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return Form::eventFilter(watched, event);
        default:
            // For example, a letter or Backspace opens the picker, and returning true swallows the
            // key. The box text therefore changes only through the picker or code.
            cmdSelPrjDir_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmConfig::cmdSelPrjDir_Click()
{
    if (!isLoaded())
        return;
    const QString chosen = BrowseForFolder(LeggiStringaLingua("0090005"), txtProjectDir->text());
    // A choice that isUsableProjectsFolder rejects leaves the box as it was.
    if (isUsableProjectsFolder(chosen))
        txtProjectDir->setText(chosen);
}

void frmConfig::cmdSave_Click()
{
    if (!isLoaded())
        return;
    const QString folder = txtProjectDir->text().trimmed();
    // Writing the trimmed text back marks the window again through textChanged. A successful save
    // hides the marker afterwards.
    txtProjectDir->setText(folder);

    if (!isUsableProjectsFolder(folder)) {
        platform().messageBox(LeggiStringaLingua("0090015"), LeggiStringaLingua("0090010"), Platform::Icon::Information);
        return;
    }
    // An index of -1 (no .lan files found) saves an empty language.
    const QString language = cmbLanguage->currentIndex() >= 0 ? cmbLanguage->currentText() : QString();
    const OpResult saved = saveProgramSettings(settingsFilePath(), folder, optExternal->isChecked(), language);
    if (!saved) {
        // Nothing was saved (the keys go in one write): the marker stays so the user can try again.
        platform().messageBox(messageWithErrorNumber(LeggiStringaLingua("0090012"), saved), LeggiStringaLingua("0090011"),
                              Platform::Icon::Information);
        ImpostaModificato(true);
        return;
    }
    platform().messageBox(LeggiStringaLingua("0090009"), LeggiStringaLingua("0090010"), Platform::Icon::Information);
    // Save is disabled and then hidden. The next change shows it again and re-enables it through
    // ImpostaModificato.
    cmdSave->setEnabled(false);
    ImpostaModificato(false);
}

void frmConfig::cmdExit_Click()
{
    if (!isLoaded())
        return;
    // The question appears only when the marker is shown, with Yes as the default. No keeps the
    // window open. Yes unloads, dropping the changes, and the unload restarts the program.
    if (isChanged() &&
        platform().messageBox(LeggiStringaLingua("0090008"), LeggiStringaLingua("0090010"), Platform::Icon::Question,
                              Platform::Buttons::YesNo, Platform::Answer::Yes) == Platform::Answer::No)
        return;
    unload();
}
