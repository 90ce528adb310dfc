#include "playerconfig/frmPlayerConfig.h"

#include "playerconfig/CardReadBack.h"
#include "projects/RowFile.h"
#include "playerconfig/LevelTables.h"
#include "playerconfig/SerialLineParameters.h"
#include "projects/ProjectDatabase.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/Log.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/AppHooks.h"
#include "shell/windows/Builder.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/Mp3ChooserPanel.h"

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
    b.label(S("lblTipoPlayer"), QString(), 0, {120, 60, 5400, 360})->setProperty("heading", true);
    ClickableLabel* card = b.label(S("lblPathMemoryCard"), S("Memory Card Path not selected"), 22, {5640, 60, 6045, 360});
    card->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(card, &ClickableLabel::doubleClicked, card, [this] { lblPathMemoryCard_DblClick(); });

    buildParameters(b);
    buildInputs(b);

    m_chooser = new Mp3ChooserPanel(b, {8040, 480, 3645, 6840}, Mp3ChooserOptions::forPlayerConfig());
    auto* fileFrame = control<QWidget>(S("fraFileName"));
    QWidget* ok = b.in(fileFrame).picture(S("cmdOkFileMp3"), S(":/playerconfig/ok.png"), {3645 - 720, 300, 600, 600},
                                          &frmPlayerConfig::cmdOkFileMp3_Click);
    QWidget::setTabOrder(control<QWidget>(S("cmbFileMp3")), ok); // the file, then its OK
    // The panel's signals reach this load's controls only: the connections go with the panel.
    connect(m_chooser, &Mp3ChooserPanel::choiceChanged, m_chooser, [this](bool blank) { onChoiceChanged(blank); });
    connect(m_chooser, &Mp3ChooserPanel::readStarted, m_chooser, [this] { showOk(false); });
    connect(m_chooser, &Mp3ChooserPanel::fileJudged, m_chooser, [this](const Mp3Reading& r) { onFileJudged(r); });
    connect(m_chooser, &Mp3ChooserPanel::previewsStopped, m_chooser, [this] {
        if (auto* play = control<QLabel>(S("cmdMp3Preview_Play")); play && m_chooser)
            m_chooser->images()->show(play, S("PlayOff"));
    });

    // The player panel stands over the inputs and the chooser; it is made
    // after them so it covers them when shown.
    QFrame* panel = b.panel(S("picPanel"), {5520, 480, 6165, 6840});
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->hide();
    Builder p = b.in(panel);
    p.picture(S("imgPlayer"), Picture(), {600, 600, 4965, 4800});
    // The mode comes from the project's description, which a card import may
    // bring in any length: a long one takes a second line instead of being cut.
    ClickableLabel* mode = p.label(S("lblModoPanelBig"), QString(), 0, {300, 5520, 5565, 840});
    mode->setProperty("heading", true);
    mode->setAlignment(Qt::AlignCenter);
    mode->setWordWrap(true);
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
    };
    const Level levels[] = {
        {"fraOutputLevel", "sliVolume", "lblVolume_DB", "Output", 6, 120, 14, &frmPlayerConfig::sliVolume_Change},
        {"picLoudness", "sliLoudness", "lblLoudness_dB", "Loudness", 7, 1440, 0, &frmPlayerConfig::sliLoudness_Change},
        {"picTreble", "sliTreble", "lblTreble_dB", "Treble", 8, 2760, 10, &frmPlayerConfig::sliTreble_Change},
        {"picBass", "sliBass", "lblBass_dB", "Bass", 9, 4080, 10, &frmPlayerConfig::sliBass_Change},
    };
    for (const Level& l : levels) {
        // The "pic" frames are not localised by their Tag; the load titles them.
        QGroupBox* frame = b.frame(QLatin1String(l.frame), QLatin1String(l.design), l.tag, {l.left, 480, 1260, 3000});
        Builder f = b.in(frame);
        f.label(QLatin1String(l.label), S("+12 dB"), 0, {60, 2550, 1140, 300})->setAlignment(Qt::AlignCenter);
        QSlider* s = f.slider(QLatin1String(l.slider), Qt::Vertical, kLevelMin, kLevelMax, {420, 300, 420, 2160}, l.change);
        s->setPageStep(4);
        s->setSingleStep(1);
        s->setValue(l.position);
    }

    Builder m = b.in(b.frame(S("fraMonitor"), S("Monitor"), 10, {120, 3600, 2580, 900}));
    m.option(S("optMonitor_On"), S("ON"), 0, {180, 360, 900, 300});
    m.option(S("optMonitor_Off"), S("OFF"), 0, {1260, 360, 900, 300})->setChecked(true);

    Builder x = b.in(b.frame(S("fraExtra"), S("Extra parameters"), 57, {120, 3600, 2580, 900}));
    x.picture(S("cmdConfigureExtra"), S(":/playerconfig/extra.png"), {120, 270, 540, 540},
              &frmPlayerConfig::cmdConfigureExtra_Click);
    x.label(S("lblConfigureIR"), S("Configure extra Parameters"), 41, {780, 270, 1740, 540})->setWordWrap(true);
    control<QWidget>(S("fraExtra"))->hide();

    Builder i = b.in(b.frame(S("fraIMOD"), S("IMOD"), 11, {2760, 3600, 2580, 900}));
    i.option(S("optIMOD_ActiveHigh"), S("0 - active high"), 0, {180, 300, 2300, 270})->setChecked(true);
    i.option(S("optIMOD_ActiveLow"), S("1 - active low"), 0, {180, 570, 2300, 270}, &frmPlayerConfig::optIMOD_ActiveLow_Click);

    Builder t = b.in(b.frame(S("fraTPCM"), S("TPCM"), 12, {120, 4560, 2580, 1260}));
    t.option(S("optTPCM_On"), S("ON"), 0, {180, 330, 800, 300});
    t.option(S("optTPCM_Off"), S("OFF"), 0, {180, 720, 800, 300}, &frmPlayerConfig::optTPCM_Off_Click)->setChecked(true);
    QLineEdit* box = t.textBox(S("lstTPCM"), {1020, 330, 780, 345});
    box->setText(S("0"));
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] { lstTPCM_Change(); });
    t.upDown(S("u_dTPCM"), box, 0, 255, {1800, 330, 300, 345});
    t.label(S("lblMillisecondi"), S("Millisecond"), 16, {1020, 720, 1500, 300});

    Builder c = b.in(b.frame(S("fraMICP"), S("MICP"), 13, {120, 5880, 5220, 660}));
    c.option(S("optMICP_ContinuosPlay"), S("1 - Continuos play / loop"), 0, {180, 300, 3300, 285});
    c.option(S("optMICP_Normal"), S("0"), 0, {3600, 300, 1200, 285})->setChecked(true);

    Builder r = b.in(b.frame(S("fraMirs"), S("MIRS"), 14, {120, 6600, 5220, 660}));
    r.option(S("optMIRS_Restart"), S("1 - Restart"), 0, {180, 300, 3300, 285});
    r.option(S("optMIRS_Normal"), S("0"), 0, {3600, 300, 1200, 285})->setChecked(true);

    // The loop-mode frame is never shown: the fade frame takes its place.
    b.frame(S("fraMPLL"), S("MPLL"), 0, {2760, 4560, 2580, 900})->hide();
    Builder f = b.in(b.frame(S("fraFADE"), S("Fade times and levels"), 54, {2760, 6480, 2580, 900}));
    f.picture(S("picConfiguraFade"), S(":/playerconfig/fade.png"), {120, 270, 540, 540},
              &frmPlayerConfig::picConfiguraFade_Click);
    f.label(S("lblConfiguraFade"), S("Configure"), 40, {780, 270, 1740, 540});

    // The analyzer choice only carries Config.cfg's Analyzer: never shown.
    Builder a = b.in(b.frame(S("fraAnalyzer"), S("Analyzer"), 0, {120, 6480, 2580, 900}));
    a.option(S("opt_Analizer_On"), S("ON"), 0, {180, 360, 900, 300}, &frmPlayerConfig::opt_Analizer_On_Click);
    a.option(S("optAlalizer_Off"), S("OFF"), 0, {1260, 360, 900, 300}, &frmPlayerConfig::optAlalizer_Off_Click)
        ->setChecked(true);
    control<QWidget>(S("fraAnalyzer"))->hide();

    // The serial-line dialog's openers and the manual copy: no path of this window shows them.
    for (const char* hidden : {"fra485", "fra485bis", "fra232", "fra232bis", "fraCopiaFilesFlash"})
        b.frame(QLatin1String(hidden), QString(), 0, {120, 6480, 2580, 900})->hide();
}

void frmPlayerConfig::buildInputs(Builder& b)
{
    QGroupBox* inputs = b.frame(S("fraIngressiLogici"), QString(), 0, {5520, 480, 2400, 6840});
    Builder i = b.in(inputs);
    i.label(S("lblLogicInputs"), S("Logic inputs"), 2, {120, 180, 2160, 300})->setProperty("heading", true);
    for (int k = 1; k <= kInputCount; ++k) {
        const int top = kInputRowTop + (k - 1) * kInputRowStep;
        i.checkBox(S("chkIn"), k, QString(), 0, {180, top, 300, 300}, &frmPlayerConfig::chkIn_Click);
        i.shape(inputName("shaIn", k), Shape::Kind::Circle, kInputOff, {540, top + 30, 240, 240});
        i.label(inputName("lblIn", k), QStringLiteral("IN%1").arg(k), 0, {900, top, 1200, 300});
    }

    QFrame* associated = i.panel(S("fraFileAssociato"), {120, 3900, 2160, 2760});
    associated->hide();
    Builder a = b.in(associated);
    ClickableLabel* name = a.label(S("lblFileAssociato"), QString(), 0, {60, 60, 2040, 600});
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    name->setFont(fixed);
    name->setWordWrap(true);
    a.label(S("lblEtichettaTroppoLunga"), S("..."), 0, {60, 660, 600, 285})->hide();
    a.picture(S("cmdMp3Preview_Play"), S(":/images/play_off.png"), {60, 1080, 510, 390},
              &frmPlayerConfig::cmdMp3Preview_Play_Click);
    a.picture(S("cmdMp3Preview_Stop"), S(":/images/stop.png"), {630, 1080, 510, 390},
              &frmPlayerConfig::cmdMp3Preview_Stop_Click);
    a.label(S("lblPreview"), S("Preview"), 3, {1170, 1080, 960, 390});
}

void frmPlayerConfig::buildButtons(Builder& b)
{
    const int top = 7560, height = 600;
    b.pictureButton(S("picPlaylist"), S("lblPlaylist"), S("Playlist"), 38, S(":/playerconfig/playlist.png"),
                    {120, top, 1800, height}, &frmPlayerConfig::picPlaylist_Click);
    b.pictureButton(S("picPalinsesto"), S("lblPalinsesto"), S("Palinsesto"), 39, S(":/playerconfig/schedule.png"),
                    {1940, top, 1800, height}, &frmPlayerConfig::picPalinsesto_Click)
        .setVisible(false);
    b.pictureButton(S("picSave"), S("lblSave"), S("Save"), 42, S(":/playerconfig/save.png"), {1940, top, 1400, height},
                    &frmPlayerConfig::picSave_Click);
    b.pictureButton(S("picReport"), S("lblReport"), S("Report"), 43, S(":/playerconfig/report.png"),
                    {3460, top, 1500, height}, &frmPlayerConfig::picReport_Click);
    b.pictureButton(S("picRecordFlash"), S("lblRecordFlash"), S("WriteFlash"), 37, S(":/playerconfig/writecard.png"),
                    {5080, top, 1900, height}, &frmPlayerConfig::picRecordFlash_Click);
    b.pictureButton(S("picCancellaFlash"), S("lblCancellaFlash"), S("EmptyFlash"), 36,
                    S(":/playerconfig/erasecard.png"), {7100, top, 1900, height}, &frmPlayerConfig::picCancellaFlash_Click);
    b.pictureButton(S("picEsci"), S("lblTermina"), S("Exit"), 46, S(":/images/exit.png"), {9120, top, 1300, height},
                    &frmPlayerConfig::picEsci_Click);
}

// ---------------------------------------------------------------- load

void frmPlayerConfig::onLoad()
{
    Clessidra clessidra;
    const auto& project = state().project;
    // The "pic" level frames carry no Tag of their own.
    const std::pair<const char*, int> titles[] = {{"picLoudness", 7}, {"picTreble", 8}, {"picBass", 9}};
    for (const auto& [frame, item] : titles)
        if (const QString text = T(4, item); !text.isEmpty())
            control<QGroupBox>(QLatin1String(frame))->setTitle(text);

    widget()->setWindowTitle(S("Tirk - ") + LeggiStringaLingua(S("0040000")) + S(" - ") + project.ProjectName);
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
        auto* stop = control<QWidget>(S("cmdMp3Preview_Stop"));
        control<QWidget>(S("cmdMp3Preview_Play"))->move(stop->pos());
        stop->hide();
    }
    control<QWidget>(S("fraMonitor"))->setVisible(m_layout.monitor);
    control<QWidget>(S("picPalinsesto"))->move(control<QWidget>(S("picPlaylist"))->pos());
    control<QWidget>(S("lblPalinsesto"))->move(control<QWidget>(S("lblPlaylist"))->pos());
    IngressiNonUsati = m_layout.ingressiNonUsati;
    m_maschera = 0;

    closeInputs();
    if (!IngressiNonUsati) {
        // A missing or foreign database leaves the inputs without rows; every
        // inputs operation then fails quietly, as the window always did.
        m_ingressi.open(project.PercorsoProgetto);
        letEventsRun();
    }

    switch (Funzione) {
    case kProgettoNuovo:
        m_chooser->openLastMp3Dir();
        break;
    case kProgettoDaCard:
        pointImportedRowsAtCardFiles();
        [[fallthrough]];
    case kProgettoDaDisco:
        m_chooser->setFolder(project.PercorsoProgetto);
        break;
    default:
        break;
    }
    m_chooser->infoTimer()->start();
    caricaParametri();
    m_chooser->refillFileList();
    letEventsRun();

    if (project.PlayerType == PlayerType::Tirk && !project.PercorsoProgetto.isEmpty())
        state().project.Use485 = readUse485(project.PercorsoProgetto);
    applyLayout();

    auto* mpll = control<QWidget>(S("fraMPLL"));
    control<QWidget>(S("fraFADE"))->move(mpll->x(), mpll->y() + tw(15));
    control<QLabel>(S("imgPlayer"))
        ->setPixmap(Builder::pixmapFor(Picture(AggiungiBackslash(programFolder()) + S("Pictures/Tirk.gif")),
                                       control<QWidget>(S("imgPlayer"))->size()));
    control<QLabel>(S("lblTipoPlayer"))->setText(project.PlayerConfigDesc);
    lblTipoPlayer_Change();
    // A card chosen before (by an import, or an earlier opening) is the one
    // the write and erase use: the label says so from the start.
    AggiornaPercorsoMemoryCard();
    widget()->installEventFilter(this);

    // A database that cannot be read leaves its part out of the window, the
    // save, the report and the card: the user hears of it now, file named.
    if (const QList<OpResult> unreadable = unreadableProjectDatabases(project.PercorsoProgetto, !IngressiNonUsati);
        !unreadable.isEmpty()) {
        clessidra.rilascia();
        MostraAvviso(T(4, 0), T(4, 141) + S("\n\n") + messagesOf(unreadable), T(14, 22), true);
    }
}

void frmPlayerConfig::pointImportedRowsAtCardFiles()
{
    const CardReadBackReport report =
        readBackCardFiles(state().project.PercorsoProgetto, [] { letEventsRun(); });
    for (const CardReadBackFailure& failure : report.failures) {
        // A database that is not ours stays as it is, quietly: the editors and
        // the card write refuse it with their own message when it is used.
        if (failure.result.errorNumber == DbError::NotADatabase)
            continue;
        MostraAvviso(T(8, 6),
                     messageWithErrorNumber(T(4, 58) + QLatin1Char('\n') + QDir::toNativeSeparators(failure.database),
                                            failure.result) +
                         QLatin1Char('\n') + T(4, 59),
                     T(14, 22), true);
    }
}

void frmPlayerConfig::applyLayout()
{
    const PlayerConfigLayout& l = m_layout;
    const auto show = [this](const char* name, bool visible) { control<QWidget>(QLatin1String(name))->setVisible(visible); };
    show("fraMonitor", l.monitor);
    show("fraIMOD", l.imod);
    show("fraMICP", l.micpMirs);
    show("fraMirs", l.micpMirs);
    show("fraTPCM", l.tpcm);
    show("fraFADE", true);
    show("picPlaylist", l.playlistButton);
    show("lblPlaylist", l.playlistButton);
    show("picPalinsesto", l.scheduleButton);
    show("lblPalinsesto", l.scheduleButton);
    show("picPanel", l.playerPanel);
    if (l.extraFrame) {
        auto* extra = control<QWidget>(S("fraExtra"));
        extra->move(control<QWidget>(S("fraMonitor"))->pos());
        extra->show();
    } else {
        show("fraExtra", false);
    }
    for (const char* name : {"lblMp3_Dir", "fraIngressiLogici", "fraFileName", "fraFileInfo"})
        show(name, l.inputs);
    m_chooser->setFolderListEnabled(l.inputs);
    show("picDisk", control<QWidget>(S("lblMp3_Dir"))->isVisibleTo(widget()));
}

void frmPlayerConfig::caricaParametri()
{
    const PlayerParameters p = applyStoredParameters(readStoredParameters(state().project.PercorsoProgetto), parametri());
    control<QSlider>(S("sliVolume"))->setValue(p.volume);
    sliVolume_Change();
    control<QSlider>(S("sliLoudness"))->setValue(p.loudness);
    sliLoudness_Change();
    control<QSlider>(S("sliTreble"))->setValue(p.treble);
    sliTreble_Change();
    control<QSlider>(S("sliBass"))->setValue(p.bass);
    sliBass_Change();
    setCheckedAndClick(control<QRadioButton>(p.monitorOn ? S("optMonitor_On") : S("optMonitor_Off")));
    setCheckedAndClick(control<QRadioButton>(p.activeLow ? S("optIMOD_ActiveLow") : S("optIMOD_ActiveHigh")));
    if (p.persistenceOn) {
        setCheckedAndClick(control<QRadioButton>(S("optTPCM_On")));
        control<QLineEdit>(S("lstTPCM"))->setText(p.persistenceText);
    } else {
        setCheckedAndClick(control<QRadioButton>(S("optTPCM_Off")));
    }
    setCheckedAndClick(control<QRadioButton>(p.continuousPlay ? S("optMICP_ContinuosPlay") : S("optMICP_Normal")));
    setCheckedAndClick(control<QRadioButton>(p.restart ? S("optMIRS_Restart") : S("optMIRS_Normal")));
    setCheckedAndClick(
        control<QRadioButton>(state().project.Analyzer == 1 ? S("opt_Analizer_On") : S("optAlalizer_Off")));
}

PlayerParameters frmPlayerConfig::parametri() const
{
    PlayerParameters p;
    if (!isLoaded())
        return p;
    const auto checked = [this](const char* name) { return control<QRadioButton>(QLatin1String(name))->isChecked(); };
    p.volume = static_cast<int16_t>(control<QSlider>(S("sliVolume"))->value());
    p.loudness = static_cast<int16_t>(control<QSlider>(S("sliLoudness"))->value());
    p.treble = static_cast<int16_t>(control<QSlider>(S("sliTreble"))->value());
    p.bass = static_cast<int16_t>(control<QSlider>(S("sliBass"))->value());
    p.monitorOn = checked("optMonitor_On");
    p.activeLow = !checked("optIMOD_ActiveHigh");
    p.persistenceOn = checked("optTPCM_On");
    p.persistenceText = control<QLineEdit>(S("lstTPCM"))->text();
    p.continuousPlay = checked("optMICP_ContinuosPlay");
    p.restart = checked("optMIRS_Restart");
    return p;
}

OpResult frmPlayerConfig::AggiornaFile_ConfigTXT()
{
    if (!isLoaded())
        return OpResult::failed(languageText("9011155"));
    // The box's rule runs again before writing, so the file and the box agree.
    auto* box = control<QLineEdit>(S("lstTPCM"));
    const QString checkedText = tpcmBoxRule(box->text());
    if (checkedText != box->text())
        box->setText(checkedText);
    return writePlayerParameters(state().project.PercorsoProgetto, parametri());
}

// ---------------------------------------------------------------- parameters

namespace {
void showLevel(Form& f, const char* slider, const char* label, QString (*text)(int16_t))
{
    auto* s = f.control<QSlider>(QLatin1String(slider));
    auto* l = f.control<QLabel>(QLatin1String(label));
    if (s && l)
        l->setText(text(static_cast<int16_t>(s->value())));
    // The yield lets a dragged slider repaint; while the window is being built there is nothing to show.
    if (f.isVisible())
        letEventsRun();
}
} // namespace

void frmPlayerConfig::sliVolume_Change() { showLevel(*this, "sliVolume", "lblVolume_DB", LivelloDb); }
void frmPlayerConfig::sliLoudness_Change() { showLevel(*this, "sliLoudness", "lblLoudness_dB", LivelloDbLoudness); }
void frmPlayerConfig::sliTreble_Change() { showLevel(*this, "sliTreble", "lblTreble_dB", LivelloDbToni); }
void frmPlayerConfig::sliBass_Change() { showLevel(*this, "sliBass", "lblBass_dB", LivelloDbToni); }

void frmPlayerConfig::lstTPCM_Change()
{
    const auto on = tpcmSelectsOn(control<QLineEdit>(S("lstTPCM"))->text());
    if (!on)
        return;
    auto* wanted = control<QRadioButton>(*on ? S("optTPCM_On") : S("optTPCM_Off"));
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
    auto* box = control<QLineEdit>(S("lstTPCM"));
    const QString checkedText = tpcmBoxRule(box->text());
    if (checkedText != box->text())
        box->setText(checkedText);
}

void frmPlayerConfig::optTPCM_Off_Click() { control<QLineEdit>(S("lstTPCM"))->setText(S("0")); }

void frmPlayerConfig::optIMOD_ActiveLow_Click()
{
    const auto& project = state().project;
    const QStringList keys = activeLowNoticeKeys(project.PlayerType, project.PlayerMode);
    if (keys.isEmpty() || !control<QRadioButton>(S("optIMOD_ActiveLow"))->isChecked())
        return;
    MostraAvviso(LeggiStringaLingua(S("0040051")),
                 LeggiStringaLingua(keys[0]) + QLatin1Char(' ') + LeggiStringaLingua(keys[1]),
                 LeggiStringaLingua(S("0140022")));
}

void frmPlayerConfig::opt_Analizer_On_Click()
{
    state().project.Analyzer = control<QRadioButton>(S("opt_Analizer_On"))->isChecked() ? 1 : 0;
}

void frmPlayerConfig::optAlalizer_Off_Click() { opt_Analizer_On_Click(); }

// ---------------------------------------------------------------- window life

void frmPlayerConfig::lblTipoPlayer_Change()
{
    control<QLabel>(S("lblModoPanelBig"))
        ->setText(LeggiStringaLingua(S("0040047")) + QLatin1Char(':') +
                  modeTextFromDescription(control<QLabel>(S("lblTipoPlayer"))->text()));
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
        auto* box = control<QCheckBox>(inputName("chkIn", k));
        box->setEnabled(!serial);
        auto* label = control<QLabel>(inputName("lblIn", k));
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
    } else if (watched == control<QLineEdit>(S("lstTPCM"))) {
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
    const QString prompt = LeggiStringaLingua(S("0040017")) + S("\r\n") + LeggiStringaLingua(S("0040018")) + S("\r\n") +
                           LeggiStringaLingua(S("0040019")) + S("\r\n") + LeggiStringaLingua(S("0040020"));
    const Platform::Answer answer =
        platform().messageBox(prompt, LeggiStringaLingua(S("0040021")), Platform::Icon::Question,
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

void frmPlayerConfig::closeInputs() { m_ingressi.close(); }

// ---------------------------------------------------------------- logic inputs

void frmPlayerConfig::setCaptionPrefix()
{
    auto* title = control<QLabel>(S("lblfraFileName"));
    title->setText(title->text() + S(" - "));
}

QString frmPlayerConfig::captionPrefix() const
{
    // Up to the first "-" and the one character after it.
    const QString caption = control<QLabel>(S("lblfraFileName"))->text();
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    return dash < 0 ? S("FileName - ") : caption.left(dash + 2);
}

void frmPlayerConfig::chkIn_Click(int index)
{
    control<QWidget>(S("fraFileAssociato"))->hide();
    if (!state().settings.UseExternalPlayer)
        cmdStopMp3_Click();
    auto* box = control<QCheckBox>(inputName("chkIn", index));
    control<Shape>(inputName("shaIn", index))->setFillColor(box->isChecked() ? kInputOn : kInputOff);
    std::array<bool, kInputCount> ticked{};
    for (int k = 1; k <= kInputCount; ++k)
        ticked[static_cast<size_t>(k - 1)] = control<QCheckBox>(inputName("chkIn", k))->isChecked();
    m_maschera = combinationMask(ticked);
    tmrInfoMp3_Timer();
    MostraFileIngresso();
}

void frmPlayerConfig::MostraFileIngresso()
{
    const QString prefix = captionPrefix();
    auto* title = control<QLabel>(S("lblfraFileName"));
    auto* frame = control<QWidget>(S("fraFileAssociato"));
    auto* name = control<QLabel>(S("lblFileAssociato"));
    if (m_maschera == 0) {
        title->setText(prefix);
        frame->hide();
        return;
    }
    title->setText(prefix + inputAlias(m_maschera));
    const std::optional<InputRow> row = m_ingressi.rowFor(m_maschera);
    name->setText(LeggiStringaLingua(S("0040032")));
    lblFileAssociato_Change();
    if (!row) {
        frame->hide();
        return;
    }
    frame->show();
    name->setText(row->fileName);
    lblFileAssociato_Change();
    // The blank entry first, then the row's file when the list holds it.
    m_chooser->selectEntry(S(" "));
    m_chooser->selectEntry(row->fileName);
}

void frmPlayerConfig::tmrInfoMp3_Timer()
{
    if (m_chooser)
        m_chooser->readChosenFileNow();
}

void frmPlayerConfig::showOk(bool visible)
{
    auto* ok = control<QWidget>(S("cmdOkFileMp3"));
    if (!ok)
        return;
    ok->setVisible(visible);
    if (visible) {
        ok->setEnabled(true);
        // One picture assigns or, with the blank entry, removes: say which before the click.
        const bool blank = m_chooser && m_chooser->selectedEntry().trimmed().isEmpty();
        ok->setToolTip(T(4, blank ? 61 : 60));
    }
}

void frmPlayerConfig::onChoiceChanged(bool blank)
{
    // The blank entry with a combination chosen: OK removes its file.
    showOk(blank && m_maschera > 0);
}

void frmPlayerConfig::onFileJudged(const Mp3Reading& reading) { showOk(reading.accepted && m_maschera >= 1); }

void frmPlayerConfig::cmdOkFileMp3_Click()
{
    const QString entry = m_chooser->selectedEntry();
    if (entry == S(" ")) {
        m_ingressi.remove(m_maschera);
        control<QWidget>(S("fraFileAssociato"))->hide();
        MostraFileIngresso();
        return;
    }
    if (entry.trimmed().isEmpty())
        return;
    const OpResult r = m_ingressi.assign(m_maschera, entry, m_chooser->folder());
    letEventsRun();
    MostraFileIngresso();
    if (!r) {
        ScriviLog(QStringLiteral("frmPlayerConfig/Routine cmdOKFileMp3: err n\u00B0") + QString::number(r.errorNumber) +
                  QLatin1Char(':') + r.message);
        ScriviLog(S("File: ") + entry);
    }
}

void frmPlayerConfig::lblFileAssociato_Change()
{
    auto* name = control<QLabel>(S("lblFileAssociato"));
    control<QWidget>(S("lblEtichettaTroppoLunga"))->setVisible(name->text().size() > kLongFileName);
    letEventsRun();
    name->setToolTip(name->text());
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
    const std::optional<InputRow> row = m_ingressi.rowFor(m_maschera);
    if (!row)
        return;
    const QString path =
        ProjectFiles(state().project.PercorsoProgetto).fileOf({row->fileName, row->filePath, row->alias}).path;
    if (path.isEmpty())
        return;
    Clessidra clessidra;
    if (m_chooser->playSecondary(path) && !state().settings.UseExternalPlayer)
        m_chooser->images()->show(control<QLabel>(S("cmdMp3Preview_Play")), S("PlayOn"));
    letEventsRun();
}
