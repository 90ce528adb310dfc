#include "projects/CardNamedFiles.h"

#include "projects/DatabaseLayout.h"
#include "projects/RowFile.h"
#include "shell/SystemCalls.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/CrashTestSupport.h"
#include "tests/support/Mounts.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <cerrno>

namespace {

// A project an older version imported from a card: no folder list, rows
// naming the folder of the computer that wrote the card (none here), each
// row's audio in the project under its card name, told apart by its tag.
class CardNamedFilesTest : public EditorFilesTest {
protected:
    void SetUp() override { m_project = p(QStringLiteral("Shop")); }

    QString project() const { return m_project; }
    QString here() const { return m_project + QLatin1Char('/'); }
    static QString gone() { return QStringLiteral("C:\\Music\\"); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(here() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        f.write(bytes);
    }
    void audio(const QString& name, const QByteArray& tag) const { put(name, mp3files::tagged(tag)); }
    QString database(const QString& name) const
    {
        QFile::remove(here() + name);
        EXPECT_TRUE(copyTemplateDatabase(here() + name));
        return here() + name;
    }

    // Every case a row of such a project can be in, in the three databases.
    void olderImport() const
    {
        QDir().mkpath(project());
        put(QStringLiteral("Config.txt"), "[Config]\r\n");
        put(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\n");
        ProjectDatabase inputs, playlists, schedule;
        ASSERT_TRUE(inputs.open(database(kInputsDatabase)));
        addRow(inputs, 1, 1, QStringLiteral("door.mp3"), gone(), QStringLiteral("1.mp3"));
        audio(QStringLiteral("1.mp3"), "door");
        write(QStringLiteral("Music/bell.mp3"), mp3files::tagged("bell, its own file"));
        addRow(inputs, 1, 2, QStringLiteral("bell.mp3"), p(QStringLiteral("Music/")), QStringLiteral("2.mp3"));
        audio(QStringLiteral("2.mp3"), "bell");
        // The name the project save copies the program's tone in under.
        addRow(inputs, 1, 3, QStringLiteral("Analyzer.mp3"), gone(), QStringLiteral("3.mp3"));
        audio(QStringLiteral("3.mp3"), "a tone of the user's");
        // Another row's card name.
        addRow(inputs, 1, 4, QStringLiteral("1.mp3"), gone(), QStringLiteral("4.mp3"));
        audio(QStringLiteral("4.mp3"), "four");

        ASSERT_TRUE(playlists.open(database(kPlaylistDatabase)));
        addRow(playlists, 1, 1, QStringLiteral("song.mp3"), gone(), QStringLiteral("P01-001.mp3"));
        audio(QStringLiteral("P01-001.mp3"), "song");
        // A file of the user's holds the name (in other letters).
        addRow(playlists, 1, 2, QStringLiteral("taken.mp3"), gone(), QStringLiteral("P01-002.mp3"));
        audio(QStringLiteral("P01-002.mp3"), "taken");
        audio(QStringLiteral("Taken.mp3"), "the user's");
        addRow(playlists, 1, 3, QStringLiteral("song.mp3"), gone(), QStringLiteral("P01-001.mp3")); // the song again
        // No audio under its card name.
        addRow(playlists, 1, 4, QStringLiteral("bad.mp3"), gone(), QStringLiteral("P01-004.mp3"));
        put(QStringLiteral("P01-004.mp3"), "no audio");
        // A named playlist's entry: its card name is its file name.
        addRow(playlists, 2, 1, QStringLiteral("Hello.mp3"), gone(), QStringLiteral("Hello.mp3"));
        audio(QStringLiteral("Hello.mp3"), "hello");

        ASSERT_TRUE(schedule.open(database(kSchedulerDatabase)));
        // A card that wrote the name in capitals.
        addRow(schedule, 0, 1, QStringLiteral("jingle.mp3"), gone(), QStringLiteral("F0-0011.mp3"), 1);
        audio(QStringLiteral("F0-0011.MP3"), "jingle");
    }

    // Each row of each database by ID: its name, where it is ("here": the
    // project folder), and the tag of the audio it stands for.
    QStringList reached() const
    {
        const ProjectFiles files(project());
        QStringList out;
        for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
            ProjectDatabase db;
            EXPECT_TRUE(db.open(here() + name));
            RowSet rows;
            EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT [FileName],[FilePath],[Alias] FROM [List] ORDER BY [ID]")));
            for (int i = 0; i < rows.rowCount(); ++i) {
                const QString fileName = rows.value(i, 0).toString();
                const QString folder = rows.value(i, 1).toString();
                const RowFile file = files.fileOf({fileName, folder, rows.value(i, 2).toString()});
                out << QStringLiteral("%1 %2 <- %3")
                           .arg(fileName, folder == here() ? QStringLiteral("here") : folder,
                                file.path.isEmpty() ? QStringLiteral("nothing")
                                                    : QString::fromLatin1(mp3files::tagOf(bytesOf(file.path))));
            }
        }
        return out;
    }

    QStringList mp3Files() const
    {
        QStringList out;
        for (const QString& name : folderEntries(project()))
            if (name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
                out << name;
        return out;
    }

    // What an older import reaches before, and after its read-back.
    static inline const QStringList kBefore = {
        "door.mp3 C:\\Music\\ <- door", "bell.mp3 %1 <- bell, its own file", "Analyzer.mp3 C:\\Music\\ <- a tone of the user's",
        "1.mp3 C:\\Music\\ <- four", "song.mp3 C:\\Music\\ <- song", "taken.mp3 C:\\Music\\ <- taken",
        "song.mp3 C:\\Music\\ <- song", "bad.mp3 C:\\Music\\ <- no audio", "Hello.mp3 C:\\Music\\ <- hello",
        "jingle.mp3 C:\\Music\\ <- jingle"};
    static inline const QStringList kAfter = {
        "door.mp3 here <- door", "bell.mp3 %1 <- bell, its own file", "3.mp3 here <- a tone of the user's",
        "4.mp3 here <- four", "song.mp3 here <- song", "P01-002.mp3 here <- taken", "song.mp3 here <- song",
        "bad.mp3 C:\\Music\\ <- nothing", "Hello.mp3 here <- hello", "jingle.mp3 here <- jingle"};
    QStringList withMusic(QStringList lines) const
    {
        for (QString& line : lines)
            line.replace(QLatin1String("%1"), p(QStringLiteral("Music/")));
        return lines;
    }

    QString m_project;
};

// Each row keeps its audio; it names it as its own file from now on, under
// its own name where that is free, else under its card name; the card name
// no longer stands in for anything: the project lists its folder.
TEST_F(CardNamedFilesTest, EachRowNamesTheAudioItsCardNameFoundAsItsOwnFile)
{
    olderImport();
    ASSERT_EQ(reached(), withMusic(kBefore));

    ASSERT_TRUE(readBackCardNamedFiles(project()).isOk());
    EXPECT_EQ(reached(), withMusic(kAfter));
    EXPECT_EQ(mp3Files(), (QStringList{"2.mp3", "3.mp3", "4.mp3", "Hello.mp3", "P01-002.mp3", "P01-004.mp3",
                                       "Taken.mp3", "door.mp3", "jingle.mp3", "song.mp3"}));
    EXPECT_EQ(projectFoldersSavedIn(project()), QStringList{here()});
    EXPECT_EQ(listColumn(here() + kPlaylistDatabase, QStringLiteral("Alias")),
              (QStringList{"P01-001.mp3", "P01-002.mp3", "P01-001.mp3", "P01-004.mp3", "Hello.mp3"}));

    // Read back once: the next opening changes nothing.
    const Files once = filesUnder(project());
    ASSERT_TRUE(readBackCardNamedFiles(project()).isOk());
    EXPECT_EQ(filesUnder(project()), once);
}

// Nothing to read back: the project lists its folders already, no card name
// finds a file (a new project), or a database cannot be read (then no card
// name stands in for any row).
TEST_F(CardNamedFilesTest, AProjectWithNothingToReadBackIsLeftAsItIs)
{
    const QList<std::pair<const char*, std::function<void()>>> cases = {
        {"listed", [&] { write(QStringLiteral("Shop/") + kProjectFoldersFile, here().toUtf8() + "\r\n"); }},
        {"no card-named file",
         [&] {
             for (const QString& name : mp3Files())
                 QFile::remove(here() + name);
         }},
        {"an unreadable database", [&] { put(kSchedulerDatabase, "not a database"); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        QDir(project()).removeRecursively();
        olderImport();
        change();
        const Files before = filesUnder(project());
        ASSERT_TRUE(readBackCardNamedFiles(project()).isOk());
        EXPECT_EQ(filesUnder(project()), before);
    }
}

// Where a file cannot have a second name - refused at the seam, and on a real
// FAT file system through the FUSE driver - the rows take their card names.
TEST_F(CardNamedFilesTest, WithoutSecondNamesTheRowsTakeTheirCardNames)
{
    const QStringList expected = withMusic({"1.mp3 here <- door", "bell.mp3 %1 <- bell, its own file",
                                            "3.mp3 here <- a tone of the user's", "4.mp3 here <- four",
                                            "P01-001.mp3 here <- song", "P01-002.mp3 here <- taken",
                                            "P01-001.mp3 here <- song", "bad.mp3 C:\\Music\\ <- nothing",
                                            "Hello.mp3 here <- hello", "F0-0011.mp3 here <- jingle"});
    const QStringList cardFiles = {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "F0-0011.MP3", "Hello.mp3",
                                   "P01-001.mp3", "P01-002.mp3", "P01-004.mp3", "Taken.mp3"};

    olderImport();
    setSystemCallHookForTests([](SystemCall call, const QByteArray& path) {
        return call == SystemCall::Rename && path.endsWith(".mp3") ? EPERM : 0;
    });
    const OpResult r = readBackCardNamedFiles(project());
    setSystemCallHookForTests({});
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    EXPECT_EQ(reached(), expected);
    EXPECT_EQ(mp3Files(), cardFiles);

    QString whyNot;
    const auto fat = TestMount::fat(p(QStringLiteral("fat.img")), p(QStringLiteral("fat")), 8192, &whyNot);
    if (!fat)
        GTEST_SKIP() << whyNot.toStdString();
    m_project = fat->path() + QStringLiteral("/Shop");
    olderImport();
    ASSERT_EQ(reached(), withMusic(kBefore));
    ASSERT_TRUE(readBackCardNamedFiles(project()).isOk());
    EXPECT_EQ(reached(), expected);
    EXPECT_EQ(mp3Files(), cardFiles);
    EXPECT_EQ(projectFoldersSavedIn(project()), QStringList{here()});
}

// Ended at every system call it makes through the seam, and killed at random
// moments, the read-back leaves every row with its audio and every database
// sound, and the next one finishes it: each row as a whole run leaves it,
// and a card name left beside a file only as a second name of its row's.
TEST_F(CardNamedFilesTest, AReadBackEndedAtAnyMomentIsFinishedByTheNext)
{
    m_project = p(QStringLiteral("whole"));
    olderImport();
    const auto work = [&] { (void)readBackCardNamedFiles(project()); };
    const WholeRun run = runWholeInChild(work);
    ASSERT_TRUE(run.ran);
    ASSERT_GE(run.calls, 10);
    RecordProperty("systemCalls", run.calls);
    const QStringList after = reached();
    ASSERT_EQ(after, withMusic(kAfter));
    const QStringList wholeMp3 = mp3Files();

    const QHash<QString, QString> secondNames = {
        {"1.mp3", "door.mp3"}, {"P01-001.mp3", "song.mp3"}, {"F0-0011.MP3", "jingle.mp3"}};

    const auto tags = [](const QStringList& lines) {
        QStringList out;
        for (const QString& line : lines)
            out << line.section(QStringLiteral(" <- "), 1);
        return out;
    };
    const QStringList before = tags(withMusic(kBefore));
    int ends = 0;
    const auto arrange = [&] {
        m_project = p(QStringLiteral("Shop%1").arg(++ends));
        olderImport();
    };
    const auto check = [&](const CrashEnd&) {
        // Where it ended (looked at in a copy, whose databases roll back what
        // the end cut short), every row has its audio: a card file of no
        // audio stands in for nothing once the folder is listed.
        const QString ended = project();
        m_project = ended + QStringLiteral("-as-ended");
        QDir().mkpath(project());
        for (const QString& name : folderEntries(ended))
            ASSERT_TRUE(QFile::copy(ended + QLatin1Char('/') + name, here() + name));
        for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase})
            EXPECT_TRUE(readDatabase(here() + name).sound);
        const QStringList now = tags(reached());
        ASSERT_EQ(now.size(), before.size());
        for (qsizetype i = 0; i < now.size(); ++i)
            EXPECT_TRUE(now[i] == before[i] || (before[i] == QLatin1String("no audio") && now[i] == QLatin1String("nothing")))
                << i << ": " << now[i].toStdString();

        // The next opening reads it back first, whatever the end left.
        m_project = ended;
        ASSERT_TRUE(readBackCardNamedFiles(project()).isOk());
        EXPECT_EQ(reached(), after);
        EXPECT_EQ(projectFoldersSavedIn(project()), QStringList{here()});
        for (const QString& name : mp3Files())
            if (!wholeMp3.contains(name)) {
                ASSERT_TRUE(secondNames.contains(name)) << name.toStdString();
                EXPECT_EQ(bytesOf(here() + name), bytesOf(here() + secondNames.value(name))) << name.toStdString();
            }
    };
    endAtEveryCallThenKill(work, run, "TIRK_READBACK_KILLS", 8, 20261213, arrange, check);
}

} // namespace
