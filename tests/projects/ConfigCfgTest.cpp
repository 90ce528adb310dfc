/*
 * Tests AggiornaFile_ConfigCFG, which rewrites Config.cfg in the folder named by
 * state().project.PercorsoProgetto from the identity fields held in state().project. Each test
 * builds a project folder with makeProject, fills the fields through setIdentity, runs the writer
 * and compares the exact bytes of the file and the listing of the folder. In every case checked,
 * the file starts with a [CONFIG] section of eight CRLF lines in a fixed key order, and a Use485
 * value taken from the old file may follow as a ninth line. The read side is checked through
 * loadProjectIdentity and readUse485, and failures through the OpResult the writer returns.
 */
#include "playerconfig/SerialLineParameters.h"
#include "projects/ConfigCfg.h"
#include "projects/ProjectLoader.h"
#include "shell/SafeWrite.h"
#include "tests/projects/ProjectTestSupport.h"

#include <cerrno>

namespace {

// Fixture adding one helper to ProjectsTest; every test reads and writes the shared program state
// through state().
class ConfigCfgTest : public ProjectsTest {
protected:
    // Sets the seven identity fields the writer puts into the file, in the same order as the
    // file's lines; it leaves PercorsoProgetto alone, so each test sets the folder itself.
    void setIdentity(const QString& name, const QString& player, int16_t type, int16_t config, const QString& desc,
                     int16_t mode, int16_t analyzer)
    {
        ProgramState::Project& s = state().project;
        s.ProjectName = name;
        s.PlayerName = player;
        s.PlayerType = type;
        s.PlayerConfig = config;
        s.PlayerConfigDesc = desc;
        s.PlayerMode = mode;
        s.Analyzer = analyzer;
    }
};

// One row per project kind: the values handed to setIdentity and the exact bytes Config.cfg must
// hold afterwards.
struct KindCase {
    const char* name;
    const char* player;
    int16_t type, config;
    const char* desc;
    int16_t mode, analyzer;
    QByteArray expected;
};

TEST_F(ConfigCfgTest, WritesTheIdentityLinesByteForByteForEachKind)
{
    // The cases cover PlayerMode 1, 2 and 4 to 7, a player type of 2 with a non-zero config, all
    // numbers at -1 with empty texts (printed with a minus sign and nothing after '='), and an
    // accented name that must come out as its UTF-8 bytes.
    const KindCase cases[] = {
        {"Inputs", "Tirk", 4, 0, "Tirk (Inputs)", 1, 0,
         "[CONFIG]\r\nProjectName=Inputs\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
         "PlayerConfigDesc=Tirk (Inputs)\r\nPlayerMode=1\r\nAnalyzer=0\r\n"},
        {"Shop schedule", "Tirk", 4, 0, "Tirk (Scheduled)", 2, 1,
         "[CONFIG]\r\nProjectName=Shop schedule\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
         "PlayerConfigDesc=Tirk (Scheduled)\r\nPlayerMode=2\r\nAnalyzer=1\r\n"},
        {"P5", "Tirk", 4, 0, "Tirk (Playlist Playlists selected by input)", 5, 0,
         "[CONFIG]\r\nProjectName=P5\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
         "PlayerConfigDesc=Tirk (Playlist Playlists selected by input)\r\nPlayerMode=5\r\nAnalyzer=0\r\n"},
        {"P6", "Tirk", 4, 0, "Tirk (Playlist Weekly playlists)", 6, 0,
         "[CONFIG]\r\nProjectName=P6\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
         "PlayerConfigDesc=Tirk (Playlist Weekly playlists)\r\nPlayerMode=6\r\nAnalyzer=0\r\n"},
        {"P7", "Tirk", 4, 0, "Tirk (Playlist Playlists selected by input code)", 7, 0,
         "[CONFIG]\r\nProjectName=P7\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
         "PlayerConfigDesc=Tirk (Playlist Playlists selected by input code)\r\nPlayerMode=7\r\nAnalyzer=0\r\n"},
        {"Old Oska", "Oska", 2, 3, "Oska Player config 3", 4, 0,
         "[CONFIG]\r\nProjectName=Old Oska\r\nPlayerName=Oska\r\nPlayerType=2\r\nPlayerConfig=3\r\n"
         "PlayerConfigDesc=Oska Player config 3\r\nPlayerMode=4\r\nAnalyzer=0\r\n"},
        {"Negative", "", -1, -1, "", -1, -1,
         "[CONFIG]\r\nProjectName=Negative\r\nPlayerName=\r\nPlayerType=-1\r\nPlayerConfig=-1\r\n"
         "PlayerConfigDesc=\r\nPlayerMode=-1\r\nAnalyzer=-1\r\n"},
        {"Caff\u00e8", "Tirk", 4, 0, "Tirk (Ingressi)", 1, 0,
         "[CONFIG]\r\nProjectName=Caff\xC3\xA8\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
         "PlayerConfigDesc=Tirk (Ingressi)\r\nPlayerMode=1\r\nAnalyzer=0\r\n"},
    };
    for (const KindCase& c : cases) {
        // The name goes through fromUtf8 so the accented case becomes one character, while player
        // and description use QLatin1String because every one of them is plain ASCII.
        const QString name = QString::fromUtf8(c.name);
        state().project.PercorsoProgetto = makeProject(name, {});
        setIdentity(name, QLatin1String(c.player), c.type, c.config, QLatin1String(c.desc), c.mode, c.analyzer);
        ASSERT_TRUE(AggiornaFile_ConfigCFG().isOk()) << c.name;
        // A byte comparison also checks the CRLF line ends, the key order and that nothing follows
        // the Analyzer line.
        EXPECT_EQ(bytesOf(project(name) + QStringLiteral("/Config.cfg")), c.expected) << c.name;
        // The folder must hold only Config.cfg, so no temporary or backup file is left behind.
        EXPECT_EQ(entries(project(name)), QStringList{QStringLiteral("Config.cfg")}) << c.name;
    }
}

TEST_F(ConfigCfgTest, KeepsAUse485ValueAsTheNinthLineAndDropsEveryOtherKey)
{
    // The eight lines every case starts with; the cases differ only in whether a ninth Use485 line
    // follows.
    const QByteArray identity = "[CONFIG]\r\nProjectName=Bar\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
                                "PlayerConfigDesc=Tirk (Inputs)\r\nPlayerMode=1\r\nAnalyzer=0\r\n";
    // Use485 is kept only from the section named CONFIG in any letter case and only with a
    // non-empty value, 0 included; every other key, such as an old PlayerType or Extra, is
    // dropped. The last case writes the old file as CONFIG.CFG with bare LF ends, and the result
    // still lands in Config.cfg with CRLF.
    struct Case {
        const char* name;
        const char* fileName;
        QByteArray old;
        QByteArray expected;
    } cases[] = {
        {"use485 first, lower-case section", "Config.cfg",
         "[Config]\r\nUse485=1\r\nPlayerType=2\r\nExtra=x\r\n", identity + "Use485=1\r\n"},
        {"use485 0 kept", "Config.cfg", "[CONFIG]\r\nProjectName=Old\r\nUse485=0\r\n", identity + "Use485=0\r\n"},
        {"no use485: eight lines", "Config.cfg", "[CONFIG]\r\nProjectName=Old\r\nOther=1\r\n", identity},
        {"empty use485: eight lines", "Config.cfg", "[CONFIG]\r\nUse485=\r\n", identity},
        {"use485 in another section is not ours", "Config.cfg", "[Other]\r\nUse485=1\r\n", identity},
        {"a card's CONFIG.CFG is the same file", "CONFIG.CFG", "[CONFIG]\nUse485=1\n", identity + "Use485=1\r\n"},
    };
    for (const Case& c : cases) {
        const QString folder = makeProject(QStringLiteral("Bar"), {{QLatin1String(c.fileName), c.old}});
        state().project.PercorsoProgetto = folder;
        setIdentity(QStringLiteral("Bar"), QStringLiteral("Tirk"), 4, 0, QStringLiteral("Tirk (Inputs)"), 1, 0);
        ASSERT_TRUE(AggiornaFile_ConfigCFG().isOk()) << c.name;
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.cfg")), c.expected) << c.name;
        // With the upper-case old name, a listing of only Config.cfg shows no second file survives
        // beside the new one.
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("Config.cfg")}) << c.name;
        // The same folder name serves every case, so it is removed for the next makeProject to
        // start from scratch.
        QDir(folder).removeRecursively();
    }
}

// What the file holds reads back as it was written, quotes and blanks
// included (a reader drops one pair of quotes around a value), and beside a
// twin in other letters every reader and writer takes the program's spelling.
TEST_F(ConfigCfgTest, TheIdentityReadsBackAsWrittenFromTheProgramsOwnSpelling)
{
    // A lower-case twin config.cfg holds PlayerMode 1, so reading it instead of Config.cfg would
    // make the PlayerMode check fail; Config.txt is a further look-alike beside them.
    const QString folder = makeProject(QStringLiteral("Bar"), {{"Config.txt", "[Config]\r\n"}, {"Config.cfg", "[CONFIG]\r\n"},
                                                              {"config.cfg", "[CONFIG]\r\nPlayerType=4\r\nPlayerMode=1\r\n"}});
    state().project.PercorsoProgetto = folder;
    // Names with quotes, a leading blank and apostrophes; the last one, 'Shop', is written wrapped
    // in double quotes, as checked after the loop, and the reader strips that pair so each name
    // comes back exact.
    for (const QString& name : {QStringLiteral("\"Shop\""), QStringLiteral(" Shop"), QStringLiteral("l'ora"),
                                QStringLiteral("'"), QStringLiteral("'Shop'")}) {
        setIdentity(name, QStringLiteral("Tirk"), 4, 0, QStringLiteral("Tirk (Playlist)"), 5, 0);
        ASSERT_TRUE(AggiornaFile_ConfigCFG().isOk());
        // writeUse485 runs after each rewrite, and readUse485 must find the value in the same file
        // the identity is read from.
        ASSERT_TRUE(writeUse485(folder, true).isOk());
        // Cleared so the check below proves loadProjectIdentity set the name rather than finding
        // it left over.
        state().project.ProjectName.clear();
        ASSERT_TRUE(loadProjectIdentity(folder).loaded()) << name.toStdString();
        EXPECT_EQ(state().project.ProjectName, name);
        EXPECT_EQ(state().project.PlayerMode, 5);
        EXPECT_TRUE(readUse485(folder));
    }
    // The lower-case twin is still byte for byte as created: nothing wrote to it.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/config.cfg")), QByteArray("[CONFIG]\r\nPlayerType=4\r\nPlayerMode=1\r\n"));
    EXPECT_TRUE(bytesOf(folder + QStringLiteral("/Config.cfg")).startsWith("[CONFIG]\r\nProjectName=\"'Shop'\"\r\n"));
}

TEST_F(ConfigCfgTest, AnEmptyProjectNameBecomesTheFolderName)
{
    // The folder is named Shop while the identity's name is left empty.
    state().project.PercorsoProgetto = makeProject(QStringLiteral("Shop"), {});
    setIdentity(QString(), QStringLiteral("Tirk"), 4, 0, QStringLiteral("Tirk (Scheduled)"), 2, 0);
    ASSERT_TRUE(AggiornaFile_ConfigCFG().isOk());
    // The folder name is also stored back into the shared state, not only into the file.
    EXPECT_EQ(state().project.ProjectName, QStringLiteral("Shop"));
    EXPECT_TRUE(bytesOf(project(QStringLiteral("Shop/Config.cfg"))).startsWith("[CONFIG]\r\nProjectName=Shop\r\n"));
}

TEST_F(ConfigCfgTest, AFailedWriteKeepsTheOldFileAndTellsTheCaller)
{
    const QByteArray old = "[CONFIG]\r\nProjectName=Keep\r\nPlayerType=4\r\nPlayerMode=2\r\nUse485=1\r\n";
    state().project.PercorsoProgetto = makeProject(QStringLiteral("Keep"), {{QStringLiteral("Config.cfg"), old}});
    setIdentity(QStringLiteral("Keep"), QStringLiteral("Tirk"), 4, 0, QStringLiteral("Tirk (Scheduled)"), 2, 0);
    // From here every write fails with ENOSPC through the test hook; the hook receives the path
    // being written and ignores it.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });

    const OpResult r = AggiornaFile_ConfigCFG();
    EXPECT_TRUE(r.isFailed());
    // The failure carries the errno value and a non-empty message for the caller to show.
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_FALSE(r.message.isEmpty());
    // The old bytes and a listing of only Config.cfg show no partial or temporary file was left.
    EXPECT_EQ(bytesOf(project(QStringLiteral("Keep/Config.cfg"))), old);
    EXPECT_EQ(entries(project(QStringLiteral("Keep"))), QStringList{QStringLiteral("Config.cfg")});
}

TEST_F(ConfigCfgTest, RefusesAMissingOrEmptyProjectFolder)
{
    // Both an empty PercorsoProgetto and a path to a folder that does not exist must fail, and the
    // writer must not create the missing folder.
    setIdentity(QStringLiteral("X"), QStringLiteral("Tirk"), 4, 0, QString(), 1, 0);
    state().project.PercorsoProgetto.clear();
    EXPECT_TRUE(AggiornaFile_ConfigCFG().isFailed());
    state().project.PercorsoProgetto = project(QStringLiteral("Gone"));
    EXPECT_TRUE(AggiornaFile_ConfigCFG().isFailed());
    EXPECT_FALSE(QFileInfo::exists(project(QStringLiteral("Gone"))));
}

} // namespace
