// A new project from the templates that ends at any moment - stopped in a
// child process at each system call it makes through the seam, or killed -9
// at random moments - leaves the whole project under its name or nothing the
// project list shows or that blocks the name: the next creation of the name
// succeeds and takes away what the ended one left.
#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/TempFiles.h"
#include "tests/projects/ProjectTestSupport.h"
#include "tests/support/CrashTestSupport.h"

namespace {

class CreationCrashTest : public ProjectsTest {
protected:
    QString projects() const { return state().settings.ProjectsDir; }

    static ProjectCreation create(const QString& name)
    {
        return createProject(state().settings.ProjectsDir, name,
                             {PlayerMode::PlaylistsByWeekday, QStringLiteral("Tirk (Playlist by day of the week)")},
                             programFolder());
    }

    // The projects folder holding only a folder of the user's named as a
    // build folder, which no cleanup may take.
    void emptyProjects() const
    {
        QDir(projects()).removeRecursively();
        QDir().mkpath(projects());
        writeFile(QStringLiteral("Projects/") + kUsers + QStringLiteral("/notes.txt"), "the user's");
    }
    static inline const QString kUsers = QStringLiteral(".tirk-new-User01");
    // How the ends came out, for the stops and for the kills: the project
    // made, a build left over, nothing there.
    int m_outcomes[2][3] = {};
    void recordOutcomes()
    {
        for (const bool kill : {false, true}) {
            const int* o = m_outcomes[kill];
            RecordProperty(kill ? "kills" : "stops",
                           QStringLiteral("made %1, a build left %2, nothing %3").arg(o[0]).arg(o[1]).arg(o[2]).toStdString());
        }
    }

    // After a creation ended at some moment: "Shop" is there whole, as
    // `whole` holds it, and listed, or neither; anything else is a marked
    // build nothing opens, or a mark. The next creation - of "Shop" when it
    // is free, else of another - succeeds and leaves no leftover.
    void checkAfterAnEnd(const Files& whole, const CrashEnd& end)
    {
        const QString shop = project(QStringLiteral("Shop"));
        const bool made = QFileInfo::exists(shop);
        m_outcomes[end.kill][made ? 0 : entries(projects()).size() > 1 ? 1 : 2] += 1;
        EXPECT_EQ(listProjects(projects()), made ? QStringList{QStringLiteral("Shop")} : QStringList{});
        for (const QString& entry : entries(projects())) {
            const QString at = project(entry);
            if (entry == QLatin1String("Shop")) {
                EXPECT_EQ(filesUnder(at), whole);
                EXPECT_TRUE(loadProjectIdentity(at).loaded());
            } else if (entry != kUsers && !isNewProjectMarkName(entry)) {
                EXPECT_TRUE(isUnfinishedProjectFolder(at)) << entry.toStdString();
                EXPECT_FALSE(loadProjectIdentity(at).loaded()) << entry.toStdString();
            }
        }
        const QString next = made ? QStringLiteral("Next") : QStringLiteral("Shop");
        const ProjectCreation again = create(next);
        ASSERT_TRUE(again.ok()) << next.toStdString() << ": " << again.result.message.toStdString();
        if (!made) {
            EXPECT_EQ(filesUnder(project(next)), whole);
        }
        const QStringList left = made ? QStringList{kUsers, QStringLiteral("Next"), QStringLiteral("Shop")}
                                      : QStringList{kUsers, QStringLiteral("Shop")};
        EXPECT_EQ(entries(projects()), left);
        EXPECT_EQ(filesUnder(project(kUsers)), (Files{{QStringLiteral("notes.txt"), "the user's"}}));
    }
};

TEST_F(CreationCrashTest, ACreationEndedAtAnyMomentLeavesTheWholeProjectOrTheNameFree)
{
    const auto work = [] { (void)create(QStringLiteral("Shop")); };
    emptyProjects();
    const WholeRun run = runWholeInChild(work);
    ASSERT_TRUE(run.ran);
    ASSERT_GE(run.calls, 15) << "too few moments to end the creation at";
    RecordProperty("systemCalls", run.calls);
    const Files whole = filesUnder(project(QStringLiteral("Shop")));
    ASSERT_EQ(whole.keys(), (QStringList{QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"),
                                         QStringLiteral("Tirk.gif"), QStringLiteral("playlist.mdb")}));

    endAtEveryCallThenKill(work, run, "TIRK_CREATION_KILLS", 6, 20240613, [this] { emptyProjects(); },
                           [&](const CrashEnd& end) { checkAfterAnEnd(whole, end); });
    recordOutcomes();
}

} // namespace
