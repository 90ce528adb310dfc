// Files a save puts in place together under its marker take their names all
// or none, whenever the process ends; what the marker records is outside
// input and renames nothing but the program's own temporary files.
#include "projects/SaveMarker.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/Mounts.h"

#include <QMap>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SaveMarkerTest : public EditorFilesTest {
protected:
    void TearDown() override { setSystemCallHookForTests({}); }

    QString project() const { return p(QStringLiteral("proj")); }

    // The files the save replaces, with the bytes it gives them. A name of a
    // tab and a line end is as good a name as any.
    static QMap<QString, QByteArray> newFiles()
    {
        return {{QStringLiteral("Config.cfg"), "new cfg"},
                {QStringLiteral("Config.txt"), "new txt"},
                {QStringLiteral("P\t\n.htm"), "new page"}};
    }

    void writeOldFiles() const
    {
        QDir(project()).removeRecursively();
        for (const QString& name : newFiles().keys())
            write(QStringLiteral("proj/") + name, "old");
        write(QStringLiteral("proj/CONFIG.CFG"), "old, spelt as on a card");
    }

    // The files under the marker, as the project save commits them.
    OpResult commit() const
    {
        FileSet files;
        for (const auto& [name, bytes] : newFiles().asKeyValueRange())
            if (OpResult r = files.add(project() + QLatin1Char('/') + name, bytes); !r)
                return r;
        files.removeOnCommit(project() + QStringLiteral("/CONFIG.CFG"));
        return commitUnderMarker(files, project(), SaveMarker::Project);
    }

    // Commits in a child process that ends right before its `stopAt`-th
    // rename; false when it got to its end.
    bool commitKilledAtRename(int stopAt) const
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int renames = 0;
            setSystemCallHookForTests([&renames, stopAt](SystemCall call, const QByteArray&) {
                if (call == SystemCall::Rename && ++renames == stopAt)
                    ::_exit(77);
                return 0;
            });
            ::_exit(commit().isOk() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 77;
    }

    // "old" for every file, "new" for every file, or what each holds.
    std::string held() const
    {
        QByteArrayList out;
        for (const auto& [name, bytes] : newFiles().asKeyValueRange()) {
            const QByteArray now = read(QStringLiteral("proj/") + name);
            if (const QByteArray seen = now == bytes ? QByteArray("new") : now; !out.contains(seen))
                out << seen;
        }
        return out.join('|').toStdString();
    }
};

// Ended before each of its renames (the first is the record's own), the
// commit leaves its files all old or all new once the leftovers are cleared,
// never a mix, and no temporary file.
TEST_F(SaveMarkerTest, FilesKilledWhileTakingTheirNamesAreAllOldOrAllNewAfterwards)
{
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        writeOldFiles();
        if (!commitKilledAtRename(stopAt)) {
            EXPECT_EQ(stopAt, 5) << "the record and the three files: four renames";
            EXPECT_EQ(held(), "new");
            EXPECT_FALSE(QFile::exists(p(QStringLiteral("proj/CONFIG.CFG"))));
            break;
        }
        if (stopAt > 2) { // a mix until the leftovers are cleared
            EXPECT_EQ(read(QStringLiteral("proj/Config.cfg")), "new cfg");
        }
        ASSERT_TRUE(removeSaveLeftovers(project()).isOk());
        EXPECT_EQ(held(), stopAt == 1 ? "old" : "new");
        EXPECT_EQ(QFile::exists(p(QStringLiteral("proj/CONFIG.CFG"))), stopAt == 1);
        for (const QString& name : entries(QStringLiteral("proj")))
            EXPECT_FALSE(isProgramTemporaryName(name)) << name.toStdString();
        EXPECT_EQ(isSaveMarked(project(), SaveMarker::Project), stopAt > 1); // the page is made again from it
    }
}

// A record a stranger wrote (a project folder is outside input) renames only
// a program's temporary file of a recorded name in the project folder to
// that name, and removes only another spelling of such a name.
TEST_F(SaveMarkerTest, ARecordRenamesOnlyTheProgramsTemporaryFilesOfItsOwnNames)
{
    writeOldFiles();
    write(QStringLiteral("proj/.Config.txt.tmp-Aa1Bb2"), "new txt");
    write(QStringLiteral("proj/mine.txt"), "mine");
    write(QStringLiteral("proj/.other.txt.tmp-Cc3Dd4"), "another file's");
    write(QStringLiteral("proj/yours.txt"), "yours");
    write(QStringLiteral("proj/.yours.txt.part-Ee5Ff6"), "a copy's, cut short");
    write(QStringLiteral("proj/playlist.mdb"), "the playlists");
    write(QStringLiteral("outside.txt"), "outside");
    write(QStringLiteral(".outside.txt.tmp-Gg7Hh8"), "from the record");
    write(QStringLiteral("proj/.Config.txt"), "the user's hidden file");
    write(QStringLiteral("proj/.project-page.pending"), "placing 1\n"
                                                         "place\tConfig.txt%00\t.Config.txt%00.tmp-Aa1Bb2\n"
                                                         "place\tConfig.txt\t.Config.txt.tmp-Aa1Bb2\n"
                                                         "place\tmine.txt\t.other.txt.tmp-Cc3Dd4\n"
                                                         "place\tyours.txt\t.yours.txt.part-Ee5Ff6\n"
                                                         "place\t..%2Foutside.txt\t.outside.txt.tmp-Gg7Hh8\n"
                                                         "place\t../outside.txt\t.outside.txt.tmp-Gg7Hh8\n"
                                                         "remove\tplaylist.mdb\n"
                                                         "remove\t..%2Foutside.txt\n"
                                                         "place\tConfig.txt\n"
                                                         "garbage\n");

    ASSERT_TRUE(finishPlacing(project(), SaveMarker::Project).isOk());
    EXPECT_EQ(read(QStringLiteral("proj/Config.txt")), "new txt");
    EXPECT_EQ(read(QStringLiteral("proj/.Config.txt")), "the user's hidden file");
    EXPECT_EQ(read(QStringLiteral("proj/mine.txt")), "mine");
    EXPECT_EQ(read(QStringLiteral("proj/yours.txt")), "yours");
    EXPECT_EQ(read(QStringLiteral("proj/playlist.mdb")), "the playlists");
    EXPECT_EQ(read(QStringLiteral("outside.txt")), "outside");
    EXPECT_EQ(read(QStringLiteral(".outside.txt.tmp-Gg7Hh8")), "from the record");
    // An older version's marker records nothing: its page is only made again.
    write(QStringLiteral("proj/.project-page.pending"), "");
    write(QStringLiteral("proj/.Config.txt.tmp-Hh8Ii9"), "whole or not: nobody can tell");
    ASSERT_TRUE(finishPlacing(project(), SaveMarker::Project).isOk());
    EXPECT_EQ(read(QStringLiteral("proj/Config.txt")), "new txt");
}

// A recorded file that cannot take its name now (a read-only file system; a
// failing rename through the seam) keeps its temporary file and the marker,
// and fails the opening's mending before the page would be made from a mix;
// once it can, it takes its name.
TEST_F(SaveMarkerTest, AFileThatCannotTakeItsNameNowIsKeptForALaterTry)
{
    const auto killedAtTheSecondFile = [this] {
        writeOldFiles();
        ASSERT_TRUE(commitKilledAtRename(3)); // the record, Config.cfg, then the end
    };
    int rebuilt = 0;
    const auto mend = [&] {
        return finishInterruptedSave(project(), SaveMarker::Project, [&] {
            ++rebuilt;
            return unmarkSave(project(), SaveMarker::Project);
        });
    };
    const auto expectKept = [&](const OpResult& r, int errorNumber) {
        EXPECT_EQ(r.errorNumber, errorNumber);
        EXPECT_TRUE(r.message.contains(QStringLiteral("Config.txt"))) << r.message.toStdString();
        EXPECT_EQ(rebuilt, 0);
        EXPECT_TRUE(isSaveMarked(project(), SaveMarker::Project));
        EXPECT_EQ(read(QStringLiteral("proj/Config.txt")), "old");
        int temporaries = 0;
        for (const QString& name : entries(QStringLiteral("proj")))
            temporaries += isProgramTemporaryName(name);
        EXPECT_EQ(temporaries, 2) << entries(QStringLiteral("proj")).join(QLatin1Char(' ')).toStdString();
    };

    killedAtTheSecondFile();
    setSystemCallHookForTests([](SystemCall call, const QByteArray& path) {
        return call == SystemCall::Rename && path.endsWith("/Config.txt") ? EIO : 0;
    });
    expectKept(mend(), EIO);
    setSystemCallHookForTests({});
    ASSERT_TRUE(mend().isOk());
    EXPECT_EQ(held(), "new");
    EXPECT_EQ(rebuilt, 1);

    killedAtTheSecondFile();
    rebuilt = 0;
    QString whyNot;
    {
        const auto readOnly = TestMount::readOnlyBind(project(), project(), &whyNot);
        if (!readOnly)
            GTEST_SKIP() << whyNot.toStdString();
        expectKept(mend(), EROFS);
    }
    ASSERT_TRUE(mend().isOk());
    EXPECT_EQ(held(), "new");
    EXPECT_EQ(rebuilt, 1);
}

} // namespace
