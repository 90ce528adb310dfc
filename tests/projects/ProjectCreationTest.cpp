/*
 * Tests createProject in two forms: built from the templates in the program folder for a kind of
 * project, or filled by a caller's callback. The callback form builds in a hidden folder whose
 * name isNewProjectFolderName accepts, with a mark file beside it. It renames that folder to the
 * final name only once the fill returns ok, and a fill that fails or is cancelled leaves nothing
 * behind. Results come back as a ProjectCreation: the step that failed, the verdict on the name,
 * and an OpResult with status, error number and a message naming the path. Further tests inject
 * write faults, use real full and read-only mounts, and race two processes through fork and pipes.
 */
#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/SafeWrite.h"
#include "shell/TempFiles.h"
#include "tests/projects/ProjectTestSupport.h"
#include "tests/support/Mounts.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProjectCreationTest : public ProjectsTest {
protected:
    // Each creation here targets the projects folder from the shared settings.
    QString projectsDir() const { return state().settings.ProjectsDir; }
};

TEST_F(ProjectCreationTest, FromTheTemplatesMakesTheFolderWithItsFilesAndTouchesNoState)
{
    // The kind pairs a player mode, 6 here, with the description that ends up as PlayerConfigDesc
    // in the new Config.cfg.
    const ProjectCreation made = createProject(projectsDir(), QStringLiteral("Shop"), {6, QStringLiteral("Tirk (Playlist Weekly)")},
                                               programFolder());
    ASSERT_TRUE(made.ok()) << made.result.message.toStdString();
    EXPECT_EQ(made.folder, project(QStringLiteral("Shop")));
    EXPECT_EQ(entries(made.folder), (QStringList{QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"),
                                                 QStringLiteral("Tirk.gif"), QStringLiteral("playlist.mdb")}));
    // Config.cfg is generated: ProjectName is the name given, PlayerMode and PlayerConfigDesc come
    // from the kind, and the remaining keys have the fixed values shown.
    EXPECT_EQ(bytesOf(made.folder + QStringLiteral("/Config.cfg")),
              "[CONFIG]\r\nProjectName=Shop\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
              "PlayerConfigDesc=Tirk (Playlist Weekly)\r\nPlayerMode=6\r\nAnalyzer=0\r\n");
    // Config.txt, by contrast, is a byte-for-byte copy of a template file in the program folder.
    EXPECT_EQ(bytesOf(made.folder + QStringLiteral("/Config.txt")), readFile(QStringLiteral("Defaults/46Config.txt")));
    // Creating a project does not make it the current project.
    EXPECT_TRUE(state().project.PercorsoProgetto.isEmpty());
    EXPECT_TRUE(state().project.ProjectName.isEmpty());
}

// A project filled some other way is built in a hidden folder the project
// list never shows, and takes its name only once filled.
TEST_F(ProjectCreationTest, AFilledProjectTakesItsNameOnlyWhenWholeAndAFillThatFailsLeavesNothing)
{
    // One cancelled and one failed fill, each run through the same checks.
    for (const OpResult& outcome : {OpResult::cancelled(), OpResult::failed(QStringLiteral("card removed"), 5)}) {
        const ProjectCreation made =
            createProject(projectsDir(), QStringLiteral("From card"), [&](const QString& building, const QString& folder) {
                // The fill is told the final path, which does not exist yet while the fill runs.
                EXPECT_EQ(folder, project(QStringLiteral("From card")));
                EXPECT_FALSE(QFileInfo::exists(folder));
                // The fill writes into the hidden build folder, whose bare name must match the
                // new-project pattern.
                EXPECT_TRUE(isNewProjectFolderName(EstraiNomeFile(building))) << building.toStdString();
                writeFile(QStringLiteral("Projects/") + EstraiNomeFile(building) + QStringLiteral("/Config.txt"), "half");
                writeFile(QStringLiteral("Projects/") + EstraiNomeFile(building) + QStringLiteral("/Config.cfg"), "half");
                // While being built, even with both config files present, the project is neither
                // listed nor loadable.
                EXPECT_TRUE(listProjects(projectsDir()).isEmpty());
                EXPECT_FALSE(loadProjectIdentity(building).loaded());
                return outcome;
            });
        // Either outcome is reported at the Fill step, with the fill's status and error number
        // passed on unchanged.
        EXPECT_EQ(made.failedAt, ProjectCreation::Step::Fill);
        EXPECT_EQ(made.result.status, outcome.status);
        EXPECT_EQ(made.result.errorNumber, outcome.errorNumber);
        // Both the build folder and its mark are gone; not even the mark stays.
        EXPECT_TRUE(entries(projectsDir()).isEmpty());
    }

    // What a build cut short left goes at the next one: a marked folder, a
    // mark beside no folder. A folder named so without its mark is not the
    // program's, whatever it holds: it stays, and is listed and opens.
    writeFile(QStringLiteral("Projects/.tirk-new-a1B2c3/Config.txt"), "half");
    // Folder a1B2c3 with its mark is a leftover and must go.
    writeFile(QStringLiteral("Projects/.tirk-new-a1B2c3.mark"), "");
    // A mark with no folder beside it goes as well.
    writeFile(QStringLiteral("Projects/.tirk-new-q1W2e3.mark"), "");
    // A suffix one character short does not match the pattern, so this folder is left alone.
    writeFile(QStringLiteral("Projects/.tirk-new-a1B2c/kept"), "not ours: the name is not the pattern");
    // A name with a line end in it does not match either; its folder and its ".mark" file both
    // stay.
    writeFile(QStringLiteral("Projects/.tirk-new-n1N2n3\n/kept"), "not ours: a line end ends the name");
    writeFile(QStringLiteral("Projects/.tirk-new-n1N2n3\n.mark"), "the user's too");
    // This folder matches the pattern but has no mark, so it is the user's: it must stay, be
    // listed and open.
    const QString users = makeProject(QStringLiteral(".tirk-new-Xy9Zz0"), {{QStringLiteral("Config.txt"), "mine"},
                                                                          {QStringLiteral("Config.cfg"),
                                                                           "[CONFIG]\r\nPlayerType=4\r\nPlayerMode=2\r\n"}});
    const QStringList usersFiles = entries(users);
    const ProjectCreation made =
        createProject(projectsDir(), QStringLiteral("From card"), [&](const QString& building, const QString&) {
            // During the fill the build folder counts as unfinished and its mark exists as a file.
            EXPECT_TRUE(isUnfinishedProjectFolder(building)) << building.toStdString();
            EXPECT_TRUE(QFileInfo(newProjectMarkOf(building)).isFile());
            writeFile(QStringLiteral("Projects/") + EstraiNomeFile(building) + QStringLiteral("/Config.txt"), "whole");
            return OpResult::ok();
        });
    ASSERT_TRUE(made.ok()) << made.result.message.toStdString();
    // Afterwards only the two real leftovers (a1B2c3 with its mark, and the lone q1W2e3 mark) are
    // gone; every entry that is not the program's stays.
    EXPECT_EQ(entries(projectsDir()), (QStringList{QStringLiteral(".tirk-new-Xy9Zz0"), QStringLiteral(".tirk-new-a1B2c"),
                                                   QStringLiteral(".tirk-new-n1N2n3\n"),
                                                   QStringLiteral(".tirk-new-n1N2n3\n.mark"), QStringLiteral("From card")}));
    EXPECT_EQ(entries(made.folder), QStringList{QStringLiteral("Config.txt")});
    EXPECT_EQ(entries(users), usersFiles);
    // "From card" is not listed because its fill wrote only Config.txt; the user's folder has both
    // files.
    EXPECT_EQ(listProjects(projectsDir()), QStringList{QStringLiteral(".tirk-new-Xy9Zz0")});
    EXPECT_TRUE(loadProjectIdentity(users).loaded());
    // A new project from the templates leaves it too.
    ASSERT_TRUE(createProject(projectsDir(), QStringLiteral("New"), {2, QStringLiteral("Tirk (Scheduled)")}, programFolder()).ok());
    EXPECT_EQ(entries(users), usersFiles);
    // With the rights of any folder made here, not those of a private temporary one.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("made by mkdir"))));
    // The renamed build folder carries ordinary folder permissions, matching one made with mkpath
    // in the same place.
    EXPECT_EQ(QFileInfo(made.folder).permissions(), QFileInfo(path(QStringLiteral("made by mkdir"))).permissions());
}

TEST_F(ProjectCreationTest, RefusalsTouchNothing)
{
    makeProject(QStringLiteral("Existing"), {{QStringLiteral("keep.txt"), "mine"}});
    // Counts fill calls; every refusal must happen before any fill starts.
    int fills = 0;
    const auto fill = [&fills](const QString&, const QString&) {
        ++fills;
        return OpResult::ok();
    };
    const struct {
        QString projectsDir, name;
        ProjectCreation::Step step;
        NewProjectName verdict;
        int errorNumber;
    } cases[] = {
        {projectsDir(), QStringLiteral("a:b"), ProjectCreation::Step::Name, NewProjectName::ForbiddenCharacter, 0},
        {projectsDir(), QString(), ProjectCreation::Step::Name, NewProjectName::Empty, 0},
        {projectsDir(), QStringLiteral("EXISTING"), ProjectCreation::Step::Name, NewProjectName::FolderExists, 0},
        {projectsDir(), QStringLiteral("star*"), ProjectCreation::Step::Name, NewProjectName::NotForTheCard, 0},
        // Without a projects folder a project would land in the root folder.
        {QString(), QStringLiteral("Rootless"), ProjectCreation::Step::Folder, NewProjectName::Usable, ENOENT},
        // A projects folder that is gone is told so, naming the project.
        {path(QStringLiteral("Gone")), QStringLiteral("Shop"), ProjectCreation::Step::Folder, NewProjectName::Usable,
         ENOENT},
    };
    for (const auto& c : cases) {
        const ProjectCreation made = createProject(c.projectsDir, c.name, fill);
        EXPECT_EQ(made.failedAt, c.step) << c.name.toStdString();
        EXPECT_EQ(made.name, c.verdict) << c.name.toStdString();
        EXPECT_EQ(made.result.errorNumber, c.errorNumber) << c.name.toStdString() << ": " << made.result.message.toStdString();
    }
    // The message is the native path of the would-be project, then ": ", then the system's text
    // for the error.
    EXPECT_EQ(createProject(path(QStringLiteral("Gone")), QStringLiteral("Shop"), fill).result.message,
              QDir::toNativeSeparators(path(QStringLiteral("Gone/Shop"))) + QStringLiteral(": ") +
                  systemErrorText(ENOENT));
    // The refusal does not create the missing projects folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Gone"))));
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(entries(projectsDir()), QStringList{QStringLiteral("Existing")});
    EXPECT_EQ(entries(project(QStringLiteral("Existing"))), QStringList{QStringLiteral("keep.txt")});
    // Nothing was made at the root for the empty projects folder either.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Rootless")));
}

// A disk that cannot take the new project: the failure names the file (or
// the folder) as the project will have it, nothing stays in the projects
// folder, and the name is free for the next try in the same run.
TEST_F(ProjectCreationTest, AFullOrReadOnlyDiskIsToldNamingTheFileAndLeavesTheNameFree)
{
    const NewProjectKind kind{PlayerMode::DailySchedule, QStringLiteral("Tirk (Scheduled)")};
    // Builds the expected message: a native path, ": ", then the system error text.
    const auto about = [](const QString& file, int errorNumber) {
        return QDir::toNativeSeparators(file) + QStringLiteral(": ") + systemErrorText(errorNumber);
    };
    const QStringList whole{QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"), QStringLiteral("Tirk.gif"),
                            QStringLiteral("scheduler.mdb")};

    // Through the seam, each file the project is written with in turn.
    const std::pair<const char*, int> faults[] = {{"Config.cfg", EIO}, {"Config.txt", ENOSPC}, {"scheduler.mdb", ENOSPC}};
    for (const auto& [file, errorNumber] : faults) {
        // The seam returns the error number for a path ending in "/file" and 0, meaning no fault,
        // for any other path.
        setWriteFaultForTests([file = QLatin1String(file), errorNumber = errorNumber](const QString& p) {
            return p.endsWith(QLatin1Char('/') + file) ? errorNumber : 0;
        });
        const ProjectCreation made = createProject(projectsDir(), QStringLiteral("Shop"), kind, programFolder());
        // Cleared straight after the call, so no later write in the test is faulted.
        setWriteFaultForTests({});
        EXPECT_EQ(made.failedAt, ProjectCreation::Step::Write) << file;
        // The message names the file under the final Shop folder, not under the hidden build
        // folder.
        EXPECT_EQ(made.result.message, about(project(QStringLiteral("Shop/")) + QLatin1String(file), errorNumber));
        EXPECT_TRUE(entries(projectsDir()).isEmpty()) << file;
    }

    // For real: a 64 KiB disk with less and less room left, from none to enough.
    QStringList seen;
    for (const int freeKib : {0, 4, 8, 12, 24, 40}) {
        SCOPED_TRACE(freeKib);
        QString whyNot;
        // A 64 KiB tmpfs; when it cannot be mounted the rest of the test is skipped.
        const auto disk = TestMount::tmpfs(path(QStringLiteral("full")), 64, &whyNot);
        if (!disk)
            GTEST_SKIP() << whyNot.toStdString();
        const QString filler = disk->path() + QStringLiteral("/filler");
        // Fills the disk, then shrinks the filler to free exactly freeKib KiB: at 8 it loses 8192
        // bytes, and qMax stops the size going below zero.
        ASSERT_TRUE(disk->fill());
        ASSERT_TRUE(QFile::resize(filler, qMax<qint64>(0, QFileInfo(filler).size() - freeKib * 1024)));

        const ProjectCreation made = createProject(disk->path(), QStringLiteral("Shop"), kind, programFolder());
        const QString shop = disk->path() + QStringLiteral("/Shop");
        // Where the threshold falls depends on file sizes, so either outcome is accepted, but each
        // has its own rules.
        if (made.ok()) {
            EXPECT_EQ(entries(shop), whole);
            EXPECT_EQ(entries(disk->path()), (QStringList{QStringLiteral("Shop"), QStringLiteral("filler")}));
        } else {
            EXPECT_EQ(made.failedAt, ProjectCreation::Step::Write);
            EXPECT_EQ(made.result.errorNumber, ENOSPC);
            EXPECT_TRUE(made.result.message.startsWith(QDir::toNativeSeparators(shop) + QLatin1Char('/')) &&
                        made.result.message.endsWith(QStringLiteral(": ") + systemErrorText(ENOSPC)))
                << made.result.message.toStdString();
            // A failed write leaves only the filler: no Shop folder, no build folder, no mark.
            EXPECT_EQ(entries(disk->path()), QStringList{QStringLiteral("filler")});
            ASSERT_TRUE(QFile::remove(filler));
            // With the filler removed, the same name works in the same run.
            EXPECT_TRUE(createProject(disk->path(), QStringLiteral("Shop"), kind, programFolder()).ok());
            EXPECT_EQ(entries(shop), whole);
        }
        seen << QStringLiteral("%1 KiB free: %2").arg(freeKib).arg(made.ok() ? QStringLiteral("made")
                                                                             : made.result.message);
    }
    RecordProperty("outcomes", seen.join(QStringLiteral("; ")).toStdString());
    // With no room at all, the first file written, Config.cfg, is the one that fails.
    EXPECT_TRUE(seen.first().contains(QStringLiteral("Config.cfg:"))) << seen.first().toStdString();
    // 40 KiB free is enough for the whole project.
    EXPECT_TRUE(seen.last().endsWith(QStringLiteral(": made"))) << seen.last().toStdString();

    // A read-only disk: the build folder cannot be made.
    QString whyNot;
    // A read-only bind of the projects folder; skipped when it cannot be mounted.
    const auto readOnly = TestMount::readOnlyBind(projectsDir(), path(QStringLiteral("ro")), &whyNot);
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();
    const ProjectCreation made = createProject(readOnly->path(), QStringLiteral("Shop"), kind, programFolder());
    // Creating the build folder fails with EROFS, and the message names the final path.
    EXPECT_EQ(made.failedAt, ProjectCreation::Step::Folder);
    EXPECT_EQ(made.result.message, about(readOnly->path() + QStringLiteral("/Shop"), EROFS));
    EXPECT_TRUE(entries(projectsDir()).isEmpty());
    // The same name still works in the writable projects folder.
    EXPECT_TRUE(createProject(projectsDir(), QStringLiteral("Shop"), kind, programFolder()).ok());
}

// Two instances of the program importing at once: each one's cleanup of
// leftovers leaves the folder the other is building in, and what a killed
// import left goes at the next one.
TEST_F(ProjectCreationTest, ABuildUnderWayInAnotherProcessIsNotTakenForALeftover)
{
    // The other instance: builds "Other" and waits in its fill until told to go on (or killed).
    int building[2];
    // The building pipe tells the parent the child is inside its fill; the goOn pipe lets the
    // child finish.
    int goOn[2];
    ASSERT_EQ(::pipe(building), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const auto startOther = [&] {
        const pid_t pid = ::fork();
        // The child runs createProject for "Other" and blocks in its fill until released.
        if (pid == 0) {
            const ProjectCreation made =
                createProject(projectsDir(), QStringLiteral("Other"), [&](const QString& folder, const QString&) {
                    writeFile(QStringLiteral("Projects/") + EstraiNomeFile(folder) + QStringLiteral("/Config.txt"),
                              "other");
                    char c = 'b';
                    // If either pipe fails, the child exits with 2 so the parent's exit-status
                    // check fails.
                    if (::write(building[1], &c, 1) != 1 || ::read(goOn[0], &c, 1) != 1)
                        ::_exit(2);
                    return OpResult::ok();
                });
            ::_exit(made.ok() ? 0 : 1);
        }
        char c = 0;
        // Blocks until the child is inside its fill, so its build folder and mark exist from here
        // on.
        EXPECT_EQ(::read(building[0], &c, 1), 1);
        return pid;
    };
    const auto hidden = [&] {
        QStringList found;
        for (const QString& name : entries(projectsDir()))
            if (isNewProjectFolderName(name))
                found << name;
        return found;
    };

    const pid_t other = startOther();
    ASSERT_GT(other, 0);
    const QStringList othersBuild = hidden();
    ASSERT_EQ(othersBuild.size(), 1);
    // This instance imports meanwhile: its cleanup runs first.
    const ProjectCreation mine = createProject(projectsDir(), QStringLiteral("Mine"), [](const QString&, const QString&) {
        return OpResult::ok();
    });
    ASSERT_TRUE(mine.ok()) << mine.result.message.toStdString();
    // An explicit cleanup must also leave the other process's build folder in place.
    removeUnfinishedProjects(projectsDir());
    EXPECT_EQ(hidden(), othersBuild);
    char c = 'g';
    ASSERT_EQ(::write(goOn[1], &c, 1), 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    // The child's fill went on after the cleanup, and its rename to "Other" succeeded.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(entries(projectsDir()), (QStringList{QStringLiteral("Mine"), QStringLiteral("Other")}));
    EXPECT_EQ(bytesOf(project(QStringLiteral("Other")) + QStringLiteral("/Config.txt")), "other");

    // Killed in the middle of its build, the other instance holds nothing any more.
    QDir(project(QStringLiteral("Other"))).removeRecursively();
    const pid_t killed = startOther();
    ASSERT_GT(killed, 0);
    ASSERT_EQ(hidden().size(), 1);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, &status, 0);
    // With the child gone, the cleanup now takes its build folder and mark as leftovers and
    // removes them.
    removeUnfinishedProjects(projectsDir());
    EXPECT_EQ(entries(projectsDir()), QStringList{QStringLiteral("Mine")});
    for (const int fd : {building[0], building[1], goOn[0], goOn[1]})
        ::close(fd);
}

} // namespace
