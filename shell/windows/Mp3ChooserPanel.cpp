#include "shell/windows/Mp3ChooserPanel.h"

#include "shell/DesktopOpen.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/LanguageNumbers.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/Controls.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/ShownName.h"
#include "shell/windows/Style.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kPathSection = QStringLiteral("Path");
const QString kLastMp3Dir = QStringLiteral("LastMp3Dir");
constexpr int kChosenPlayer = 0;
constexpr int kHostPlayer = 1;

// Fixed heights of the panel's rows in twips; the lists share what is left.
constexpr int kHeadingH = 480;
constexpr int kFileFrameH = 1020;
constexpr int kPreviewH = 390;
constexpr int kInfoH = 1620;
constexpr int kNoticeRowH = 300; // the refusal notice's own row under the lines
constexpr int kGap = 90;

} // namespace

Mp3ChooserOptions Mp3ChooserOptions::forPlayerConfig()
{
    Mp3ChooserOptions o;
    o.timerMs = 500;
    o.rule = inputsAcceptMp3;
    o.linesShown = InfoLinesShown::AnyLayer3;
    o.dropDownWithBlank = true;
    o.playTakesStopPlace = true;
    o.container = QStringLiteral("picMp3Chooser");
    o.folderHeadingTag = 15;
    o.fileList = QStringLiteral("cmbFileMp3");
    o.fileFrame = QStringLiteral("fraFileName");
    o.fileFrameTitle = QStringLiteral("lblfraFileName");
    o.fileFrameTitleTag = 1;
    o.infoHeading = QStringLiteral("lblMp3Info");
    o.infoHeadingTag = 4;
    o.badFileTag = 5;
    o.play = QStringLiteral("cmdPlayMp3");
    o.stop = QStringLiteral("cmdStopMp3");
    o.previewLabel = QStringLiteral("lblAnteprima");
    o.previewLabelTag = 3;
    return o;
}

Mp3ChooserOptions Mp3ChooserOptions::forPlaylistEditor()
{
    Mp3ChooserOptions o;
    o.timerMs = 500;
    o.stopPreviewsOnChoice = true;
    o.lastDirOnFolderChange = true;
    o.pickerOnDiskDoubleClick = true;
    o.container = QStringLiteral("picMp3Chooser");
    o.folderHeadingTag = 45;
    o.fileList = QStringLiteral("filMp3");
    o.infoHeading = QStringLiteral("lblFileInfo");
    o.infoHeadingTag = 15;
    o.badFileTag = 31;
    o.play = QStringLiteral("cmdPlayFileSx");
    o.stop = QStringLiteral("cmdStopFileSx");
    o.previewLabel = QStringLiteral("lblAnteprimaSx");
    o.previewLabelTag = 6;
    return o;
}

Mp3ChooserOptions Mp3ChooserOptions::forScheduleEditor()
{
    Mp3ChooserOptions o = forPlaylistEditor();
    o.timerMs = 1000;
    o.lastDirOnFolderChange = false;
    o.hideStopWithExternalPlayer = false;
    o.folderHeadingTag = 40;
    o.infoHeadingTag = 15;
    o.badFileTag = 17;
    o.previewLabelTag = 16;
    return o;
}

Mp3ChooserPanel::Mp3ChooserPanel(Builder& b, Twips at, const Mp3ChooserOptions& options)
    : m_options(options)
{
    m_window = b.root();
    m_container = b.panel(m_options.container, at);
    setParent(m_container);
    Builder in = b.in(m_container);
    const int w = at.w;

    m_images = b.imageList(m_options.imageList, {{QStringLiteral("PlayOn"), Picture(m_options.playOn)},
                                                 {QStringLiteral("PlayOff"), Picture(m_options.playOff)}});

    m_folderHeading = in.label(QStringLiteral("lblMp3_Dir"), QStringLiteral("MP3 Directory"),
                               m_options.folderHeadingTag, {0, 90, w - 600, 300});
    m_folderHeading->setProperty("heading", true);
    const Handler browse = [this] { browseForFolder(); };
    // The disk picture looks like a button in every chooser, so a click opens
    // the picker everywhere; the editors' double-click is served by its first click.
    m_disk = in.picture(QStringLiteral("picDisk"), QStringLiteral(":/images/disk.png"), {w - 480, 0, 480, kHeadingH},
                        browse);
    describe(m_disk, LeggiStringaLingua("50014"));
    if (!m_options.pickerOnDiskDoubleClick)
        connect(m_folderHeading, &ClickableLabel::doubleClicked, this, [this] { browseForFolder(); });

    // Where a refused file keeps its lines (they tell the user why), the
    // refusal notice gets a row of its own under them; elsewhere it covers them.
    const bool noticeBelowLines = m_options.linesShown == InfoLinesShown::AnyLayer3;
    const int infoH = kInfoH + (noticeBelowLines ? kNoticeRowH : 0);

    // Rows from the bottom up: the information frame, the preview buttons,
    // the file list (or its frame); the folder list takes the rest.
    const int infoTop = at.h - infoH;
    const int previewTop = infoTop - kGap - kPreviewH;
    const int listsTop = kHeadingH + kGap;
    const int listsBottom = previewTop - kGap;
    // The folder list first, then the files below it: Tab follows the panel
    // down as the eye does.
    const int frameTop = listsBottom - kFileFrameH;
    const int folderBottom = m_options.dropDownWithBlank ? frameTop - kGap
                                                         : listsTop + (listsBottom - listsTop - kGap) / 2;
    m_folders = in.folderList(QStringLiteral("DirDirectoryMp3"), {0, listsTop, w, folderBottom - listsTop},
                              [this] { onFolderListChanged(); });
    in.nameBy(m_folders, m_folderHeading);
    if (m_options.dropDownWithBlank) {
        QWidget* frameParent = m_container;
        int x = 0, y = frameTop;
        if (!m_options.fileFrame.isEmpty()) {
            m_fileFrame = in.panel(m_options.fileFrame, {0, frameTop, w, kFileFrameH});
            m_fileFrame->setFrameShape(QFrame::StyledPanel);
            frameParent = m_fileFrame;
            x = 90;
            y = 0;
        }
        Builder f = b.in(frameParent);
        if (!m_options.fileFrameTitle.isEmpty())
            m_fileFrameTitle = f.label(m_options.fileFrameTitle, QStringLiteral("FileName"),
                                       m_options.fileFrameTitleTag, {x, y + 60, w - 2 * x, 285});
        m_combo = f.dropDownList(m_options.fileList, {x, y + 420, w - 2 * x - 720, 345},
                                 [this] { onSelectionChanged(); });
        if (m_fileFrameTitle)
            f.nameBy(m_combo, m_fileFrameTitle);
        else
            m_combo->setAccessibleName(LeggiStringaLingua("9011044"));
    } else {
        m_files = in.fileList(m_options.fileList, QStringLiteral("*.mp3"),
                              {0, folderBottom + kGap, w, listsBottom - folderBottom - kGap},
                              [this] { onSelectionChanged(); });
        m_files->setAccessibleName(LeggiStringaLingua("9011044"));
    }

    m_play = in.picture(m_options.play, Picture(m_options.playOff), {0, previewTop, 510, kPreviewH},
                        [this] { playChosen(); });
    m_images->show(m_play, QStringLiteral("PlayOff"));
    describe(m_play, LeggiStringaLingua("9011040"));
    m_stop = in.picture(m_options.stop, QStringLiteral(":/images/stop.png"), {570, previewTop, 510, kPreviewH},
                        [this] { stopBoth(); });
    describe(m_stop, LeggiStringaLingua("9011041"));
    ClickableLabel* caption = in.label(m_options.previewLabel, QStringLiteral("Preview"), m_options.previewLabelTag,
                                       {1170, previewTop, w - 1170, kPreviewH});
    // The external player cannot be stopped: its stop button would promise
    // what it cannot do. The play button and the caption close the gap.
    if (externalPlayer() && m_options.hideStopWithExternalPlayer) {
        m_stop->hide();
        if (m_options.playTakesStopPlace)
            m_play->move(m_stop->pos());
        else
            caption->move(m_stop->pos());
    }

    m_info = in.panel(QStringLiteral("fraFileInfo"), {0, infoTop, w, infoH});
    m_info->setFrameShape(QFrame::StyledPanel);
    Builder i = b.in(m_info);
    i.label(m_options.infoHeading, QStringLiteral("FileInfo"), m_options.infoHeadingTag, {90, 45, w - 180, 270})
        ->setProperty("heading", true);
    const char* names[4] = {"lblVersioneMpeg", "lblBitrate", "lblFreq", "lblDurata"};
    const char* designs[4] = {"Version", "Bitrate", "Freq/mono", "Len"};
    for (int n = 0; n < 4; ++n) {
        m_lines[n] = i.label(QLatin1String(names[n]), QLatin1String(designs[n]), 0, {90, 360 + n * 285, w - 180, 270});
        m_lines[n]->setStyleSheet(QStringLiteral("color: #0000c0;"));
    }
    const Twips notice = noticeBelowLines ? Twips{90, 360 + 4 * 285, w - 180, kNoticeRowH}
                                          : Twips{90, 360, w - 180, 4 * 285};
    m_badFile = i.label(QStringLiteral("lblBadFileType"), QStringLiteral("BadFileType"), m_options.badFileTag, notice);
    m_badFile->setAlignment(Qt::AlignCenter);
    m_badFile->setWordWrap(true);
    m_badFile->setStyleSheet(QStringLiteral("color: %1; background: #e0e0e0;").arg(colorFromValue(kErrorTextColour).name()));
    m_badFile->hide();

    m_timer = b.timer(QStringLiteral("tmrInfoMp3"), m_options.timerMs, [this] { readChosenFileNow(); },
                      Builder::TimerStart::Stopped, Builder::TimerShot::Once);
    // An unloaded window's controls go only later: a read it had pending must
    // not run into the window loaded next.
    b.root()->installEventFilter(this);

}

ClickableLabel* Mp3ChooserPanel::folderHeading() const { return m_folderHeading; }
ClickableLabel* Mp3ChooserPanel::diskPicture() const { return m_disk; }
QComboBox* Mp3ChooserPanel::dropDownList() const { return m_combo; }
QFrame* Mp3ChooserPanel::fileFrame() const { return m_fileFrame; }
ClickableLabel* Mp3ChooserPanel::fileFrameTitle() const { return m_fileFrameTitle; }
QFrame* Mp3ChooserPanel::infoFrame() const { return m_info; }

bool Mp3ChooserPanel::startPlayer(int player, const QString& file)
{
    // The players are shared by every window with previews: the panel that
    // starts one hears its end, and quietly not at all once its window unloaded.
    AudioPreview& audio = platform().audioPreview(player);
    audio.setEndOfMedia([panel = QPointer<Mp3ChooserPanel>(this)] {
        if (panel)
            panel->onEndOfMedia();
    });
    audio.setPlaybackFailed([panel = QPointer<Mp3ChooserPanel>(this), player, file] {
        if (panel)
            panel->tellNotPlayed(platform().audioPreview(player).failure(), file);
    });
    BusyCursor hourglass;
    if (audio.play(file))
        return true;
    hourglass.release();
    tellNotPlayed(audio.failure(), file);
    return false;
}

void Mp3ChooserPanel::tellNotPlayed(const AudioPreview::Failure& failure, const QString& file)
{
    // The play buttons go back to rest before the user reads why.
    stopBoth();
    // A computer without a sound output stays so: once told, each Play of the
    // same window just stays at rest. The panel goes with its window's
    // controls, so a new load of the window may tell it again.
    const bool noSoundOutput = failure.kind == AudioPreview::Failure::Kind::NoSoundOutput;
    if (noSoundOutput && m_toldNoSoundOutput)
        return;
    m_toldNoSoundOutput = m_toldNoSoundOutput || noSoundOutput;
    QString text = noSoundOutput
                       ? LeggiStringaLingua("9011052")
                       : LeggiStringaLingua("9011053") + QLatin1Char('\n') + QDir::toNativeSeparators(file);
    if (!failure.detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + failure.detail.trimmed();
    showNotice(LeggiStringaLingua("9011051"), text, okButtonText(), true);
}

bool Mp3ChooserPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Hiding for an unload finds the controls gone already: a tick still due
    // then finds no timer and reads nothing (readChosenFileNow).
    if (event->type() == QEvent::Hide && watched == m_window && m_timer)
        m_timer->stop();
    return QObject::eventFilter(watched, event);
}

bool Mp3ChooserPanel::externalPlayer() const { return state().settings.UseExternalPlayer; }

QString Mp3ChooserPanel::folder() const { return m_folders->path(); }

bool Mp3ChooserPanel::setFolder(const QString& folder) { return m_folders->setPath(folder); }

bool Mp3ChooserPanel::openLastMp3Dir()
{
    return setFolder(LeggiIni(settingsFilePath(), kPathSection, kLastMp3Dir, QDir::homePath()));
}

void Mp3ChooserPanel::browseForFolder()
{
    const QString chosen = BrowseForFolder(LeggiStringaLingua("50014"), folder());
    const QString trimmed = chosen.trimmed();
    if (trimmed.isEmpty() || !QFileInfo(trimmed).isDir())
        return;
    setFolder(trimmed);
    // Kept as the picker returned it, no separator added. Only a convenience:
    // a folder not remembered leaves the next chooser where it was before.
    (void)ScriviIni(settingsFilePath(), kPathSection, kLastMp3Dir, chosen);
}

void Mp3ChooserPanel::setFolderListEnabled(bool enabled) { m_folders->setEnabled(enabled); }

void Mp3ChooserPanel::setShown(bool shown) { m_container->setVisible(shown); }

void Mp3ChooserPanel::onFolderListChanged()
{
    // The list also reports opening the folder it shows already.
    if (m_folders->path() == m_shownFolder)
        return;
    m_shownFolder = m_folders->path();
    m_lastAccepted = false;
    // What the panel told was about a file of the folder left: nothing of it
    // stays, and no read still due reads it.
    m_timer->stop();
    clearInfo();
    refillFileList();
    if (m_options.lastDirOnFolderChange)
        (void)ScriviIni(settingsFilePath(), kPathSection, kLastMp3Dir, m_shownFolder); // a convenience, as above
    emit folderChanged(m_shownFolder);
}

void Mp3ChooserPanel::refillFileList()
{
    if (m_files) {
        m_filling = true;
        m_files->setPath(folder());
        m_files->setCurrentRow(-1);
        m_filling = false;
        return;
    }
    m_filling = true;
    m_combo->clear();
    m_combo->addItem(kBlank);
    for (const QString& name : mp3FileNames(folder())) {
        addNames(m_combo, {name});
        letEventsRun();
    }
    m_filling = false;
    const int wanted = m_combo->count() > 1 ? 1 : 0;
    if (m_combo->currentIndex() == wanted)
        onSelectionChanged();
    else
        m_combo->setCurrentIndex(wanted);
}

QString Mp3ChooserPanel::selectedEntry() const
{
    if (m_combo)
        return m_combo->currentIndex() >= 0 ? m_combo->currentText() : QString();
    return m_files->selectedFile();
}

QString Mp3ChooserPanel::chosenPath() const { return AggiungiBackslash(folder()) + selectedEntry(); }

bool Mp3ChooserPanel::selectEntry(const QString& name)
{
    if (m_combo) {
        // Selecting the entry already selected is no change and runs nothing.
        const int i = m_combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            return false;
        m_combo->setCurrentIndex(i);
        return true;
    }
    const auto found = m_files->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    m_files->setCurrentItem(found.first());
    return true;
}

QStringList Mp3ChooserPanel::entries() const
{
    QStringList out;
    if (m_combo) {
        for (int i = 0; i < m_combo->count(); ++i)
            out << m_combo->itemText(i);
    } else {
        for (int i = 0; i < m_files->count(); ++i)
            out << m_files->item(i)->text();
    }
    return out;
}

void Mp3ChooserPanel::onSelectionChanged()
{
    if (m_filling)
        return;
    if (m_options.stopPreviewsOnChoice)
        stopBoth();
    m_lastAccepted = false;
    const bool blank = selectedEntry().trimmed().isEmpty();
    // The information is about the file chosen now: none for the blank entry
    // (a tick still pending reads it and tells nothing), and the read of a
    // listed file that has gone since tells so.
    m_timer->stop();
    clearInfo();
    if (!blank)
        m_timer->start();
    emit choiceChanged(blank);
}

void Mp3ChooserPanel::clearInfo()
{
    for (QLabel* l : m_lines)
        l->clear();
    m_badFile->hide();
}

void Mp3ChooserPanel::readChosenFileNow()
{
    // The window unloaded: its controls, and so the read, are gone.
    if (!m_timer)
        return;
    m_timer->stop();
    m_lastAccepted = false;
    emit readStarted();
    clearInfo();
    letEventsRun();
    const Mp3Reading r = readChosenMp3(chosenPath(), m_options.rule, m_options.linesShown, languageLocale());
    if (r.showLines) {
        m_lines[0]->setText(r.lines.version);
        m_lines[1]->setText(r.lines.bitrate);
        m_lines[2]->setText(r.lines.frequency);
        m_lines[3]->setText(r.lines.duration);
    }
    // The notice judges a file: with none chosen (the blank entry, an empty
    // folder) there is nothing to refuse, though nothing is accepted either.
    m_badFile->setVisible(!r.accepted && !selectedEntry().trimmed().isEmpty());
    m_lastAccepted = r.accepted;
    emit fileJudged(r);
    letEventsRun();
}

void Mp3ChooserPanel::playChosen()
{
    BusyCursor hourglass;
    const QString path = resolveNoCase(chosenPath());
    // The blank entry, or no entry, names no file; a file gone meanwhile plays nothing.
    if (selectedEntry().trimmed().isEmpty() || !QFileInfo(path).isFile())
        return;
    if (externalPlayer()) {
        hourglass.release();
        openWithDesktop(path);
        return;
    }
    stopBoth();
    m_images->show(m_play, QStringLiteral("PlayOn"));
    hourglass.release();
    startPlayer(kChosenPlayer, path);
    letEventsRun();
}

bool Mp3ChooserPanel::playSecondary(const QString& path)
{
    const QString file = resolveNoCase(path);
    if (path.isEmpty() || !QFileInfo(file).isFile())
        return false;
    if (externalPlayer()) {
        openWithDesktop(file);
        return true;
    }
    stopBoth();
    return startPlayer(kHostPlayer, file);
}

void Mp3ChooserPanel::stopBoth()
{
    BusyCursor hourglass;
    platform().audioPreview(kHostPlayer).stop();
    platform().audioPreview(kChosenPlayer).stop();
    // A preview ending after the window unloaded stops the players only.
    if (m_images && m_play)
        m_images->show(m_play, QStringLiteral("PlayOff"));
    emit previewsStopped();
    letEventsRun();
}

void Mp3ChooserPanel::onEndOfMedia()
{
    stopBoth();
    letEventsRun();
}
