#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Log.h"
#include "shell/Settings.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class LanguageTest : public ProgramFolderTest {
protected:
    void languages(bool english, bool italian)
    {
        if (english)
            writeFile(QStringLiteral("Language/English.lan"), "[Strings]\r\n0020000=Main\r\n");
        if (italian)
            writeFile(QStringLiteral("Language/Italiano.lan"), "[Strings]\r\n0020000=Principale\r\n");
    }
    void settings(const QByteArray& body) { writeFile(QStringLiteral("TirkSoftware.ini"), body); }
};

TEST_F(LanguageTest, ChoosesTheLanguageFile)
{
    struct Case {
        const char* name;
        int locale;
        bool italianPresent;
        QByteArray settings;
        const char* expected;
    } const cases[] = {
        {"italian system", 1040, true, "[Config]\r\n", "Italiano.lan"},
        {"italian system without the italian file", 1040, false, "[Config]\r\n", "English.lan"},
        {"other system", 1033, true, "[Config]\r\n", "English.lan"},
        {"setting wins", 1033, true, "[Config]\r\nLanguageFile=Italiano.lan\r\n", "Italiano.lan"},
        {"setting naming a missing file falls back", 1033, true, "[Config]\r\nLanguageFile=Deutsch.lan\r\n",
         "English.lan"},
        {"setting with a path falls back", 1033, true, "[Config]\r\nLanguageFile=../../etc/passwd\r\n",
         "English.lan"},
    };
    for (const Case& c : cases) {
        QDir(path(QStringLiteral("Language"))).removeRecursively();
        languages(true, c.italianPresent);
        settings(c.settings);
        m_fake->localeId = c.locale;
        ImpostaFileLingua();
        EXPECT_EQ(state().settings.FileLingua, path(QStringLiteral("Language/")) + QLatin1String(c.expected)) << c.name;
    }
}

TEST_F(LanguageTest, MissingEnglishFileEndsTheProgramWithItsMessage)
{
    settings("[Config]\r\n");
    EXPECT_THROW(ImpostaFileLingua(), ProgramEnded);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text,
              QStringLiteral("Unable to locate the language file 'English.lan'\r\nCopy the language file in the "
                             "language directory\r\nand start the configuration program"));
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Language file not found"));
}

TEST_F(LanguageTest, TextsAreCutAt253CharactersAndMissingOnesAreEmpty)
{
    const QByteArray longText(300, 'y');
    writeFile(QStringLiteral("Language/English.lan"), "[Strings]\r\n0090013=" + longText + "\r\n");
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    EXPECT_EQ(LeggiStringaLingua("0090013").size(), 253);
    // Characters, not UTF-16 units: one beyond the Basic Multilingual Plane is never cut in half.
    const QByteArray face = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 units
    writeFile(QStringLiteral("Language/English.lan"),
              "[Strings]\r\n0090013=" + QByteArray(252, 'y') + face.repeated(30) + "\r\n");
    EXPECT_EQ(LeggiStringaLingua("0090013"), QString(252, QLatin1Char('y')) + QString::fromUtf8(face));
    // A key worked out as the program runs is the same seven digits.
    EXPECT_EQ(languageKey(9, 13), QStringLiteral("0090013"));
    EXPECT_EQ(languageKey(901, 1100), QStringLiteral("9011100"));
    EXPECT_EQ(LeggiStringaLingua("9013"), QString()); // looked up exactly as passed
    state().settings.FileLingua = path(QStringLiteral("Language/Missing.lan"));
    EXPECT_EQ(LeggiStringaLingua("0090013"), QString());
    EXPECT_EQ(LeggiIniLingua(state().settings.FileLingua, QStringLiteral("Strings"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(QFile::exists(state().settings.FileLingua)); // never created
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

TEST_F(LanguageTest, OwnSentencesFillTheirValuesOnceAndFallBackToEnglish)
{
    writeFile(QStringLiteral("Language/English.lan"),
              "[Strings]\r\n0090013=Window text\r\n9011116=Cannot read \"%1\" (%2).\r\n9011121=\"%1\" does not exist.\r\n"
              "9011150=No project folder.\r\n");
    writeFile(QStringLiteral("Language/Other.lan"), "[Strings]\r\n9011116=\"%1\" illeggibile (%2).\r\n");
    state().settings.FileLingua = path(QStringLiteral("Language/Other.lan"));
    // A value holding "%2" stays as it is; a placeholder without a value too.
    EXPECT_EQ(LeggiStringaLingua("9011116", {QStringLiteral("a%2b"), QStringLiteral("x")}),
              QStringLiteral("\"a%2b\" illeggibile (x)."));
    EXPECT_EQ(LeggiStringaLingua("9011116", {QStringLiteral("a")}), QStringLiteral("\"a\" illeggibile (%2)."));
    // A key the language in use lacks reads in English; without any text the values are still shown.
    EXPECT_EQ(LeggiStringaLingua("9011121", {QStringLiteral("f")}), QStringLiteral("\"f\" does not exist."));
    // An own sentence without values reads in English too; a window's own text stays as the language has it.
    EXPECT_EQ(LeggiStringaLingua("9011150"), QStringLiteral("No project folder."));
    EXPECT_EQ(LeggiStringaLingua("0090013"), QString());
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Language/English.lan"))));
    EXPECT_EQ(LeggiStringaLingua("9011121", {QStringLiteral("f")}), QStringLiteral("9011121: f"));
}

// The reader's rules hold for every file it reads, and each file gives its
// own texts however the program goes from one to the other: a language
// chosen anew, English standing in, another program folder.
TEST_F(LanguageTest, EachFileReadsByTheReadersRules)
{
    writeFile(QStringLiteral("Language/English.lan"),
              "0020000=before any section\r\n[Strings]\r\n 0020000 = Main \r\n0020000=Second\n"
              "; 0020001=a comment\r\n[HelpFiles]\r\n001=Guide.htm\r\n[strings]\r\n0020001=in a later section\r\n");
    writeFile(QStringLiteral("Language/Bom.lan"), "\xEF\xBB\xBF[STRINGS]\n0020000=Principale\r\n0020001=Città\r\n");
    writeFile(QStringLiteral("Language/Windows.lan"), "[Strings]\r\n0020000=Citt\xE0\r\n");
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        QString expected;
    } const cases[] = {
        {"English.lan", "Strings", "0020000", QStringLiteral("Main")}, // blanks around, the first of two
        {"English.lan", " strings ", "0020000", QStringLiteral("Main")},
        {"English.lan", "Strings", "0020001", QString()}, // a comment; a later section of the name is not read
        {"English.lan", "HelpFiles", "001", QStringLiteral("Guide.htm")},
        {"Bom.lan", "Strings", "0020000", QStringLiteral("Principale")},
        {"Bom.lan", "Strings", "0020001", QStringLiteral("Citt\u00E0")},
        {"Windows.lan", "Strings", "0020000", QStringLiteral("Citt\u00E0")},
        {"Missing.lan", "Strings", "0020000", QString()},
    };
    // Twice through, each file after another, so that a file read before is read again from where it is kept.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(LeggiIniLingua(path(QStringLiteral("Language/")) + QLatin1String(c.file),
                                     QLatin1String(c.section), QLatin1String(c.key), QString()),
                      c.expected)
                << c.file << " " << c.section << " " << c.key;

    // The language in use lacks the text: English stands in, and the language in use keeps its own.
    writeFile(QStringLiteral("Language/Other.lan"), "[Strings]\r\n9011121=\"%1\" manca.\r\n");
    writeFile(QStringLiteral("Language/English.lan"),
              "[Strings]\r\n9011121=\"%1\" is missing.\r\n9011150=No project folder.\r\n");
    state().settings.FileLingua = path(QStringLiteral("Language/Other.lan"));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(LeggiStringaLingua("9011150"), QStringLiteral("No project folder."));
        EXPECT_EQ(LeggiStringaLingua("9011121", {QStringLiteral("f")}), QStringLiteral("\"f\" manca."));
    }

    // Another program folder holding files of the same names: its own texts.
    const QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.filePath(QStringLiteral("Language"))));
    QFile lan(other.filePath(QStringLiteral("Language/English.lan")));
    ASSERT_TRUE(lan.open(QIODevice::WriteOnly));
    lan.write("[Strings]\r\n9011150=Elsewhere.\r\n");
    lan.close();
    setProgramFolderForTests(other.path());
    EXPECT_EQ(LeggiStringaLingua("9011150"), QStringLiteral("Elsewhere."));
    state().settings.FileLingua = other.filePath(QStringLiteral("Language/English.lan"));
    EXPECT_EQ(LeggiStringaLingua("9011121", {QStringLiteral("f")}), QStringLiteral("9011121: f"));
}

// Edits that keep the size and land within the same second (or the same
// nanosecond, as a file replaced by a rename can) are seen all the same.
TEST_F(LanguageTest, EveryChangeOfTheLanguageFileIsSeen)
{
    const QString lan = path(QStringLiteral("Language/English.lan"));
    state().settings.FileLingua = lan;
    const auto stamp = [&lan](const timespec& when) {
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lan).constData(), times, 0), 0);
    };
    const timespec first{1700000000, 100};
    writeFile(QStringLiteral("Language/English.lan"), "[Strings]\r\n0020000=AAAA\r\n");
    stamp(first);
    ASSERT_EQ(LeggiStringaLingua("0020000"), QStringLiteral("AAAA"));

    // Same size, the time moved by a nanosecond only.
    writeFile(QStringLiteral("Language/English.lan"), "[Strings]\r\n0020000=BBBB\r\n");
    stamp({first.tv_sec, first.tv_nsec + 1});
    EXPECT_EQ(LeggiStringaLingua("0020000"), QStringLiteral("BBBB"));

    // Same size and the very same time, but another file put in its place.
    writeFile(QStringLiteral("Language/new.lan"), "[Strings]\r\n0020000=CCCC\r\n");
    ASSERT_TRUE(QFile::remove(lan));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("Language/new.lan")), lan));
    stamp({first.tv_sec, first.tv_nsec + 1});
    EXPECT_EQ(LeggiStringaLingua("0020000"), QStringLiteral("CCCC"));
}

TEST_F(LanguageTest, HelpOpensTheNamedDocumentOrTheHelpFolder)
{
    const QString lan = path(QStringLiteral("Language/English.lan"));
    state().settings.FileLingua = lan;
    writeFile(QStringLiteral("Language/English.lan"), "[HelpFiles]\r\n001=Guide.htm\r\n");
    openHelpDocument();
    writeFile(QStringLiteral("Language/English.lan"), "[HelpFiles]\r\n001=\r\n");
    openHelpDocument();
    writeFile(QStringLiteral("Language/English.lan"), "[HelpFiles]\r\n001=../../secret.htm\r\n");
    openHelpDocument();
    QFile::remove(lan);
    openHelpDocument(); // a missing language file: nothing created, nothing ended
    EXPECT_FALSE(QFile::exists(lan));
    EXPECT_FALSE(m_fake->ended);
    EXPECT_TRUE(m_fake->messages.isEmpty());
    const QString folder = path(QStringLiteral("Help/"));
    EXPECT_EQ(m_fake->opened, (QStringList{folder + QStringLiteral("Guide.htm"), folder, folder, folder}));
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(LanguageTest, DebugLogIsSwitchedByTheSettingAndWritesDayFiles)
{
    writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\nEnableDebug=1\r\n");
    InizializzaLog();
    EXPECT_TRUE(state().settings.DebugAbilitato);
    EXPECT_TRUE(QDir(path(QStringLiteral("Logs"))).exists());
    InizializzaLog(); // the folder already there: still on
    EXPECT_TRUE(state().settings.DebugAbilitato);

    writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\nEnableDebug=yes\r\n");
    InizializzaLog();
    EXPECT_FALSE(state().settings.DebugAbilitato);

    ScriviLog(QStringLiteral("first"));
    ScriviLog(QStringLiteral("second"));
    const QString name = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    const QList<QByteArray> lines = readFile(QStringLiteral("Logs/") + name).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" first\r"));
    EXPECT_TRUE(lines[1].endsWith(" second\r"));
    EXPECT_EQ(lines[0].indexOf(' '), 8); // HH:mm:ss
}

} // namespace

namespace {

TEST_F(LanguageTest, BrowseForFolderGivesTheFolderOrEmptyOnCancel)
{
    m_fake->folderAnswers << QStringLiteral("/music/") << QStringLiteral("/") << QString();
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Choose")), QStringLiteral("/music"));
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Choose")), QStringLiteral("/"));
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Choose")), QString());
    EXPECT_EQ(m_fake->folderTitles.first(), QStringLiteral("Choose"));
}

// A file's name in a notice is told whole, so the user can find the file;
// only a text no file could be named (longer than NAME_MAX bytes) is cut,
// and nothing in it breaks the message's lines.
TEST(NamesInMessages, AFilesNameShowsWholeAndOnlyAnImpossibleOneIsCut)
{
    const QString longest = QString(251, QLatin1Char('n')) + QStringLiteral(".mp3"); // 255 bytes
    EXPECT_EQ(fileNameForMessage(longest), longest);
    EXPECT_EQ(fileNameForMessage(QStringLiteral("Who Are You?\n.mp3")), QStringLiteral("Who Are You??.mp3"));
    const QString impossible = QString(10'000, QLatin1Char('x'));
    EXPECT_EQ(fileNameForMessage(impossible), shortForMessage(impossible));
    EXPECT_EQ(shortForMessage(impossible).size(), 83);
}

} // namespace
