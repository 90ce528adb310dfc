/*
 * Tests the INI reader LeggiIni and the writers ScriviIni and writeIniKeys against real files in
 * the per-test folder that ProgramFolderTest provides. Each test writes raw bytes with writeFile,
 * calls a function, and then compares the exact bytes from readFile or the messages that m_fake
 * records. Table-driven cases carry a name that is streamed into each failure so a failing row can
 * be found. Fault injection goes through setWriteFaultForTests and setSystemCallHookForTests, and
 * the rename hook is cleared again inside its own loop.
 */
#include "shell/Ini.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <cerrno>

namespace {

// Fixture that adds a single path helper, so every test uses the same file name.
class IniTest : public ProgramFolderTest {
protected:
    // Uses the same name that writeFile("test.ini") writes, so the function under test reads the
    // file the test just prepared.
    QString ini() const { return path(QStringLiteral("test.ini")); }
};

// One read scenario: the file's raw bytes, the names to look up, the default, and the value
// LeggiIni must return.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    const char* def;
    // A null QString marks the cases where the key is absent and the default is empty.
    QString expected;
};

TEST_F(IniTest, ReadsTheProfileStringWay)
{
    // The case built from this feeds 150 bytes and expects QString::fromLatin1 of the same bytes,
    // so any truncation shows as a mismatch.
    const QByteArray longValue(150, 'x');
    // Rows cover CR LF, LF and lone CR line ends, trimmed blanks, case-blind names, defaults and
    // encodings. Without a BOM the bytes decode as windows-1252, so 0xE8 reads as è and 0x80 as
    // the euro sign.
    const ReadCase cases[] = {
        {"crlf", "[Config]\r\nKey=abc\r\n", "Config", "Key", "", QStringLiteral("abc")},
        {"lf only", "[Config]\nKey=abc\nOther=1\n", "Config", "Other", "", QStringLiteral("1")},
        {"cr only", "[Config]\rKey=abc\rOther=2\r", "Config", "Other", "", QStringLiteral("2")},
        {"blanks around =", "[Config]\r\n  Key   =   abc  \r\n", "Config", "Key", "", QStringLiteral("abc")},
        {"names ignore case", "[CONFIG]\r\nkey=abc\r\n", "config", "KEY", "", QStringLiteral("abc")},
        {"missing key gives default", "[Config]\r\n", "Config", "Nope", "C:\\", QStringLiteral("C:\\")},
        {"missing section", "[Other]\r\nKey=1\r\n", "Config", "Key", "", QString()},
        {"value wins over default", "[Config]\r\nKey=0\r\n", "Config", "Key", "1", QStringLiteral("0")},
        {"empty value gives default", "[Config]\r\nKey=\r\n", "Config", "Key", "d", QStringLiteral("d")},
        {"key of another section", "[A]\r\nKey=1\r\n[B]\r\nOther=2\r\n", "B", "Key", "", QString()},
        {"utf8 bom", "\xEF\xBB\xBF[Config]\r\nName=caff\xC3\xA8\r\n", "Config", "Name", "", QStringLiteral("caff\u00e8")},
        {"windows-1252", "[Config]\r\nName=caff\xE8 \x80\r\n", "Config", "Name", "", QStringLiteral("caff\u00e8 \u20ac")},
        {"long values are not cut", "[Config]\r\nKey=" + longValue + "\r\n", "Config", "Key", "",
         QString::fromLatin1(longValue)},
        {"no final line end", "[Config]\r\nKey=last", "Config", "Key", "", QStringLiteral("last")},
    };
    for (const ReadCase& c : cases) {
        // Each row overwrites the same file, so no row sees what an earlier row left.
        writeFile(QStringLiteral("test.ini"), c.file);
        EXPECT_EQ(LeggiIni(ini(), QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.def)), c.expected)
            << c.name;
    }
    // Reading an existing file shows no message, unlike a missing file below.
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

// One write scenario: the bytes before, the key to set, and the exact bytes expected after.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST_F(IniTest, WritesKeysInPlaceInTheirSectionOrInANewSection)
{
    // New lines are always written with CR LF, even into an LF file or after a last line with no
    // end, while existing lines keep their own ends. Later duplicates of the key inside the same
    // section are dropped, whatever their case or spacing (lout = 18), and a key in a later block
    // of another section stays. Ω has no windows-1252 byte, so that file is re-encoded as UTF-8:
    // 0xE8 becomes C3 A8, 0x80 becomes E2 82 AC, and 0x81 becomes U+0081, C2 81.
    const WriteCase cases[] = {
        {"replace in place", "[Config]\r\nA=1\r\nB=2\r\n", "Config", "A", "9", "[Config]\r\nA=9\r\nB=2\r\n"},
        {"new key at end of its section", "[Config]\r\nA=1\r\n\r\n[Path]\r\nP=x\r\n", "Config", "B", "2",
         "[Config]\r\nA=1\r\nB=2\r\n\r\n[Path]\r\nP=x\r\n"},
        {"missing section appended", "[Config]\r\nA=1\r\n", "Path", "ProjectsDir", "/p",
         "[Config]\r\nA=1\r\n[Path]\r\nProjectsDir=/p\r\n"},
        {"case-insensitive match keeps the file's spelling of the section", "[CONFIG]\r\nuseexternalplayer=1\r\n",
         "Config", "UseExternalPlayer", "0", "[CONFIG]\r\nUseExternalPlayer=0\r\n"},
        {"lf file keeps its other lines", "[Config]\nA=1\nB=2\n", "Config", "A", "3", "[Config]\nA=3\nB=2\n"},
        {"no final line end", "[Config]\r\nA=1", "Config", "B", "2", "[Config]\r\nA=1\r\nB=2\r\n"},
        {"windows-1252 stays windows-1252", "[Config]\r\nN=\xE8\r\n", "Config", "M", "\xC3\xA0",
         "[Config]\r\nN=\xE8\r\nM=\xE0\r\n"},
        {"windows-1252 short of a character becomes UTF-8, never '?'", "[Config]\r\nN=\xE8 \x80 \x81\nX=1\r\n",
         "Path", "ProjectsDir", "/home/\xCE\xA9",
         "[Config]\r\nN=\xC3\xA8 \xE2\x82\xAC \xC2\x81\nX=1\r\n[Path]\r\nProjectsDir=/home/\xCE\xA9\r\n"},
        {"a repeated key keeps its first line, the value goes there", "[Config]\r\nLOUT=5\r\nX=1\r\nlout = 18\r\n",
         "Config", "LOUT", "7", "[Config]\r\nLOUT=7\r\nX=1\r\n"},
        {"repeated as the last line without its end", "[Config]\nA=1\nB=2\nA=3", "Config", "A", "4",
         "[Config]\nA=4\nB=2\n"},
        {"the same key in another section stays", "[A]\r\nK=1\r\n[B]\r\nK=2\r\nK=3\r\n[A]\r\nK=4\r\n", "B", "K",
         "9", "[A]\r\nK=1\r\n[B]\r\nK=9\r\n[A]\r\nK=4\r\n"},
    };
    for (const WriteCase& c : cases) {
        writeFile(QStringLiteral("test.ini"), c.before);
        // The value literals hold UTF-8 bytes, hence fromUtf8, while names stay Latin-1.
        EXPECT_TRUE(ScriviIni(ini(), QLatin1String(c.section), QLatin1String(c.key), QString::fromUtf8(c.value)).isOk())
            << c.name;
        EXPECT_EQ(readFile(QStringLiteral("test.ini")), c.after) << c.name;
    }
}

// A reader drops the blanks around a value and one pair of quotes around it:
// a value that would lose either is written in quotes, so it reads back whole.
TEST_F(IniTest, AValueReadsBackAsItWasWrittenWhateverQuotesOrBlanksItHolds)
{
    // Each value has quotes or edge blanks that a reader would strip, except "plain".
    const QStringList values{QStringLiteral("'Shop'"), QStringLiteral("\"Shop\""), QStringLiteral("''"),
                             QStringLiteral(" lead"), QStringLiteral("trail "), QStringLiteral("\"'mixed'\""),
                             QStringLiteral("it's"), QStringLiteral("'"), QStringLiteral("plain")};
    for (const QString& value : values) {
        // Resetting the file before every value proves the write, not a leftover, is what reads
        // back.
        writeFile(QStringLiteral("test.ini"), "[Config]\r\nKey=old\r\n");
        ASSERT_TRUE(ScriviIni(ini(), QStringLiteral("Config"), QStringLiteral("Key"), value).isOk());
        EXPECT_EQ(LeggiIni(ini(), QStringLiteral("Config"), QStringLiteral("Key"), QString()), value) << value.toStdString();
    }
    // The last value, plain, needs no quoting, so it is stored bare.
    EXPECT_EQ(readFile(QStringLiteral("test.ini")), QByteArray("[Config]\r\nKey=plain\r\n"));
}

// The keys of one Save go in one write, byte for byte what writing them one
// by one gives, on files made anywhere.
TEST_F(IniTest, KeysWrittenTogetherGiveTheBytesOfKeyByKeyInOneWrite)
{
    // Two sections in mixed order, with one non-Latin value that forces a windows-1252 file over
    // to UTF-8.
    const QList<IniEntry> entries{{QStringLiteral("Config"), QStringLiteral("LOUT"), QStringLiteral("7")},
                                  {QStringLiteral("Config"), QStringLiteral("TPCM"), QStringLiteral("0")},
                                  {QStringLiteral("Path"), QStringLiteral("ProjectsDir"), QStringLiteral("/p/")},
                                  {QStringLiteral("Config"), QStringLiteral("Name"), QStringLiteral("caff\u00e8")},
                                  {QStringLiteral("Config"), QStringLiteral("Sign"), QStringLiteral("\u03a9")}};
    // Files with different line ends, missing keys or sections, encodings and duplicate keys.
    const struct {
        const char* name;
        QByteArray file;
    } files[] = {
        {"crlf", "[Config]\r\nLOUT=1\r\nTPCM=5\r\n[Path]\r\nProjectsDir=/old\r\n"},
        {"lf only", "[Config]\nLOUT=1\nX=2\n"},
        {"keys missing, no final line end", "[Config]\r\nX=2"},
        {"no section at all", "; a comment\r\n"},
        {"windows-1252, a later key needs UTF-8", "[Config]\r\nName=\xE8\r\nOther=\x80\r\n"},
        {"repeated keys", "[Config]\r\nLOUT=5\r\nTPCM=1\r\nLOUT=18\r\n[Path]\r\nProjectsDir=a\r\nprojectsdir=b\r\n"},
        {"utf-8 with a mark", "\xEF\xBB\xBF[Config]\r\nLOUT=1\r\n"},
    };
    for (const auto& f : files) {
        // The reference bytes come from applying the entries one at a time to a separate file.
        writeFile(QStringLiteral("one-by-one.ini"), f.file);
        for (const IniEntry& e : entries)
            ASSERT_TRUE(ScriviIni(path(QStringLiteral("one-by-one.ini")), e.section, e.key, e.value).isOk()) << f.name;

        writeFile(QStringLiteral("test.ini"), f.file);
        int renames = 0;
        // Counts Rename calls, so the test can require that the whole batch replaces the file
        // exactly once.
        setSystemCallHookForTests([&renames](SystemCall call, const QByteArray&) {
            renames += call == SystemCall::Rename;
            return 0;
        });
        ASSERT_TRUE(writeIniKeys(ini(), entries).isOk()) << f.name;
        // Clears the hook so later writes in the loop and in other tests are not counted.
        setSystemCallHookForTests({});
        EXPECT_EQ(renames, 1) << f.name;
        EXPECT_EQ(readFile(QStringLiteral("test.ini")), readFile(QStringLiteral("one-by-one.ini"))) << f.name;
    }
}

TEST_F(IniTest, KeysWrittenTogetherGoAllOrNone)
{
    const QByteArray before = "[Config]\r\nA=1\r\n";
    writeFile(QStringLiteral("test.ini"), before);
    // The first entry is valid, but the second holds a line break, so the whole batch is refused
    // with EINVAL and A stays 1.
    EXPECT_EQ(writeIniKeys(ini(), {{QStringLiteral("Config"), QStringLiteral("A"), QStringLiteral("2")},
                                    {QStringLiteral("Config"), QStringLiteral("B"), QStringLiteral("x\ny")}})
                  .errorNumber,
              EINVAL);
    // Every write now fails with ENOSPC, whatever the path.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    EXPECT_EQ(writeIniKeys(ini(), {{QStringLiteral("Config"), QStringLiteral("A"), QStringLiteral("2")},
                                    {QStringLiteral("Config"), QStringLiteral("B"), QStringLiteral("3")}})
                  .errorNumber,
              ENOSPC);
    // After both failures the file still holds its original bytes.
    EXPECT_EQ(readFile(QStringLiteral("test.ini")), before);
    // Only test.ini remains in the folder, so neither failed batch leaves a temporary file behind.
    EXPECT_EQ(folderEntries(path(QString())), QStringList{QStringLiteral("test.ini")});
}

TEST_F(IniTest, ALineBreakInANameOrValueIsRefusedAndTheFileStays)
{
    const QByteArray before = "[Config]\r\nA=1\r\n";
    // A CR or LF in the value, the key or the section name, each of which could start a new line
    // or section in the file.
    const char* const parts[][3] = {{"Config", "A", "1\r\n[Path]"}, {"Config", "A", "x\ny"}, {"Config", "B\rC", "1"},
                                    {"Con\nfig", "A", "1"}};
    for (const auto& p : parts) {
        writeFile(QStringLiteral("test.ini"), before);
        const OpResult r = ScriviIni(ini(), QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]));
        EXPECT_TRUE(r.isFailed()) << p[0] << "/" << p[1] << "/" << p[2];
        EXPECT_EQ(r.errorNumber, EINVAL);
        EXPECT_EQ(readFile(QStringLiteral("test.ini")), before);
    }
}

// 10000 lines confirm that a write keeps every line, not just the start of the file.
TEST_F(IniTest, TenThousandLinesSurviveAWrite)
{
    QByteArray big = "[Config]\r\n";
    for (int i = 0; i < 10000; ++i)
        big += "K" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    writeFile(QStringLiteral("test.ini"), big);
    ASSERT_TRUE(ScriviIni(ini(), QStringLiteral("Config"), QStringLiteral("K5000"), QStringLiteral("x")).isOk());
    EXPECT_EQ(LeggiIni(ini(), QStringLiteral("Config"), QStringLiteral("K9999"), QString()), QStringLiteral("9999"));
    EXPECT_EQ(LeggiIni(ini(), QStringLiteral("Config"), QStringLiteral("K5000"), QString()), QStringLiteral("x"));
    // Only K5000's value changes, from "5000" (4 bytes) to "x" (1 byte), so the size shrinks by
    // exactly 3.
    EXPECT_EQ(readFile(QStringLiteral("test.ini")).size(), big.size() - 4 + 1);
}

TEST_F(IniTest, WriteNeverCreatesAFileAndSaysSo)
{
    // No file exists here, and a write must fail rather than create one, unlike a read.
    const OpResult r = ScriviIni(ini(), QStringLiteral("Config"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_TRUE(r.isFailed());
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(IniTest, FailedWriteIsReportedAndTheOldFileStays)
{
    writeFile(QStringLiteral("test.ini"), "[Config]\r\nA=1\r\n");
    // The injected ENOSPC must come back as the result's errorNumber.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    const OpResult r = ScriviIni(ini(), QStringLiteral("Config"), QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_EQ(readFile(QStringLiteral("test.ini")), QByteArray("[Config]\r\nA=1\r\n"));
}

TEST_F(IniTest, ReadOnlyFileIsNotWritten)
{
    // Permission bits do not stop root, so the test would prove nothing there.
    if (runningAsRoot())
        GTEST_SKIP() << "root ignores file permissions";
    writeFile(QStringLiteral("test.ini"), "[Config]\r\nA=1\r\n");
    // Owner read only, so the write must fail.
    QFile::setPermissions(ini(), QFileDevice::ReadOwner);
    EXPECT_TRUE(ScriviIni(ini(), QStringLiteral("Config"), QStringLiteral("A"), QStringLiteral("2")).isFailed());
    QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(QStringLiteral("test.ini")), QByteArray("[Config]\r\nA=1\r\n"));
}

TEST_F(IniTest, ReadOfAMissingFileCreatesItAfterAMessage)
{
    // A missing file gives back the default, shows one exclamation message, and leaves a file
    // holding only "[Config]\r\n".
    EXPECT_EQ(LeggiIni(ini(), QStringLiteral("Config"), QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text, QStringLiteral("Unable to find configuration file.File will be created"));
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Configuration file not found"));
    EXPECT_EQ(m_fake->messages[0].icon, Platform::Icon::Exclamation);
    EXPECT_EQ(readFile(QStringLiteral("test.ini")), QByteArray("[Config]\r\n"));
}

TEST_F(IniTest, OnlyTheSettingsFileFailingToBeCreatedEndsTheProgram)
{
    // Another file in a missing folder: the default comes back, the program goes on.
    EXPECT_EQ(LeggiIni(path(QStringLiteral("nofolder/x.ini")), QStringLiteral("Config"), QStringLiteral("A"),
                       QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(m_fake->ended);

    // Pointing the program folder at a missing folder turns the file there into the settings file,
    // whose creation failure throws ProgramEnded.
    setProgramFolderForTests(path(QStringLiteral("missing-folder")));
    // Clearing first means exactly two messages come from this call, and only the second one's
    // text is checked.
    m_fake->messages.clear();
    EXPECT_THROW(LeggiIni(path(QStringLiteral("missing-folder/TirkSoftware.ini")), QStringLiteral("Config"),
                          QStringLiteral("A"), QString()),
                 ProgramEnded);
    ASSERT_EQ(m_fake->messages.size(), 2);
    EXPECT_EQ(m_fake->messages[1].text, QStringLiteral("Unable to read configuration file.Program will be ended"));
}

TEST_F(IniTest, FindsAFileWhateverTheCaseOfItsName)
{
    // Only the uppercase name exists on disk, and the lookup uses a different case.
    writeFile(QStringLiteral("CONFIG.TXT"), "[Config]\r\nVOLU=5\r\n");
    EXPECT_EQ(LeggiIni(path(QStringLiteral("Config.txt")), QStringLiteral("Config"), QStringLiteral("VOLU"), QString()),
              QStringLiteral("5"));
    EXPECT_TRUE(ScriviIni(path(QStringLiteral("Config.txt")), QStringLiteral("Config"), QStringLiteral("VOLU"),
                          QStringLiteral("6"))
                    .isOk());
    EXPECT_EQ(readFile(QStringLiteral("CONFIG.TXT")), QByteArray("[Config]\r\nVOLU=6\r\n"));
    // The write went into CONFIG.TXT and did not create a second file with the requested spelling.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Config.txt"))));
}

} // namespace
