/*
 * Tests the user-facing texts built from a PlaylistSaveResult by playlistSaveFailureMessage and
 * playlistSaveNoticeMessage. A failure gives one sentence chosen by failedStep, then a "N°:" line
 * with the error number and the system's message, one per line. A failed reopen adds a paragraph
 * of its own. A notice reports, in order, a stopped copy, the gather problems with a reason per
 * file and the playlist names refused as file names, and long problem lists are cut after ten
 * files.
 */
#include "playlists/PlaylistSaveMessages.h"
#include "tests/playlists/PlaylistSaveTestSupport.h"

#include <cerrno>

namespace {

using Step = PlaylistSaveResult::Step;
using PlaylistSaveMessagesTest = PlaylistSaveTest;

// Every step shares the same title and error flag; only the first of the three text lines changes
// with failedStep.
TEST_F(PlaylistSaveMessagesTest, AFailureSaysWhatFailedWithNumberAndDescription)
{
    // Each step its own words, then the number and the system's description.
    const QList<QPair<Step, QString>> steps = {
        {Step::Start, "The playlists cannot be saved."},
        {Step::Renumbering, "Putting the entries in order failed."},
        {Step::Report, "Writing the playlist report Playlist.htm failed."},
        {Step::CardNames, "Naming the files for the memory card failed."},
        {Step::Gathering, "Copying the MP3 files into the project folder failed. Nothing was saved; you can save "
                          "again and answer No to keep the files where they are."},
        {Step::DeviceLists, "Writing the lists for the player failed."},
        {Step::Commit, "Replacing playlist.mdb failed: the saved playlists are as they were, and your changes are "
                       "still in the editor."},
    };
    for (const auto& [step, words] : steps) {
        PlaylistSaveResult r;
        r.failedStep = step;
        // setOutcome takes the failed OpResult, whose text and ENOSPC number reappear as the
        // second and third lines of the message.
        r.setOutcome(OpResult::failed(QStringLiteral("/p/1.m3u: No space left on device"), ENOSPC));
        const PlaylistSaveMessage m = playlistSaveFailureMessage(r);
        EXPECT_TRUE(m.error);
        EXPECT_EQ(m.title, QStringLiteral("The playlists were not saved"));
        EXPECT_EQ(m.text.split(QLatin1Char('\n')),
                  (QStringList{words, QStringLiteral("N°:%1").arg(ENOSPC), "/p/1.m3u: No space left on device"}));
    }

    // A working copy that did not open again: the editor cannot go on, and says so.
    PlaylistSaveResult r;
    // The commit failure itself is not checked here; the test only requires that the reopen
    // failure is appended after a blank line with its own number and message.
    r.failedStep = Step::Commit;
    r.setOutcome(OpResult::failed(QStringLiteral("rename"), EIO));
    r.reopen = OpResult::failed(QStringLiteral("reopen"), ENOENT);
    EXPECT_TRUE(playlistSaveFailureMessage(r).text.endsWith(
        QStringLiteral("\n\nThe editor cannot go on, because its working copy could not be opened again; nothing "
                       "more is written. Close the editor and open it again.\nN°:%1\nreopen")
            .arg(ENOENT)));
}

TEST_F(PlaylistSaveMessagesTest, ListsNotWrittenAfterTheSaveAreAnErrorNotice)
{
    // Only the files outcome failed: the playlists count as saved, so the title says so while
    // error is still true, and the text gives the number and message of that failure.
    PlaylistSaveResult r;
    r.files = OpResult::failed(QStringLiteral("/p/1.m3u: No space left on device"), ENOSPC);
    const PlaylistSaveMessage m = playlistSaveNoticeMessage(r);
    EXPECT_TRUE(m.error);
    EXPECT_EQ(m.title, QStringLiteral("Playlists saved"));
    EXPECT_EQ(m.text.split(QLatin1Char('\n')),
              (QStringList{"The playlists were saved, but the lists for the player or the playlist report could not be "
                           "written. They are written again from the saved playlists when the playlist editor opens or "
                           "the memory card is written.",
                           QStringLiteral("N°:%1").arg(ENOSPC), "/p/1.m3u: No space left on device"}));
}

TEST_F(PlaylistSaveMessagesTest, ANoticeListsWhatDidNotGoAsAsked)
{
    PlaylistSaveResult r;
    // A default result has nothing to report, so the notice text is empty.
    EXPECT_EQ(playlistSaveNoticeMessage(r).text, QString());

    // Sections appear in a fixed order, each separated by a blank line: the stopped copy, the
    // gather problems with a reason per kind, then the unusable names.
    r.gatherStopped = true;
    r.gather.problems = {{GatherProblem::Kind::Missing, QStringLiteral("/m/gone.mp3"), {}},
                         {GatherProblem::Kind::NameInUse, QStringLiteral("/b/x.mp3"), QStringLiteral("/p/x.mp3")}};
    r.unusableNames = {QStringLiteral("a/b")};
    const PlaylistSaveMessage m = playlistSaveNoticeMessage(r);
    EXPECT_FALSE(m.error);
    EXPECT_EQ(m.title, QStringLiteral("Playlists saved"));
    // As the user reads it: what stopped, the files left where they are with why, the names refused.
    EXPECT_EQ(m.text.split(QLatin1Char('\n')),
              (QStringList{
                  "Copying was stopped: the files not yet copied stay where they are.",
                  "",
                  "These MP3 files were not copied into the project folder; their entries still use them where they are:",
                  "/m/gone.mp3 (file not found)",
                  "/b/x.mp3 (another file of this name is already in the project folder)",
                  "",
                  "These playlist names cannot be used as file names, so no list was written for them:",
                  "a/b",
              }));

    // A long list shows its first ten files and how many more there are.
    PlaylistSaveResult many;
    // Twelve missing files give twelve lines: the heading at index 0, files 1 to 10 at indexes 1
    // to 10, and a last line counting the 12 - 10 = 2 left out.
    for (int i = 1; i <= 12; ++i)
        many.gather.problems.append({GatherProblem::Kind::Missing, QStringLiteral("/m/%1.mp3").arg(i), {}});
    const QStringList lines = playlistSaveNoticeMessage(many).text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines[10].startsWith(QLatin1String("/m/10.mp3")));
    EXPECT_EQ(lines[11], QStringLiteral("More files not listed here: 2"));
}

} // namespace
