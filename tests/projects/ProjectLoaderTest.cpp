/*
 * Tests how a project folder's identity is loaded: which files must be present, how the identity
 * file's numbers are read, and that nothing from an earlier load survives a later one. Each case
 * builds a folder with makeProject, calls loadProjectIdentity, then checks the returned outcome
 * and the named file against the project fields of state(). Loading itself records no message;
 * tellMissingProjectFile is checked on its own for the text it shows. numbertext::toInt16 and
 * listProjects are also tested directly.
 */
#include "projects/ProjectLoader.h"
#include "shell/NumberText.h"
#include "shell/PlayerTypesAndModes.h"
#include "tests/projects/ProjectTestSupport.h"

#include <optional>

namespace {

using Outcome = ProjectLoad::Outcome;

// Puts the identity file's section header, in capitals, before the given lines, which end in CRLF
// as on a card.
QByteArray cfg(const char* body) { return QByteArray("[CONFIG]\r\n") + body; }

// One Config.txt body serves every case; in these tests only whether the file exists changes the
// outcome.
const QByteArray kTxt = "[Config]\r\nLOUT=14\r\n";

class ProjectLoaderTest : public ProjectsTest {};

// One row of the table: the folder's files by name, the outcome, and the file a refusal names.
struct LoadCase {
    const char* name;
    QMap<QString, QByteArray> files;
    Outcome expected;
    const char* missing; // the file the refusal names
    // Checked only when the expected outcome is Loaded, so refusals leave these at their defaults.
    int16_t type = 0, config = 0, mode = 0;
    const char* playerName = "";
    const char* projectName = "";
};

TEST_F(ProjectLoaderTest, OutcomesByFolderContent)
{
    const QByteArray db = "db";
    // Every case is made in a folder called "case", so a project with no ProjectName takes "case"
    // as its name. In the fractions case, " 3.5 " rounds to 4, 6.5 to 6 and 2.5 to 2, halves going
    // to the even number. Type 4 with mode 6 then loads without inputcfg.mdb. A type of 40000 is
    // beyond int16_t, so config.cfg is refused.
    const LoadCase cases[] = {
        {"nothing there", {}, Outcome::Refused, "Config.txt"},
        {"only the identity file", {{"Config.cfg", cfg("PlayerType=4\r\nPlayerMode=2\r\n")}}, Outcome::Refused,
         "Config.txt"},
        {"no identity file", {{"Config.txt", kTxt}}, Outcome::Refused, "config.cfg"},
        {"Tirk inputs without inputcfg.mdb",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=4\r\nPlayerMode=1\r\n")}}, Outcome::Refused,
         "inputcfg.mdb"},
        {"Tirk inputs", {{"Config.txt", kTxt}, {"Config.cfg", cfg("ProjectName=Bar\r\nPlayerType=4\r\nPlayerMode=1\r\n")},
                         {"inputcfg.mdb", db}},
         Outcome::Loaded, "", 4, 0, 1, "Tirk", "Bar"},
        {"Tirk schedule needs no inputs",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=4\r\nPlayerMode=2\r\nPlayerConfig=0\r\n")}},
         Outcome::Loaded, "", 4, 0, 2, "Tirk", "case"},
        {"Oska configuration 3 needs no inputs",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=2\r\nPlayerConfig=3\r\nPlayerMode=4\r\n")}},
         Outcome::Loaded, "", 2, 3, 4, "Oska", "case"},
        {"Oska configuration 2 needs them",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=2\r\nPlayerConfig=2\r\nPlayerMode=4\r\n")}},
         Outcome::Refused, "inputcfg.mdb"},
        {"Talvo mode 1 needs them",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=3\r\nPlayerMode=1\r\n")}}, Outcome::Refused,
         "inputcfg.mdb"},
        {"Brenno always needs them",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=1\r\nPlayerMode=5\r\n")}}, Outcome::Refused,
         "inputcfg.mdb"},
        {"card spellings", {{"CONFIG.TXT", kTxt}, {"CONFIG.CFG", "[Config]\r\nplayertype=4\r\nPLAYERMODE=1\r\n"},
                            {"INPUTCFG.MDB", db}},
         Outcome::Loaded, "", 4, 0, 1, "Tirk", "case"},
        // A folder that tells letter case apart may hold both: the program's own spelling is the file.
        {"the program's spellings beside their case twins",
         {{"Config.txt", kTxt}, {"config.txt", "[Config]\r\nLOUT=1\r\n"},
          {"Config.cfg", cfg("PlayerType=4\r\nPlayerMode=5\r\n")}, {"config.cfg", cfg("PlayerType=4\r\nPlayerMode=1\r\n")}},
         Outcome::Loaded, "", 4, 0, 5, "Tirk", "case"},
        {"numbers with blanks and fractions",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType= 3.5 \r\nPlayerMode=6.5\r\nPlayerConfig=2.5\r\n")}},
         Outcome::Loaded, "", 4, 2, 6, "Tirk", "case"},
        {"damaged: type not a number",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=abc\r\nPlayerMode=2\r\n")}, {"inputcfg.mdb", db}},
         Outcome::Refused, "config.cfg"},
        {"damaged: no mode", {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=4\r\n")}, {"inputcfg.mdb", db}},
         Outcome::Refused, "config.cfg"},
        {"damaged: type beyond 16 bits",
         {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=40000\r\nPlayerMode=2\r\n")}}, Outcome::Refused,
         "config.cfg"},
        {"damaged: empty file", {{"Config.txt", kTxt}, {"Config.cfg", ""}, {"inputcfg.mdb", db}}, Outcome::Refused,
         "config.cfg"},
    };
    for (const LoadCase& c : cases) {
        // Cleared per case so the emptiness check below sees only this load's messages.
        m_fake->messages.clear();
        const QString folder = makeProject(QStringLiteral("case"), c.files);
        const ProjectLoad e = loadProjectIdentity(folder);
        EXPECT_EQ(e.outcome, c.expected) << c.name;
        EXPECT_EQ(e.missingFile, QLatin1String(c.missing)) << c.name;
        // The folder is taken as the project path even when the load is refused.
        EXPECT_EQ(state().project.PercorsoProgetto, folder) << c.name;
        EXPECT_TRUE(m_fake->messages.isEmpty()) << c.name << ": the window shows the message";
        if (c.expected == Outcome::Loaded) {
            EXPECT_EQ(state().project.PlayerType, c.type) << c.name;
            EXPECT_EQ(state().project.PlayerConfig, c.config) << c.name;
            EXPECT_EQ(state().project.PlayerMode, c.mode) << c.name;
            EXPECT_EQ(state().project.PlayerName, QLatin1String(c.playerName)) << c.name;
            EXPECT_EQ(state().project.ProjectName, QLatin1String(c.projectName)) << c.name;
        }
        // Needed because every case reuses the folder "case": without it, one case's files would
        // be left for the next.
        QDir(folder).removeRecursively();
    }
}

TEST_F(ProjectLoaderTest, AnEmptyPathOrAMissingFolderIsIgnoredSilently)
{
    // A known earlier path shows that an ignored call leaves it untouched.
    state().project.PercorsoProgetto = QStringLiteral("/before");
    // An empty path, a path of blanks, and a folder that does not exist all give NoFolder.
    for (const QString& p : {QString(), QStringLiteral("   "), project(QStringLiteral("nope"))}) {
        EXPECT_EQ(loadProjectIdentity(p).outcome, Outcome::NoFolder);
        EXPECT_EQ(state().project.PercorsoProgetto, QStringLiteral("/before"));
    }
}

TEST_F(ProjectLoaderTest, ReadsEveryIdentityValue)
{
    // PlayerName=Wrong is in the file only to show it is ignored. Mode 6 of type 4 loads without
    // inputcfg.mdb.
    const QString folder = makeProject(
        QStringLiteral("Shop"),
        {{"Config.txt", kTxt},
         {"Config.cfg", cfg("ProjectName=Negozio\r\nPlayerName=Wrong\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
                            "PlayerConfigDesc=Tirk (Playlist Weekly playlists)\r\nPlayerMode=6\r\nAnalyzer=1\r\n")}});
    ASSERT_TRUE(loadProjectIdentity(folder).loaded());
    const ProgramState::Project& s = state().project;
    EXPECT_EQ(s.ProjectName, QStringLiteral("Negozio"));
    EXPECT_EQ(s.PlayerName, QStringLiteral("Tirk")); // derived from the type, not read
    EXPECT_EQ(s.PlayerConfigDesc, QStringLiteral("Tirk (Playlist Weekly playlists)"));
    EXPECT_EQ(s.PlayerMode, 6);
    EXPECT_EQ(s.Analyzer, 1);
}

TEST_F(ProjectLoaderTest, NothingOfThePreviousProjectLeaksIntoTheNext)
{
    const QString first = makeProject(
        QStringLiteral("First"),
        {{"Config.txt", kTxt},
         {"Config.cfg", cfg("ProjectName=First\r\nPlayerType=4\r\nPlayerConfig=1\r\nPlayerConfigDesc=Tirk (X)\r\n"
                            "PlayerMode=5\r\nAnalyzer=1\r\n")}});
    // Loading this full project first gives each later load values it could wrongly keep.
    ASSERT_TRUE(loadProjectIdentity(first).loaded());

    const QString sparse =
        makeProject(QStringLiteral("Sparse"), {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=4\r\nPlayerMode=2\r\n")}});
    // The sparse file names no config, description or analyzer, so each must go back to 0 or
    // empty.
    ASSERT_TRUE(loadProjectIdentity(sparse).loaded());
    EXPECT_EQ(state().project.ProjectName, QStringLiteral("Sparse"));
    EXPECT_EQ(state().project.PlayerConfig, 0);
    EXPECT_EQ(state().project.PlayerConfigDesc, QString());
    EXPECT_EQ(state().project.Analyzer, 0);

    // Reloaded before each refusal so the refused load starts from the full project's values.
    ASSERT_TRUE(loadProjectIdentity(first).loaded());
    const QString noMode =
        makeProject(QStringLiteral("NoMode"), {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=4\r\n")}});
    EXPECT_EQ(loadProjectIdentity(noMode).outcome, Outcome::Refused);
    EXPECT_NE(state().project.PlayerMode, 5) << "the previous project's mode must not be taken";
    EXPECT_NE(state().project.PlayerConfigDesc, QStringLiteral("Tirk (X)"));

    // Nor its type, when the refused one names none.
    ASSERT_TRUE(loadProjectIdentity(first).loaded());
    const QString noType = makeProject(QStringLiteral("NoType"),
                                       {{"Config.txt", kTxt}, {"Config.cfg", cfg("PlayerType=abc\r\nPlayerMode=2\r\n")}});
    EXPECT_EQ(loadProjectIdentity(noType).outcome, Outcome::Refused);
    // A type that cannot be read leaves PlayerType::None and an empty name, not the earlier Tirk.
    EXPECT_EQ(state().project.PlayerType, PlayerType::None) << "the previous project's type must not be taken";
    EXPECT_EQ(state().project.PlayerName, QString());
}

TEST_F(ProjectLoaderTest, TheMessageNamesTheFile)
{
    // Called directly, because a load does not show the message itself.
    tellMissingProjectFile(QStringLiteral("Config.txt"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    const FakePlatform::Message& m = m_fake->messages[0];
    EXPECT_EQ(m.text, QStringLiteral("Missing or damaged project file: 'Config.txt'\nThe project cannot be opened."));
    EXPECT_EQ(m.title, QStringLiteral("Project not loaded"));
    EXPECT_EQ(m.icon, Platform::Icon::Information);
    EXPECT_EQ(m.buttons, Platform::Buttons::Ok);
}

// Blanks around a number are trimmed, and halves round to even (2.5 to 2, 3.5 to 4). Exponents are
// read, so 1e2 is 100. Values beyond int16_t, an empty text, trailing letters, nan and inf give no
// value.
TEST(ProjectNumbers, ReadLikeTheIdentityFileWantsThem)
{
    const struct {
        const char* text;
        std::optional<int16_t> value;
    } cases[] = {
        {"4", 4},         {" 4 ", 4},      {"-1", -1},    {"2.5", 2},         {"3.5", 4},
        {"32767", 32767}, {"-32768", -32768}, {"32768", {}}, {"1e2", 100},    {"", {}},
        {"abc", {}},      {"4x", {}},      {"nan", {}},   {"inf", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbertext::toInt16(QLatin1String(c.text)), c.value) << c.text;
}

TEST_F(ProjectLoaderTest, ListsTheFoldersHoldingBothFilesSortedByName)
{
    // Only alpha and Beta hold both files. Gamma and delta lack one, and epsilon's Config.txt is a
    // folder. alpha shows that file names match in any letter case.
    makeProject(QStringLiteral("Beta"), {{"Config.txt", kTxt}, {"Config.cfg", cfg("")}});
    makeProject(QStringLiteral("alpha"), {{"CONFIG.TXT", kTxt}, {"config.CFG", cfg("")}});
    makeProject(QStringLiteral("Gamma"), {{"Config.txt", kTxt}});
    makeProject(QStringLiteral("delta"), {{"Config.cfg", cfg("")}});
    makeProject(QStringLiteral("epsilon"), {{"Config.txt/inner", ""}, {"Config.cfg", cfg("")}});
    // A Config.txt in the projects folder itself does not list that folder.
    writeFile(QStringLiteral("Projects/Config.txt"), kTxt);
    // Sorted without regard to case, so alpha comes before Beta.
    EXPECT_EQ(listProjects(state().settings.ProjectsDir), (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
    // A trailing slash on the projects folder gives the same list.
    EXPECT_EQ(listProjects(state().settings.ProjectsDir + QLatin1Char('/')),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
    // A projects folder that does not exist gives an empty list.
    EXPECT_TRUE(listProjects(path(QStringLiteral("Missing"))).isEmpty());
}

} // namespace
