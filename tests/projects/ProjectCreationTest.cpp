#include "projects/ProjectCreation.h"
#include "shell/ProgramFolder.h"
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

TEST_F(ProjectCreationTest, AFillThatFailsOrIsCancelledTakesTheNewFolderAway)
{
    for (const OpResult& outcome : {OpResult::cancelled(), OpResult::failed(QStringLiteral("card removed"), 5)}) {
        const ProjectCreation made = createProject(projectsDir(), QStringLiteral("From card"), [&](const QString& folder) {
            writeFile(QStringLiteral("Projects/From card/CONFIG.TXT"), "half");
            EXPECT_EQ(folder, project(QStringLiteral("From card")));
            return outcome;
        });
        EXPECT_EQ(made.failedAt, ProjectCreation::Step::Fill);
        EXPECT_EQ(made.result.status, outcome.status);
        EXPECT_EQ(made.result.errorNumber, outcome.errorNumber);
        EXPECT_TRUE(entries(projectsDir()).isEmpty());
    }
}

TEST_F(ProjectCreationTest, RefusalsTouchNothing)
{
    makeProject(QStringLiteral("Existing"), {{QStringLiteral("keep.txt"), "mine"}});
    int fills = 0;
    const auto fill = [&fills](const QString&) {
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
