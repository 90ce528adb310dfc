#include "playlists/PlaylistSave.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleSave.h"
#include "shell/FileCopy.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTime>
#include <cerrno>
#include <optional>

// What the playlists' save and the schedule's save do alike around their
// commit: both run the one editor save, so one table of the two editors.
namespace {

using Step = PlaylistSaveResult::Step;

// A save's result, and for the playlists the step that failed.
struct Saved {
    EditorSaveResult result;
    std::optional<Step> step;
};

struct Editor {
    const char* name;
    EditorDatabase which;
    QString master;
    SaveMarker marker;
    // a.mp3 and b.mp3 of `music` as the editor's rows, at positions 3 and 4 (one playlist, one segment).
    void (*addRows)(ProjectDatabase& master, const QString& music);
    Saved (*save)(ProjectDatabase& db, const WorkingCopy& wc, const QString& folder, const EditorSaveHooks& hooks);
    OpResult (*finishInterrupted)(const QString& folder);
    QMap<QString, QByteArray> old;  // the files made from the saved database, as an earlier save left them
    QStringList faulted;            // files made from the saved database, each failed once after the commit
    QStringList aliases;            // the card names the save gives the rows
    // The files made from the saved database, written again from it.
    QMap<QString, QByteArray> (*rebuilt)(const QString& music);
    QString report;
    QByteArray reportEnd;           // the rebuilt report's last lines
    QString stale;                  // a file of the kind the save replaces, gone after the rebuild
    QString lists;                  // the name pattern of those files (any letter case)
    // Every report of a save answered No: "key position/maximum file/files".
    QStringList reports;
    QString copyStage; // the stage of the MP3 files' copy
    // What lists the rows after a copy stopped once a.mp3 arrived.
    QMap<QString, QByteArray> (*listsAfterStop)(const QString& folder, const QString& music);
};

void PrintTo(const Editor& e, std::ostream* os) { *os << e.name; }

QByteArray crlf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

const Editor kEditors[] = {
    {"Playlists", EditorDatabase::Playlist, kPlaylistDatabase, SaveMarker::Playlists,
     [](ProjectDatabase& master, const QString& music) {
         addRow(master, 1, 3, QStringLiteral("a.mp3"), music);
         addRow(master, 1, 4, QStringLiteral("b.mp3"), music);
     },
     [](ProjectDatabase& db, const WorkingCopy& wc, const QString& folder, const EditorSaveHooks& hooks) {
         const PlaylistSaveResult r = savePlaylists(db, wc, {folder, {5, true, 1, {}}}, hooks);
         return Saved{r, r.failedStep};
     },
     [](const QString& folder) { return finishInterruptedPlaylistSave(folder, 3, 5); },
     {{"1.m3u", "old\r\n"}, {"Playlist.htm", "old page"}},
     {"1_LOCAL_.m3u", "Playlist.htm"},
     {"P01-001.mp3", "P01-002.mp3"},
     [](const QString& music) {
         return QMap<QString, QByteArray>{{"1.m3u", "P01-001\r\nP01-002\r\n"},
                                          {"1_LOCAL_.m3u", crlf({music + "a.mp3", music + "b.mp3"})}};
     },
     "Playlist.htm",
     crlf({"<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Playlist</FONT></FONT></FONT></B></P></CENTER>", "<BR>",
           "<B><FONT COLOR='Blue'>Playlist 1.m3u</FONT></B><BR>", "a.mp3<BR>", "b.mp3<BR>", "</BODY>", "</HTML>"}),
     "7.m3u",
     "*.m3u",
     {"0070011 1/4 0/0", "0070003 2/4 0/0", "0070012 3/4 0/0", "0070002 0/2 0/0", "0070002 2/2 0/0"},
     kSaveStageExport,
     [](const QString& folder, const QString& music) {
         return QMap<QString, QByteArray>{{"1_LOCAL_.m3u", crlf({folder + "/a.mp3", music + "b.mp3"})}};
     }},
    {"Schedule", EditorDatabase::Scheduler, kSchedulerDatabase, SaveMarker::Schedule,
     [](ProjectDatabase& master, const QString& music) {
         qint64 segment = 0;
         EXPECT_TRUE(master
                         .insertRow(DbTable::Head, {{QStringLiteral("NScheduler"), 0},
                                                    {QStringLiteral("StartTime"), startTimeText(QTime(0, 5))}},
                                    &segment)
                         .isOk());
         addRow(master, 0, 3, QStringLiteral("a.mp3"), music, {}, segment);
         addRow(master, 0, 4, QStringLiteral("b.mp3"), music, {}, segment);
     },
     [](ProjectDatabase& db, const WorkingCopy& wc, const QString& folder, const EditorSaveHooks& hooks) {
         return Saved{saveSchedule(db, wc, {folder, QStringLiteral("Schedule"), QStringLiteral("Segment")}, hooks), {}};
     },
     [](const QString& folder) { return finishInterruptedScheduleSave(folder); },
     {{"PALIN.TXT", "old\r\n"}, {"Scheduler.htm", "old page"}},
     {"PALIN.TXT", "Scheduler.htm"},
     {"F0-0011.mp3", "F0-0012.mp3"},
     [](const QString&) { return QMap<QString, QByteArray>{{"PALIN.TXT", "00:05\tF0-0011\t\tF0-0012\t\r\n"}}; },
     "Scheduler.htm",
     "a.mp3<BR>\r\nb.mp3<BR>\r\n</BODY>\r\n</HTML>\r\n",
     "palin.txt",
     "palin.txt",
     {"0140030 1/5 0/0", "0140031 2/5 0/0", "0140032 3/5 0/0", "0140032 3/5 1/2", "0140032 3/5 2/2",
      "0140033 4/5 0/0", "0140033 4/5 1/2", "0140033 4/5 2/2", "0140034 5/5 0/0"},
     kScheduleStageSave,
     [](const QString&, const QString&) { return QMap<QString, QByteArray>{}; }},
};

// A project "Demo" whose editor database holds the editor's two rows, their
// MP3 files in a music folder outside it, and the editor's working copy open.
class EditorSavesTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        state().project.PercorsoProgetto = folder();
        ASSERT_TRUE(QDir().mkpath(folder()));
        m_wc = WorkingCopy(folder(), editor().which);
        for (const char* name : {"a.mp3", "b.mp3"})
            writeFile(QStringLiteral("music/") + QLatin1String(name), mp3files::tagged(name));
        ASSERT_TRUE(copyTemplateDatabase(file(editor().master)));
        {
            ProjectDatabase master;
            ASSERT_TRUE(master.open(file(editor().master)).isOk());
            editor().addRows(master, music());
        }
        for (auto it = editor().old.cbegin(); it != editor().old.cend(); ++it)
            writeFile(QStringLiteral("Projects/Demo/") + it.key(), it.value());
    }
    void TearDown() override
    {
        setCopyFaultForTests({});
        setWriteFaultForTests({});
        EXPECT_TRUE(m_db.close().isOk());
        ProgramFolderTest::TearDown();
    }

    virtual const Editor& editor() const = 0;
    QString folder() const { return path(QStringLiteral("Projects/Demo")); }
    QString file(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    QString music() const { return path(QStringLiteral("music/")); }
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The working copy made and open, as the editor's load leaves it.
    void openEditor()
    {
        ASSERT_TRUE(m_wc.make().isOk());
        ASSERT_TRUE(m_db.open(m_wc.path()).isOk());
    }
    Saved save(bool gather, const WorkProgressFn& progress = {})
    {
        return editor().save(m_db, m_wc, folder(), {progress, [gather] { return gather; }});
    }
    qint64 count(const QString& sql, const QVariantList& values = {})
    {
        QVariant n;
        EXPECT_TRUE(m_db.lookup(sql, values, &n).isOk());
        return n.toLongLong();
    }

    WorkingCopy m_wc{QString(), EditorDatabase::Playlist}; // the editor's, from SetUp on
    ProjectDatabase m_db;
};

class EachEditorTest : public EditorSavesTest, public testing::WithParamInterface<Editor> {
protected:
    const Editor& editor() const override { return GetParam(); }
};

// Each stage by its key, in order, where the progress window shows it.
TEST_P(EachEditorTest, AreReportedInOrder)
{
    openEditor();
    QStringList reports;
    const Saved saved = save(false, [&reports](const WorkProgress& p) {
        reports << QStringLiteral("%1 %2/%3 %4/%5")
                       .arg(p.stageKey)
                       .arg(p.position)
                       .arg(p.maximum)
                       .arg(p.fileNumber)
                       .arg(p.fileCount);
        return true;
    });
    ASSERT_TRUE(saved.result.isOk()) << saved.result.message.toStdString();
    EXPECT_EQ(reports, editor().reports);
}

// A stop while the MP3 files are copied keeps what arrived, its rows point
// at it, and the save goes on to its end.
TEST_P(EachEditorTest, AStopDuringTheCopyKeepsWhatArrivedAndStillSaves)
{
    openEditor();
    const QString copyStage = editor().copyStage;
    const Saved saved = save(true, [copyStage](const WorkProgress& p) {
        return !(p.stageKey == copyStage && p.fileNumber == 2);
    });

    ASSERT_TRUE(saved.result.isOk()) << saved.result.message.toStdString();
    EXPECT_TRUE(saved.result.gatherStopped);
    EXPECT_FALSE(QFile::exists(m_wc.path()));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.mp3")}, QDir::Files), QStringList{"a.mp3"});
    EXPECT_EQ(listColumn(file(editor().master), QStringLiteral("FilePath")), (QStringList{folder() + '/', music()}));
    const QMap<QString, QByteArray> lists = editor().listsAfterStop(folder(), music());
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        EXPECT_EQ(bytesOf(file(it.key())), it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothEditors, EachEditorTest, testing::ValuesIn(kEditors),
                         [](const testing::TestParamInfo<Editor>& info) { return std::string(info.param.name); });

// Wherever the save fails before the commit, the project keeps its database
// and the files made from it, no MP3 copy made for the save stays, and the
// editor goes on with its working copy, edits and all; once the trouble is
// gone the same edits save.
struct Fault {
    const char* name;
    void (*inject)(const QString& master);
    Step playlistStep; // the step the playlists' save names
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

const Fault kFaults[] = {
    {"SavedDatabaseWrite",
     [](const QString& master) {
         setWriteFaultForTests([master](const QString& f) { return f.endsWith(QLatin1Char('/') + master) ? ENOSPC : 0; });
     },
     Step::Commit},
    {"CommitRename", [](const QString&) { failRenamesOnto(".mdb", EIO); }, Step::Commit},
    {"SaveMarker",
     [](const QString&) {
         setSystemCallHookForTests([](SystemCall call, const QByteArray& p) {
             return call == SystemCall::Open && p.endsWith(".pending") ? EROFS : 0;
         });
     },
     Step::Commit},
    {"SecondCopyAfterTheFirstArrived",
     [](const QString&) {
         setCopyFaultForTests([](const QString& d, qint64) { return d.endsWith(QLatin1String("/b.mp3")) ? ENOSPC : 0; });
     },
     Step::Gathering},
};

class FailureBeforeTheCommitTest : public EditorSavesTest,
                                   public testing::WithParamInterface<std::tuple<Editor, Fault>> {
protected:
    const Editor& editor() const override { return std::get<0>(GetParam()); }
};

TEST_P(FailureBeforeTheCommitTest, ChangesNothingAndKeepsTheEditorsWorkingCopy)
{
    const Fault& fault = std::get<1>(GetParam());
    const QByteArray master = bytesOf(file(editor().master));
    openEditor();
    fault.inject(editor().master);

    const Saved saved = save(true);
    setCopyFaultForTests({});
    setWriteFaultForTests({});
    setSystemCallHookForTests({});

    EXPECT_TRUE(saved.result.isFailed());
    EXPECT_FALSE(saved.result.message.isEmpty());
    if (saved.step) {
        EXPECT_EQ(*saved.step, fault.playlistStep);
    }
    EXPECT_TRUE(saved.result.reopen.isOk());
    // The project as it was: database, the files made from it, and no MP3 copy.
    EXPECT_EQ(bytesOf(file(editor().master)), master);
    QStringList expected = editor().old.keys() + QStringList{editor().master, m_wc.path().section('/', -1)};
    expected.sort();
    EXPECT_EQ(entries(), expected);
    for (auto it = editor().old.cbegin(); it != editor().old.cend(); ++it)
        EXPECT_EQ(bytesOf(file(it.key())), it.value()) << it.key().toStdString();
    // The editor goes on with its working copy, renumbered, its rows in their own folders.
    ASSERT_TRUE(m_db.isOpen());
    EXPECT_EQ(count(QStringLiteral("SELECT MIN([Pos]) FROM [List]")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [FilePath]=?"), {music()}), 2);

    EXPECT_TRUE(save(false).result.isOk());
}

INSTANTIATE_TEST_SUITE_P(BothEditors, FailureBeforeTheCommitTest,
                         testing::Combine(testing::ValuesIn(kEditors), testing::ValuesIn(kFaults)),
                         [](const testing::TestParamInfo<std::tuple<Editor, Fault>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A file made from the saved database that cannot be written after the
// commit: the save stands and says what failed, and the files are written
// from the saved database when the next opening or card write finds the
// save's marker.
class FileNotWrittenAfterTheCommitTest : public EditorSavesTest,
                                         public testing::WithParamInterface<std::tuple<Editor, int>> {
protected:
    const Editor& editor() const override { return std::get<0>(GetParam()); }
};

TEST_P(FileNotWrittenAfterTheCommitTest, IsWrittenAgainFromTheSavedDatabase)
{
    const QString name = editor().faulted.at(std::get<1>(GetParam()));
    writeFile(QStringLiteral("Projects/Demo/") + editor().stale, "stale\r\n");
    openEditor();
    setWriteFaultForTests([name](const QString& p) { return p.endsWith(QLatin1Char('/') + name) ? ENOSPC : 0; });

    const Saved saved = save(false);
    setWriteFaultForTests({});

    // Saved: the editor closes; the failure is told.
    ASSERT_TRUE(saved.result.isOk()) << saved.result.message.toStdString();
    EXPECT_FALSE(m_db.isOpen());
    EXPECT_FALSE(QFile::exists(m_wc.path()));
    EXPECT_EQ(listColumn(file(editor().master), QStringLiteral("Alias")), editor().aliases);
    EXPECT_EQ(saved.result.files.errorNumber, ENOSPC);
    EXPECT_TRUE(saved.result.files.message.contains(name)) << saved.result.files.message.toStdString();
    EXPECT_TRUE(isSaveMarked(folder(), editor().marker));

    ASSERT_TRUE(editor().finishInterrupted(folder()).isOk());
    EXPECT_FALSE(isSaveMarked(folder(), editor().marker));
    const QMap<QString, QByteArray> rebuilt = editor().rebuilt(music());
    for (auto it = rebuilt.cbegin(); it != rebuilt.cend(); ++it)
        EXPECT_EQ(bytesOf(file(it.key())), it.value()) << it.key().toStdString();
    const QByteArray report = bytesOf(file(editor().report));
    EXPECT_TRUE(report.endsWith(editor().reportEnd)) << report.toStdString();
    // No other list: the stale one went with the rebuild.
    EXPECT_EQ(QDir(folder()).entryList({editor().lists}, QDir::Files | QDir::Hidden, QDir::Name), rebuilt.keys());
}

INSTANTIATE_TEST_SUITE_P(BothEditors, FileNotWrittenAfterTheCommitTest,
                         testing::Combine(testing::ValuesIn(kEditors), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<Editor, int>>& info) {
                             const Editor& e = std::get<0>(info.param);
                             QString file = e.faulted.at(std::get<1>(info.param));
                             file.replace(QLatin1Char('.'), QLatin1Char('_'));
                             return std::string(e.name) + "_" + file.toStdString();
                         });

} // namespace
