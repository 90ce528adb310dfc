#include "playlists/PlaylistSaveMessages.h"
#include "shell/Language.h"
#include "tests/playlists/PlaylistSaveTestSupport.h"

#include <cerrno>

namespace {

using Step = PlaylistSaveResult::Step;
using PlaylistSaveMessagesTest = PlaylistSaveTest;

TEST_F(PlaylistSaveMessagesTest, AFailureSaysWhatFailedWithNumberAndDescription)
{
    const QList<QPair<Step, const char*>> steps = {
        {Step::Start, "0050088"},     {Step::Renumbering, "0050082"}, {Step::Report, "0050083"},
        {Step::CardNames, "0050084"}, {Step::Gathering, "0050085"},   {Step::DeviceLists, "0050086"},
        {Step::Commit, "0050087"},
    };
    QStringList texts;
    for (const auto& [step, key] : steps) {
        PlaylistSaveResult r;
        r.failedStep = step;
        r.result = OpResult::failed(QStringLiteral("/p/1.m3u: No space left on device"), ENOSPC);
        const PlaylistSaveMessage m = playlistSaveFailureMessage(r);
        EXPECT_TRUE(m.error);
        EXPECT_EQ(m.title, LeggiStringaLingua("0050080"));
        EXPECT_EQ(m.text,
                  LeggiStringaLingua(key) + QStringLiteral("\nN°:%1\n/p/1.m3u: No space left on device").arg(ENOSPC));
        texts << LeggiStringaLingua(key);
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), steps.size()); // each step its own words
    EXPECT_FALSE(texts.contains(QString()));

    // A working copy that did not open again: the editor cannot go on, and says so.
    PlaylistSaveResult r;
    r.failedStep = Step::Commit;
    r.result = OpResult::failed(QStringLiteral("rename"), EIO);
    r.reopen = OpResult::failed(QStringLiteral("reopen"), ENOENT);
    EXPECT_TRUE(playlistSaveFailureMessage(r).text.endsWith(QStringLiteral("\n\n") + LeggiStringaLingua("0050142") +
                                                            QStringLiteral("\nN°:%1\nreopen").arg(ENOENT)));
}

TEST_F(PlaylistSaveMessagesTest, ListsNotWrittenAfterTheSaveAreAnErrorNotice)
{
    PlaylistSaveResult r;
    r.files = OpResult::failed(QStringLiteral("/p/1.m3u: No space left on device"), ENOSPC);
    const PlaylistSaveMessage m = playlistSaveNoticeMessage(r);
    EXPECT_TRUE(m.error);
    EXPECT_EQ(m.title, LeggiStringaLingua("0050089"));
    EXPECT_EQ(m.text,
              LeggiStringaLingua("0050140") + QStringLiteral("\nN°:%1\n/p/1.m3u: No space left on device").arg(ENOSPC));
}

TEST_F(PlaylistSaveMessagesTest, ANoticeListsWhatDidNotGoAsAsked)
{
    PlaylistSaveResult r;
    EXPECT_EQ(playlistSaveNoticeMessage(r).text, QString());

    r.gatherStopped = true;
    r.gather.problems = {{GatherProblem::Kind::Missing, QStringLiteral("/m/gone.mp3"), {}},
                         {GatherProblem::Kind::NameInUse, QStringLiteral("/b/x.mp3"), QStringLiteral("/p/x.mp3")}};
    r.unusableNames = {QStringLiteral("a/b")};
    const PlaylistSaveMessage m = playlistSaveNoticeMessage(r);
    EXPECT_FALSE(m.error);
    EXPECT_EQ(m.title, LeggiStringaLingua("0050089"));
    EXPECT_EQ(m.text, LeggiStringaLingua("0050096") + QStringLiteral("\n\n") + LeggiStringaLingua("0050090") +
                          QStringLiteral("\n/m/gone.mp3 (") + LeggiStringaLingua("0050091") +
                          QStringLiteral(")\n/b/x.mp3 (") + LeggiStringaLingua("0050092") + QStringLiteral(")\n\n") +
                          LeggiStringaLingua("0050094") + QStringLiteral("\na/b"));

    // A long list shows its first ten files and how many more there are.
    PlaylistSaveResult many;
    for (int i = 1; i <= 12; ++i)
        many.gather.problems.append({GatherProblem::Kind::Missing, QStringLiteral("/m/%1.mp3").arg(i), {}});
    const QStringList lines = playlistSaveNoticeMessage(many).text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines[10].startsWith(QLatin1String("/m/10.mp3")));
    EXPECT_EQ(lines[11], LeggiStringaLingua("0050097") + QStringLiteral(" 2"));
}

} // namespace
