#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramFolder.h"
#include "shell/TempFiles.h"
#include "tests/projects/ProjectTestSupport.h"

namespace {

class ProjectCreationTest : public ProjectsTest {
protected:
    QString projectsDir() const { return state().settings.ProjectsDir; }
};

TEST_F(ProjectCreationTest, FromTheTemplatesMakesTheFolderWithItsFilesAndTouchesNoState)
{
    const ProjectCreation made = createProject(projectsDir(), QStringLiteral("Shop"), {6, QStringLiteral("Tirk (Playlist Weekly)")},
                                               programFolder());
    ASSERT_TRUE(made.ok()) << made.result.message.toStdString();
    EXPECT_EQ(made.folder, project(QStringLiteral("Shop")));
    EXPECT_EQ(entries(made.folder), (QStringList{QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"),
                                                 QStringLiteral("Tirk.gif"), QStringLiteral("playlist.mdb")}));
    EXPECT_EQ(bytesOf(made.folder + QStringLiteral("/Config.cfg")),
              "[CONFIG]\r\nProjectName=Shop\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
              "PlayerConfigDesc=Tirk (Playlist Weekly)\r\nPlayerMode=6\r\nAnalyzer=0\r\n");
    EXPECT_EQ(bytesOf(made.folder + QStringLiteral("/Config.txt")), readFile(QStringLiteral("Defaults/46Config.txt")));
    EXPECT_TRUE(state().project.PercorsoProgetto.isEmpty());
    EXPECT_TRUE(state().project.ProjectName.isEmpty());
}

// A project filled some other way is built in a hidden folder the project
// list never shows, and takes its name only once filled.
TEST_F(ProjectCreationTest, AFilledProjectTakesItsNameOnlyWhenWholeAndAFillThatFailsLeavesNothing)
{
    for (const OpResult& outcome : {OpResult::cancelled(), OpResult::failed(QStringLiteral("card removed"), 5)}) {
        const ProjectCreation made =
            createProject(projectsDir(), QStringLiteral("From card"), [&](const QString& building, const QString& folder) {
                EXPECT_EQ(folder, project(QStringLiteral("From card")));
                EXPECT_FALSE(QFileInfo::exists(folder));
                EXPECT_TRUE(isNewProjectFolderName(EstraiNomeFile(building))) << building.toStdString();
                writeFile(QStringLiteral("Projects/") + EstraiNomeFile(building) + QStringLiteral("/Config.txt"), "half");
                writeFile(QStringLiteral("Projects/") + EstraiNomeFile(building) + QStringLiteral("/Config.cfg"), "half");
                EXPECT_TRUE(elencoProgetti(projectsDir()).isEmpty());
                EXPECT_FALSE(loadProjectIdentity(building).caricato());
                return outcome;
            });
        EXPECT_EQ(made.failedAt, ProjectCreation::Step::Fill);
        EXPECT_EQ(made.result.status, outcome.status);
        EXPECT_EQ(made.result.errorNumber, outcome.errorNumber);
        EXPECT_TRUE(entries(projectsDir()).isEmpty());
    }

    // What a build cut short left goes at the next one.
    writeFile(QStringLiteral("Projects/.tirk-new-a1B2c3/Config.txt"), "half");
    writeFile(QStringLiteral("Projects/.tirk-new-a1B2c/kept"), "not ours: the name is not the pattern");
    const ProjectCreation made =
        createProject(projectsDir(), QStringLiteral("From card"), [&](const QString& building, const QString&) {
            writeFile(QStringLiteral("Projects/") + EstraiNomeFile(building) + QStringLiteral("/Config.txt"), "whole");
            return OpResult::ok();
        });
    ASSERT_TRUE(made.ok()) << made.result.message.toStdString();
    EXPECT_EQ(entries(projectsDir()), (QStringList{QStringLiteral(".tirk-new-a1B2c"), QStringLiteral("From card")}));
    EXPECT_EQ(entries(made.folder), QStringList{QStringLiteral("Config.txt")});
    // With the rights of any folder made here, not those of a private temporary one.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("made by mkdir"))));
    EXPECT_EQ(QFileInfo(made.folder).permissions(), QFileInfo(path(QStringLiteral("made by mkdir"))).permissions());
}

TEST_F(ProjectCreationTest, RefusalsTouchNothing)
{
    makeProject(QStringLiteral("Existing"), {{QStringLiteral("keep.txt"), "mine"}});
    int fills = 0;
    const auto fill = [&fills](const QString&, const QString&) {
        ++fills;
        return OpResult::ok();
    };
    const struct {
        QString projectsDir, name;
        ProjectCreation::Step step;
    } cases[] = {
        {projectsDir(), QStringLiteral("a:b"), ProjectCreation::Step::ForbiddenCharacter},
        {projectsDir(), QString(), ProjectCreation::Step::EmptyName},
        {projectsDir(), QStringLiteral("EXISTING"), ProjectCreation::Step::FolderExists},
        {projectsDir(), QStringLiteral("star*"), ProjectCreation::Step::NameNotForTheCard},
        // Without a projects folder a project would land in the root folder.
        {QString(), QStringLiteral("Rootless"), ProjectCreation::Step::Folder},
    };
    for (const auto& c : cases) {
        const ProjectCreation made = createProject(c.projectsDir, c.name, fill);
        EXPECT_EQ(made.failedAt, c.step) << c.name.toStdString();
    }
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(entries(projectsDir()), QStringList{QStringLiteral("Existing")});
    EXPECT_EQ(entries(project(QStringLiteral("Existing"))), QStringList{QStringLiteral("keep.txt")});
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Rootless")));
}

} // namespace
