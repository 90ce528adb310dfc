/*
 * Checks the player-parameter layer from three sides. First, the tables that turn a slider
 * position into a dB label. Second, applyStoredParameters and parameterTexts, which turn the nine
 * stored key texts into a PlayerParameters and back, falling back key by key so one bad text never
 * moves another key. Third, readStoredParameters and writePlayerParameters, which carry those
 * texts to and from a project's Config.txt, with raw bytes compared so line ends, letter case and
 * foreign bytes count. The persistence time (TPCM) gets its own rules for loading, for keys typed
 * in its box and for normalising the box's text.
 */
#include "playerconfig/LevelTables.h"
#include "playerconfig/PlayerParameters.h"
#include "shell/SafeWrite.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

// Positions 0 to 20 index the table directly; the four outside values, both int16_t extremes among
// them, must give row 0's texts in all three tables, so no position reads past the table.
TEST(LevelTables, EveryPositionShowsItsRowAndAnyOtherValueTheRowOfZero)
{
    // The whole design table, so a single changed row fails.
    const struct {
        const char *volume, *loudness, *tones;
    } rows[21] = {
        {"OFF", "0 dB", "-12 dB"},      {"-55 dB", "+0.5 dB", "-10 dB"}, {"-35 dB", "+1 dB", "-8 dB"},
        {"-28 dB", "+1.5 dB", "-7 dB"}, {"-23 dB", "+2 dB", "-6 dB"},    {"-20 dB", "+2.5 dB", "-5 dB"},
        {"-17 dB", "+3 dB", "-4 dB"},   {"-14 dB", "+4 dB", "-3 dB"},    {"-12 dB", "+5 dB", "-2 dB"},
        {"-10 dB", "+6 dB", "-1 dB"},   {"-8 dB", "+7 dB", "0 dB"},      {"-6 dB", "+8 dB", "+1 dB"},
        {"-4 dB", "+9 dB", "+2 dB"},    {"-2 dB", "+10 dB", "+3 dB"},    {"0 dB", "+11 dB", "+4 dB"},
        {"+2 dB", "+12 dB", "+5 dB"},   {"+4 dB", "+13 dB", "+6 dB"},    {"+6 dB", "+14 dB", "+7 dB"},
        {"+8 dB", "+15 dB", "+8 dB"},   {"+10 dB", "+16 dB", "+10 dB"}, {"+12 dB", "+17 dB", "+12 dB"},
    };
    for (int16_t position = 0; position <= 20; ++position) {
        const auto& r = rows[position];
        EXPECT_EQ(LivelloDb(position), QLatin1String(r.volume)) << position;
        EXPECT_EQ(LivelloDbLoudness(position), QLatin1String(r.loudness)) << position;
        EXPECT_EQ(LivelloDbToni(position), QLatin1String(r.tones)) << position;
    }
    // 21 and -1 sit just past each end of the valid range, and 32767 and -32768 are the far ends
    // of int16_t.
    for (const int16_t outside : {int16_t(21), int16_t(-1), int16_t(32767), int16_t(-32768)}) {
        EXPECT_EQ(LivelloDb(outside), QLatin1String(rows[0].volume)) << outside;
        EXPECT_EQ(LivelloDbLoudness(outside), QLatin1String(rows[0].loudness)) << outside;
        EXPECT_EQ(LivelloDbToni(outside), QLatin1String(rows[0].tones)) << outside;
    }
}

// Fills the slots in key order from index 0, one per value given; slots past the list keep their
// default-constructed value, so stored({}) stands for a file where every key reads as empty.
StoredParameterTexts stored(std::initializer_list<const char*> values)
{
    StoredParameterTexts t;
    size_t i = 0;
    for (const char* v : values)
        t[i++] = QString::fromUtf8(v);
    return t;
}

TEST(PlayerParameters, DesignValuesLoadAsTheDesignStateAndWriteBackUnchanged)
{
    // The key order is LOUT, LLOU, LTRE, LBAS, MOMN, IMOD, TPCM, MICP, MIRS, as the written
    // Config.txt below shows. Loading these design texts must equal a default PlayerParameters,
    // and turning that back into texts must give the same nine strings.
    const StoredParameterTexts design = stored({"14", "0", "10", "10", "0", "0", "0", "0", "0"});
    EXPECT_EQ(applyStoredParameters(design), PlayerParameters{});
    EXPECT_EQ(parameterTexts(applyStoredParameters(design)), design);

    // Each value here is at the top of its range or switched on; all nine must come back
    // unchanged, e.g. TPCM 120 stays "120" since it is within 0..255.
    const StoredParameterTexts allOn = stored({"20", "3", "0", "19", "1", "1", "120", "1", "1"});
    EXPECT_EQ(parameterTexts(applyStoredParameters(allOn)), allOn);
}

// One key at a time differs from the design file; the others stay as designed.
TEST(PlayerParameters, StoredValuesAndTheirFallbacks)
{
    const PlayerParameters design;
    // Starts from the design texts and changes only one slot, so each check sees that key's
    // parsing alone.
    const auto with = [](size_t key, const char* value) {
        StoredParameterTexts t = stored({"14", "0", "10", "10", "0", "0", "0", "0", "0"});
        t[key] = QString::fromUtf8(value);
        return applyStoredParameters(t);
    };
    const auto volume = [&](const char* v) { return with(0, v).volume; };
    // Out-of-range volumes (25, -1, 99999) and non-numbers fall back to the design 14 rather than
    // being clamped. Fractions round half to even: 2.5 gives 2 and 20.5 gives 20. Spaces around
    // the number are ignored, so " 7 " gives 7.
    EXPECT_EQ(volume("25"), 14);
    EXPECT_EQ(volume("abc"), 14);
    EXPECT_EQ(volume(""), 14);
    EXPECT_EQ(volume("-1"), 14);
    EXPECT_EQ(volume("99999"), 14);
    EXPECT_EQ(volume("2.5"), 2); // half to even
    EXPECT_EQ(volume("20.5"), 20);
    EXPECT_EQ(volume(" 7 "), 7);
    EXPECT_EQ(with(3, "0").bass, 0);

    // MOMN is on only for "1": "2" and an empty text both leave it off.
    EXPECT_TRUE(with(4, "1").monitorOn);
    EXPECT_FALSE(with(4, "2").monitorOn);
    EXPECT_FALSE(with(4, "").monitorOn);

    // IMOD works the other way round: only "0" gives active high, and empty, "1" or a non-number
    // all mean active low.
    EXPECT_FALSE(with(5, "0").activeLow);
    EXPECT_TRUE(with(5, "").activeLow); // a missing IMOD means active low
    EXPECT_TRUE(with(5, "1").activeLow);
    EXPECT_TRUE(with(5, "abc").activeLow);

    // MICP and MIRS follow MOMN: only "1" turns them on, so "yes" is off.
    EXPECT_TRUE(with(7, "1").continuousPlay);
    EXPECT_FALSE(with(7, "0").continuousPlay);
    EXPECT_TRUE(with(8, "1").restart);
    EXPECT_FALSE(with(8, "yes").restart);

    // The other keys do not move when one is wrong.
    PlayerParameters expected = design;
    // The design IMOD is "0", so the default has activeLow false; an empty IMOD changes that field
    // alone.
    expected.activeLow = true;
    EXPECT_EQ(with(5, ""), expected);

    // Without a file every key reads "": design sliders, OFF, active low, TPCM ON with "0".
    const PlayerParameters empty = applyStoredParameters(StoredParameterTexts{});
    EXPECT_EQ(empty.volume, 14);
    EXPECT_TRUE(empty.activeLow);
    EXPECT_TRUE(empty.persistenceOn);
    EXPECT_EQ(empty.persistenceText, QStringLiteral("0"));
}

// TPCM is clamped, not dropped: "300" and "99999" give 255. Leading zeros go ("007" gives 7), and
// "1e2" reads as 100. "0.4" rounds to 0, so it is off. Negative values are off with "0". An empty
// text or a non-number turns it on with the text "0".
TEST(PlayerParameters, PersistenceTimeOnLoad)
{
    const struct {
        const char* stored;
        bool on;
        const char* text;
    } cases[] = {
        {"0", false, "0"},   {"007", true, "7"},   {"300", true, "255"}, {"99999", true, "255"},
        {"-1", false, "0"},  {"2.5", true, "2"},   {"0.4", false, "0"},  {"255", true, "255"},
        {"", true, "0"},     {"abc", true, "0"},   {"1e2", true, "100"},
    };
    // Each case starts from an empty set, so all keys but TPCM read as empty.
    for (const auto& c : cases) {
        StoredParameterTexts t;
        t[6] = QString::fromUtf8(c.stored);
        const PlayerParameters p = applyStoredParameters(t);
        EXPECT_EQ(p.persistenceOn, c.on) << c.stored;
        EXPECT_EQ(p.persistenceText, QLatin1String(c.text)) << c.stored;
    }
    // A non-number keeps what the box held before the load.
    PlayerParameters before;
    before.persistenceText = QStringLiteral("12");
    StoredParameterTexts t;
    t[6] = QStringLiteral("x");
    // The second argument is the state before the load; a non-number TPCM leaves its text as it
    // was there.
    EXPECT_EQ(applyStoredParameters(t, before).persistenceText, QStringLiteral("12"));
}

TEST(PlayerParameters, PersistenceBoxRules)
{
    // Digits pass, and so do control codes below space, such as 8 and 1. Enter (13) is swallowed
    // and commits the box. Letters, signs, the dot, space and digits outside ASCII are discarded.
    EXPECT_EQ(tpcmKeyPress(u'7'), TpcmKey::Pass);
    EXPECT_EQ(tpcmKeyPress(8), TpcmKey::Pass); // Backspace
    EXPECT_EQ(tpcmKeyPress(1), TpcmKey::Pass);
    EXPECT_EQ(tpcmKeyPress(13), TpcmKey::DiscardAndCommit);
    for (const char16_t c : {u'a', u'-', u'.', u' ', u'\u0661'})
        EXPECT_EQ(tpcmKeyPress(c), TpcmKey::Discard) << int(c);

    // Any all-zero text selects off and a nonzero number selects on; an empty text or a non-number
    // gives no answer, std::nullopt.
    EXPECT_EQ(tpcmSelectsOn(QStringLiteral("0")), false);
    EXPECT_EQ(tpcmSelectsOn(QStringLiteral("00")), false);
    EXPECT_EQ(tpcmSelectsOn(QStringLiteral("5")), true);
    EXPECT_EQ(tpcmSelectsOn(QString()), std::nullopt);
    EXPECT_EQ(tpcmSelectsOn(QStringLiteral("x")), std::nullopt);

    // Empty texts and non-numbers become "0", negatives become "0", and anything above 255 becomes
    // "255". "2.5" becomes "2", and "+7" and " 9" lose their sign or space, yet an in-range "05"
    // stays as typed.
    const std::pair<const char*, const char*> box[] = {
        {"", "0"},     {"abc", "0"}, {"300", "255"}, {"256", "255"}, {"255", "255"}, {"05", "05"},
        {"0", "0"},    {"-3", "0"},  {"2.5", "2"},   {"+7", "7"},    {" 9", "9"},     {"99999999999", "255"},
    };
    for (const auto& [in, out] : box)
        EXPECT_EQ(tpcmBoxRule(QLatin1String(in)), QLatin1String(out)) << in;

    // Whatever the box holds, the written value is a plain number within 0..255.
    PlayerParameters p;
    p.persistenceText = QStringLiteral("700");
    // Writing clamps the box text independently of the box rule: "700" is stored as "255" and an
    // empty box as "0".
    EXPECT_EQ(parameterTexts(p)[6], QStringLiteral("255"));
    p.persistenceText.clear();
    EXPECT_EQ(parameterTexts(p)[6], QStringLiteral("0"));
}

TEST(PlayerParameters, ActiveLowNoticeOnlyForInputPlayers)
{
    // The two arguments pick the pair of text keys; the three other combinations shown give no
    // keys at all.
    EXPECT_EQ(activeLowNoticeKeys(1, 0), QStringList({"0040052", "0040053"}));
    EXPECT_EQ(activeLowNoticeKeys(4, 1), QStringList({"0040055", "0040056"}));
    EXPECT_TRUE(activeLowNoticeKeys(4, 2).isEmpty());
    EXPECT_TRUE(activeLowNoticeKeys(2, 1).isEmpty());
    EXPECT_TRUE(activeLowNoticeKeys(3, 1).isEmpty());
}

// Makes Projects/P before each test and reads and writes its Config.txt as raw bytes, so line ends
// and foreign bytes are compared exactly.
class ParameterFileTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        QDir().mkpath(project());
    }
    QString project() const { return path(QStringLiteral("Projects/P")); }
    void writeConfig(const QByteArray& bytes) const { writeFile(QStringLiteral("Projects/P/Config.txt"), bytes); }
    QByteArray config() const { return readFile(QStringLiteral("Projects/P/Config.txt")); }
};

TEST_F(ParameterFileTest, WritesTheNineKeysInPlaceOrAppendedInOrder)
{
    // LMP3 and CMAD are not among the nine keys; a design file must load as the default and be
    // written back byte for byte, unknown lines and CRLF included.
    const QByteArray design = "[Config]\r\nLOUT=14\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nMOMN=0\r\nIMOD=0\r\n"
                              "TPCM=0\r\nMICP=0\r\nMIRS=0\r\nLMP3=14\r\nCMAD=31\r\n";
    writeConfig(design);
    const PlayerParameters loaded = applyStoredParameters(readStoredParameters(project()));
    EXPECT_EQ(loaded, PlayerParameters{});
    ASSERT_TRUE(writePlayerParameters(project(), loaded));
    EXPECT_EQ(config(), design);

    // Keys absent from the file are appended after its last line in key order, with CRLF, while
    // the unknown XYZW line stays first.
    writeConfig("[Config]\r\nXYZW=5\r\n");
    PlayerParameters p;
    p.volume = 3;
    p.restart = true;
    ASSERT_TRUE(writePlayerParameters(project(), p));
    EXPECT_EQ(config(), QByteArray("[Config]\r\nXYZW=5\r\nLOUT=3\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nMOMN=0\r\n"
                                   "IMOD=0\r\nTPCM=0\r\nMICP=0\r\nMIRS=1\r\n"));
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

// Files made elsewhere: other line ends, Windows-1252 bytes, repeated keys,
// keys in another letter case, values out of range. They open without a
// message and only in-range values go back.
TEST_F(ParameterFileTest, ForeignFilesOpenAndGetOnlyInRangeValues)
{
    // A lower-case section and lower-case keys are still found, and lines may end in a lone CR.
    // "abc", "-1", "99999" and an empty value each fall back to their design value. Of the two
    // TPCM lines the first wins, with 300 clamped to 255, and IMOD=0 gives active high.
    writeConfig("[config]\rlout=abc\rLLOU=-1\rNAME=caff\xE8\rLTRE=99999\rLBAS=\rTPCM=300\rTPCM=5\rIMOD=0\r");
    const PlayerParameters p = applyStoredParameters(readStoredParameters(project()));
    EXPECT_EQ(p.volume, 14);
    EXPECT_EQ(p.loudness, 0);
    EXPECT_EQ(p.treble, 10);
    EXPECT_EQ(p.bass, 10);
    EXPECT_EQ(p.persistenceText, QStringLiteral("255")); // the first of the repeated keys
    EXPECT_FALSE(p.activeLow);
    // On write, lout is rewritten in place as LOUT=14 and the second TPCM line is removed. The
    // byte 0xE8 on the NAME line is kept untouched, and the missing keys are appended with CRLF
    // even though the file uses CR.
    ASSERT_TRUE(writePlayerParameters(project(), p));
    // The repeated TPCM goes: the card gets the one value the window showed.
    EXPECT_EQ(config(), QByteArray("[config]\rLOUT=14\rLLOU=0\rNAME=caff\xE8\rLTRE=10\rLBAS=10\rTPCM=255\r"
                                   "IMOD=0\rMOMN=0\r\nMICP=0\r\nMIRS=0\r\n"));
    EXPECT_TRUE(m_fake->messages.isEmpty());

    // An LF-only file keeps LF on its own lines while the appended keys get CRLF.
    writeConfig("[Config]\nLOUT=20\n");
    ASSERT_TRUE(writePlayerParameters(project(), applyStoredParameters(readStoredParameters(project()))));
    EXPECT_TRUE(config().startsWith("[Config]\nLOUT=20\nLLOU=0\r\n")) << config().constData();
}

TEST_F(ParameterFileTest, AFileThatCannotBeWrittenIsReported)
{
    // Missing: nothing is created and the caller hears of it.
    const OpResult missing = writePlayerParameters(project(), PlayerParameters{});
    // The write does not create a missing Config.txt; it fails with ENOENT.
    EXPECT_TRUE(missing.isFailed());
    EXPECT_EQ(missing.errorNumber, ENOENT);
    EXPECT_FALSE(QFile::exists(project() + QStringLiteral("/Config.txt")));

    const QByteArray before = "[Config]\r\nLOUT=1\r\n";
    writeConfig(before);
    // The hook makes every write fail with ENOSPC. The file must keep its old bytes, and the hook
    // is cleared before the checks so a failed expectation cannot leave it set for later tests.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    const OpResult full = writePlayerParameters(project(), PlayerParameters{});
    setWriteFaultForTests({});
    EXPECT_TRUE(full.isFailed());
    EXPECT_EQ(full.errorNumber, ENOSPC);
    EXPECT_EQ(config(), before);

    // An empty project path is refused.
    EXPECT_TRUE(writePlayerParameters(QString(), PlayerParameters{}).isFailed());
}

TEST_F(ParameterFileTest, AMissingFileIsCreatedOnLoadAndReadsAsEmpty)
{
    // Reading a missing file creates it holding just the section line, posts one message and gives
    // all-empty texts. Writing those back gives the design values except IMOD=1, because an empty
    // IMOD means active low.
    const StoredParameterTexts texts = readStoredParameters(project());
    EXPECT_EQ(texts, StoredParameterTexts{});
    EXPECT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(config(), QByteArray("[Config]\r\n"));
    ASSERT_TRUE(writePlayerParameters(project(), applyStoredParameters(texts)));
    EXPECT_EQ(config(), QByteArray("[Config]\r\nLOUT=14\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nMOMN=0\r\nIMOD=1\r\n"
                                   "TPCM=0\r\nMICP=0\r\nMIRS=0\r\n"));
}

} // namespace
