/*
 * Checks saveProject, which renews Config.cfg, Config.txt and the project page as one group,
 * copies the input MP3 files and the program's Analyzer.mp3 into the project folder and points the
 * input rows at those copies. The work for each file comes in through ProjectSaveSteps, so a test
 * can choose the volume written, refuse the row update, stop the copy or cancel at a chosen stage.
 * The result holds failure or cancel state, the files saved and not saved, each failure and a
 * missing input file. Fault hooks and real tmpfs and read-only mounts check that the three files
 * are all new or all old and that no copy, temporary file or marker is left behind.
 */
#include "playerconfig/PlayerParameters.h"
#include "playerconfig/ProjectSave.h"
#include "projects/ConfigCfg.h"
#include "projects/SaveMarker.h"
#include "shell/FileCopy.h"
#include "shell/Ini.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "tests/playerconfig/SavedProjectTestSupport.h"
#include "tests/support/Mounts.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cerrno>

namespace {

class ProjectSaveTest : public SavedProjectTest {
protected:
    // Copies the current project from the program state into the request and turns on inputs, MP3
    // copying and the analyzer, so each test switches off only what it does not need.
    void SetUp() override
    {
        SavedProjectTest::SetUp();
        const ProgramState::Project& s = state().project;
        m_request.project.folder = s.PercorsoProgetto;
        m_request.project.projectName = s.ProjectName;
        m_request.project.playerName = s.PlayerName;
        m_request.project.playerConfigDesc = s.PlayerConfigDesc;
        m_request.project.usesInputs = true;
        m_request.copyInputMp3 = true;
        m_request.analyzerOn = true;
        // Both write steps take the save's FileSet, so Config.cfg and a Config.txt with volume 7
        // join the files the save replaces together.
        m_steps.writeConfigCfg = [](FileSet& files) { return addConfigCfg(files); };
        m_steps.writeConfigTxt = [](FileSet& files) {
            PlayerParameters shown;
            shown.volume = 7;
            return writePlayerParameters(state().project.PercorsoProgetto, shown, &files);
        };
    }

    ProjectSaveResult save()
    {
        // Rows are read again before each save, so rows that an earlier save pointed at copies are
        // seen as they now stand.
        m_request.project.inputs = inputRows();
        return saveProject(m_request, m_steps);
    }

    // The files a project save replaces together.
    static QStringList parameterFiles()
    {
        // This order is the one the saved and notSaved lists are expected to follow.
        return {QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"), QStringLiteral("Shop.htm")};
    }

    // Each save writes the output volume `volume` holds then.
    void writeVolumeFrom(const int& volume)
    {
        // The lambda keeps a reference, so the int passed in must outlive every save that uses
        // m_steps; both callers pass a local of the test body and change it between saves.
        m_steps.writeConfigTxt = [&volume](FileSet& files) {
            PlayerParameters shown;
            shown.volume = int16_t(volume);
            return writePlayerParameters(state().project.PercorsoProgetto, shown, &files);
        };
    }

    // Moves the project (its files as they are in `plain`) onto `disk` as
    // "Shop" and makes it the current one; "" when a file does not fit.
    QString projectOnDisk(const TestMount& disk, const QString& plain)
    {
        const QString folder = disk.path() + QStringLiteral("/Shop");
        if (!QDir().mkpath(folder))
            return QString();
        // Only plain files are copied, not subfolders; a copy that runs out of space ends the
        // setup with an empty string.
        for (const QString& name : QDir(plain).entryList(QDir::Files))
            if (!QFile::copy(plain + QLatin1Char('/') + name, folder + QLatin1Char('/') + name)) {
                ADD_FAILURE() << name.toStdString() << " does not fit";
                return QString();
            }
        // Both the state and the request move to the new folder, since the write steps read
        // state().project.PercorsoProgetto while the save uses the request.
        state().project.PercorsoProgetto = folder;
        m_request.project.folder = folder;
        return folder;
    }

    // Fills `disk` but for `freeKib` KiB.
    static bool leaveFree(TestMount& disk, int freeKib)
    {
        if (!disk.fill())
            return false;
        const QString filler = disk.path() + QStringLiteral("/filler");
        // Shortening the filler frees freeKib KiB, e.g. 4 frees 4096 bytes; qMax stops the new
        // size from going below zero when the filler is smaller than that.
        return QFile::resize(filler, qMax<qint64>(0, QFileInfo(filler).size() - freeKib * 1024));
    }

    ProjectSaveRequest m_request;
    ProjectSaveSteps m_steps;
};

TEST_F(ProjectSaveTest, SavesTheInputsProjectBringingInEachFileOfOneNameUnderANameOfItsOwn)
{
    // A key set before the save must survive it: the expected Config.cfg keeps Use485=1 after the
    // keys the save writes.
    ASSERT_TRUE(ScriviIni(projectFile("Config.cfg"), "Config", "Use485", "1").isOk());
    writeFile("Projects/Shop/Config.txt", "[Config]\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nIMOD=0\r\nTPCM=0\r\nMICP=0\r\nLMP3=3\r\n");
    InputsDatabase inputs;
    ASSERT_TRUE(inputs.open(path("Projects/Shop")).isOk());
    m_steps.pointInputsAt = [&inputs](const QList<RowInProject>& rows, const QString& folder) {
        return inputs.pointAt(rows, folder);
    };

    const ProjectSaveResult r = save();

    EXPECT_FALSE(r.isFailed()) << r.message.toStdString();
    EXPECT_FALSE(r.isCancelled());
    EXPECT_FALSE(r.missingFile.has_value());
    EXPECT_EQ(project("Config.cfg"), QByteArray("[CONFIG]\r\nProjectName=Shop\r\nPlayerName=Tirk\r\nPlayerType=4\r\n"
                                                "PlayerConfig=0\r\nPlayerConfigDesc=Tirk (Inputs)\r\nPlayerMode=1\r\n"
                                                "Analyzer=0\r\nUse485=1\r\n"));
    // Keys already in Config.txt, LMP3 among them, stay in place, and the keys it lacks are
    // appended after them, with LOUT=7 from the step.
    EXPECT_EQ(project("Config.txt"), QByteArray("[Config]\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nIMOD=0\r\nTPCM=0\r\n"
                                                "MICP=0\r\nLMP3=3\r\nLOUT=7\r\nMOMN=0\r\nMIRS=0\r\n"));
    // Files of the same name from different folders get " (2)" and " (3)" in turn, and SONG keeps
    // its own letter case. The names clash without regard to case, since SONG.mp3 still gets "
    // (3)".
    EXPECT_EQ(project("song.mp3"), QByteArray("song A"));
    EXPECT_EQ(project("song (2).mp3"), QByteArray("song B"));
    EXPECT_EQ(project("SONG (3).mp3"), QByteArray("song C"));
    EXPECT_EQ(project("other.mp3"), QByteArray("other A"));
    EXPECT_EQ(project("Analyzer.mp3"), QByteArray("analyzer"));
    EXPECT_FALSE(project("Shop.htm").contains("Music"));

    // Every row names its own file's copy in the project folder.
    const auto rows = inputRows();
    ASSERT_TRUE(rows.has_value());
    QStringList seen;
    for (const InputRow& row : *rows)
        seen << QString::number(row.pos) + QLatin1Char(' ') + row.filePath + row.fileName;
    // Rows 3 and 6 share one copy, song.mp3, so a source named by two rows is copied once: five
    // rows, four input copies.
    EXPECT_EQ(seen, QStringList({"1 " + projectFile("other.mp3"), "3 " + projectFile("song.mp3"),
                                 "5 " + projectFile("song (2).mp3"), "6 " + projectFile("song.mp3"),
                                 "9 " + projectFile("SONG (3).mp3")}));
    // The page names each input's file as the saved rows do, as it is made again from them.
    const QByteArray page = readFile(QStringLiteral("Projects/Shop/Shop.htm"));
    EXPECT_TRUE(page.contains("<FONT COLOR='Blue'>5.mp3 </FONT>song (2).mp3<BR>"));
    // Rebuilding from the saved rows must give the same bytes, so the page written during the save
    // already used the rows as saved.
    ASSERT_TRUE(rebuildProjectPage(path("Projects/Shop")).isOk());
    EXPECT_EQ(readFile(QStringLiteral("Projects/Shop/Shop.htm")), page);
}

// A file of an input called Analyzer.mp3 never takes the name of the
// program's Analyzer.mp3, which the save copies when the analyzer is on.
TEST_F(ProjectSaveTest, AnInputsFileCalledAnalyzerComesInUnderANameOfItsOwn)
{
    writeFile("Music/A/Analyzer.mp3", mp3files::tagged("a song called Analyzer"));
    addRow(2, "Analyzer.mp3", "Music/A/");
    m_request.project.inputs = inputRows();
    const Mp3CopyPlan plan = planMp3Copies(m_request);
    // The input's own Analyzer.mp3 takes "Analyzer (2).mp3", and the program's Analyzer.mp3 is
    // planned as the last pair.
    EXPECT_TRUE(plan.pairs.contains(CopyPair{path("Music/A/Analyzer.mp3"), projectFile("Analyzer (2).mp3")}));
    EXPECT_EQ(plan.pairs.last(), (CopyPair{path("Analyzer.mp3"), projectFile("Analyzer.mp3")}));
}

// After an import from a card a row's file lies in the project folder itself.
TEST_F(ProjectSaveTest, AFileAlreadyInTheProjectFolderIsNeverCopiedOver)
{
    writeFile("Projects/Shop/Song.mp3", "imported");
    // The row's file already lies in the project folder, so it is not copied; its name still
    // counts, pushing Music/A/song.mp3 to "song (2).mp3".
    addRow(10, "Song.mp3", "Projects/Shop/");
    const ProjectSaveResult r = save();
    EXPECT_EQ(project("Song.mp3"), QByteArray("imported"));
    EXPECT_FALSE(r.isFailed() || r.missingFile);
    EXPECT_EQ(project("song (2).mp3"), QByteArray("song A"));
    EXPECT_EQ(project("other.mp3"), QByteArray("other A"));
}

TEST_F(ProjectSaveTest, EachFailedWriteIsReportedByNameAndKeepsTheFileItWasToReplace)
{
    const char* targets[] = {"Config.cfg", "Config.txt", "Shop.htm", "other.mp3", "song.mp3", "Analyzer.mp3"};
    // An input's file only ever goes to a free name: no old file to keep there.
    const auto copiedToAFreeName = [](const char* t) { return !qstrcmp(t, "other.mp3") || !qstrcmp(t, "song.mp3"); };
    // Each round makes a different target fail, after putting back old files for the three and the
    // analyzer and removing the two input copies.
    for (const char* target : targets) {
        const QString name = QString::fromUtf8(target);
        for (const char* t : targets) {
            if (copiedToAFreeName(t))
                QFile::remove(projectFile(t));
            else
                writeFile(QStringLiteral("Projects/Shop/") + t, QByteArray("old ") + t);
        }
        // Matching on "/" plus the name keeps the fault from hitting other names that merely end
        // alike. The same rule is used for writes and copies, so a target fails whichever way it
        // is made.
        const auto fault = [name](const QString& p) { return p.endsWith(QLatin1Char('/') + name) ? ENOSPC : 0; };
        setWriteFaultForTests(fault);
        setCopyFaultForTests([fault](const QString& p, qint64) { return fault(p); });

        const ProjectSaveResult r = save();

        ASSERT_TRUE(r.isFailed()) << target;
        EXPECT_EQ(r.errorNumber, ENOSPC) << target;
        EXPECT_TRUE(r.message.contains(name)) << r.message.toStdString();
        // All or nothing: whatever failed, no file is new and no copy stays.
        for (const char* t : targets) {
            if (copiedToAFreeName(t))
                EXPECT_FALSE(QFile::exists(projectFile(t))) << target << " left the copy " << t;
            else
                EXPECT_EQ(project(t), QByteArray("old ") + t) << target << " replaced " << t;
        }
        EXPECT_TRUE(r.saved.isEmpty()) << target;
        EXPECT_EQ(r.notSaved, (QStringList{"Config.cfg", "Config.txt", "Shop.htm"})) << target;
    }
}

// The three take their places one after the other: a rename that fails on
// the way is told with the files that were saved and those that were not, and
// the page is made again from what is saved before anything reads it.
TEST_F(ProjectSaveTest, ARenameThatFailsOnTheWayTellsWhichFilesWereSaved)
{
    for (const char* t : {"Config.cfg", "Config.txt", "Shop.htm"})
        writeFile(QStringLiteral("Projects/Shop/") + t, "[Config]\r\nold\r\n");
    // Only the rename onto Config.txt fails; by then Config.cfg has already taken its place.
    setSystemCallHookForTests([](SystemCall call, const QByteArray& to) {
        return call == SystemCall::Rename && to.endsWith("/Config.txt") ? EIO : 0;
    });
    const ProjectSaveResult r = save();
    setSystemCallHookForTests({});

    ASSERT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, EIO);
    EXPECT_TRUE(r.message.contains(projectFile("Config.txt"))) << r.message.toStdString();
    EXPECT_EQ(r.saved, QStringList{"Config.cfg"});
    EXPECT_EQ(r.notSaved, (QStringList{"Config.txt", "Shop.htm"}));
    EXPECT_EQ(savedFilesAccount(r), QStringLiteral("These files were saved: Config.cfg.\n"
                                                   "These files were not saved: Config.txt, Shop.htm."));
    // Config.cfg is new while Config.txt stays old. The project marker stays set, so the page can
    // be made again from what was saved.
    EXPECT_NE(project("Config.cfg"), QByteArray("[Config]\r\nold\r\n"));
    EXPECT_EQ(project("Config.txt"), QByteArray("[Config]\r\nold\r\n"));
    EXPECT_TRUE(isSaveMarked(state().project.PercorsoProgetto, SaveMarker::Project));
}

// A copy or a change of the rows that fails leaves the three files as they
// were and takes back what the copy brought; a copy the user stops keeps what
// arrived, and the three files are new.
TEST_F(ProjectSaveTest, AFailedCopyTakesBackWhatItBroughtAndAStoppedOneKeepsIt)
{
    // Files that were there stay as they were; leftovers of a crash go first.
    writeFile("Projects/Shop/mine.mp3", "the user's own");
    // A leftover copy in progress must be removed in every ending, while mine.mp3 belongs to no
    // row and must be left alone.
    writeFile("Projects/Shop/.song.mp3.part-Ab12Cd", "cut short by a crash");
    enum class End { CopyFailed, RowsRefused, Stopped };
    for (const End end : {End::CopyFailed, End::RowsRefused, End::Stopped}) {
        const bool stopped = end == End::Stopped;
        SCOPED_TRACE(int(end));
        for (const char* copy : {"song.mp3", "other.mp3", "Analyzer.mp3"})
            QFile::remove(projectFile(copy));
        for (const char* t : {"Config.cfg", "Config.txt", "Shop.htm"})
            writeFile(QStringLiteral("Projects/Shop/") + t, "[Config]\r\nold\r\n");
        m_steps.copy = [stopped](const QList<CopyPair>& pairs) {
            // In the stopped case progress answers false once fileNumber reaches 3, so the files
            // that arrived before stay. The test expects other.mp3 and song.mp3 to stay and
            // Analyzer.mp3 to be missing.
            return copyPairs(pairs, [stopped](const CopyProgress& p) { return !stopped || p.fileNumber < 3; });
        };
        // Only the Analyzer.mp3 copy fails, after the input copies have arrived, so they have to
        // be taken back.
        if (end == End::CopyFailed)
            setCopyFaultForTests([](const QString& d, qint64) { return d.endsWith(QLatin1String("/Analyzer.mp3")) ? ENOSPC : 0; });
        // The row update is refused only in the RowsRefused case, once every copy has succeeded.
        m_steps.pointInputsAt = [end](const QList<RowInProject>&, const QString&) {
            return end == End::RowsRefused ? OpResult::failed(QStringLiteral("disk I/O error"), EIO) : OpResult::ok();
        };

        const ProjectSaveResult r = save();
        setCopyFaultForTests({});

        // Failure and refusal both leave the three files old and remove every copy. Stopping
        // counts as a cancel, keeps what arrived and renews all three.
        EXPECT_EQ(r.isFailed(), !stopped);
        EXPECT_EQ(r.isCancelled(), stopped);
        EXPECT_EQ(QFile::exists(projectFile("other.mp3")), stopped);
        EXPECT_EQ(QFile::exists(projectFile("song.mp3")), stopped);
        EXPECT_FALSE(QFile::exists(projectFile("Analyzer.mp3")));
        for (const char* t : {"Config.cfg", "Config.txt", "Shop.htm"})
            EXPECT_EQ(project(t) != QByteArray("[Config]\r\nold\r\n"), stopped) << t;
        EXPECT_EQ(r.saved.size(), stopped ? 3 : 0);
        EXPECT_EQ(project("mine.mp3"), QByteArray("the user's own"));
        EXPECT_FALSE(QFile::exists(projectFile(".song.mp3.part-Ab12Cd")));
    }
}

TEST_F(ProjectSaveTest, ADatabaseThatCannotBeReadIsAFailureWhileEverythingElseIsSaved)
{
    // Puts 400 bytes that the inputs database is expected not to read where the database is.
    writeFile("Projects/Shop/inputcfg.mdb", QByteArray("Standard Jet DB").rightJustified(400, '\0'));
    writeFile("Projects/Shop/Config.txt", "[Config]\r\n");

    const ProjectSaveResult r = save(); // the window has no rows to give

    ASSERT_TRUE(r.isFailed());
    // The save fails with a message that starts with the quoted database path, yet Config.txt, the
    // page and Analyzer.mp3 are still saved.
    EXPECT_TRUE(r.message.startsWith(QLatin1Char('"') + projectFile("inputcfg.mdb")))
        << r.message.toStdString();
    EXPECT_TRUE(project("Config.txt").contains("LOUT=7"));
    EXPECT_TRUE(QFile::exists(projectFile("Shop.htm")));
    EXPECT_TRUE(QFile::exists(projectFile("Analyzer.mp3")));
}

// The real thing: the project (about 60 KiB) on a 128 KiB tmpfs filled but
// for a few KiB.
// Config.cfg, Config.txt and the page are either all as they were or all new,
// the new page showing the new parameters; no temporary file or marker stays.
TEST_F(ProjectSaveTest, OnAFullDiskTheThreeFilesStayAsTheyWereOrAllNew)
{
    // The first save runs in the ordinary folder, so the page and its pictures exist before the
    // project is moved onto the small disk.
    m_request.copyInputMp3 = false;
    m_request.analyzerOn = false;
    ASSERT_FALSE(save().isFailed()); // the page and its pictures are there before
    const QString plain = state().project.PercorsoProgetto;
    const QStringList three = parameterFiles();
    int volume = 0;
    writeVolumeFrom(volume);
    QStringList seen;
    // Each round mounts a fresh 128 KiB tmpfs and leaves 0 to 24 KiB free in 4 KiB steps.
    for (const int freeKib : {0, 4, 8, 12, 16, 20, 24}) {
        SCOPED_TRACE(freeKib);
        QString whyNot;
        const auto disk = TestMount::tmpfs(path(QStringLiteral("full")), 128, &whyNot);
        if (!disk)
            GTEST_SKIP() << whyNot.toStdString();
        const QString folder = projectOnDisk(*disk, plain);
        ASSERT_FALSE(folder.isEmpty());
        ASSERT_TRUE(leaveFree(*disk, freeKib));
        QList<QByteArray> before;
        for (const QString& name : three)
            before << bytesOf(folder + QLatin1Char('/') + name);
        // Each round writes its own volume: with 8 KiB free it is 12, so a renewed page must show
        // "LOUT=12<BR>".
        volume = 10 + freeKib / 4;
        // Each save gives the three files new bytes: a new description, new parameters.
        state().project.PlayerConfigDesc = m_request.project.playerConfigDesc = QStringLiteral("Tirk %1").arg(freeKib);

        const ProjectSaveResult r = save();

        int renewed = 0;
        for (int i = 0; i < three.size(); ++i)
            renewed += bytesOf(folder + QLatin1Char('/') + three[i]) != before[i];
        // Only 0 or 3 renewed files are allowed; a failed save must renew none and a successful
        // one all three.
        EXPECT_TRUE(renewed == 0 || renewed == 3) << renewed << " of the three renewed";
        EXPECT_EQ(r.isFailed(), renewed == 0);
        if (renewed == 3)
            EXPECT_TRUE(bytesOf(folder + QStringLiteral("/Shop.htm")).contains(QStringLiteral("LOUT=%1<BR>").arg(volume).toUtf8()));
        else
            EXPECT_EQ(r.errorNumber, ENOSPC) << r.message.toStdString();
        // A name starting with a dot would be a temporary file or a marker left behind.
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        // Which amounts of free space succeed is recorded and printed, not asserted.
        seen << QStringLiteral("%1 KiB free: %2").arg(freeKib).arg(renewed ? QStringLiteral("all new") : QStringLiteral("all old"));
    }
    state().project.PercorsoProgetto = plain;
    RecordProperty("outcomes", seen.join(QStringLiteral("; ")).toStdString());
    std::printf("%s\n", qPrintable(seen.join(QStringLiteral("; "))));
}

// The real thing with the MP3 files copied: 2.4 MiB of input files from
// another file system into a project on a tmpfs with 24 KiB to 4 MiB free.
// A save that cannot copy them all leaves the three files as they were, takes
// its copies back, leaves the rows naming their own files and says which
// file failed and why; one that can renews all three.
TEST_F(ProjectSaveTest, OnAFullDiskASaveWithCopyingSavesAllOrNothingAndSaysWhatFailed)
{
    for (const char* source : {"Music/A/other.mp3", "Music/A/song.mp3", "Music/B/song.mp3", "Music/C/SONG.mp3"})
        writeFile(QLatin1String(source), mp3files::mpeg1(1500) + source);
    m_request.copyInputMp3 = false;
    // This save leaves out the input copies but still copies Analyzer.mp3, which is why it is
    // removed from the count below.
    ASSERT_FALSE(save().isFailed()); // the page and its pictures are there before
    m_request.copyInputMp3 = true;
    const QString plain = state().project.PercorsoProgetto;
    const QStringList three = parameterFiles();
    int volume = 0;
    writeVolumeFrom(volume);
    QStringList seen;
    // An 8 MiB tmpfs with 24 KiB to 4 MiB free; the volume is 10 plus whole MiB free, e.g. 2048
    // KiB gives 12.
    for (const int freeKib : {24, 256, 1024, 2048, 4096}) {
        SCOPED_TRACE(freeKib);
        QString whyNot;
        const auto disk = TestMount::tmpfs(path(QStringLiteral("full")), 8192, &whyNot);
        if (!disk)
            GTEST_SKIP() << whyNot.toStdString();
        const QString folder = projectOnDisk(*disk, plain);
        ASSERT_FALSE(folder.isEmpty());
        InputsDatabase inputs;
        // The database is opened in the moved folder, and its rows are read directly, so the
        // update and the check concern the same rows.
        ASSERT_TRUE(inputs.open(folder).isOk());
        m_steps.pointInputsAt = [&inputs](const QList<RowInProject>& rows, const QString& to) {
            return inputs.pointAt(rows, to);
        };
        ASSERT_TRUE(leaveFree(*disk, freeKib));
        QList<QByteArray> before;
        for (const QString& name : three)
            before << bytesOf(folder + QLatin1Char('/') + name);
        state().project.PlayerConfigDesc = m_request.project.playerConfigDesc = QStringLiteral("Tirk %1").arg(freeKib);
        volume = 10 + freeKib / 1024;

        QList<InputRow> rows;
        ASSERT_TRUE(inputs.rows(&rows).isOk());
        m_request.project.inputs = rows;
        const ProjectSaveResult r = saveProject(m_request, m_steps);

        int renewed = 0;
        for (int i = 0; i < three.size(); ++i)
            renewed += bytesOf(folder + QLatin1Char('/') + three[i]) != before[i];
        EXPECT_TRUE(renewed == 0 || renewed == 3) << renewed << " of the three renewed";
        EXPECT_EQ(r.isFailed(), renewed == 0) << r.message.toStdString();
        ASSERT_TRUE(inputs.rows(&rows).isOk());
        QStringList copies = QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files);
        copies.removeOne(QStringLiteral("Analyzer.mp3")); // the first save brought it
        if (r.isFailed()) {
            EXPECT_EQ(r.errorNumber, ENOSPC);
            // The message must name the folder in native separators and carry the system's text
            // for ENOSPC.
            EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(folder)) &&
                        r.message.contains(systemErrorText(ENOSPC)))
                << r.message.toStdString();
            EXPECT_EQ(savedFilesAccount(r),
                      QStringLiteral("Nothing was saved: Config.cfg, Config.txt, Shop.htm are as they were."));
            EXPECT_EQ(copies, QStringList{});
            // On failure every row still names its file under Music; on success each names the
            // project folder.
            for (const InputRow& row : rows)
                EXPECT_TRUE(row.filePath.startsWith(path(QStringLiteral("Music/")))) << row.filePath.toStdString();
        } else {
            EXPECT_EQ(r.saved, three);
            EXPECT_EQ(copies.size(), 4) << copies.join(QLatin1Char(' ')).toStdString();
            for (const InputRow& row : rows)
                EXPECT_EQ(row.filePath, folder + QLatin1Char('/'));
        }
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        seen << QStringLiteral("%1 KiB free: %2").arg(freeKib).arg(r.isFailed() ? QStringLiteral("all old, ") + r.message
                                                                                : QStringLiteral("all new"));
    }
    state().project.PercorsoProgetto = plain;
    RecordProperty("outcomes", seen.join(QStringLiteral("; ")).toStdString());
    std::printf("%s\n", qPrintable(seen.join(QStringLiteral("; "))));
}

TEST_F(ProjectSaveTest, OnAReadOnlyFileSystemEveryFileStaysAndEveryFailureIsListed)
{
    // A leftover of a crash must also survive, since nothing in a read-only folder may change.
    writeFile("Projects/Shop/.Config.txt.tmp-a1B2c3", "left by a crash");
    const QString folder = state().project.PercorsoProgetto;
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        before.insert(name, bytesOf(folder + QLatin1Char('/') + name));
    QString whyNot;
    // The folder is mounted read-only over itself; the test is skipped where such a mount cannot
    // be made.
    const auto readOnly = TestMount::readOnlyBind(folder, folder, &whyNot);
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();

    const ProjectSaveResult r = save();

    QStringList failed;
    for (const OpResult& f : r.failures) {
        EXPECT_EQ(f.errorNumber, EROFS) << f.message.toStdString();
        // Takes the file name from each message: the text before the first colon, then its last
        // path part.
        failed << f.message.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('/'), -1);
    }
    // All three files must be listed, in their save order, each with EROFS.
    EXPECT_EQ(failed, (QStringList{"Config.cfg", "Config.txt", "Shop.htm"}));
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        after.insert(name, bytesOf(folder + QLatin1Char('/') + name));
    EXPECT_EQ(after, before);
}

TEST_F(ProjectSaveTest, ACancelStopsAtTheNextStoppingPoint)
{
    struct Case {
        const char* cancelAt;
        std::function<bool(const WorkProgress&)> at;
        bool configTxtWritten, reportWritten;
    };
    // Each progress callback returns false at the stage it names. Config.cfg is renewed in every
    // case; cancelling at the file stage leaves Config.txt and the page old, and the later stages
    // leave all three new.
    const Case cases[] = {
        {"files", [](const WorkProgress& p) { return p.stageKey == kProjectSaveStageFiles; }, false, false},
        {"report", [](const WorkProgress& p) { return p.stageKey == kProjectSaveStageReport; }, true, true},
        {"MP3 step", [](const WorkProgress& p) { return p.inOwnWindow && p.position == 0; }, true, true},
        {"input row", [](const WorkProgress& p) { return p.inOwnWindow && p.position > 0; }, true, true},
    };
    for (const Case& c : cases) {
        for (const char* t : {"Config.cfg", "Config.txt", "Shop.htm"})
            writeFile(QStringLiteral("Projects/Shop/") + t, "[Config]\r\nold\r\n");
        QFile::remove(projectFile("song.mp3"));
        QFile::remove(projectFile("other.mp3"));
        QFile::remove(projectFile("Analyzer.mp3"));
        m_steps.progress = [&c](const WorkProgress& p) { return !c.at(p); };

        const ProjectSaveResult r = save();

        const char* stage = c.cancelAt;
        EXPECT_TRUE(r.isCancelled()) << stage;
        EXPECT_FALSE(r.isFailed()) << stage;
        EXPECT_NE(project("Config.cfg"), QByteArray("[Config]\r\nold\r\n")) << stage;
        EXPECT_EQ(project("Config.txt") != QByteArray("[Config]\r\nold\r\n"), c.configTxtWritten) << stage;
        EXPECT_EQ(project("Shop.htm") != QByteArray("[Config]\r\nold\r\n"), c.reportWritten) << stage;
        EXPECT_FALSE(QFile::exists(projectFile("other.mp3")) || QFile::exists(projectFile("song.mp3")) ||
                     QFile::exists(projectFile("Analyzer.mp3")))
            << stage;
        // A page left behind a new Config.cfg is made again before anything reads it.
        const QString folder = state().project.PercorsoProgetto;
        // The project marker stays set exactly when the page was not written. Finishing the
        // interrupted save rebuilds the page from the new Config.cfg and clears the marker.
        EXPECT_EQ(isSaveMarked(folder, SaveMarker::Project), !c.reportWritten) << stage;
        ASSERT_TRUE(finishInterruptedProjectSave(folder).isOk());
        EXPECT_FALSE(isSaveMarked(folder, SaveMarker::Project)) << stage;
        EXPECT_TRUE(project("Shop.htm").contains("Tirk (Inputs)")) << stage;
    }
}

TEST_F(ProjectSaveTest, AMissingInputFileStopsBeforeAnyMp3IsCopied)
{
    // Removing one source makes the result name the missing file; the save is neither failed nor
    // copies any MP3, and the page is still written.
    QFile::remove(path("Music/B/song.mp3"));
    const ProjectSaveResult r = save();
    ASSERT_TRUE(r.missingFile.has_value());
    EXPECT_EQ(*r.missingFile, QStringLiteral("song.mp3"));
    EXPECT_FALSE(r.isFailed());
    EXPECT_TRUE(QFile::exists(projectFile("Shop.htm")));
    EXPECT_FALSE(QFile::exists(projectFile("other.mp3")));
    EXPECT_FALSE(QFile::exists(projectFile("Analyzer.mp3")));
}

TEST_F(ProjectSaveTest, AFileNameThatWouldLeaveTheProjectFolderIsRefused)
{
    writeFile(QStringLiteral("Music/evil.mp3"), "evil");
    // A row whose file name climbs out of the folder fails with EINVAL naming it, and nothing is
    // copied, neither that file nor the others.
    addRow(2, "../evil.mp3", "Music/A/");
    const ProjectSaveResult r = save();
    ASSERT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, EINVAL);
    EXPECT_TRUE(r.message.contains(QStringLiteral("../evil.mp3")));
    EXPECT_FALSE(QFile::exists(path("Projects/evil.mp3")));
    EXPECT_FALSE(QFile::exists(projectFile("other.mp3")));
}

// A Config.cfg from elsewhere may name the project anything; a name that
// could not name the project's page stops the save before any file changes,
// and the message names Config.cfg and shows the name shortened.
TEST_F(ProjectSaveTest, AProjectNameThatCannotNameAFileStopsTheSaveBeforeAnythingIsWritten)
{
    // Names that climb out, an absolute path, "..", "CON" and a name of ten million characters.
    for (const QString& name : {QStringLiteral("../../../x"), path(QStringLiteral("Other")), QStringLiteral(".."),
                                QStringLiteral("CON"), QString(10'000'000, QLatin1Char('n'))}) {
        SCOPED_TRACE(name.left(40).toStdString());
        const QByteArray cfg = readFile(QStringLiteral("Projects/Shop/Config.cfg"));
        const QStringList before = QDir(path("Projects/Shop")).entryList(QDir::Files | QDir::Hidden);
        state().project.ProjectName = name;
        m_request.project.projectName = name;
        const ProjectSaveResult r = save();
        ASSERT_TRUE(r.isFailed());
        EXPECT_EQ(r.errorNumber, EINVAL);
        EXPECT_TRUE(r.message.contains(projectFile("Config.cfg"))) << r.message.toStdString();
        // The message stays under 400 characters even for the longest name, so the name is
        // shortened in it.
        EXPECT_LT(r.message.size(), 400);
        EXPECT_EQ(readFile(QStringLiteral("Projects/Shop/Config.cfg")), cfg);
        EXPECT_EQ(QDir(path("Projects/Shop")).entryList(QDir::Files | QDir::Hidden), before);
        // Nothing may appear beside the project either: Projects still holds only Shop.
        EXPECT_EQ(QDir(path("Projects")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Shop"});
    }
}

TEST_F(ProjectSaveTest, PlansOnlyWhatTheChoicesAsk)
{
    m_request.project.inputs = inputRows();
    const CopyPair analyzer{path("Analyzer.mp3"), projectFile("Analyzer.mp3")};
    struct Case {
        const char* name;
        bool usesInputs, copyInputMp3, analyzerOn;
        QList<CopyPair> expected;
    };
    const QList<CopyPair> inputs = {{path("Music/A/other.mp3"), projectFile("other.mp3")},
                                    {path("Music/A/song.mp3"), projectFile("song.mp3")},
                                    {path("Music/B/song.mp3"), projectFile("song (2).mp3")},
                                    {path("Music/C/SONG.mp3"), projectFile("SONG (3).mp3")}};
    // The analyzer pair is planned only when the analyzer is on, and the input pairs only when the
    // project uses inputs and copying is chosen.
    const Case cases[] = {
        {"box cleared", true, false, true, {analyzer}},
        {"no logic inputs", false, true, true, {analyzer}},
        {"analyzer off", true, true, false, inputs},
        {"nothing", true, false, false, {}},
    };
    for (const Case& c : cases) {
        m_request.project.usesInputs = c.usesInputs;
        m_request.copyInputMp3 = c.copyInputMp3;
        m_request.analyzerOn = c.analyzerOn;
        EXPECT_EQ(planMp3Copies(m_request).pairs, c.expected) << c.name;
    }

    // Nothing to copy: no copy runs at all.
    bool copied = false;
    // After the loop the request is the "nothing" case, so the plan is empty and the copy step
    // must not be called.
    m_steps.copy = [&copied](const QList<CopyPair>&) {
        copied = true;
        return OpResult::ok();
    };
    const ProjectSaveResult r = saveProject(m_request, m_steps);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(r.isFailed() || r.isCancelled() || r.missingFile);
}

} // namespace
