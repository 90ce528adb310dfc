// A card import that ends at any moment - stopped in a child process at each
// system call it makes through the seam, or killed -9 at random moments -
// leaves nothing the project list shows or the loader opens, or the whole
// project; what it left behind goes at the next import, and the card is as
// it was.
#include "projects/CardImport.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectLoader.h"
#include "shell/ProgramState.h"
#include "shell/TempFiles.h"
#include "tests/support/CrashTestSupport.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>

namespace {

class ImportCrashTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        writeFile(QStringLiteral("card/Config.cfg"),
                  "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=5\r\nAnalyzer=0\r\n");
        writeFile(QStringLiteral("card/Config.txt"), "[Config]\r\nVOLU=20\r\n");
        writeFile(QStringLiteral("card/1.m3u"), "P01-001\r\nP01-002\r\nP01-003\r\n");
        writeFile(QStringLiteral("card/Playlist.htm"), "<html>");
        writeFile(QStringLiteral("card/DCIM/photo.jpg"), "a sub-folder");
        for (const char* name : {"P01-001", "P01-002"})
            writeFile(QStringLiteral("card/%1.mp3").arg(QLatin1String(name)), mp3files::tagged(name));
        ASSERT_TRUE(copyTemplateDatabase(path(QStringLiteral("card/playlist.mdb"))));
        ProjectDatabase db;
        ASSERT_TRUE(db.open(path(QStringLiteral("card/playlist.mdb"))).isOk());
        int pos = 0;
        for (const char* song : {"intro.mp3", "song.mp3", "outro.mp3"}) { // the card lacks the third
            ++pos;
            ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), pos},
                                                     {QStringLiteral("FileName"), QLatin1String(song)},
                                                     {QStringLiteral("FilePath"), QStringLiteral("C:\\Music\\")},
                                                     {QStringLiteral("Alias"), QStringLiteral("P01-00%1.mp3").arg(pos)},
                                                     {QStringLiteral("NPlaylist"), 1}})
                            .isOk());
        }
        QDir().mkpath(projects());
    }

    QString projects() const { return path(QStringLiteral("Projects")); }
    QString card() const { return path(QStringLiteral("card/")); }
    void import(const QString& name) const { (void)importCardProject(card(), projects(), name); }

    // The projects folder holding only a folder of the user's named as an
    // import's build folder, which no cleanup may take.
    void emptyProjects() const
    {
        QDir(projects()).removeRecursively();
        QDir().mkpath(projects());
        writeFile(QStringLiteral("Projects/") + kUsers + QStringLiteral("/notes.txt"), "the user's");
    }
    static inline const QString kUsers = QStringLiteral(".tirk-new-User01");
    QStringList entries() const
    {
        return QDir(projects()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // After an import ended at some moment: the project is there whole, as
    // `whole` holds it, or not at all; whatever else is there is a marked
    // hidden build nothing opens, or a mark, and the next import takes it
    // away, leaving the user's folder of a like name.
    void checkAfterAnEnd(const Files& whole)
    {
        const QStringList listed = listProjects(projects());
        EXPECT_TRUE(listed.isEmpty() || listed == QStringList{QStringLiteral("Shop")}) << listed.join(' ').toStdString();
        bool leftovers = false;
        for (const QString& entry : entries()) {
            const QString at = projects() + QLatin1Char('/') + entry;
            if (entry == QLatin1String("Shop")) {
                EXPECT_EQ(filesUnder(at), whole);
                EXPECT_TRUE(loadProjectIdentity(at).loaded());
                continue;
            }
            if (entry == kUsers)
                continue;
            if (isNewProjectMarkName(entry)) {
                leftovers = true;
                continue;
            }
            EXPECT_TRUE(isUnfinishedProjectFolder(at)) << entry.toStdString();
            EXPECT_FALSE(loadProjectIdentity(at).loaded());
            leftovers = true;
        }
        if (leftovers) {
            import(QStringLiteral("Again"));
            for (const QString& entry : entries())
                EXPECT_TRUE(entry == kUsers || !entry.startsWith(newProjectFolderPrefix())) << entry.toStdString();
        }
        EXPECT_EQ(filesUnder(projects() + QLatin1Char('/') + kUsers), (Files{{QStringLiteral("notes.txt"), "the user's"}}));
    }
};

TEST_F(ImportCrashTest, AnImportEndedAtAnyMomentLeavesTheWholeProjectOrNothingThatOpens)
{
    const Files card = filesUnder(this->card());
    const auto work = [this] { import(QStringLiteral("Shop")); };
    emptyProjects();
    const WholeRun run = runWholeInChild(work);
    ASSERT_TRUE(run.ran);
    ASSERT_GE(run.calls, 20) << "too few moments to end the import at";
    RecordProperty("systemCalls", run.calls);
    const Files whole = filesUnder(projects() + QStringLiteral("/Shop"));
    ASSERT_TRUE(whole.contains(QStringLiteral("intro.mp3")));
    ASSERT_TRUE(whole.contains(QStringLiteral("playlist.mdb")));

    endAtEveryCallThenKill(work, run, "TIRK_IMPORT_KILLS", 6, 20240612, [this] { emptyProjects(); },
                           [&](const CrashEnd&) { checkAfterAnEnd(whole); });
    EXPECT_EQ(filesUnder(this->card()), card);
}

} // namespace
