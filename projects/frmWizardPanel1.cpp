/*
 * Drives the new-project wizard window. onLoad resets the project's player config and mode and
 * fills the playlist-kind list and texts. The option buttons and the list keep
 * state().project.PlayerMode in step through AggiornaPlayerMode. Go on builds the config
 * description, calls createProject and acts on the step it stopped at. The window is a single
 * instance, and whether its unload shows the player configuration window or frmDaMostrare depends
 * on m_toPlayerConfig, which in this file only a completed creation sets.
 */
#include "projects/frmWizardPanel1.h"
#include "playerconfig/frmPlayerConfig.h"
#include "projects/ProjectCreation.h"
#include "projects/NameRefusal.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

frmWizardPanel1& frmWizardPanel1::instance()
{
    // One window for the whole run, built on the first call.
    static frmWizardPanel1 f;
    return f;
}

frmWizardPanel1::frmWizardPanel1() : Form(QStringLiteral("frmWizardPanel1"), 16, Help::F1) {}

void frmWizardPanel1::buildControls(Builder& b)
{
    b.window(QStringLiteral("Tirk Software Configuration"), 7200, 5700);
    b.label(QStringLiteral("lblSelectType"), QStringLiteral("Select Type"), 6, {360, 300, 6480, 360})->setProperty("heading", true);
    // The option array is indexed 1, 2 and 21, not 0 to 2, and optPanel_Click receives that index,
    // so 21 stands for the Playlist option throughout.
    optPanel[1] = b.option(QStringLiteral("optPanel"), 1, QStringLiteral("Inputs"), 1, {600, 780, 2400, 360},
                           &frmWizardPanel1::optPanel_Click);
    // Inputs starts checked, matching the LogicInputs mode that onLoad sets.
    optPanel(1)->setChecked(true);
    optPanel[2] = b.option(QStringLiteral("optPanel"), 2, QStringLiteral("Scheduled"), 2, {600, 1200, 2400, 360},
                           &frmWizardPanel1::optPanel_Click);
    optPanel[21] = b.option(QStringLiteral("optPanel"), 21, QStringLiteral("Playlist"), 3, {600, 1620, 2400, 360},
                            &frmWizardPanel1::optPanel_Click);
    cmbPlaylist = b.dropDownList(QStringLiteral("cmbPlaylist"), {3000, 1580, 3840, 420}, &frmWizardPanel1::cmbPlaylist_Click);

    lblNomeProgetto = b.label(QStringLiteral("lblNomeProgetto"), QStringLiteral("Write Project Name"), 0, {360, 2400, 6480, 360});
    lblNomeProgetto->setProperty("heading", true);
    txtNomeProgetto = b.textBox(QStringLiteral("txtNomeProgetto"), {360, 2820, 6480, 420});
    txtNomeProgetto->setMaxLength(255);
    // Enter in the name box acts as Go on.
    connect(txtNomeProgetto, &QLineEdit::returnPressed, this, &frmWizardPanel1::picGoOn_Click);
    lblNota = b.label(QStringLiteral("lblNota"), QStringLiteral("Note"), 0, {360, 3300, 6480, 600});
    lblNota->setWordWrap(true);
    lblNota->setProperty("note", true);

    b.pictureButton(QStringLiteral("picGoBack"), QStringLiteral("lblIndietro"), QStringLiteral("back"), 5,
                    QStringLiteral(":/projects/back.png"), {360, 4440, 3000, 720}, &frmWizardPanel1::picGoBack_Click);
    b.pictureButton(QStringLiteral("picGoOn"), QStringLiteral("lblOn"), QStringLiteral("on"), 4,
                    QStringLiteral(":/projects/forward.png"), {3840, 4440, 3000, 720}, &frmWizardPanel1::picGoOn_Click,
                    Builder::Side::PictureRight);
    b.helpPicture({6300, 180, 720, 720});
    // Esc acts as Back.
    b.escape(&frmWizardPanel1::picGoBack_Click);
}

void frmWizardPanel1::onLoad()
{
    // Each load starts a fresh wizard: no hand-on is pending, the player config is 0 and the mode
    // is LogicInputs, so choices from an earlier showing do not carry over to the state.
    platform().setBusyCursor(true);
    m_toPlayerConfig = false;
    state().project.PlayerConfig = 0;
    state().project.PlayerMode = PlayerMode::LogicInputs;
    // The caption is replaced only when the language string is not empty; otherwise the built-in
    // title stays.
    if (const QString caption = LeggiStringaLingua("0020000"); !caption.isEmpty())
        widget()->setWindowTitle(caption);

    // The list is refilled on each load so its texts follow the language in use. Each item carries
    // its PlayerMode as data, which AggiornaPlayerMode reads back.
    cmbPlaylist->clear();
    cmbPlaylist->addItem(LeggiStringaLingua("0160008"), PlayerMode::PlaylistsByInput);
    cmbPlaylist->addItem(LeggiStringaLingua("0160009"), PlayerMode::PlaylistsByWeekday);
    cmbPlaylist->addItem(LeggiStringaLingua("0160010"), PlayerMode::PlaylistsByInputCode);
    cmbPlaylist->setCurrentIndex(0);

    lblNomeProgetto->setText(LeggiStringaLingua("0030001"));
    txtNomeProgetto->setAccessibleName(lblNomeProgetto->text());
    // The list of playlist kinds belongs to the Playlist option, but is not
    // the option: it is named for what it chooses.
    cmbPlaylist->setAccessibleName(LeggiStringaLingua("9011056"));
    // The note is the language text followed by the list of characters a project name may not
    // hold.
    lblNota->setText(LeggiStringaLingua("0030002") + forbiddenCharactersText());
    platform().setBusyCursor(false);
    // Passing 1 as the clicked index disables the playlist list and then sets the mode from
    // whichever option is checked.
    optPanel_Click(1);
}

void frmWizardPanel1::optPanel_Click(int index)
{
    // Clicks that come while the window is not loaded change neither the list nor the mode.
    if (!isLoaded())
        return;
    // Only the Playlist option, index 21, enables the list of playlist kinds.
    cmbPlaylist->setEnabled(index == 21);
    AggiornaPlayerMode();
}

void frmWizardPanel1::AggiornaPlayerMode()
{
    // The mode comes from the checked option; for Playlist it is the data of the chosen list item,
    // so the second item gives PlayerMode::PlaylistsByWeekday. With no option checked, the mode is
    // left as it was.
    if (optPanel(1)->isChecked())
        state().project.PlayerMode = PlayerMode::LogicInputs;
    else if (optPanel(2)->isChecked())
        state().project.PlayerMode = PlayerMode::DailySchedule;
    else if (optPanel(21)->isChecked())
        state().project.PlayerMode =
            static_cast<int16_t>(cmbPlaylist->currentData().toInt());
}

void frmWizardPanel1::cmbPlaylist_Click()
{
    // While the window loads it is not visible, so filling the list picks no kind.
    if (!isVisible())
        return;
    // Choosing a kind in the list also checks the Playlist option, so picking from the list alone
    // selects playlists.
    optPanel(21)->setChecked(true);
    optPanel_Click(21);
}

void frmWizardPanel1::picGoOn_Click()
{
    // Enter in the name box reaches here too; nothing is done while the window is not loaded.
    if (!isLoaded())
        return;
    // The mode is read again so that the description and the creation use the options as they are
    // now.
    AggiornaPlayerMode();
    BusyCursor busyCursor;
    ProgramState::Project& s = state().project;

    // The description is "Tirk (" plus the option's shown text and, for playlists, the kind's
    // text, as in "Tirk (Scheduled)".
    QString desc = QStringLiteral("Tirk (");
    if (s.PlayerMode == PlayerMode::LogicInputs)
        desc += optPanel(1)->text() + QLatin1Char(')');
    else if (s.PlayerMode == PlayerMode::DailySchedule)
        desc += optPanel(2)->text() + QLatin1Char(')');
    else if (s.PlayerMode >= PlayerMode::SinglePlaylist)
        desc += optPanel(21)->text() + QLatin1Char(' ') + cmbPlaylist->currentText() + QLatin1Char(')');
    s.PlayerConfigDesc = desc;

    // The name goes to createProject as typed; createProject both tests it and makes the folder.
    const QString name = txtNomeProgetto->text();
    const ProjectCreation made =
        createProject(state().settings.ProjectsDir, name, {s.PlayerMode, s.PlayerConfigDesc, s.PlayerName, s.PlayerType},
                      programFolder());
    using Step = ProjectCreation::Step;
    if (!made.folder.isEmpty()) {
        // From the folder test on the state names the project, refused or made.
        s.ProjectName = name;
        s.PercorsoProgetto = made.folder;
    }
    switch (made.failedAt) {
    case Step::Done:
        // The new project starts with player config and analyzer 0, and the player configuration
        // window is told it is a new project.
        s.PlayerConfig = 0;
        s.Analyzer = 0;
        frmPlayerConfig::instance().Funzione = kNewProject;
        m_toPlayerConfig = true;
        // With frmDaMostrare cleared and m_toPlayerConfig set, onUnload shows the player
        // configuration window rather than the menu.
        frmDaMostrare = nullptr;
        unload();
        return;
    case Step::Name:
        // The busy cursor is released before each message so the user gets a normal cursor while
        // the message is open.
        busyCursor.release();
        // The refusal is shown with the name createProject reports and the name typed, tied to the
        // name box; the wizard stays open for another name.
        tellRefusedProjectName(made.name, name, txtNomeProgetto);
        return;
    case Step::Folder:
    case Step::Write:
    case Step::Fill:
    case Step::Commit:
        // A disk fault rather than a damaged installation: nothing was left
        // under the name, and the wizard stays for another try.
        busyCursor.release();
        platform().messageBox(messageWithErrorNumber(LeggiStringaLingua("0030005"), made.result),
                              LeggiStringaLingua("0030006"), Platform::Icon::Exclamation);
        return;
    // These two steps count as a damaged installation: after the message, the program ends with
    // code 1.
    case Step::ConfigTxt:
    case Step::Database:
        busyCursor.release();
        platform().messageBox(LeggiStringaLingua(made.failedAt == Step::ConfigTxt ? "0010003" : "0010006") +
                                  QLatin1Char('\n') + LeggiStringaLingua("0010004") + QLatin1Char('\n') +
                                  LeggiStringaLingua("0010005"),
                              LeggiStringaLingua("0010003"), Platform::Icon::Exclamation);
        platform().endProgram(1);
    }
}

void frmWizardPanel1::picGoBack_Click()
{
    // Pending events run under a busy cursor before the unload; onUnload then shows frmDaMostrare,
    // because only Go on sets m_toPlayerConfig.
    BusyCursor busyCursor;
    letEventsRun();
    unload();
}

void frmWizardPanel1::onUnload()
{
    // The wizard is hidden and events run before the next window is shown, so the two are not on
    // screen together.
    widget()->hide();
    letEventsRun();
    if (m_toPlayerConfig) {
        // The flag is reset before showing the next window, so a later unload does not hand the
        // project over again.
        m_toPlayerConfig = false;
        frmPlayerConfig::instance().show();
    } else if (frmDaMostrare) {
        frmDaMostrare->show();
    }
    letEventsRun();
}
