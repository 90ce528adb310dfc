/*
 * Checks the named playlists stored in a ProjectDatabase. Playlists are added with
 * addNamedPlaylist, listed with CaricaElencoPlaylist, looked up with CercaPlaylist and removed
 * with EliminaPlaylist, and ProssimoNumeroPlaylist gives the next free number. The tests also
 * cover checkPlaylistName and the refusal texts it leads to. The fixture opens the database on
 * m_master after the base setup. Its helpers reduce each call to a number or a list of strings.
 */
#include "playlists/NamedPlaylists.h"
#include "tests/playlists/PlaylistTestSupport.h"

#include <QSet>

namespace {

class NamedPlaylistsTest : public PlaylistsTest {
protected:
    void SetUp() override
    {
        PlaylistsTest::SetUp();
        // Runs after the base SetUp so that every test starts with db open on m_master.
        ASSERT_TRUE(db.open(m_master).isOk());
    }

    // Returns the new playlist's number, or -1 when the name is already taken, so tests compare
    // one int; a failing call is reported together with the typed name.
    int add(const QString& typed)
    {
        bool taken = false;
        int number = 0;
        EXPECT_TRUE(addNamedPlaylist(db, typed, &taken, &number).isOk()) << typed.toStdString();
        return taken ? -1 : number;
    }

    // Lists each playlist as name=number in the order CaricaElencoPlaylist returns them, e.g. Rock
    // numbered 1 gives "Rock=1".
    QStringList names()
    {
        QList<NamedPlaylist> list;
        EXPECT_TRUE(CaricaElencoPlaylist(db, &list).isOk());
        QStringList n;
        for (const NamedPlaylist& p : list)
            n << p.name + QLatin1Char('=') + QString::number(p.number);
        return n;
    }

    ProjectDatabase db;
};

TEST_F(NamedPlaylistsTest, NumbersGoUpAndOnlyTheHighestIsGivenAgain)
{
    EXPECT_EQ(add(QStringLiteral("one")), 1);
    EXPECT_EQ(add(QStringLiteral("two")), 2);
    EXPECT_EQ(add(QStringLiteral("three")), 3);
    // The next number is one past the highest still in use: removing 3 gives 3 back, but removing
    // 1 leaves 3 as the highest, so the next add gets 4.
    ASSERT_TRUE(EliminaPlaylist(db, 3).isOk());
    EXPECT_EQ(add(QStringLiteral("again")), 3);
    ASSERT_TRUE(EliminaPlaylist(db, 1).isOk());
    EXPECT_EQ(add(QStringLiteral("four")), 4);
    // Listed by name without regard to case, whatever the numbers.
    EXPECT_EQ(names(), QStringList({"again=3", "four=4", "two=2"}));
}

TEST_F(NamedPlaylistsTest, NamesAreTrimmedAndUniqueWithoutRegardToCase)
{
    // The name is stored trimmed, and any later name that matches it apart from case and
    // surrounding spaces is reported as taken.
    EXPECT_EQ(add(QStringLiteral(" Rock ")), 1);
    EXPECT_EQ(add(QStringLiteral("ROCK")), -1);
    EXPECT_EQ(add(QStringLiteral("rock  ")), -1);
    // Case is ignored for accented letters too, so the later spelling with the other case clashes
    // with this one.
    EXPECT_EQ(add(QStringLiteral("caff\u00c8")), 2);
    EXPECT_EQ(add(QStringLiteral("CAFF\u00e8")), -1);
    // A quote is only a character.
    EXPECT_EQ(add(QStringLiteral("it's")), 3);
    // Lookup ignores case as adding does; a blank or unknown name gives -1.
    EXPECT_EQ(CercaPlaylist(db, QStringLiteral("IT'S")), 3);
    EXPECT_EQ(CercaPlaylist(db, QStringLiteral("  ")), -1);
    EXPECT_EQ(CercaPlaylist(db, QStringLiteral("pop")), -1);
    // Stored names keep the case they were first typed in.
    EXPECT_EQ(names(), QStringList({QStringLiteral("caff\u00c8=2"), QStringLiteral("it's=3"), QStringLiteral("Rock=1")}));
}

TEST_F(NamedPlaylistsTest, RemovingAPlaylistRemovesItsEntriesOnly)
{
    const int a = add(QStringLiteral("a"));
    const int b = add(QStringLiteral("b"));
    fill(db, a, 3);
    fill(db, b, 2);
    // Only a's entries go; b keeps both of its entries.
    ASSERT_TRUE(EliminaPlaylist(db, a).isOk());
    EXPECT_TRUE(entries(db, a).isEmpty());
    EXPECT_EQ(entries(db, b).size(), 2);
    EXPECT_EQ(names(), QStringList({QStringLiteral("b=2")}));
    ASSERT_TRUE(EliminaPlaylist(db, b).isOk());
    // With no playlists left, numbering starts again at 1.
    EXPECT_EQ(ProssimoNumeroPlaylist(db), 1);
}

TEST_F(NamedPlaylistsTest, NameChecksOfTheDialog)
{
    using C = PlaylistNameCheck;
    // Names are judged after trimming. Eight characters pass and nine are TooLong. _LOCAL_ is
    // refused in any case, but only as a suffix. "." and ".." are FolderName, while "..." passes.
    const struct {
        QString typed;
        C check;
    } cases[] = {
        {QStringLiteral("Rock"), C::Ok},
        {QStringLiteral(" Rock "), C::Ok},
        {QStringLiteral("12345678"), C::Ok},
        {QStringLiteral("  1234567  "), C::Ok},
        {QStringLiteral("Don't"), C::Ok},
        {QString(), C::Empty},
        {QStringLiteral("   "), C::Empty},
        {QStringLiteral("a\\b"), C::ForbiddenChar},
        {QStringLiteral("a/b"), C::ForbiddenChar},
        {QStringLiteral("a:b"), C::ForbiddenChar},
        {QStringLiteral("a?b"), C::ForbiddenChar},
        {QStringLiteral("a\"b"), C::ForbiddenChar},
        {QStringLiteral("a<b"), C::ForbiddenChar},
        {QStringLiteral("a>b"), C::ForbiddenChar},
        {QStringLiteral("a|b"), C::ForbiddenChar},
        // Names the card's lists could not carry, each for its own reason.
        {QStringLiteral("a*b"), C::ForbiddenChar},
        {QStringLiteral("a\tb"), C::ControlChar},
        {QStringLiteral("a\x01"), C::ControlChar},
        {QStringLiteral("x_LOCAL_"), C::LocalSuffix},
        {QStringLiteral("_local_"), C::LocalSuffix},
        {QStringLiteral("123456789"), C::TooLong},
        {QStringLiteral("_LOCAL_x"), C::Ok},
        {QStringLiteral(" . "), C::FolderName},
        {QStringLiteral(".."), C::FolderName},
        {QStringLiteral("..."), C::Ok},
        {QStringLiteral("."), C::FolderName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkPlaylistName(c.typed), c.check) << c.typed.toStdString();

    bool taken = true;
    int number = -1;
    // A refused name makes addNamedPlaylist fail with the same text playlistNameRefusal gives, and
    // nothing is stored.
    const OpResult refused = addNamedPlaylist(db, QStringLiteral("x_LOCAL_"), &taken, &number);
    EXPECT_TRUE(refused.isFailed());
    EXPECT_EQ(refused.message, playlistNameRefusal(C::LocalSuffix));
    EXPECT_TRUE(names().isEmpty());
}

// Each refusal says what is wrong with the name, in words of its own in both languages.
TEST_F(NamedPlaylistsTest, EachRefusedNameIsToldItsOwnReason)
{
    using C = PlaylistNameCheck;
    copyResources();
    // Each language file is selected through state().settings.FileLingua before the texts are
    // read, so every check below runs once per language.
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        EXPECT_EQ(playlistNameRefusal(C::Ok), QString());
        QSet<QString> texts;
        // The six refusals must give six distinct non-empty texts, while Ok gives an empty string.
        for (const C check : {C::Empty, C::ForbiddenChar, C::ControlChar, C::FolderName, C::LocalSuffix, C::TooLong}) {
            const QString text = playlistNameRefusal(check);
            EXPECT_FALSE(text.trimmed().isEmpty()) << language << " " << int(check);
            texts.insert(text);
        }
        EXPECT_EQ(texts.size(), 6) << language;
        // The texts must also carry the details a user needs: the forbidden-character text ends
        // with its list of characters, the suffix text names _LOCAL_, and the length text gives
        // the limit 8.
        EXPECT_TRUE(playlistNameRefusal(C::ForbiddenChar).endsWith(QStringLiteral("| *"))) << language;
        EXPECT_TRUE(playlistNameRefusal(C::LocalSuffix).contains(QStringLiteral("_LOCAL_"))) << language;
        EXPECT_TRUE(playlistNameRefusal(C::TooLong).contains(QStringLiteral("8"))) << language;
    }
}

} // namespace
