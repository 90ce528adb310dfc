#include "shell/windows/Mp3ChooserPanel.h"

#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/Controls.h"
#include "shell/Language.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>

namespace {

// A window holding nothing but the panel, with the options of one host.
class frmChooserHost final : public Form {
public:
    explicit frmChooserHost(const Mp3ChooserOptions& o) : Form(QStringLiteral("frmChooserHost")), options(o) {}
    Mp3ChooserOptions options;
    QPointer<Mp3ChooserPanel> panel;
    QList<bool> choices;
    QList<bool> verdicts;
    int stopsSeen = 0;

protected:
    void buildControls(Builder& b) override
    {
        b.window(QStringLiteral("host"), 4500, 9000);
        panel = new Mp3ChooserPanel(b, {60, 60, 4200, 8800}, options);
        QObject::connect(panel, &Mp3ChooserPanel::choiceChanged, panel, [this](bool blank) { choices << blank; });
        QObject::connect(panel, &Mp3ChooserPanel::fileJudged, panel,
                         [this](const Mp3Reading& r) { verdicts << r.accepted; });
        QObject::connect(panel, &Mp3ChooserPanel::previewsStopped, panel, [this] { ++stopsSeen; });
    }
};

class ChooserPanelTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n");
        writeFile(QStringLiteral("Music/b.mp3"), mp3files::mpeg1());
        writeFile(QStringLiteral("Music/A.MP3"), mp3files::mpeg2());
        writeFile(QStringLiteral("Music/notes.txt"), "x");
        QDir().mkpath(path(QStringLiteral("Empty")));
    }
    QString music() const { return path(QStringLiteral("Music")); }
    QString lastMp3Dir() const { return QString::fromUtf8(readFile(QStringLiteral("TirkSoftware.ini"))); }
    QString imageKey(Form& f, const char* name) const
    {
        return f.control<QLabel>(QLatin1String(name))->property("imageKey").toString();
    }
};

TEST_F(ChooserPanelTest, ConfigurationListHasABlankEntryAndSelectsTheFirstFile)
{
    frmChooserHost f(Mp3ChooserOptions::forPlayerConfig());
    f.show();
    ASSERT_TRUE(f.panel->setFolder(music()));
    EXPECT_EQ(f.panel->entries(), QStringList({" ", "A.MP3", "b.mp3"}));
    EXPECT_EQ(f.panel->selectedEntry(), QStringLiteral("A.MP3"));
    EXPECT_EQ(f.panel->infoTimer()->interval(), 500);

    // MPEG 2: refused by the inputs' rule, its lines still shown, and not
    // hidden under the refusal notice: they tell why the file is refused.
    fireTimer(f, QStringLiteral("tmrInfoMp3"));
    EXPECT_EQ(f.verdicts, QList<bool>({false}));
    EXPECT_EQ(textOf(f, QStringLiteral("lblVersioneMpeg")), QStringLiteral("MPEG 2 Layer 3"));
    const QWidget* notice = f.control<QLabel>(QStringLiteral("lblBadFileType"));
    EXPECT_TRUE(notice->isVisibleTo(f.widget()));
    for (const char* line : {"lblVersioneMpeg", "lblBitrate", "lblFreq", "lblDurata"})
        EXPECT_FALSE(notice->geometry().intersects(f.control<QLabel>(QLatin1String(line))->geometry())) << line;

    ASSERT_TRUE(f.panel->selectEntry(QStringLiteral("b.mp3")));
    EXPECT_TRUE(textOf(f, QStringLiteral("lblVersioneMpeg")).isEmpty()); // cleared at the choice
    fireTimer(f, QStringLiteral("tmrInfoMp3"));
    EXPECT_TRUE(f.panel->lastAccepted());
    EXPECT_EQ(textOf(f, QStringLiteral("lblBitrate")), QStringLiteral("Bitrate: 128kbit (CBR)"));
    EXPECT_FALSE(f.control<QLabel>(QStringLiteral("lblBadFileType"))->isVisibleTo(f.widget()));

    // The blank entry: the verdict goes at once, and so does the read due
    // for the file chosen before; no notice that a file cannot be played:
    // no file is chosen.
    ASSERT_TRUE(f.panel->selectEntry(QStringLiteral("A.MP3"))); // the timer runs again
    ASSERT_TRUE(f.panel->selectEntry(QStringLiteral(" ")));
    EXPECT_FALSE(f.panel->lastAccepted());
    EXPECT_EQ(f.choices.last(), true);
    EXPECT_FALSE(f.panel->infoTimer()->isActive());
    f.panel->readChosenFileNow();
    EXPECT_FALSE(f.panel->lastAccepted());
    EXPECT_FALSE(f.control<QLabel>(QStringLiteral("lblBadFileType"))->isVisibleTo(f.widget()));

    // Another folder: a fresh list, the verdict forgotten.
    ASSERT_TRUE(f.panel->selectEntry(QStringLiteral("b.mp3")));
    fireTimer(f, QStringLiteral("tmrInfoMp3"));
    ASSERT_TRUE(f.panel->lastAccepted());
    ASSERT_TRUE(f.panel->setFolder(path(QStringLiteral("Empty"))));
    EXPECT_FALSE(f.panel->lastAccepted());
    EXPECT_EQ(f.panel->entries(), QStringList({" "}));
    EXPECT_EQ(f.panel->selectedEntry(), QStringLiteral(" "));
    f.panel->readChosenFileNow();
    EXPECT_FALSE(f.panel->lastAccepted());
    EXPECT_FALSE(f.control<QLabel>(QStringLiteral("lblBadFileType"))->isVisibleTo(f.widget()));
}

// The information and the refusal tell of the file chosen now: after a
// change of folder, or when the chosen file has gone, nothing of an earlier
// file stays.
TEST_F(ChooserPanelTest, InformationAndRefusalDescribeTheFileChosenNow)
{
    writeFile(QStringLiteral("Refused/x.mp3"), "RIFF....WAVEfmt not an mp3");
    writeFile(QStringLiteral("Good/y.mp3"), mp3files::mpeg1());
    const auto lines = [](Form& f) {
        QStringList out;
        for (const char* line : {"lblVersioneMpeg", "lblBitrate", "lblFreq", "lblDurata"})
            out << textOf(f, QLatin1String(line));
        return out.join(QString());
    };
    for (const auto& options : {Mp3ChooserOptions::forPlayerConfig(), Mp3ChooserOptions::forPlaylistEditor(),
                                Mp3ChooserOptions::forScheduleEditor()}) {
        frmChooserHost f(options);
        f.show();
        const std::string host = options.fileList.toStdString() + std::to_string(options.timerMs);
        auto* refusal = f.control<QLabel>(QStringLiteral("lblBadFileType"));
        const auto choose = [&](const char* folder, const char* file) {
            ASSERT_TRUE(f.panel->setFolder(path(QLatin1String(folder))));
            ASSERT_TRUE(f.panel->selectEntry(QLatin1String(file)));
            fireTimer(f, QStringLiteral("tmrInfoMp3"));
        };

        choose("Refused", "x.mp3");
        ASSERT_TRUE(refusal->isVisibleTo(f.widget())) << host;
        ASSERT_TRUE(f.panel->setFolder(path(QStringLiteral("Good"))));
        if (f.panel->selectedEntry().trimmed().isEmpty()) { // the editors: no file chosen
            EXPECT_FALSE(refusal->isVisibleTo(f.widget())) << host;
            EXPECT_FALSE(f.panel->infoTimer()->isActive()) << host;
        }

        choose("Good", "y.mp3");
        ASSERT_FALSE(lines(f).isEmpty()) << host;
        ASSERT_TRUE(f.panel->setFolder(path(QStringLiteral("Empty"))));
        EXPECT_EQ(lines(f), QString()) << host;
        EXPECT_FALSE(refusal->isVisibleTo(f.widget())) << host;

        // A listed file that is gone when chosen is no longer the one shown before.
        choose("Good", "y.mp3");
        writeFile(QStringLiteral("Good/z.mp3"), mp3files::mpeg1());
        f.panel->refillFileList();
        QFile::remove(path(QStringLiteral("Good/z.mp3")));
        ASSERT_TRUE(f.panel->selectEntry(QStringLiteral("z.mp3")));
        EXPECT_EQ(lines(f), QString()) << host;
        fireTimer(f, QStringLiteral("tmrInfoMp3"));
        EXPECT_EQ(lines(f), QString()) << host;
        EXPECT_TRUE(refusal->isVisibleTo(f.widget())) << host;
        EXPECT_FALSE(f.panel->lastAccepted()) << host;
        f.unload();
    }
}

TEST_F(ChooserPanelTest, PickerOpensTheFolderAndStoresItAsReturned)
{
    frmChooserHost f(Mp3ChooserOptions::forPlayerConfig());
    f.show();
    f.panel->setFolder(path(QStringLiteral("Empty")));

    click(f, QStringLiteral("picDisk")); // cancelled
    EXPECT_EQ(m_fake->folderTitles, QStringList({QStringLiteral("Choose the MP3 folder")}));
    EXPECT_EQ(f.panel->folder(), path(QStringLiteral("Empty")));
    EXPECT_FALSE(lastMp3Dir().contains(QStringLiteral("LastMp3Dir")));

    m_fake->folderAnswers << path(QStringLiteral("Missing"));
    click(f, QStringLiteral("picDisk"));
    EXPECT_EQ(f.panel->folder(), path(QStringLiteral("Empty")));

    m_fake->folderAnswers << music();
    click(f, QStringLiteral("picDisk"));
    EXPECT_EQ(f.panel->folder(), music());
    EXPECT_EQ(f.panel->entries().size(), 3);
    EXPECT_TRUE(lastMp3Dir().contains(QStringLiteral("LastMp3Dir=") + music() + QStringLiteral("\r\n")));
}

// The editors' disk picture opens the picker on a click as well as on a
// double-click: it looks like a button, like the configuration window's.
TEST_F(ChooserPanelTest, TheEditorsDiskPictureOpensThePickerOnAClick)
{
    frmChooserHost f(Mp3ChooserOptions::forPlaylistEditor());
    f.show();
    f.panel->setFolder(path(QStringLiteral("Empty")));
    m_fake->folderAnswers << music();
    click(f, QStringLiteral("picDisk"));
    EXPECT_EQ(m_fake->folderTitles, QStringList({QStringLiteral("Choose the MP3 folder")}));
    EXPECT_EQ(f.panel->folder(), music());
}

TEST_F(ChooserPanelTest, OnePreviewAtATime)
{
    frmChooserHost f(Mp3ChooserOptions::forPlayerConfig());
    f.show();
    f.panel->setFolder(music());
    FakeAudioPreview& chosen = m_fake->players[0];
    FakeAudioPreview& host = m_fake->players[1];

    click(f, QStringLiteral("cmdPlayMp3"));
    EXPECT_EQ(chosen.current, music() + QStringLiteral("/A.MP3"));
    EXPECT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOn"));

    EXPECT_TRUE(f.panel->playSecondary(music() + QStringLiteral("/b.mp3")));
    EXPECT_TRUE(chosen.current.isEmpty());
    EXPECT_EQ(host.current, music() + QStringLiteral("/b.mp3"));
    EXPECT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOff"));
    EXPECT_FALSE(f.panel->playSecondary(music() + QStringLiteral("/gone.mp3")));

    click(f, QStringLiteral("cmdPlayMp3"));
    const int stops = f.stopsSeen;
    chosen.finish(); // played to its end
    EXPECT_EQ(f.stopsSeen, stops + 1);
    EXPECT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOff"));

    // The blank entry plays nothing.
    f.panel->selectEntry(QStringLiteral(" "));
    chosen.played.clear();
    click(f, QStringLiteral("cmdPlayMp3"));
    EXPECT_TRUE(chosen.played.isEmpty());
}

// The file's numbers are written as the language of the window writes them,
// whatever the computer's locale.
TEST_F(ChooserPanelTest, TheFileInformationWritesNumbersAsTheLanguageInUse)
{
    writeFile(QStringLiteral("Music/long.mp3"), mp3files::mpeg1(3000));
    for (const auto& [language, duration] : {std::pair{"English.lan", "00.01.18  1,225 Kb"},
                                             std::pair{"Italiano.lan", "00.01.18  1.225 Kb"}}) {
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        frmChooserHost f(Mp3ChooserOptions::forPlayerConfig());
        f.show();
        ASSERT_TRUE(f.panel->setFolder(music()));
        ASSERT_TRUE(f.panel->selectEntry(QStringLiteral("long.mp3")));
        fireTimer(f, QStringLiteral("tmrInfoMp3"));
        EXPECT_EQ(textOf(f, QStringLiteral("lblDurata")), QLatin1String(duration)) << language;
    }
}

// A preview that cannot play says so once, in the language in use, and the
// window goes on as before.
TEST_F(ChooserPanelTest, APreviewThatCannotPlaySaysSoOnce)
{
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        frmChooserHost f(Mp3ChooserOptions::forPlayerConfig());
        f.show();
        f.panel->setFolder(music());
        FakeAudioPreview& chosen = m_fake->players[0];
        FakeAudioPreview& host = m_fake->players[1];

        // No sound output: told why at the first play, with the buttons at
        // rest; the plays after it in the same window stay at rest unasked.
        chosen.noSoundOutput = host.noSoundOutput = true;
        chosen.played.clear();
        host.played.clear();
        SiNoSeen seen;
        answerNextSiNo(SiNoAnswer::Yes, &seen);
        answerNextSiNo(SiNoAnswer::Yes); // a second notice would take these
        answerNextSiNo(SiNoAnswer::Yes);
        click(f, QStringLiteral("cmdPlayMp3"));
        EXPECT_EQ(seen.title, LeggiStringaLingua("9011051")) << language;
        EXPECT_EQ(seen.text, LeggiStringaLingua("9011052")) << language;
        EXPECT_TRUE(seen.oneButton);
        EXPECT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOff"));
        EXPECT_FALSE(f.panel->playSecondary(music() + QStringLiteral("/b.mp3")));
        click(f, QStringLiteral("cmdPlayMp3"));
        EXPECT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOff"));
        EXPECT_EQ(chosen.played.size() + host.played.size(), 3);
        EXPECT_EQ(pendingModalActions(), 2);
        clearModalActions();

        // The back end fails while a file plays: told once with its words and
        // the file, however often it reports.
        chosen.noSoundOutput = host.noSoundOutput = false;
        click(f, QStringLiteral("cmdPlayMp3"));
        ASSERT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOn"));
        seen = {};
        answerNextSiNo(SiNoAnswer::Yes, &seen);
        chosen.fail(QStringLiteral("no decoder"));
        chosen.fail(QStringLiteral("no decoder"));
        EXPECT_EQ(seen.text, LeggiStringaLingua("9011053") + QLatin1Char('\n') + music() + QStringLiteral("/A.MP3\nno decoder"));
        EXPECT_EQ(imageKey(f, "cmdPlayMp3"), QStringLiteral("PlayOff"));
        EXPECT_EQ(pendingModalActions(), 0);

        // And the next preview plays.
        EXPECT_TRUE(f.panel->playSecondary(music() + QStringLiteral("/b.mp3")));
        EXPECT_EQ(host.current, music() + QStringLiteral("/b.mp3"));
        f.unload();
    }
}

TEST_F(ChooserPanelTest, ExternalPlayerGetsTheFileAndNoStopButtonShows)
{
    state().settings.UseExternalPlayer = true;
    frmChooserHost f(Mp3ChooserOptions::forPlayerConfig());
    f.show();
    f.panel->setFolder(music());
    EXPECT_FALSE(f.control<QWidget>(QStringLiteral("cmdStopMp3"))->isVisibleTo(f.widget()));
    EXPECT_EQ(f.control<QWidget>(QStringLiteral("cmdPlayMp3"))->pos(), f.control<QWidget>(QStringLiteral("cmdStopMp3"))->pos());
    click(f, QStringLiteral("cmdPlayMp3"));
    EXPECT_EQ(m_fake->opened, QStringList({music() + QStringLiteral("/A.MP3")}));
    EXPECT_TRUE(m_fake->players[0].played.isEmpty());

    frmChooserHost schedule(Mp3ChooserOptions::forScheduleEditor());
    schedule.show();
    EXPECT_TRUE(schedule.control<QWidget>(QStringLiteral("cmdStopFileSx"))->isVisibleTo(schedule.widget()));
}

TEST_F(ChooserPanelTest, EditorsListFilesWithoutSelectionAndDifferInLastMp3Dir)
{
    frmChooserHost playlist(Mp3ChooserOptions::forPlaylistEditor());
    playlist.show();
    // Nothing chosen yet: nothing refused either.
    EXPECT_FALSE(playlist.control<QLabel>(QStringLiteral("lblBadFileType"))->isVisibleTo(playlist.widget()));
    ASSERT_TRUE(playlist.panel->setFolder(music()));
    EXPECT_EQ(playlist.panel->entries(), QStringList({"A.MP3", "b.mp3"}));
    EXPECT_TRUE(playlist.panel->selectedEntry().isEmpty());
    EXPECT_TRUE(lastMp3Dir().contains(QStringLiteral("LastMp3Dir=") + music()));

    // A choice stops the previews first and reads the file after the wait.
    m_fake->players[1].play(music() + QStringLiteral("/b.mp3"));
    ASSERT_TRUE(playlist.panel->selectEntry(QStringLiteral("A.MP3")));
    EXPECT_FALSE(m_fake->players[1].isPlaying());
    fireTimer(playlist, QStringLiteral("tmrInfoMp3"));
    EXPECT_TRUE(playlist.panel->lastAccepted()); // MPEG 2 suits the editors
    playlist.unload();

    writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n");
    frmChooserHost schedule(Mp3ChooserOptions::forScheduleEditor());
    schedule.show();
    EXPECT_EQ(schedule.panel->infoTimer()->interval(), 1000);
    ASSERT_TRUE(schedule.panel->setFolder(music()));
    EXPECT_FALSE(lastMp3Dir().contains(QStringLiteral("LastMp3Dir")));
}

// A screen reader selects an entry of the editors' file list through the
// entry's own action, which leaves the list's current entry where it was:
// the selected entry is the choice, whichever entry is current.
TEST_F(ChooserPanelTest, AnEntrySelectedThroughTheAccessibilityBridgeIsTheChoice)
{
    frmChooserHost f(Mp3ChooserOptions::forScheduleEditor());
    f.show();
    ASSERT_TRUE(f.panel->setFolder(music()));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.control<QWidget>(QStringLiteral("filMp3")));
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* entry = list->child(1); // "b.mp3"
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->text(QAccessible::Name), QStringLiteral("b.mp3"));
    ASSERT_NE(entry->actionInterface(), nullptr);
    entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(f.panel->selectedEntry(), QStringLiteral("b.mp3"));
    fireTimer(f, QStringLiteral("tmrInfoMp3"));
    EXPECT_TRUE(f.panel->lastAccepted());
    EXPECT_EQ(textOf(f, QStringLiteral("lblBitrate")), QStringLiteral("Bitrate: 128kbit (CBR)"));
}

// Tab follows the panel from the top: the folder list, then the folder's files.
TEST_F(ChooserPanelTest, TabGoesFromTheFoldersToTheirFiles)
{
    const auto nextTabStop = [](QWidget* from) {
        QWidget* w = from->nextInFocusChain();
        while (w != from && !(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        return w;
    };
    for (const auto& [options, files] : {std::pair{Mp3ChooserOptions::forPlayerConfig(), "cmbFileMp3"},
                                         std::pair{Mp3ChooserOptions::forPlaylistEditor(), "filMp3"}}) {
        frmChooserHost f(options);
        f.show();
        EXPECT_EQ(nextTabStop(f.control<QWidget>(QStringLiteral("DirDirectoryMp3")))->objectName(),
                  QLatin1String(files));
        f.unload();
    }
}

} // namespace
