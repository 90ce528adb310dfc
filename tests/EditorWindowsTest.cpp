#include "playlists/frmPlaylistEditor.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "schedules/frmPalinsesto.h"
#include "shell/Language.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/SystemCalls.h"
#include "shell/windows/Mp3ChooserPanel.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WindowHelpers.h"

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTime>
#include <cerrno>

// What the playlist editor and the schedule editor do alike when their save
// fails: both run the one editor save, so one table of the two windows.
namespace {

struct Editor {
    const char* name;
    int16_t playerType;
    int16_t playerMode;
    QString master;      // the database the editor edits
    QString workingCopy; // its working copy
    // What the project holds before the editor opens.
    void (*fill)(ProjectDatabase& master);
    bool (*open)(Form* caller);
    Form& (*window)();
    const char* edit;     // a click that changes the working copy
    bool editAsks;        // the edit asks first (answered Yes)
    bool saveAsksToCopy;  // the save asks whether to copy the MP3 files (answered No)
    // A count over the edited database that the edit changes, before and after it.
    QString editedCount;
    qint64 before;
    qint64 after;
    const char* grid;     // the grid that shows the edit
    int gridRowsAfterEdit;
    QStringList shownAfterFailure; // what the editor still shows after a failed save
    const char* notSavedKey;     // the save failed, the editor goes on
    const char* editorLostKey;   // the save failed and the editor lost its working copy
    const char* reopenFailedKey; // why the editor cannot go on
    QStringList sealed;          // controls that must do nothing once the editor lost its copy
};

void playlists(ProjectDatabase& master)
{
    const QList<QVariantList> rows = {{QStringLiteral("f1"), 1, 1}, {QStringLiteral("f2"), 2, 1}, {QStringLiteral("g1"), 1, 3}};
    ASSERT_TRUE(master
                    .executeForEach(QStringLiteral("INSERT INTO [List] ([FileName],[FilePath],[Pos],[NPlaylist]) "
                                                   "VALUES (?,'/music/',?,?)"),
                                    rows)
                    .isOk());
}

void schedule(ProjectDatabase& master)
{
    ASSERT_TRUE(master
                    .insertRow(DbTable::Head, {{QStringLiteral("NScheduler"), 0},
                                               {QStringLiteral("StartTime"), startTimeText(QTime(0, 5))}})
                    .isOk());
}

void PrintTo(const Editor& editor, std::ostream* os) { *os << editor.name; }

const Editor kEditors[] = {
    {"Playlists", PlayerType::Tirk, PlayerMode::PlaylistsByInput, kPlaylistDatabase, kPlaylistWorkingCopy, playlists,
     &frmPlaylistEditor::openFor, [] () -> Form& { return frmPlaylistEditor::instance(); }, "cmdRimuoviTuttiFile",
     true, true, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [NPlaylist]=1"), 2, 0, "grdPlaylist", 0, {"grdPlaylist"}, "0050087",
     "9011340", "0050142",
     {"cmdRimuoviTuttiFile", "cmdRandom", "cmdSpostaGiu", "cmdRimuoviFile", "picSave", "picReport"}},
    {"Schedule", PlayerType::Tirk, PlayerMode::DailySchedule, kSchedulerDatabase, kSchedulerWorkingCopy, schedule,
     &frmPalinsesto::openFor, [] () -> Form& { return frmPalinsesto::instance(); }, "picAggiungiSegmento", false, false,
     QStringLiteral("SELECT COUNT(*) FROM [HEAD]"), 1, 2, "grdSegmenti", 2, {"grdSegmenti", "picDettaglio"}, "0140042", "9011341", "0140142",
     {"picAggiungiSegmento", "picCopiaSegmento", "picRimuoviSegmento", "picSave", "lblReport"}},
};

class EditorWindowsTest : public ProgramFolderTest, public ::testing::WithParamInterface<Editor> {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n[Path]\r\n");
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        ProgramState::Project& project = state().project;
        project.PercorsoProgetto = path(QStringLiteral("Projects/Demo"));
        project.ProjectName = QStringLiteral("Demo");
        project.PlayerType = GetParam().playerType;
        project.PlayerMode = GetParam().playerMode;
        ASSERT_TRUE(QDir().mkpath(project.PercorsoProgetto));
        ASSERT_TRUE(copyTemplateDatabase(file(GetParam().master)));
        ProjectDatabase master;
        ASSERT_TRUE(master.open(file(GetParam().master)).isOk());
        GetParam().fill(master);
    }
    void TearDown() override
    {
        unloadAllForms();
        ProgramFolderTest::TearDown();
    }

    QString file(const QString& name) const { return state().project.PercorsoProgetto + QLatin1Char('/') + name; }
    Form& editor() const { return GetParam().window(); }
    void open()
    {
        m_opener.show();
        ASSERT_TRUE(GetParam().open(&m_opener));
        m_opener.hide();
    }
    qint64 edited(const QString& database) const
    {
        ProjectDatabase db;
        EXPECT_TRUE(db.open(file(database)).isOk());
        QVariant n;
        EXPECT_TRUE(db.lookup(GetParam().editedCount, {}, &n).isOk());
        return n.toLongLong();
    }
    void makeTheEdit()
    {
        if (GetParam().editAsks)
            answerNextSiNo(SiNoAnswer::Yes);
        click(editor(), QLatin1String(GetParam().edit));
        ASSERT_EQ(edited(GetParam().workingCopy), GetParam().after);
    }
    // Clicks Save; the copy question, when asked, is answered No, and what
    // the save tells then goes to `told`.
    void save(SiNoSeen* told = nullptr)
    {
        if (GetParam().saveAsksToCopy)
            answerNextSiNo(SiNoAnswer::No);
        if (told)
            answerNextSiNo(SiNoAnswer::Yes, told);
        click(editor(), QStringLiteral("picSave"));
    }

    StandInWindow m_opener; // the window the editor returns to
};

TEST_P(EditorWindowsTest, AFailedSaveKeepsTheEditorOpenWithItsEdits)
{
    open();
    makeTheEdit();
    const QByteArray master = bytesOf(file(GetParam().master));
    failRenamesOnto(".mdb", EIO);
    SiNoSeen notice;
    save(&notice);

    EXPECT_TRUE(notice.text.startsWith(LeggiStringaLingua(GetParam().notSavedKey))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QStringLiteral("N\u00B0:%1").arg(EIO))) << notice.text.toStdString();
    EXPECT_EQ(bytesOf(file(GetParam().master)), master);
    ASSERT_TRUE(editor().isLoaded());
    EXPECT_TRUE(editor().widget()->isEnabled());
    for (const QString& control : GetParam().shownAfterFailure) {
        auto* shown = editor().control<QWidget>(control);
        ASSERT_NE(shown, nullptr) << control.toStdString();
        EXPECT_TRUE(shown->isVisibleTo(editor().widget())) << control.toStdString();
    }
    auto* grid = editor().control<QTableView>(QLatin1String(GetParam().grid));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), GetParam().gridRowsAfterEdit);

    // Saved again once the cause is gone, the edit reaches the project.
    setSystemCallHookForTests({});
    save();
    EXPECT_FALSE(editor().isLoaded());
    EXPECT_TRUE(m_opener.isVisible());
    EXPECT_EQ(edited(GetParam().master), GetParam().after);
}

TEST_P(EditorWindowsTest, AWorkingCopyThatCannotBeOpenedAgainIsToldAndNothingMoreIsWritten)
{
    open();
    makeTheEdit();
    const QString working = file(GetParam().workingCopy);
    const QString aside = path(QStringLiteral("aside.mdb"));
    // The commit's rename fails, and the working copy has gone from under the editor meanwhile.
    const QByteArray masterName = QFile::encodeName(QLatin1Char('/') + GetParam().master);
    setSystemCallHookForTests([&](SystemCall call, const QByteArray& p) {
        if (call != SystemCall::Rename || !p.endsWith(masterName))
            return 0;
        EXPECT_TRUE(QFile::rename(working, aside));
        return EIO;
    });
    SiNoSeen notice;
    save(&notice);
    setSystemCallHookForTests({});

    // What was not saved, then why the editor cannot go on; no word of edits still open in it.
    EXPECT_TRUE(notice.text.startsWith(LeggiStringaLingua(GetParam().editorLostKey) + QStringLiteral("\nN\u00B0:")))
        << notice.text.toStdString();
    EXPECT_FALSE(notice.text.contains(LeggiStringaLingua(GetParam().notSavedKey))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QStringLiteral("\n\n") + LeggiStringaLingua(GetParam().reopenFailedKey) +
                                     QStringLiteral("\nN\u00B0:")))
        << notice.text.toStdString();
    ASSERT_TRUE(editor().isLoaded());

    // With the copy back in place, no edit, save or report reaches it or the
    // project, and none of them asks or tells anything.
    ASSERT_TRUE(QFile::rename(aside, working));
    const QStringList entries = folderEntries(state().project.PercorsoProgetto);
    const QByteArray master = bytesOf(file(GetParam().master));
    const QByteArray copy = bytesOf(working);
    for (const QString& control : GetParam().sealed) {
        SiNoSeen stray[2]; // a question and the failure it may lead to
        for (SiNoSeen& seen : stray)
            answerNextSiNo(SiNoAnswer::Yes, &seen);
        click(editor(), control);
        EXPECT_FALSE(stray[0].shown) << control.toStdString() << ": " << stray[0].text.toStdString();
        clearModalActions();
    }
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->opened.isEmpty());
    EXPECT_EQ(bytesOf(file(GetParam().master)), master);
    EXPECT_EQ(bytesOf(working), copy);
    EXPECT_EQ(folderEntries(state().project.PercorsoProgetto), entries);

    click(editor(), QStringLiteral("picAnnulla"));
    EXPECT_FALSE(editor().isLoaded());
    EXPECT_TRUE(m_opener.isVisible());
}

// A computer without a sound output is told so once per opening of the
// editor, however often Play is pressed; the next opening may tell again.
TEST_P(EditorWindowsTest, NoSoundOutputIsToldOncePerOpening)
{
    writeFile(QStringLiteral("Music/a.mp3"), mp3files::mpeg1());
    m_fake->players[0].noSoundOutput = m_fake->players[1].noSoundOutput = true;
    for (int opening = 0; opening < 2; ++opening) {
        open();
        auto* chooser = editor().widget()->findChild<Mp3ChooserPanel*>();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->setFolder(path(QStringLiteral("Music"))));
        ASSERT_TRUE(chooser->selectEntry(QStringLiteral("a.mp3")));
        for (int n = 0; n < 3; ++n)
            answerNextSiNo(SiNoAnswer::Yes); // each notice shown takes one
        m_fake->players[0].played.clear();
        for (int n = 0; n < 3; ++n)
            click(editor(), QStringLiteral("cmdPlayFileSx"));
        EXPECT_EQ(m_fake->players[0].played.size(), 3);
        EXPECT_EQ(pendingModalActions(), 2) << "opening " << opening;
        clearModalActions();
        click(editor(), QStringLiteral("picAnnulla"));
        ASSERT_FALSE(editor().isLoaded());
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditors, EditorWindowsTest, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<Editor>& info) { return std::string(info.param.name); });

} // namespace
