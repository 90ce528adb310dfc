#include "playerconfig/frmPlayerConfig.h"

#include "playerconfig/InterruptedSaves.h"
#include "playerconfig/KindDatabases.h"
#include "projects/CardNamedFiles.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowFile.h"
#include "playerconfig/LevelTables.h"
#include "playerconfig/SerialLineParameters.h"
#include "projects/ProjectDatabase.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/LanguageNumbers.h"
#include "shell/Log.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/ShownText.h"
#include "shell/windows/AppHooks.h"
#include "shell/windows/Builder.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/Mp3ChooserPanel.h"
#include "shell/windows/ShownName.h"
#include "shell/windows/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace {

constexpr int kWindowWidth = 11805;
constexpr int kWindowHeight = 8400;
constexpr int kInputRowTop = 600;
constexpr int kInputRowStep = 390;
constexpr int kLongFileName = 38; // longer names get the "..." marker
const QColor kInputOn = QColor(255, 0, 0);
const QColor kInputOff = QColor(255, 255, 255);
const QColor kWindowBlue = QColor(0, 64, 162);

QString S(const char* text) { return QString::fromLatin1(text); }

QString inputName(const char* array, int index) { return arrayElementName(QLatin1String(array), index); }

} // namespace

frmPlayerConfig& frmPlayerConfig::instance()
{
    static frmPlayerConfig f;
    return f;
}

frmPlayerConfig::frmPlayerConfig() : Form(QStringLiteral("frmPlayerConfig"), 4, Help::F1) {}

// ---------------------------------------------------------------- design

void frmPlayerConfig::buildControls(Builder& b)
{
    b.window(S("Tirk - Player Configuration"), kWindowWidth, kWindowHeight);
    lblTipoPlayer = b.label(S("lblTipoPlayer"), QString(), 0, {120, 60, 5400, 360});
    lblTipoPlayer->setProperty("heading", true);
    lblPathMemoryCard =
        b.label(S("lblPathMemoryCard"), S("Memory Card Path not selected"), 22, {5640, 60, 6045, 360});
    lblPathMemoryCard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(lblPathMemoryCard, &ClickableLabel::doubleClicked, lblPathMemoryCard,
                     [this] { lblPathMemoryCard_DblClick(); });

    buildParameters(b);
    buildInputs(b);

    m_chooser = new Mp3ChooserPanel(b, {8040, 480, 3645, 6840}, Mp3ChooserOptions::forPlayerConfig());
    lblMp3_Dir = m_chooser->folderHeading();
    picDisk = m_chooser->diskPicture();
    fraFileName = m_chooser->fileFrame();
    lblfraFileName = m_chooser->fileFrameTitle();
    fraFileInfo = m_chooser->infoFrame();
    cmdOkFileMp3 = b.in(fraFileName).picture(S("cmdOkFileMp3"), S(":/playerconfig/ok.png"), {3645 - 720, 300, 600, 600},
                                             &frmPlayerConfig::cmdOkFileMp3_Click);
    describe(cmdOkFileMp3, LeggiStringaLingua("0040060"));
    QWidget::setTabOrder(m_chooser->dropDownList(), cmdOkFileMp3); // the file, then its OK
    // The panel's signals reach this load's controls only: the connections go with the panel.
    connect(m_chooser, &Mp3ChooserPanel::choiceChanged, m_chooser, [this](bool blank) { onChoiceChanged(blank); });
    connect(m_chooser, &Mp3ChooserPanel::readStarted, m_chooser, [this] { showOk(false); });
    connect(m_chooser, &Mp3ChooserPanel::fileJudged, m_chooser, [this](const Mp3Reading& r) { onFileJudged(r); });
    connect(m_chooser, &Mp3ChooserPanel::previewsStopped, m_chooser, [this] {
        if (cmdMp3Preview_Play && m_chooser)
            m_chooser->images()->show(cmdMp3Preview_Play, S("PlayOff"));
    });

    // The player panel stands over the inputs and the chooser; it is made
    // after them so it covers them when shown.
    picPanel = b.panel(S("picPanel"), {5520, 480, 6165, 6840});
    picPanel->setFrameShape(QFrame::StyledPanel);
    picPanel->setAutoFillBackground(true);
    picPanel->hide();
    Builder p = b.in(picPanel);
    imgPlayer = p.picture(S("imgPlayer"), Picture(), {600, 600, 4965, 4800});
    // The mode comes from the project's description, which a card import may
    // bring in any length: a long one takes a second line instead of being cut.
    lblModoPanelBig = p.label(S("lblModoPanelBig"), QString(), 0, {300, 5520, 5565, 840});
    lblModoPanelBig->setProperty("heading", true);
    lblModoPanelBig->setAlignment(Qt::AlignCenter);
    lblModoPanelBig->setWordWrap(true);
    b.panel(S("picPanelSmall"), {0, 0, 600, 600})->hide();

    buildButtons(b);
    b.helpPicture({11040, 7560, 600, 600});
}

void frmPlayerConfig::buildParameters(Builder& b)
{
    struct Level {
        const char *frame, *slider, *label, *design;
        int tag, left, position;
        void (frmPlayerConfig::*change)();
        Control<QSlider>& fader;
        Control<ClickableLabel>& level;
        Control<QGroupBox>* titled; // a "pic" frame the load titles
    };
    const Level levels[] = {
        {"fraOutputLevel", "sliVolume", "lblVolume_DB", "Output", 6, 120, 14, &frmPlayerConfig::sliVolume_Change,
         sliVolume, lblVolume_DB, nullptr},
        {"picLoudness", "sliLoudness", "lblLoudness_dB", "Loudness", 7, 1440, 0, &frmPlayerConfig::sliLoudness_Change,
         sliLoudness, lblLoudness_dB, &picLoudness},
        {"picTreble", "sliTreble", "lblTreble_dB", "Treble", 8, 2760, 10, &frmPlayerConfig::sliTreble_Change, sliTreble,
         lblTreble_dB, &picTreble},
        {"picBass", "sliBass", "lblBass_dB", "Bass", 9, 4080, 10, &frmPlayerConfig::sliBass_Change, sliBass, lblBass_dB,
         &picBass},
    };
    for (const Level& l : levels) {
        // The "pic" frames are not localised by their Tag; the load titles them.
        QGroupBox* frame = b.frame(QLatin1String(l.frame), QLatin1String(l.design), l.tag, {l.left, 480, 1260, 3000});
        if (l.titled)
            *l.titled = frame;
        Builder f = b.in(frame);
        l.level = f.label(QLatin1String(l.label), S("+12 dB"), 0, {60, 2550, 1140, 300});
        l.level->setAlignment(Qt::AlignCenter);
        l.fader =
            f.slider(QLatin1String(l.slider), Qt::Vertical, kLevelMin, kLevelMax, {420, 300, 420, 2160}, l.change);
        l.fader->setPageStep(4);
        l.fader->setSingleStep(1);
        l.fader->setValue(l.position);
    }

    fraMonitor = b.frame(S("fraMonitor"), S("Monitor"), 10, {120, 3600, 2580, 900});
    Builder m = b.in(fraMonitor);
    optMonitor_On = m.option(S("optMonitor_On"), S("ON"), 0, {180, 360, 900, 300});
    optMonitor_Off = m.option(S("optMonitor_Off"), S("OFF"), 0, {1260, 360, 900, 300});
    optMonitor_Off->setChecked(true);

    fraExtra = b.frame(S("fraExtra"), S("Extra parameters"), 57, {120, 3600, 2580, 900});
    Builder x = b.in(fraExtra);
    x.pictureButton(S("cmdConfigureExtra"), S("lblConfigureIR"), S("Configure extra Parameters"), 41,
                    S(":/playerconfig/extra.png"), {120, 270, 2400, 540}, &frmPlayerConfig::cmdConfigureExtra_Click);
    fraExtra->hide();

    fraIMOD = b.frame(S("fraIMOD"), S("IMOD"), 11, {2760, 3600, 2580, 900});
    Builder i = b.in(fraIMOD);
    optIMOD_ActiveHigh = i.option(S("optIMOD_ActiveHigh"), S("0 - active high"), 0, {180, 300, 2300, 270});
    optIMOD_ActiveHigh->setChecked(true);
    optIMOD_ActiveLow = i.option(S("optIMOD_ActiveLow"), S("1 - active low"), 0, {180, 570, 2300, 270},
                                 &frmPlayerConfig::optIMOD_ActiveLow_Click);

    fraTPCM = b.frame(S("fraTPCM"), S("TPCM"), 12, {120, 4560, 2580, 1260});
    Builder t = b.in(fraTPCM);
    optTPCM_On = t.option(S("optTPCM_On"), S("ON"), 0, {180, 330, 800, 300});
    optTPCM_Off = t.option(S("optTPCM_Off"), S("OFF"), 0, {180, 720, 800, 300}, &frmPlayerConfig::optTPCM_Off_Click);
    optTPCM_Off->setChecked(true);
    lstTPCM = t.textBox(S("lstTPCM"), {1020, 330, 780, 345});
    lstTPCM->setText(S("0"));
    lstTPCM->installEventFilter(this);
    connect(lstTPCM, &QLineEdit::textChanged, this, [this] { lstTPCM_Change(); });
    t.upDown(S("u_dTPCM"), lstTPCM, 0, 255, {1800, 330, 300, 345});
    t.label(S("lblMillisecondi"), S("Millisecond"), 16, {1020, 720, 1500, 300});

    fraMICP = b.frame(S("fraMICP"), S("MICP"), 13, {120, 5880, 5220, 660});
    Builder c = b.in(fraMICP);
    optMICP_ContinuosPlay =
        c.option(S("optMICP_ContinuosPlay"), S("1 - Continuos play / loop"), 0, {180, 300, 3300, 285});
    optMICP_Normal = c.option(S("optMICP_Normal"), S("0"), 0, {3600, 300, 1200, 285});
    optMICP_Normal->setChecked(true);

    fraMirs = b.frame(S("fraMirs"), S("MIRS"), 14, {120, 6600, 5220, 660});
    Builder r = b.in(fraMirs);
    optMIRS_Restart = r.option(S("optMIRS_Restart"), S("1 - Restart"), 0, {180, 300, 3300, 285});
    optMIRS_Normal = r.option(S("optMIRS_Normal"), S("0"), 0, {3600, 300, 1200, 285});
    optMIRS_Normal->setChecked(true);

    // The loop-mode frame is never shown: the fade frame takes its place.
    fraMPLL = b.frame(S("fraMPLL"), S("MPLL"), 0, {2760, 4560, 2580, 900});
    fraMPLL->hide();
    fraFADE = b.frame(S("fraFADE"), S("Fade times and levels"), 54, {2760, 6480, 2580, 900});
    Builder f = b.in(fraFADE);
    f.pictureButton(S("picConfiguraFade"), S("lblConfiguraFade"), S("Configure"), 40, S(":/playerconfig/fade.png"),
                    {120, 270, 2400, 540}, &frmPlayerConfig::picConfiguraFade_Click);

    // The analyzer choice only carries Config.cfg's Analyzer: never shown.
    fraAnalyzer = b.frame(S("fraAnalyzer"), S("Analyzer"), 0, {120, 6480, 2580, 900});
    Builder a = b.in(fraAnalyzer);
    opt_Analizer_On =
        a.option(S("opt_Analizer_On"), S("ON"), 0, {180, 360, 900, 300}, &frmPlayerConfig::opt_Analizer_On_Click);
    optAlalizer_Off =
        a.option(S("optAlalizer_Off"), S("OFF"), 0, {1260, 360, 900, 300}, &frmPlayerConfig::optAlalizer_Off_Click);
    optAlalizer_Off->setChecked(true);
    fraAnalyzer->hide();

    // The serial-line dialog's openers and the manual copy: no path of this window shows them.
    for (const char* hidden : {"fra485", "fra485bis", "fra232", "fra232bis", "fraCopiaFilesFlash"})
        b.frame(QLatin1String(hidden), QString(), 0, {120, 6480, 2580, 900})->hide();
}

void frmPlayerConfig::buildInputs(Builder& b)
{
    fraIngressiLogici = b.frame(S("fraIngressiLogici"), QString(), 0, {5520, 480, 2400, 6840});
    Builder i = b.in(fraIngressiLogici);
    ClickableLabel* inputsHeading = i.label(S("lblLogicInputs"), S("Logic inputs"), 2, {120, 180, 2160, 300});
    inputsHeading->setProperty("heading", true);
    // The frame shows no title of its own: its heading names it.
    b.nameBy(fraIngressiLogici, inputsHeading);
    for (int k = 1; k <= kInputCount; ++k) {
        const int top = kInputRowTop + (k - 1) * kInputRowStep;
        chkIn[k] = i.checkBox(S("chkIn"), k, QString(), 0, {180, top, 300, 300}, &frmPlayerConfig::chkIn_Click);
        shaIn[k] = i.shape(inputName("shaIn", k), Shape::Kind::Circle, kInputOff, {540, top + 30, 240, 240});
        lblIn[k] = i.label(inputName("lblIn", k), QStringLiteral("IN%1").arg(k), 0, {900, top, 1200, 300});
        i.nameBy(chkIn(k), lblIn(k));
    }

    fraFileAssociato = i.panel(S("fraFileAssociato"), {120, 3900, 2160, 2760});
    fraFileAssociato->hide();
    Builder a = b.in(fraFileAssociato);
    lblFileAssociato = a.label(S("lblFileAssociato"), QString(), 0, {60, 60, 2040, 600});
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    lblFileAssociato->setFont(fixed);
    lblFileAssociato->setWordWrap(true);
    lblEtichettaTroppoLunga = a.label(S("lblEtichettaTroppoLunga"), S("..."), 0, {60, 660, 600, 285});
    lblEtichettaTroppoLunga->hide();
    cmdMp3Preview_Play = a.picture(S("cmdMp3Preview_Play"), S(":/images/play_off.png"), {60, 1080, 510, 390},
                                   &frmPlayerConfig::cmdMp3Preview_Play_Click);
    describe(cmdMp3Preview_Play, LeggiStringaLingua("9011043"));
    cmdMp3Preview_Stop = a.picture(S("cmdMp3Preview_Stop"), S(":/images/stop.png"), {630, 1080, 510, 390},
                                   &frmPlayerConfig::cmdMp3Preview_Stop_Click);
    describe(cmdMp3Preview_Stop, LeggiStringaLingua("9011055"));
    a.label(S("lblPreview"), S("Preview"), 3, {1170, 1080, 960, 390});
    lblMissingFile = a.label(S("lblMissingFile"), S("File not found"), 62, {60, 1560, 2040, 600});
    lblMissingFile->setWordWrap(true);
    lblMissingFile->setStyleSheet(S("color: %1;").arg(colorFromValue(kErrorTextColour).name()));
    lblMissingFile->hide();
}

void frmPlayerConfig::buildButtons(Builder& b)
{
    const int top = 7560, height = 600;
    const PictureButton playlist =
        b.pictureButton(S("picPlaylist"), S("lblPlaylist"), S("Playlist"), 38, S(":/playerconfig/playlist.png"),
                        {120, top, 1800, height}, &frmPlayerConfig::picPlaylist_Click);
    picPlaylist = playlist.picture;
    lblPlaylist = playlist.caption;
    const PictureButton schedule =
        b.pictureButton(S("picPalinsesto"), S("lblPalinsesto"), S("Palinsesto"), 39, S(":/playerconfig/schedule.png"),
                        {1940, top, 1800, height}, &frmPlayerConfig::picPalinsesto_Click);
    schedule.setVisible(false);
    picPalinsesto = schedule.picture;
    lblPalinsesto = schedule.caption;
    b.pictureButton(S("picSave"), S("lblSave"), S("Save"), 42, S(":/playerconfig/save.png"), {1940, top, 1400, height},
                    &frmPlayerConfig::picSave_Click);
    b.pictureButton(S("picReport"), S("lblReport"), S("Report"), 43, S(":/playerconfig/report.png"),
                    {3460, top, 1500, height}, &frmPlayerConfig::picReport_Click);
    b.pictureButton(S("picRecordFlash"), S("lblRecordFlash"), S("WriteFlash"), 37, S(":/playerconfig/writecard.png"),
                    {5080, top, 2100, height}, &frmPlayerConfig::picRecordFlash_Click);
    b.pictureButton(S("picCancellaFlash"), S("lblCancellaFlash"), S("EmptyFlash"), 36,
                    S(":/playerconfig/erasecard.png"), {7300, top, 2100, height}, &frmPlayerConfig::picCancellaFlash_Click);
    b.pictureButton(S("picEsci"), S("lblTermina"), S("Exit"), 46, S(":/images/exit.png"), {9520, top, 1300, height},
                    &frmPlayerConfig::picEsci_Click);
}

// ---------------------------------------------------------------- load

void frmPlayerConfig::onLoad()
{
    BusyCursor busyCursor;
    const auto& project = state().project;
    // What a save cut short left (its copies, lists or reports, the project
    // page) is made to agree with what was saved before the project is shown.
    // What cannot be mended now is tried again, and told, by the card write.
    if (!project.PercorsoProgetto.isEmpty()) {
        if (const OpResult r = finishInterruptedSaves(project.PercorsoProgetto, project.PlayerType, project.PlayerMode); !r)
            ScriviLog(r.message);
        // A combination that takes another file must not leave its card name
        // finding its old audio: a project never read back is read back now.
        // One that cannot be now is tried again when an editor opens.
        if (const OpResult r = readBackCardNamedFiles(project.PercorsoProgetto); !r)
            ScriviLog(r.message);
    }
    // The "pic" level frames carry no Tag of their own.
    const std::pair<QGroupBox*, const char*> titles[] = {{picLoudness, "0040007"}, {picTreble, "0040008"}, {picBass, "0040009"}};
    for (const auto& [frame, key] : titles)
        if (const QString text = LeggiStringaLingua(key); !text.isEmpty())
            frame->setTitle(text);

    // A Config.cfg from elsewhere may hold any name: one that names no folder, shortened.
    const QString projectName = isUsableProjectFolderName(project.ProjectName) ? project.ProjectName
                                                                               : shortForMessage(project.ProjectName);
    widget()->setWindowTitle(windowTitleShowing(S("Tirk - ") + LeggiStringaLingua("0040000") +
                                                (projectName.isEmpty() ? QString() : S(" - ") + projectName)));
    setCaptionPrefix();
    state().answers.SaveMp3Inputs = true;
    sliVolume_Change();
    sliLoudness_Change();
    sliTreble_Change();
    sliBass_Change();

    m_layout = layoutFor(project.PlayerType, project.PlayerMode, project.PlayerConfig,
                         state().settings.UseExternalPlayer);
    if (!m_layout.stopButtons) {
        // The play button takes the stop button's place. The caption stays
        // beside it: in the play button's old place, too narrow for the text,
        // it would lie over the button and take its clicks.
        cmdMp3Preview_Play->move(cmdMp3Preview_Stop->pos());
        cmdMp3Preview_Stop->hide();
    }
    fraMonitor->setVisible(m_layout.monitor);
    picPalinsesto->move(picPlaylist->pos());
    lblPalinsesto->move(lblPlaylist->pos());
    IngressiNonUsati = m_layout.inputsUnused;
    m_inputMask = 0;

    closeInputs();
    if (!IngressiNonUsati) {
        // A missing or foreign database leaves the inputs without rows; every
        // inputs operation then fails quietly, as the window always did. The
        // user hears why at the end of the load (unreadableProjectDatabases).
        (void)m_inputs.open(project.PercorsoProgetto);
        letEventsRun();
    }

    switch (Funzione) {
    case kNewProject:
        m_chooser->openLastMp3Dir();
        break;
    case kProjectFromCard: // the import has already made every row name a file of the project
    case kProjectFromDisk:
        m_chooser->setFolder(project.PercorsoProgetto);
        break;
    default:
        break;
    }
    m_chooser->infoTimer()->start();
    loadParameters();
    m_chooser->refillFileList();
    letEventsRun();

    if (project.PlayerType == PlayerType::Tirk && !project.PercorsoProgetto.isEmpty())
        state().project.Use485 = readUse485(project.PercorsoProgetto);
    applyLayout();

    fraFADE->move(fraMPLL->x(), fraMPLL->y() + tw(15));
    imgPlayer->setPixmap(
        Builder::pixmapFor(Picture(AggiungiBackslash(programFolder()) + S("Pictures/Tirk.gif")), imgPlayer->size()));
    lblTipoPlayer_Change(project.PlayerConfigDesc);
    // A card chosen before (by an import, or an earlier opening) is the one
    // the write and erase use: the label says so from the start.
    AggiornaPercorsoMemoryCard();
    widget()->installEventFilter(this);

    // A database that cannot be read leaves its part out of the window, the
    // save, the report and the card: the user hears of it now, file named.
    if (const QList<OpResult> unreadable = unreadableProjectDatabases(
            project.PercorsoProgetto, databasesOfKind(!IngressiNonUsati, project.PlayerType, project.PlayerMode));
        !unreadable.isEmpty()) {
        busyCursor.release();
        showNotice(LeggiStringaLingua("0040000"), LeggiStringaLingua("0040141") + S("\n\n") + messagesOf(unreadable),
                   okButtonText(), true);
    }
}

void frmPlayerConfig::applyLayout()
{
    const PlayerConfigLayout& l = m_layout;
    fraMonitor->setVisible(l.monitor);
    fraIMOD->setVisible(l.imod);
    fraMICP->setVisible(l.micpMirs);
    fraMirs->setVisible(l.micpMirs);
    fraTPCM->setVisible(l.tpcm);
    fraFADE->setVisible(true);
    picPlaylist->setVisible(l.playlistButton);
    lblPlaylist->setVisible(l.playlistButton);
    picPalinsesto->setVisible(l.scheduleButton);
    lblPalinsesto->setVisible(l.scheduleButton);
    picPanel->setVisible(l.playerPanel);
    if (l.extraFrame) {
        fraExtra->move(fraMonitor->pos());
        fraExtra->show();
    } else {
        fraExtra->setVisible(false);
    }
    for (QWidget* inputsPart : {static_cast<QWidget*>(lblMp3_Dir), static_cast<QWidget*>(fraIngressiLogici),
                                static_cast<QWidget*>(fraFileName), static_cast<QWidget*>(fraFileInfo)})
        inputsPart->setVisible(l.inputs);
    m_chooser->setFolderListEnabled(l.inputs);
    picDisk->setVisible(lblMp3_Dir->isVisibleTo(widget()));
    // The rest of the chooser (the folder list, the preview buttons) is of no
    // use without inputs and lies under the player panel: hidden with the
    // inputs, it is neither announced nor reached by Tab nor pressed.
    m_chooser->setShown(l.inputs);
}

void frmPlayerConfig::loadParameters()
{
    const PlayerParameters p = applyStoredParameters(readStoredParameters(state().project.PercorsoProgetto), parameters());
    sliVolume->setValue(p.volume);
    sliVolume_Change();
    sliLoudness->setValue(p.loudness);
    sliLoudness_Change();
    sliTreble->setValue(p.treble);
    sliTreble_Change();
    sliBass->setValue(p.bass);
    sliBass_Change();
    setCheckedAndClick(p.monitorOn ? optMonitor_On : optMonitor_Off);
    setCheckedAndClick(p.activeLow ? optIMOD_ActiveLow : optIMOD_ActiveHigh);
    if (p.persistenceOn) {
        setCheckedAndClick(optTPCM_On);
        lstTPCM->setText(p.persistenceText);
    } else {
        setCheckedAndClick(optTPCM_Off);
    }
    setCheckedAndClick(p.continuousPlay ? optMICP_ContinuosPlay : optMICP_Normal);
    setCheckedAndClick(p.restart ? optMIRS_Restart : optMIRS_Normal);
    setCheckedAndClick(state().project.Analyzer == 1 ? opt_Analizer_On : optAlalizer_Off);
}

PlayerParameters frmPlayerConfig::parameters() const
{
    PlayerParameters p;
    if (!isLoaded())
        return p;
    p.volume = static_cast<int16_t>(sliVolume->value());
    p.loudness = static_cast<int16_t>(sliLoudness->value());
    p.treble = static_cast<int16_t>(sliTreble->value());
    p.bass = static_cast<int16_t>(sliBass->value());
    p.monitorOn = optMonitor_On->isChecked();
    p.activeLow = !optIMOD_ActiveHigh->isChecked();
    p.persistenceOn = optTPCM_On->isChecked();
    p.persistenceText = lstTPCM->text();
    p.continuousPlay = optMICP_ContinuosPlay->isChecked();
    p.restart = optMIRS_Restart->isChecked();
    return p;
}

bool frmPlayerConfig::analyzerOn() const { return opt_Analizer_On->isChecked(); }

OpResult frmPlayerConfig::AggiornaFile_ConfigTXT(FileSet* files)
{
    if (!isLoaded())
        return OpResult::failed(LeggiStringaLingua("9011155"));
    // The box's rule runs again before writing, so the file and the box agree.
    const QString checkedText = tpcmBoxRule(lstTPCM->text());
    if (checkedText != lstTPCM->text())
        lstTPCM->setText(checkedText);
    return writePlayerParameters(state().project.PercorsoProgetto, parameters(), files);
}

// ---------------------------------------------------------------- parameters

namespace {
void showLevel(const Form& f, const QSlider* s, QLabel* l, QString (*text)(int16_t))
{
    // The tables write "+0.5 dB"; the label writes it as the language does.
    if (s && l)
        l->setText(shownDecimals(text(static_cast<int16_t>(s->value()))));
    // The yield lets a dragged slider repaint; while the window is being built there is nothing to show.
    if (f.isVisible())
        letEventsRun();
}
} // namespace

void frmPlayerConfig::sliVolume_Change() { showLevel(*this, sliVolume, lblVolume_DB, LivelloDb); }
void frmPlayerConfig::sliLoudness_Change() { showLevel(*this, sliLoudness, lblLoudness_dB, LivelloDbLoudness); }
void frmPlayerConfig::sliTreble_Change() { showLevel(*this, sliTreble, lblTreble_dB, LivelloDbToni); }
void frmPlayerConfig::sliBass_Change() { showLevel(*this, sliBass, lblBass_dB, LivelloDbToni); }

void frmPlayerConfig::lstTPCM_Change()
{
    const auto on = tpcmSelectsOn(lstTPCM->text());
    if (!on)
        return;
    QRadioButton* wanted = *on ? optTPCM_On : optTPCM_Off;
    if (!wanted->isChecked())
        setCheckedAndClick(wanted);
}

bool frmPlayerConfig::lstTPCM_KeyPress(char16_t keyAscii)
{
    switch (tpcmKeyPress(keyAscii)) {
    case TpcmKey::Pass:
        return true;
    case TpcmKey::DiscardAndCommit:
        lstTPCM_LostFocus();
        return false;
    case TpcmKey::Discard:
        return false;
    }
    return false;
}

void frmPlayerConfig::lstTPCM_LostFocus()
{
    lstTPCM_Change();
    const QString checkedText = tpcmBoxRule(lstTPCM->text());
    if (checkedText != lstTPCM->text())
        lstTPCM->setText(checkedText);
}

void frmPlayerConfig::optTPCM_Off_Click() { lstTPCM->setText(S("0")); }

void frmPlayerConfig::optIMOD_ActiveLow_Click()
{
    const auto& project = state().project;
    const QStringList keys = activeLowNoticeKeys(project.PlayerType, project.PlayerMode);
    if (keys.isEmpty() || !optIMOD_ActiveLow->isChecked())
        return;
    showNotice(LeggiStringaLingua("0040051"),
               LeggiStringaLingua(keys[0]) + QLatin1Char(' ') + LeggiStringaLingua(keys[1]), okButtonText());
}

void frmPlayerConfig::opt_Analizer_On_Click()
{
    state().project.Analyzer = opt_Analizer_On->isChecked() ? 1 : 0;
}

void frmPlayerConfig::optAlalizer_Off_Click() { opt_Analizer_On_Click(); }

// ---------------------------------------------------------------- window life

void frmPlayerConfig::lblTipoPlayer_Change(const QString& caption)
{
    // The description comes from Config.cfg, which a card brings in any length.
    showName(lblTipoPlayer, caption);
    showName(lblModoPanelBig, LeggiStringaLingua("0040047") + QLatin1Char(':') + modeTextFromDescription(caption));
}

void frmPlayerConfig::Form_Activate()
{
    if (isLoaded() && state().project.PlayerType == PlayerType::Tirk)
        AggiornaIngressiDisponibili();
}

void frmPlayerConfig::AggiornaIngressiDisponibili()
{
    const bool serial = state().project.Use485;
    for (const int k : {5, 6}) {
        QCheckBox* box = chkIn(k);
        box->setEnabled(!serial);
        QLabel* label = lblIn(k);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, serial ? kWindowBlue : QColor(Qt::black));
        label->setPalette(palette);
        if (serial && box->isChecked())
            setCheckedAndClick(box, false);
    }
}

bool frmPlayerConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)) {
        Form_Activate();
    } else if (watched == lstTPCM) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const char16_t code = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                      ? char16_t(13)
                                      : (text.isEmpty() ? char16_t(0) : char16_t(text.at(0).unicode()));
            if (code != 0 && !lstTPCM_KeyPress(code))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            lstTPCM_LostFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

void frmPlayerConfig::picEsci_Click() { unload(); }

bool frmPlayerConfig::onQueryUnload(UnloadMode)
{
    const QString prompt = LeggiStringaLingua("0040017") + S("\r\n") + LeggiStringaLingua("0040018") + S("\r\n") +
                           LeggiStringaLingua("0040019") + S("\r\n") + LeggiStringaLingua("0040020");
    const Platform::Answer answer =
        platform().messageBox(prompt, LeggiStringaLingua("0040021"), Platform::Icon::Question,
                              Platform::Buttons::YesNoCancel, Platform::Answer::Cancel);
    switch (answer) {
    case Platform::Answer::Yes:
        closeInputs();
        widget()->hide();
        state().project.PlayerType = PlayerType::Brenno;
        showMainMenu();
        return true;
    case Platform::Answer::No:
        closeInputs();
        platform().endProgram(0);
        return false;
    default:
        return false;
    }
}

void frmPlayerConfig::onUnload()
{
    if (m_chooser) {
        m_chooser->infoTimer()->stop();
        m_chooser->stopBoth();
    }
    closeInputs();
}

// The window is going or reopens the database at once: no transaction runs,
// so the close is never refused.
void frmPlayerConfig::closeInputs() { (void)m_inputs.close(); }

// ---------------------------------------------------------------- logic inputs

void frmPlayerConfig::setCaptionPrefix()
{
    // Up to the first "-" and the one character after it.
    const QString caption = lblfraFileName->text() + S(" - ");
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    m_captionPrefix = dash < 0 ? S("FileName - ") : caption.left(dash + 2);
    showCaption(QString());
}

// The prefix and the combination's card name; with no card name, the
// caption alone: a dash and a blank at its end would part it from nothing,
// and a screen reader would read the dash out.
void frmPlayerConfig::showCaption(const QString& cardName)
{
    // The prefix ends in its dash and the one character after it.
    lblfraFileName->setText(cardName.isEmpty() ? m_captionPrefix.chopped(2).trimmed() : m_captionPrefix + cardName);
}

void frmPlayerConfig::chkIn_Click(int index)
{
    fraFileAssociato->hide();
    if (!state().settings.UseExternalPlayer)
        cmdStopMp3_Click();
    shaIn(index)->setFillColor(chkIn(index)->isChecked() ? kInputOn : kInputOff);
    std::array<bool, kInputCount> ticked{};
    for (int k = 1; k <= kInputCount; ++k)
        ticked[static_cast<size_t>(k - 1)] = chkIn(k)->isChecked();
    m_inputMask = combinationMask(ticked);
    tmrInfoMp3_Timer();
    MostraFileIngresso();
}

void frmPlayerConfig::MostraFileIngresso()
{
    if (m_inputMask == 0) {
        showCaption(QString());
        fraFileAssociato->hide();
        return;
    }
    showCaption(inputAlias(m_inputMask));
    const std::optional<InputRow> row = m_inputs.rowFor(m_inputMask);
    lblFileAssociato_Change(LeggiStringaLingua("0040032"));
    if (!row) {
        fraFileAssociato->hide();
        return;
    }
    fraFileAssociato->show();
    lblFileAssociato_Change(row->fileName);
    // The blank entry first, then the row's own file when the chooser's folder
    // holds it: a file of the same name elsewhere is not the row's, and a row
    // whose file is missing is shown so, with no file chosen for it.
    m_chooser->selectEntry(S(" "));
    const RowFile file =
        ProjectFiles(state().project.PercorsoProgetto).fileOf({row->fileName, row->filePath, row->alias});
    lblMissingFile->setVisible(file.path.isEmpty());
    lblMissingFile->setToolTip(toolTipShowing(QDir::toNativeSeparators(file.shown)));
    if (file.path.isEmpty())
        return;
    const QString listed = AggiungiBackslash(m_chooser->folder()) + EstraiNomeFile(file.path);
    if (QFileInfo(listed).canonicalFilePath() == QFileInfo(file.path).canonicalFilePath())
        m_chooser->selectEntry(EstraiNomeFile(file.path));
}

void frmPlayerConfig::tmrInfoMp3_Timer()
{
    if (m_chooser)
        m_chooser->readChosenFileNow();
}

void frmPlayerConfig::showOk(bool visible)
{
    if (!cmdOkFileMp3)
        return;
    cmdOkFileMp3->setVisible(visible);
    if (visible) {
        cmdOkFileMp3->setEnabled(true);
        // One picture assigns or, with the blank entry, removes: say which before the click.
        const bool blank = m_chooser && m_chooser->selectedEntry().trimmed().isEmpty();
        describe(cmdOkFileMp3, LeggiStringaLingua(blank ? "0040061" : "0040060"));
    }
}

void frmPlayerConfig::onChoiceChanged(bool blank)
{
    // The blank entry with a combination chosen: OK removes its file.
    showOk(blank && m_inputMask > 0);
}

void frmPlayerConfig::onFileJudged(const Mp3Reading& reading) { showOk(reading.accepted && m_inputMask >= 1); }

void frmPlayerConfig::cmdOkFileMp3_Click()
{
    const QString entry = m_chooser->selectedEntry();
    if (entry == S(" ")) {
        // The frame goes with the row only: a removal that failed leaves the
        // combination showing the file it still has.
        const OpResult r = m_inputs.remove(m_inputMask);
        if (r)
            fraFileAssociato->hide();
        MostraFileIngresso();
        if (!r)
            showNotice(LeggiStringaLingua("0040000"), messageWithErrorNumber(LeggiStringaLingua("9011322"), r),
                       okButtonText(), true);
        return;
    }
    if (entry.trimmed().isEmpty())
        return;
    const OpResult r = m_inputs.assign(m_inputMask, entry, m_chooser->folder());
    letEventsRun();
    MostraFileIngresso();
    if (!r) {
        ScriviLog(QStringLiteral("frmPlayerConfig/Routine cmdOKFileMp3: err n\u00B0") + QString::number(r.errorNumber) +
                  QLatin1Char(':') + r.message);
        ScriviLog(S("File: ") + entry);
    }
}

void frmPlayerConfig::lblFileAssociato_Change(const QString& caption)
{
    // A name too long for the label's two lines ends in "..." there; the
    // marker below keeps the design's rule of 39 characters.
    showName(lblFileAssociato, caption);
    lblEtichettaTroppoLunga->setVisible(caption.size() > kLongFileName);
    letEventsRun();
}

// ---------------------------------------------------------------- previews

void frmPlayerConfig::cmdStopMp3_Click()
{
    if (m_chooser && !state().settings.UseExternalPlayer)
        m_chooser->stopBoth();
}

void frmPlayerConfig::cmdMp3Preview_Stop_Click() { cmdStopMp3_Click(); }

void frmPlayerConfig::cmdMp3Preview_Play_Click()
{
    const std::optional<InputRow> row = m_inputs.rowFor(m_inputMask);
    if (!row)
        return;
    const QString path =
        ProjectFiles(state().project.PercorsoProgetto).fileOf({row->fileName, row->filePath, row->alias}).path;
    if (path.isEmpty())
        return;
    if (m_chooser->playSecondary(path) && !state().settings.UseExternalPlayer)
        m_chooser->images()->show(cmdMp3Preview_Play, S("PlayOn"));
    letEventsRun();
}
