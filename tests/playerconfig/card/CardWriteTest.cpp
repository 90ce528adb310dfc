/*
 * Tests cover writing a planned project onto a memory card, probing the card, deciding whether a
 * path is a removable volume's root, erasing the root's files, and turning plan problems and write
 * outcomes into notices. Most write tests build one named-playlists plan with namedPlaylistsPlan,
 * then run writeCardPlan with a progress callback. Faults are injected through the system-call
 * hook or the copy fault, and the system-call hook is set back to an empty function right after
 * the call it should affect. Results are checked by reading the card folder back with tree and
 * bytesOf. CardNoticeTest loads the English language file first, so that notice text can be
 * compared line by line.
 */
#include "playerconfig/card/CardErase.h"
#include "playerconfig/card/CardVolume.h"
#include "playerconfig/card/CardWrite.h"
#include "playerconfig/card/CardNotices.h"
#include "shell/FileCopy.h"
#include "shell/ProgramState.h"
#include "shell/SystemCalls.h"
#include "tests/playerconfig/card/CardTestSupport.h"

#include <QSet>
#include <cerrno>

namespace {

// Fixture that builds one plan whose files, stages and destinations the write tests below check
// against.
class CardWriteTest : public CardTest {
protected:
    // A named-playlists project with a list, a report and three songs.
    CardPlan namedPlaylistsPlan()
    {
        // The list names the three songs, one per CRLF line; the .htm file is the project's
        // report.
        put(QStringLiteral("Morning.m3u"), "a\r\nb\r\nc\r\n");
        put(QStringLiteral("Playlist.htm"), "<html>");
        // One row per song, at positions 1 to 3, each under its own file name.
        database(QStringLiteral("playlist.mdb"), {{QStringLiteral("a.mp3"), QStringLiteral("a.mp3"), {}, 1, 1},
                                                  {QStringLiteral("b.mp3"), QStringLiteral("b.mp3"), {}, 2, 1},
                                                  {QStringLiteral("c.mp3"), QStringLiteral("c.mp3"), {}, 3, 1}});
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            song(QLatin1String(name));
        // Mode 9 with the analyzer turned on, which is why Analyzer.mp3 appears on the card in the
        // first test. EXPECT_TRUE reports a refused plan but still returns it, so the calling test
        // goes on and fails on its own checks.
        const CardPlan plan = buildCardPlan(input(9, false, /*analyzer=*/true), roomy());
        EXPECT_TRUE(plan.ok());
        return plan;
    }
};

TEST_F(CardWriteTest, TheCardHoldsEveryPlannedFileAndNothingElseChanges)
{
    // A file of the user's, which must survive with its bytes unchanged.
    writeFile(QStringLiteral("card/notes.txt"), "the user's own");
    // This file is absent from the expected tree below, so the write removes a list left by
    // another project.
    writeFile(QStringLiteral("card/Old_LOCAL_.m3u"), "another project's");
    // A stale copy that the planned a.mp3 must replace, as the content comparison below requires.
    writeFile(QStringLiteral("card/a.mp3"), "an older a");
    writeFile(QStringLiteral("card/DCIM/photo.jpg"), "jpg");
    // Left by a write that a crash or a pulled card cut short.
    writeFile(QStringLiteral("card/.b.mp3.part-a1B2c3"), "half of b");
    // Neither leftover appears in the expected tree, so both partial-write files are cleared.
    writeFile(QStringLiteral("card/.Config.txt.tmp-XyZ123"), "half");
    // A hidden file in the root, which the expected tree keeps.
    writeFile(QStringLiteral("card/.hidden"), "another computer's");
    const CardPlan plan = namedPlaylistsPlan();

    // Each stage position is recorded once, in the order it is first reported, so repeated reports
    // within a stage add nothing.
    QList<int> positions;
    bool flushedLast = false;
    QSet<QByteArray> flushed;
    // Every fsync path is recorded, and 0 lets each call go ahead unchanged.
    setSystemCallHookForTests([&](SystemCall call, const QByteArray& p) {
        if (call == SystemCall::Fsync)
            flushed << p;
        return 0;
    });
    const OpResult r = writeCardPlan(plan, [&](const WorkProgress& p) {
        if (positions.isEmpty() || positions.last() != p.position)
            positions << p.position;
        // The flag is overwritten on every report, so it ends true only if the last report
        // belonged to the flush stage.
        flushedLast = p.stageKey == kCardFlushStage;
        return true;
    });
    setSystemCallHookForTests({});
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    // Seven stages are reported in order, with none skipped or repeated.
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(flushedLast);
    // Every file written and the card root reached the device one by one.
    EXPECT_TRUE(flushed.contains(QFile::encodeName(plan.cardRoot)));
    // Each planned destination must also have been flushed on its own, not only the root.
    for (const CardStage& stage : plan.stages)
        for (const CardFile& f : stage.files)
            EXPECT_TRUE(flushed.contains(QFile::encodeName(f.destination))) << f.destination.toStdString();

    // Each destination must hold exactly its source's bytes, including a.mp3 over the stale copy.
    for (const CardStage& stage : plan.stages)
        for (const CardFile& f : stage.files)
            EXPECT_EQ(bytesOf(f.destination), bytesOf(f.source)) << f.destination.toStdString();
    // The listing is sorted. It shows the planned files and the generated Config and Analyzer
    // files next to the user's files, and none of the removed leftovers.
    EXPECT_EQ(tree(card()), (QStringList{".hidden", "Analyzer.mp3", "Config.cfg", "Config.txt", "DCIM", "DCIM/photo.jpg",
                                         "Morning.m3u", "Playlist.htm", "a.mp3", "b.mp3", "c.mp3", "notes.txt",
                                         "playlist.mdb"}));
    EXPECT_EQ(bytesOf(card() + QStringLiteral("/notes.txt")), QByteArray("the user's own"));
}

TEST_F(CardWriteTest, CancelStopsAtOnceAndTheFileBeingWrittenKeepsItsOldContent)
{
    // An existing Config.cfg whose content must survive a cancel that lands on it.
    writeFile(QStringLiteral("card/Config.cfg"), "old identity");
    const CardPlan plan = namedPlaylistsPlan();
    // Files: playlist.mdb, Config.txt, Config.cfg (the third), ...
    // Stopped as the first file begins: the card is as it was.
    CardWriteResult r = writeCardPlan(plan, [](const WorkProgress& p) { return p.fileNumber < 1; });
    // A cancel before any file is written reports the card as unchanged.
    EXPECT_TRUE(r.isCancelled());
    EXPECT_FALSE(r.cardChanged);
    EXPECT_EQ(tree(card()), QStringList{"Config.cfg"});

    // The callback refuses once file 3 is reached, so files 1 and 2 land and Config.cfg, the
    // third, keeps its old bytes.
    r = writeCardPlan(plan, [](const WorkProgress& p) { return p.fileNumber < 3; });
    EXPECT_TRUE(r.isCancelled());
    EXPECT_TRUE(r.cardChanged);
    EXPECT_EQ(tree(card()), (QStringList{"Config.cfg", "Config.txt", "playlist.mdb"}));
    EXPECT_EQ(bytesOf(card() + QStringLiteral("/Config.cfg")), QByteArray("old identity"));
}

TEST_F(CardWriteTest, AFailingCopyIsReportedNamingTheFileAndNothingAfterItIsWritten)
{
    const CardPlan plan = namedPlaylistsPlan();
    // Only the copy to b.mp3 fails, with ENOSPC. Returning 0 means no fault for every other
    // destination.
    setCopyFaultForTests([](const QString& destination, qint64) {
        return destination.endsWith(QLatin1String("/b.mp3")) ? ENOSPC : 0;
    });
    bool flushedLast = false;
    const CardWriteResult r = writeCardPlan(plan, [&](const WorkProgress& p) {
        flushedLast = p.stageKey == kCardFlushStage;
        return true;
    });
    // The copy's errno is kept in the result. The card root still exists, so this is an ordinary
    // failure and not a pulled card.
    ASSERT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_FALSE(r.cardRemoved);
    EXPECT_TRUE(r.cardChanged);
    EXPECT_TRUE(r.message.contains(card() + QStringLiteral("/b.mp3"))) << r.message.toStdString();
    // The flush stage still runs after the failure, so a.mp3, which was already written, reaches
    // the device.
    EXPECT_TRUE(flushedLast);
    const QStringList onCard = tree(card());
    // Files copied before b remain, while b and everything planned after it are absent.
    EXPECT_TRUE(onCard.contains(QStringLiteral("a.mp3")));
    EXPECT_FALSE(onCard.contains(QStringLiteral("b.mp3")));
    EXPECT_FALSE(onCard.contains(QStringLiteral("c.mp3")));
}

// Whatever the failing call said, a card root that is gone when the write
// fails means the card was pulled; the write stops and flushes nothing.
TEST_F(CardWriteTest, ACardPulledDuringTheWriteIsToldAsSuch)
{
    const CardPlan plan = namedPlaylistsPlan();
    // The hook deletes the whole card folder as b's copy begins but reports no error, so the
    // removal can only be seen from the missing root.
    setCopyFaultForTests([this](const QString& destination, qint64) {
        if (destination.endsWith(QLatin1String("/b.mp3")))
            QDir(card()).removeRecursively();
        return 0;
    });
    bool flushed = false;
    const CardWriteResult r = writeCardPlan(plan, [&](const WorkProgress& p) {
        // Latches, so that any report from the flush stage at all fails the test.
        flushed = flushed || p.stageKey == kCardFlushStage;
        return true;
    });
    ASSERT_TRUE(r.isFailed());
    EXPECT_TRUE(r.cardRemoved);
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(QFileInfo::exists(card()));

    // The notice text comes from the language file, which must be copied and chosen first.
    copyResources();
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    // The notice has four lines: the card is gone, its path, the partial content, and the advice
    // to reinsert.
    EXPECT_EQ(writeEndNotice(r, card() + QLatin1Char('/')).text.split(QLatin1Char('\n')),
              (QStringList{"The chosen memory card is no longer there:", card() + QLatin1Char('/'),
                           "The write stopped: the memory card holds only part of the project.",
                           "Insert it again and choose it once more."}));
}

// A card whose mount or device dies answers with errors of its own: the
// write tells them as a pulled card, even while its folder still answers.
// The same errors from the project's own disk, or a full card, are ordinary
// failures.
TEST_F(CardWriteTest, ACardWhoseMountOrDeviceDiesIsToldAsPulled)
{
    const CardPlan plan = namedPlaylistsPlan();
    const QByteArray source = QFile::encodeName(music() + QStringLiteral("/b.mp3"));
    const QByteArray root = QFile::encodeName(plan.cardRoot);
    // The three places where a fault is injected: the copy into b's partial file, opening b's
    // source, and the fsync of the card root.
    enum class At { CopyOfB, SourceOfB, FlushOfRoot };
    // lost is the expected cardRemoved. For example, ENOSPC on the copy or any error when opening
    // the source is an ordinary failure, while EIO on the card is taken as a pulled card.
    const struct {
        At at;
        int err;
        bool lost;
    } cases[] = {
        {At::CopyOfB, ENOTCONN, true},    {At::CopyOfB, ECONNABORTED, true}, {At::CopyOfB, ENODEV, true},
        {At::CopyOfB, EIO, true},         {At::CopyOfB, ENOSPC, false},      {At::SourceOfB, EIO, false},
        {At::SourceOfB, ENOTCONN, false}, {At::FlushOfRoot, ENOTCONN, true}, {At::FlushOfRoot, EIO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.at) << " errno " << c.err);
        // Each case starts from a fresh, empty card folder.
        QDir(card()).removeRecursively();
        QDir().mkpath(card());
        setSystemCallHookForTests([&](SystemCall call, const QByteArray& p) {
            switch (c.at) {
            case At::CopyOfB:
                // Matches the write or copy-range calls into b's hidden partial file on the card.
                return (call == SystemCall::Write || call == SystemCall::CopyRange) && p.contains("/.b.mp3.part-")
                           ? c.err
                           : 0;
            // Only the open of b's source in the music folder fails, so the fault comes from the
            // project side.
            case At::SourceOfB: return call == SystemCall::Open && p == source ? c.err : 0;
            // Only the fsync of the card root fails, after every file has been copied.
            case At::FlushOfRoot: return call == SystemCall::Fsync && p == root ? c.err : 0;
            }
            return 0;
        });
        // No progress callback is passed here.
        const CardWriteResult r = writeCardPlan(plan);
        setSystemCallHookForTests({});
        ASSERT_TRUE(r.isFailed());
        EXPECT_EQ(r.errorNumber, c.err);
        EXPECT_EQ(r.cardRemoved, c.lost) << r.message.toStdString();
        EXPECT_TRUE(r.cardChanged);
        // The card folder still exists, so cardRemoved can only come from the error number.
        EXPECT_TRUE(QFileInfo::exists(card()));
    }
}

TEST_F(CardWriteTest, AnUncheckedPlanWritesNothing)
{
    // This space makes the plan refuse; writing a refused plan must fail and leave the card empty.
    CardPlan plan = buildCardPlan(input(5), {0, 4096});
    ASSERT_FALSE(plan.ok());
    EXPECT_TRUE(writeCardPlan(plan).isFailed());
    EXPECT_TRUE(tree(card()).isEmpty());
}

TEST_F(CardWriteTest, TheProbeNeverTouchesAFileAlreadyOnTheCard)
{
    writeFile(QStringLiteral("card/test.txt"), "the user's test.txt");
    writeFile(QStringLiteral("card/test1.txt"), "and another");
    // The probe succeeds and leaves both existing test files, names and bytes, as they were.
    ASSERT_TRUE(probeCard(card()).isOk());
    EXPECT_EQ(tree(card()), (QStringList{"test.txt", "test1.txt"}));
    EXPECT_EQ(bytesOf(card() + QStringLiteral("/test.txt")), QByteArray("the user's test.txt"));

    // A missing folder fails the probe with ENOENT.
    const OpResult gone = probeCard(path(QStringLiteral("pulled")));
    EXPECT_TRUE(gone.isFailed());
    EXPECT_EQ(gone.errorNumber, ENOENT);
}

TEST_F(CardWriteTest, OnlyTheRootOfAListedRemovableVolumeCountsAsTheCard)
{
    // The fake volume list holds the card and a path that does not exist.
    fake().volumes = {card() + QLatin1Char('/'), path(QStringLiteral("pulled/"))};
    QDir().mkpath(path(QStringLiteral("linked")));
    QFile::link(card(), path(QStringLiteral("linked/card")));
    EXPECT_TRUE(isMountedRemovableRoot(card()));
    EXPECT_TRUE(isMountedRemovableRoot(card() + QLatin1Char('/')));
    EXPECT_TRUE(isMountedRemovableRoot(path(QStringLiteral("linked/card/"))));
    EXPECT_FALSE(isMountedRemovableRoot(path(QStringLiteral("pulled/")))); // listed, but not there
    EXPECT_FALSE(isMountedRemovableRoot(music()));
    // A subfolder of a listed root is not a root.
    EXPECT_FALSE(isMountedRemovableRoot(card() + QStringLiteral("/DCIM")));
    EXPECT_FALSE(isMountedRemovableRoot(QString()));
}

TEST_F(CardWriteTest, EraseDeletesTheRootsFilesAndKeepsFoldersHiddenFilesAndLinks)
{
    // Six files, including a hidden one, a partial-copy leftover and one inside a subfolder.
    for (const char* name :
         {"Config.txt", "P01-001.mp3", "playlist.mdb", ".hidden", ".P01-002.mp3.part-a1B2c3", "DCIM/photo.jpg"})
        writeFile(QStringLiteral("card/") + QLatin1String(name), "x");
    writeFile(QStringLiteral("outside.txt"), "must stay");
    // A link in the root pointing outside the card; the link and its target must both survive the
    // erase.
    QFile::link(path(QStringLiteral("outside.txt")), card() + QStringLiteral("/link.txt"));

    const EraseOutcome erased = eraseCardRoot(card() + QLatin1Char('/'));
    EXPECT_EQ(erased.kind, EraseOutcome::Kind::Erased);
    // Four files are deleted: the three plain files and the partial-copy leftover. .hidden stays
    // even though its name also starts with a dot.
    EXPECT_EQ(erased.deleted, 4);
    EXPECT_EQ(tree(card()), (QStringList{".hidden", "DCIM", "DCIM/photo.jpg", "link.txt"}));
    EXPECT_EQ(readFile(QStringLiteral("outside.txt")), QByteArray("must stay"));

    // A second erase finds nothing left to delete.
    EXPECT_EQ(eraseCardRoot(card()).kind, EraseOutcome::Kind::NoFiles);
    const EraseOutcome gone = eraseCardRoot(path(QStringLiteral("pulled/")));
    EXPECT_EQ(gone.kind, EraseOutcome::Kind::Failed);
    EXPECT_EQ(gone.errorNumber, ENOENT);
    // A missing root fails with ENOENT and names the path as given.
    EXPECT_EQ(gone.failedPath, path(QStringLiteral("pulled/")));
}

TEST_F(CardWriteTest, AnEraseOnACardWhoseMountOrDeviceDiesIsToldAsPulled)
{
    const QByteArray file = QFile::encodeName(card() + QStringLiteral("/P01-001.mp3"));
    const QByteArray root = QFile::encodeName(card() + QLatin1Char('/'));
    // Each case fails one call on one path. EPERM on unlink is an ordinary failure, while
    // connection and I/O errors count as a pulled card.
    const struct {
        SystemCall call;
        QByteArray path;
        int err;
        bool lost;
    } cases[] = {
        {SystemCall::Unlink, file, ENOTCONN, true}, {SystemCall::Unlink, file, ECONNABORTED, true},
        {SystemCall::Unlink, file, EIO, true},      {SystemCall::Unlink, file, EPERM, false},
        {SystemCall::Fsync, root, ENOTCONN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "errno " << c.err);
        // The root files are written again each round, because an earlier round may have deleted
        // some of them.
        for (const char* name : {"Config.txt", "P01-001.mp3", "P01-002.mp3"})
            writeFile(QStringLiteral("card/") + QLatin1String(name), "x");
        setSystemCallHookForTests([&](SystemCall call, const QByteArray& p) {
            return call == c.call && p == c.path ? c.err : 0;
        });
        const EraseOutcome erased = eraseCardRoot(card() + QLatin1Char('/'));
        setSystemCallHookForTests({});
        EXPECT_EQ(erased.kind, EraseOutcome::Kind::Failed);
        EXPECT_EQ(erased.errorNumber, c.err);
        EXPECT_EQ(erased.cardRemoved, c.lost);
    }
}

} // namespace

namespace {

class CardNoticeTest : public CardTest {
protected:
    // Loads the language file so that every notice below is built from English text.
    void SetUp() override
    {
        CardTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }
};

TEST_F(CardNoticeTest, EveryRefusalNamesWhatIsWrongAndSaysTheCardWasNotTouched)
{
    using Kind = CardPlanProblem::Kind;
    // Each plan problem is paired with the exact lines its notice must have.
    const struct {
        CardPlanProblem problem;
        QStringList lines;
    } cases[] = {
        {{Kind::MissingSource, "/music/a.mp3", "/music/a.mp3", 0, 0},
         {"This file cannot be found:", "/music/a.mp3", "Nothing was written on the memory card."}},
        {{Kind::MissingSource, "/music/a.mp3", "/music/a.mp3", 0, 0, 5},
         {"This file cannot be found:", "/music/a.mp3 (input combination 5)", "Nothing was written on the memory card."}},
        {{Kind::BadCardName, "CON.mp3", "/music/a.mp3", 0, 0},
         {"This name cannot be used on the memory card:", "'CON.mp3' (/music/a.mp3)",
          "Save the playlists or the schedule again, then write the memory card. Nothing was written."}},
        // A row without a usable name is named by its entry and database.
        {{Kind::BadCardName, "", "", 0, 0, 0, "playlist 1, position 4 in /p/playlist.mdb"},
         {"This name cannot be used on the memory card:", "''", "The entry: playlist 1, position 4 in /p/playlist.mdb",
          "Save the playlists or the schedule again, then write the memory card. Nothing was written."}},
        {{Kind::MissingSource, "/music/a.mp3", "/music/a.mp3", 0, 0, 0, "playlist 2, position 5 in /p/playlist.mdb"},
         {"This file cannot be found:", "/music/a.mp3", "The entry: playlist 2, position 5 in /p/playlist.mdb",
          "Nothing was written on the memory card."}},
        {{Kind::NotMp3, "/etc/passwd", "/etc/passwd", 0, 0},
         {"This file is not an MP3 audio file, and only MP3 audio files are copied into the project or onto the "
          "memory card: /etc/passwd",
          "Nothing was written on the memory card."}},
        {{Kind::UnusableName, "../a.mp3", "P01-003.mp3", 0, 0},
         {"The entry P01-003.mp3 has a file name that names no file it may use: \"../a.mp3\". Choose the file for "
          "this entry again.",
          "Nothing was written on the memory card."}},
        {{Kind::SharedCardName, "/a/Song.mp3", "/b/song.mp3", 0, 0},
         {"Two different files would reach the memory card under the one name song.mp3: /a/Song.mp3 and "
          "/b/song.mp3. Rename one of the two files and choose it again.",
          "Nothing was written on the memory card."}},
        {{Kind::BadScheduleNumber, "99", "/music/a.mp3", 0, 0},
         {"This spot belongs to schedule number 99, which the project does not have: /music/a.mp3",
          "Nothing was written on the memory card."}},
        {{Kind::BadSpotSlot, "10", "/music/a.mp3", 0, 0},
         {"This spot stands in slot 10, which a segment does not have (it has slots 1 to 8): /music/a.mp3",
          "Nothing was written on the memory card."}},
        {{Kind::NoRoom, {}, {}, 2'500'000, 1'000'000},
         {"There is not enough room on the memory card. Nothing was written.",
          "Needed: 2.5 MB", "Free: 1.0 MB"}}, // as English writes them, whatever the computer's locale
    };
    for (const auto& c : cases) {
        const CardNotice n = planProblemNotice(c.problem);
        EXPECT_EQ(n.text.split(QLatin1Char('\n')), c.lines);
        // Every plan problem produces an error notice.
        EXPECT_TRUE(n.error);
    }
}

// Whatever ended the write, the notice says whether the card now holds part
// of the project or nothing new.
TEST_F(CardNoticeTest, AWriteThatDidNotEndWellSaysWhatTheCardHoldsNow)
{
    // The failure message is reused as the expected text line in the failed cases.
    const QString failure = card() + QStringLiteral("/b.mp3: No space left");
    // Builds a write result from an outcome plus the changed and removed flags.
    const auto result = [&](OpResult r, bool changed, bool removed) {
        CardWriteResult out;
        out.setOutcome(r);
        out.cardChanged = changed;
        out.cardRemoved = removed;
        return out;
    };
    const QString nothing = QStringLiteral("Nothing was written on the memory card.");
    const QString part = QStringLiteral("The write stopped: the memory card holds only part of the project.");
    const struct {
        CardWriteResult result;
        QStringList lines;
    } cases[] = {
        {result(OpResult::cancelled(), false, false), {"The operation did not complete", nothing}},
        {result(OpResult::cancelled(), true, false),
         {"The operation did not complete",
          "The write was cancelled: the memory card holds only part of the project."}},
        {result(OpResult::failed(failure, 28), false, false),
         {"The operation did not complete", "N\u00B0:28", failure, nothing}},
        {result(OpResult::failed(failure, 28), true, false),
         {"The operation did not complete", "N\u00B0:28", failure, part}},
        {result(OpResult::failed(failure, ENODEV), false, true),
         {"The chosen memory card is no longer there:", card(), nothing, "Insert it again and choose it once more."}},
        {result(OpResult::failed(failure, ENODEV), true, true),
         {"The chosen memory card is no longer there:", card(), part, "Insert it again and choose it once more."}},
    };
    for (const auto& c : cases) {
        const CardNotice n = writeEndNotice(c.result, card());
        // Every write-end notice carries the title Result and is marked as an error.
        EXPECT_EQ(n.title, QStringLiteral("Result"));
        EXPECT_EQ(n.text.split(QLatin1Char('\n')), c.lines);
        EXPECT_TRUE(n.error);
    }
}

} // namespace
