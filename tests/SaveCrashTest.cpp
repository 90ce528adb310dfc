// A save that ends at any moment - stopped in a child process at each system
// call it makes through the seam, or killed -9 at random moments - leaves
// every file whole (old or new), its databases sound, and, once the card
// write's first step has run, lists and reports that agree with the saved
// rows: the card never gets a list naming a card file the rows do not give.
#include "playerconfig/InterruptedSaves.h"
#include "playerconfig/PlayerParameters.h"
#include "playerconfig/ProjectSave.h"
#include "playerconfig/card/CardPlan.h"
#include "playlists/PlaylistKinds.h"
#include "playlists/PlaylistSave.h"
#include "projects/ConfigCfg.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleSave.h"
#include "schedules/ScheduleStore.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/CrashTestSupport.h"
#include "tests/support/Mounts.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <chrono>
#include <functional>
#include <random>

namespace {

// One save as a crash test sees it: how its project is laid out before the
// save, the save itself (run in a child), and what the card write's first
// step and the agreement of its files with its rows are.
struct Scene {
    QString database;                 // the database the save puts in place
    std::function<void()> arrange;    // lays the project out afresh, in the state before the save
    std::function<void()> save;       // the save, as the window runs it
    std::function<void()> agree;      // the lists and reports agree with the saved rows (EXPECTs)
    bool editorSave = true;           // the working copy may stay behind
    bool rowsChange = true;           // the save changes rows of its database
    // Files that are all old or all new once the project has been opened.
    QStringList together;
};

// The ways into a project after a save ended, each of which mends what it
// left before reading the project: the project list's loader followed by the
// configuration window, and the editors' openings.
enum class Opening { Loader, PlaylistEditor, ScheduleEditor };
constexpr Opening kOpenings[] = {Opening::Loader, Opening::PlaylistEditor, Opening::ScheduleEditor};

const char* nameOf(Opening opening)
{
    switch (opening) {
    case Opening::Loader: return "the project loader";
    case Opening::PlaylistEditor: return "the playlist editor";
    case Opening::ScheduleEditor: return "the schedule editor";
    }
    return "";
}

class SaveCrashTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        writeFile(QStringLiteral("Analyzer.mp3"), mp3files::tagged("analyzer"));
        ProgramState& s = state();
        s.settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        s.settings.ProjectsDir = path(QStringLiteral("Projects"));
        s.project.PercorsoProgetto = folder();
        s.project.ProjectName = QStringLiteral("P");
        s.project.PlayerName = QStringLiteral("Tirk");
        s.project.PlayerType = PlayerType::Tirk;
        for (const char* name : {"a", "b", "c", "d", "e", "f"})
            writeFile(QStringLiteral("Music/%1.mp3").arg(QLatin1String(name)), mp3files::tagged(name));
    }

    QString folder() const { return path(QStringLiteral("Projects/P")); }
    QString music() const { return path(QStringLiteral("Music/")); }

    // A new project of `mode` in the project folder, which is emptied first.
    void freshProject(int16_t mode, const QString& description)
    {
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        state().project.PlayerMode = mode;
        state().project.PlayerConfigDesc = description;
        ASSERT_TRUE(fillNewProject(folder(), QStringLiteral("P"), {mode, description}, programFolder()).isOk());
    }

    // The project folder's files, but the ones a crash may leave without harm.
    Files projectFiles(const Scene& scene) const
    {
        Files out;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden)) {
            if (isProgramTemporaryName(name) || name.startsWith(QLatin1Char('.')) || name.startsWith(scene.database) ||
                (scene.editorSave && name.startsWith(QLatin1String("tmp"))))
                continue;
            out.insert(name, comparableBytes(name, bytesOf(folder() + QLatin1Char('/') + name)));
        }
        return out;
    }

    // Checks the project after the save ended at some moment: `before` and
    // `after` are the project as it was and as a whole save leaves it.
    void checkAfterAnEnd(const Scene& scene, const Files& before, const Files& after, const DatabaseState& oldRows,
                         const DatabaseState& newRows, Opening opening)
    {
        SCOPED_TRACE(std::string("opened by ") + nameOf(opening));
        const DatabaseState rows = readDatabase(folder() + QLatin1Char('/') + scene.database);
        EXPECT_TRUE(rows.sound);
        EXPECT_TRUE(rows == oldRows || rows == newRows);
        const auto isCopy = [&before](const QString& name) {
            return name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) && !before.contains(name);
        };
        for (const auto& [name, bytes] : projectFiles(scene).asKeyValueRange())
            EXPECT_TRUE(isCopy(name) || (before.contains(name) && bytes == before[name]) ||
                        (after.contains(name) && bytes == after[name]))
                << name.toStdString() << " is neither old nor new";
        // The opening, then what the card write does first, then what it would plan.
        const auto& p = state().project;
        open(opening);
        expectAllOldOrAllNew(scene, before, after);
        ASSERT_TRUE(finishInterruptedSaves(folder(), p.PlayerType, p.PlayerMode).isOk());
        expectAllOldOrAllNew(scene, before, after);
        for (const SaveMarker marker : {SaveMarker::Playlists, SaveMarker::Schedule, SaveMarker::Project})
            EXPECT_FALSE(isSaveMarked(folder(), marker));
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".*.copies")}, QDir::Files | QDir::Hidden), QStringList{});
        // The opening (or the card write) leaves none of the save's temporary files.
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(isProgramTemporaryName(name)) << name.toStdString() << " stayed after the opening";
        // A copy the save brought stays only whole and named by a saved row
        // (Analyzer.mp3 by none: whole); a killed save's other copies are gone.
        const QStringList named = savedNamesInProject(scene.database);
        for (const auto& [name, bytes] : projectFiles(scene).asKeyValueRange()) {
            if (!isCopy(name))
                continue;
            const bool analyzer = name == QLatin1String("Analyzer.mp3");
            EXPECT_EQ(bytes, bytesOf(analyzer ? path(name) : music() + name)) << name.toStdString();
            EXPECT_TRUE(analyzer || named.contains(name)) << name.toStdString() << " stayed, named by no saved row";
        }
        scene.agree();
        CardWriteInput input;
        input.projectFolder = folder();
        input.cardRoot = path(QStringLiteral("card"));
        input.programFolder = programFolder();
        input.playerType = p.PlayerType;
        input.playerMode = p.PlayerMode;
        input.inputsUsed = p.PlayerMode == PlayerMode::LogicInputs;
        input.analyzerOn = true;
        QDir().mkpath(input.cardRoot);
        const CardPlan plan = buildCardPlan(input, {qint64(1) << 40, 512});
        EXPECT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
        for (const CardStage& stage : plan.stages)
            for (const CardFile& file : stage.files)
                EXPECT_FALSE(isProgramTemporaryName(QFileInfo(file.source).fileName())) << file.source.toStdString();
    }

    void open(Opening opening)
    {
        const auto& p = state().project;
        switch (opening) {
        case Opening::Loader:
            ASSERT_TRUE(loadProjectIdentity(folder()).loaded());
            return;
        case Opening::PlaylistEditor:
            (void)finishInterruptedPlaylistSave(folder(), p.PlayerType, p.PlayerMode);
            return;
        case Opening::ScheduleEditor:
            (void)finishInterruptedScheduleSave(folder());
            return;
        }
    }

    // The files the scene keeps together are either all as they were or all
    // as the whole save leaves them: never a mix, whichever of them changed.
    void expectAllOldOrAllNew(const Scene& scene, const Files& before, const Files& after) const
    {
        if (scene.together.isEmpty())
            return;
        const Files now = projectFiles(scene);
        QStringList old, renewed;
        for (const QString& name : scene.together) {
            if (now.value(name) == before.value(name))
                old << name;
            if (now.value(name) == after.value(name))
                renewed << name;
        }
        EXPECT_TRUE(old == scene.together || renewed == scene.together)
            << "as they were: " << old.join(QStringLiteral(", ")).toStdString()
            << "; as saved: " << renewed.join(QStringLiteral(", ")).toStdString();
    }

    // Lays the project out as `scene` has it before the save, once; later
    // calls put the same files back.
    void arrange(const Scene& scene)
    {
        const QString pristine = path(QStringLiteral("pristine"));
        if (!QFileInfo::exists(pristine)) {
            scene.arrange();
            QDir().mkpath(pristine);
            for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(QFile::copy(folder() + QLatin1Char('/') + name, pristine + QLatin1Char('/') + name));
            return;
        }
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        for (const QString& name : QDir(pristine).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(pristine + QLatin1Char('/') + name, folder() + QLatin1Char('/') + name));
    }

    // Ends the save at every system call it makes, then kills it at a few
    // random moments (TIRK_SAVE_KILLS of them when set: many more by hand,
    // with TMPDIR on another file system); after each end the project is checked.
    void crashEverywhere(const Scene& scene)
    {
        arrange(scene);
        const Files before = projectFiles(scene);
        const DatabaseState oldRows = readDatabase(folder() + QLatin1Char('/') + scene.database);
        const WholeRun run = runWholeInChild(scene.save);
        ASSERT_TRUE(run.ran);
        ASSERT_GE(run.calls, 30) << "too few moments to end the save at";
        RecordProperty("systemCalls", run.calls);
        const Files after = projectFiles(scene);
        const DatabaseState newRows = readDatabase(folder() + QLatin1Char('/') + scene.database);
        ASSERT_EQ(oldRows != newRows, scene.rowsChange);
        ASSERT_TRUE(newRows.sound);
        for (const QString& name : scene.together)
            ASSERT_NE(before.value(name), after.value(name)) << name.toStdString() << " is the same before and after";

        // Each end is followed by one of the openings in turn.
        endAtEveryCallThenKill(scene.save, run, "TIRK_SAVE_KILLS", 6, 20240611, [&] { arrange(scene); },
                               [&](const CrashEnd& end) {
                                   checkAfterAnEnd(scene, before, after, oldRows, newRows,
                                                   kOpenings[(end.kill ? end.index - 1 : end.index) % 3]);
                               });
    }

    // An inputs project saved once without its MP3 files and the analyzer
    // off; then saved with other parameters, the analyzer on (so Config.cfg
    // changes too) and, with `copy`, the files copied into the project
    // folder. Config.cfg, Config.txt and the page are all old or all new once
    // the project is opened.
    Scene projectSaveScene(bool copy)
    {
        Scene scene;
        scene.database = kInputsDatabase;
        scene.editorSave = false;
        scene.rowsChange = copy;
        scene.together = {QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"), QStringLiteral("P.htm")};
        const auto saveWith = [this](int volume, bool copy, bool analyzer) {
            state().project.Analyzer = analyzer ? 1 : 0;
            ProjectSaveRequest request;
            ProjectSnapshot& p = request.project;
            p.folder = folder();
            p.projectName = QStringLiteral("P");
            p.playerName = QStringLiteral("Tirk");
            p.playerConfigDesc = state().project.PlayerConfigDesc;
            p.usesInputs = true;
            InputsDatabase inputs;
            if (!inputs.open(folder()))
                return ProjectSaveResult{};
            QList<InputRow> rows;
            if (inputs.rows(&rows))
                p.inputs = rows;
            request.copyInputMp3 = copy;
            request.analyzerOn = analyzer;
            ProjectSaveSteps steps;
            steps.writeConfigCfg = [](FileSet& files) { return addConfigCfg(files); };
            steps.writeConfigTxt = [this, volume](FileSet& files) {
                PlayerParameters shown;
                shown.volume = int16_t(volume);
                return writePlayerParameters(folder(), shown, &files);
            };
            steps.pointInputsAt = [&inputs](const QList<RowInProject>& rows, const QString& to) {
                return inputs.pointAt(rows, to);
            };
            return saveProject(request, steps);
        };
        scene.arrange = [this, saveWith] {
            freshProject(PlayerMode::LogicInputs, QStringLiteral("Tirk (Inputs)"));
            {
                InputsDatabase inputs;
                ASSERT_TRUE(inputs.open(folder()).isOk());
                int combination = 1;
                for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3"})
                    ASSERT_TRUE(inputs.assign(combination++, QLatin1String(name), music()).isOk());
            }
            ASSERT_FALSE(saveWith(3, false, false).isFailed());
        };
        scene.save = [saveWith, copy] { saveWith(11, copy, true); };
        scene.agree = [this] {
            // The page names every input's card name and file as the rows do.
            InputsDatabase inputs;
            ASSERT_TRUE(inputs.open(folder()).isOk());
            QList<InputRow> rows;
            ASSERT_TRUE(inputs.rows(&rows).isOk());
            const QByteArray page = bytesOf(folder() + QStringLiteral("/P.htm"));
            for (const InputRow& row : rows)
                EXPECT_TRUE(page.contains(
                    QStringLiteral("<FONT COLOR='Blue'>%1 </FONT>%2<BR>").arg(row.alias, row.fileName).toUtf8()));
            // ... and is the page made from the saved Config.cfg, Config.txt and
            // inputcfg.mdb, as a save that ran to its end writes it.
            ASSERT_TRUE(rebuildProjectPage(folder()).isOk());
            EXPECT_EQ(bytesOf(folder() + QStringLiteral("/P.htm")), page) << "the page disagrees with the saved files";
        };
        return scene;
    }

    // The files of the project folder that rows of the saved `database` name.
    QStringList savedNamesInProject(const QString& database) const
    {
        QStringList out;
        const QString select = QStringLiteral("SELECT [FileName],[FilePath] FROM [List]");
        for (const QStringList& row : savedRows(database, select))
            if (row[1] == folder() + QLatin1Char('/'))
                out << row[0];
        return out;
    }

    // The lines of a text file, its line ends taken off.
    QStringList linesOf(const QString& name) const
    {
        QString text = QString::fromUtf8(bytesOf(folder() + QLatin1Char('/') + name));
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text.isEmpty() ? QStringList{} : text.split(QStringLiteral("\r\n"));
    }
    // The file names the report lists, in its order.
    QStringList reportedFiles(const QString& report) const
    {
        QStringList out;
        for (const QString& line : linesOf(report))
            if (line.endsWith(QLatin1String(".mp3<BR>")))
                out << line.chopped(4);
        return out;
    }
    // The rows `select` reads from the project's saved `database`, as text.
    QList<QStringList> savedRows(const QString& database, const QString& select) const
    {
        ProjectDatabase db;
        QList<QStringList> out;
        if (!db.open(folder() + QLatin1Char('/') + database, ProjectDatabase::Access::ReadOnly))
            return out;
        RowSet set;
        if (!set.open(db, select))
            return out;
        for (int i = 0; i < set.rowCount(); ++i) {
            QStringList values;
            for (int c = 0; c < set.columnCount(); ++c)
                values << set.value(i, c).toString();
            out << values;
        }
        return out;
    }
};

QString withoutMp3(QString name) { return name.endsWith(QLatin1String(".mp3")) ? name.chopped(4) : name; }

TEST_F(SaveCrashTest, PlaylistSave)
{
    // Playlists 1 and 3 saved once; then entries removed, moved and added, and
    // the save gathers the files into the project folder.
    Scene scene;
    scene.database = kPlaylistDatabase;
    const PlaylistExportKind kind{PlayerMode::PlaylistsByInput, true, 1,
                                  playlistKind(PlayerType::Tirk, PlayerMode::PlaylistsByInput)};
    const auto saveWith = [this, kind](bool gather) {
        ProjectDatabase db;
        if (!db.open(folder() + QStringLiteral("/tmpPlaylist.mdb")) || !db.useAsWorkingCopy())
            return PlaylistSaveResult{};
        EditorSaveHooks hooks;
        hooks.askGather = [gather] { return gather; };
        return savePlaylists(db, WorkingCopy(folder(), EditorDatabase::Playlist), {folder(), kind}, hooks);
    };
    scene.arrange = [&] {
        freshProject(PlayerMode::PlaylistsByInput, QStringLiteral("Tirk (Playlists)"));
        const WorkingCopy copy(folder(), EditorDatabase::Playlist);
        ASSERT_TRUE(copy.make().isOk());
        {
            ProjectDatabase db;
            ASSERT_TRUE(db.open(copy.path()).isOk());
            addRow(db, 1, 1, QStringLiteral("a.mp3"), music());
            addRow(db, 1, 2, QStringLiteral("b.mp3"), music());
            addRow(db, 1, 3, QStringLiteral("a.mp3"), music());
            addRow(db, 3, 1, QStringLiteral("c.mp3"), music());
        }
        ASSERT_TRUE(saveWith(false).isOk());
        ASSERT_TRUE(copy.make().isOk());
        ProjectDatabase db;
        ASSERT_TRUE(db.open(copy.path()).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List] WHERE [FileName]='b.mp3'")).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE [List] SET [NPlaylist]=2 WHERE [FileName]='c.mp3'")).isOk());
        addRow(db, 1, 7, QStringLiteral("d.mp3"), music());
        addRow(db, 3, 1, QStringLiteral("e.mp3"), music());
        addRow(db, 3, 2, QStringLiteral("f.mp3"), music());
        addRow(db, 3, 3, QStringLiteral("a.mp3"), music());
    };
    scene.save = [&] { saveWith(true); };
    scene.agree = [&] {
        // Each playlist's list names its rows' card names in play order, and no other list is there.
        QMap<QString, QStringList> expected;
        QStringList reported;
        for (const QStringList& row :
             savedRows(kPlaylistDatabase,
                       QStringLiteral("SELECT [NPlaylist],[Alias],[FileName] FROM [List] ORDER BY [NPlaylist],[Pos]"))) {
            expected[row[0] + QStringLiteral(".m3u")] << withoutMp3(row[1]);
            reported << row[2];
        }
        QMap<QString, QStringList> lists;
        for (const QString& name : QDir(folder()).entryList({QStringLiteral("*.m3u")}, QDir::Files))
            if (!name.endsWith(QLatin1String("_LOCAL_.m3u")))
                lists[name] = linesOf(name);
        EXPECT_EQ(lists, expected);
        EXPECT_EQ(reportedFiles(QStringLiteral("Playlist.htm")), reported);
    };
    crashEverywhere(scene);
}

TEST_F(SaveCrashTest, ScheduleSave)
{
    // A daily schedule saved once; then a segment removed, spots moved and
    // added, and the save gathers the files into the project folder.
    Scene scene;
    scene.database = kSchedulerDatabase;
    const auto saveWith = [this](bool gather) {
        ProjectDatabase db;
        const WorkingCopy copy(folder(), EditorDatabase::Scheduler);
        if (!db.open(copy.path()))
            return OpResult::failed(QStringLiteral("not open"));
        const ScheduleSaveRequest request{folder(), QStringLiteral("Schedule"), QStringLiteral("Segment")};
        return OpResult(saveSchedule(db, copy, request, {{}, [gather] { return gather; }}));
    };
    const auto segment = [](ProjectDatabase& db, const char* start) {
        qint64 id = 0;
        EXPECT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("NScheduler"), 0},
                                                 {QStringLiteral("StartTime"), QLatin1String(start)}},
                                 &id)
                        .isOk());
        return id;
    };
    scene.arrange = [&] {
        freshProject(PlayerMode::DailySchedule, QStringLiteral("Tirk (Schedule)"));
        const WorkingCopy copy(folder(), EditorDatabase::Scheduler);
        ASSERT_TRUE(copy.make().isOk());
        {
            ProjectDatabase db;
            ASSERT_TRUE(db.open(copy.path()).isOk());
            const qint64 first = segment(db, "00:05");
            const qint64 second = segment(db, "00:01");
            addRow(db, 0, 1, QStringLiteral("a.mp3"), music(), {}, first);
            addRow(db, 0, 2, QStringLiteral("b.mp3"), music(), {}, first);
            addRow(db, 0, 1, QStringLiteral("c.mp3"), music(), {}, second);
        }
        ASSERT_TRUE(saveWith(false).isOk());
        ASSERT_TRUE(copy.make().isOk());
        ProjectDatabase db;
        ASSERT_TRUE(db.open(copy.path()).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List] WHERE [FileName]='b.mp3'")).isOk());
        const qint64 third = segment(db, "00:09");
        for (const char* name : {"d.mp3", "e.mp3", "f.mp3", "a.mp3"})
            addRow(db, 0, 9, QLatin1String(name), music(), {}, third);
    };
    scene.save = [&] { (void)saveWith(true); }; // what it did is read from the files
    scene.agree = [&] {
        // PALIN.TXT: one line per segment with spots, its spots' card names in slot order.
        QStringList expected;
        QString segmentId;
        QStringList reported;
        for (const QStringList& row : savedRows(kSchedulerDatabase, QStringLiteral(
                 "SELECT [HEAD].[StartTime],[List].[IDSched],[List].[Alias],[List].[FileName] FROM [List] "
                 "INNER JOIN [HEAD] ON [HEAD].[ID]=[List].[IDSched] "
                 "ORDER BY [List].[NPlaylist],[List].[IDSched],[List].[Pos],[List].[ID]"))) {
            if (row[1] != segmentId)
                expected << row[0];
            segmentId = row[1];
            expected.last() += QLatin1Char('\t') + withoutMp3(row[2]) + QLatin1Char('\t');
            reported << row[3];
        }
        EXPECT_EQ(linesOf(QStringLiteral("PALIN.TXT")), expected);
        QStringList pageFiles = reportedFiles(QStringLiteral("Scheduler.htm"));
        pageFiles.sort();
        reported.sort();
        EXPECT_EQ(pageFiles, reported);
    };
    crashEverywhere(scene);
}

TEST_F(SaveCrashTest, ProjectSave)
{
    crashEverywhere(projectSaveScene(true));
}

TEST_F(SaveCrashTest, ProjectSaveWithoutCopying)
{
    crashEverywhere(projectSaveScene(false));
}

// The real thing: a project folder on an ext4 file system of its own, files
// gathered from another, and the save killed (SIGKILL) at random moments of
// the gathering. Whatever a kill left, the next save (answered No) leaves
// only copies that a saved row names, whole, and no journal or temporary file.
TEST_F(SaveCrashTest, KillsDuringARealGatheringLeaveNothingOnceTheNextSaveRuns)
{
    QString whyNot;
    const auto disk = TestMount::ext4(path(QStringLiteral("disk.img")), path(QStringLiteral("disk")), 64, &whyNot);
    if (!disk)
        GTEST_SKIP() << whyNot.toStdString();
    const QString project = disk->path() + QStringLiteral("/P");
    const QString big = path(QStringLiteral("Big/"));
    constexpr int kFiles = 48;
    ASSERT_TRUE(QDir().mkpath(project));
    state().project.PercorsoProgetto = project;
    state().project.PlayerMode = PlayerMode::PlaylistsByInput;
    ASSERT_TRUE(fillNewProject(project, QStringLiteral("P"), {PlayerMode::PlaylistsByInput, QStringLiteral("Tirk")},
                               programFolder())
                    .isOk());
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(project + QStringLiteral("/playlist.mdb")).isOk());
        for (int i = 0; i < kFiles; ++i) {
            const QString name = QStringLiteral("big%1.mp3").arg(i);
            writeFile(QStringLiteral("Big/") + name, mp3files::mpeg1(600) + name.toUtf8());
            addRow(db, 1 + i / 24, 1 + i % 24, name, big);
        }
    }
    const QString pristine = path(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(project + QStringLiteral("/playlist.mdb"), pristine));
    const PlaylistExportKind kind{PlayerMode::PlaylistsByInput, true, 1,
                                  playlistKind(PlayerType::Tirk, PlayerMode::PlaylistsByInput)};
    // The save as the editor runs it on a fresh working copy (the opening's own
    // clean-up left out: the save is to do it).
    const auto save = [&](bool gather) {
        ProjectDatabase db;
        if (!WorkingCopy(project, EditorDatabase::Playlist).make() ||
            !db.open(project + QStringLiteral("/tmpPlaylist.mdb")) || !db.useAsWorkingCopy())
            return OpResult::failed(QStringLiteral("no working copy"));
        EditorSaveHooks hooks;
        hooks.askGather = [gather] { return gather; };
        return OpResult(savePlaylists(db, WorkingCopy(project, EditorDatabase::Playlist), {project, kind}, hooks));
    };
    const auto mp3sThere = [&] { return QDir(project).entryList({QStringLiteral("*.mp3")}, QDir::Files); };
    const auto backToTheStart = [&] {
        for (const QString& name : QDir(project).entryList(QDir::Files | QDir::Hidden))
            if (name.endsWith(QLatin1String(".mp3")) || name.endsWith(QLatin1String(".copies")) || isProgramTemporaryName(name))
                QFile::remove(project + QLatin1Char('/') + name);
        QFile::remove(project + QStringLiteral("/playlist.mdb"));
        ASSERT_TRUE(QFile::copy(pristine, project + QStringLiteral("/playlist.mdb")));
    };

    // How long a whole gathering save lasts here.
    QElapsedTimer clock;
    clock.start();
    bool ran = false;
    runInChild([&] { ASSERT_TRUE(save(true).isOk()); }, 0, &ran);
    const qint64 took = clock.nsecsElapsed() / 1000;
    ASSERT_TRUE(ran);
    ASSERT_EQ(mp3sThere().size(), kFiles);

    const int kills = qEnvironmentVariableIsSet("TIRK_SAVE_KILLS") ? qEnvironmentVariableIntValue("TIRK_SAVE_KILLS") : 8;
    std::mt19937 random(20240612);
    std::uniform_int_distribution<qint64> moment(0, took);
    int leftBehind = 0, cutShort = 0, killsLeavingCopies = 0;
    for (int i = 0; i < kills; ++i) {
        backToTheStart();
        const qint64 at = moment(random);
        SCOPED_TRACE(QStringLiteral("killed after %1 us of %2").arg(at).arg(took).toStdString());
        killChildAfter([&] { (void)save(true); }, std::chrono::microseconds(at));
        const QStringList named = [&] {
            QStringList out;
            ProjectDatabase db;
            RowSet rows;
            if (db.open(project + QStringLiteral("/playlist.mdb"), ProjectDatabase::Access::ReadOnly) &&
                rows.open(db, QStringLiteral("SELECT [FileName] FROM [List] WHERE [FilePath]=?"), {project + QLatin1Char('/')}))
                for (int r = 0; r < rows.rowCount(); ++r)
                    out << rows.value(r, 0).toString();
            return out;
        }();
        int unnamed = 0;
        for (const QString& name : mp3sThere()) {
            if (named.contains(name))
                continue;
            ++unnamed;
            cutShort += bytesOf(project + QLatin1Char('/') + name) != bytesOf(big + name);
        }
        leftBehind += unnamed;
        killsLeavingCopies += unnamed > 0;

        ASSERT_TRUE(save(false).isOk());
        for (const QString& name : mp3sThere()) {
            EXPECT_TRUE(named.contains(name)) << name.toStdString() << " stayed, named by no saved row";
            EXPECT_EQ(bytesOf(project + QLatin1Char('/') + name), bytesOf(big + name)) << name.toStdString();
        }
        for (const QString& name : QDir(project).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.endsWith(QLatin1String(".copies")) || isProgramTemporaryName(name)) << name.toStdString();
    }
    RecordProperty("killsLeavingCopies", killsLeavingCopies);
    RecordProperty("copiesLeftByKills", leftBehind);
    RecordProperty("copiesCutShort", cutShort);
    std::printf("%d kills over %lld us: %d left %d copies no saved row named (%d cut short); the next save removed them\n",
                kills, took, killsLeavingCopies, leftBehind, cutShort);
}

} // namespace
