#include "projects/ProjectNameRules.h"
#include "tests/projects/ProjectTestSupport.h"

#include <cerrno>

namespace {

class ProjectNameRulesTest : public ProjectsTest {};

TEST_F(ProjectNameRulesTest, ChecksAndFolderNamesAsATable)
{
    makeProject(QStringLiteral("Shop"), {});
    const QString longAscii(255, QLatin1Char('a'));
    const struct {
        QString name;
        VerificaNome check;
        int folderError;
    } cases[] = {
        {QStringLiteral("Bar Roma"), VerificaNome::Valido, 0},
        {QStringLiteral("a\\b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a/b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a:b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a?b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a\"b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a<b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a>b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral("a|b"), VerificaNome::CarattereVietato, EINVAL},
        {QStringLiteral(":"), VerificaNome::CarattereVietato, EINVAL},
        {QString(), VerificaNome::Vuoto, EINVAL},
        // Passes the name checks; the card's file system refuses it at creation.
        {QStringLiteral("a*b"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("   "), VerificaNome::Valido, EINVAL},
        {QStringLiteral("Shop "), VerificaNome::Valido, EINVAL},
        {QStringLiteral("Shop."), VerificaNome::Valido, EINVAL},
        {QStringLiteral(".."), VerificaNome::CartellaEsistente, EINVAL},
        {QStringLiteral("tab\there"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("CON"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("nul"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("Aux.txt"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("COM1"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("lpt9"), VerificaNome::Valido, EINVAL},
        {QStringLiteral("CONSOLE"), VerificaNome::Valido, 0},
        {QStringLiteral("COM10"), VerificaNome::Valido, 0},
        {QStringLiteral("Nulla"), VerificaNome::Valido, 0},
        {QStringLiteral(".hidden start"), VerificaNome::Valido, 0},
        {longAscii, VerificaNome::Valido, 0},
        {longAscii + QLatin1Char('a'), VerificaNome::Valido, ENAMETOOLONG},
        {QString(128, QChar(0x00E8)), VerificaNome::Valido, ENAMETOOLONG}, // 256 bytes in UTF-8
        {QString(127, QChar(0x00E8)), VerificaNome::Valido, 0},
        {QStringLiteral("Shop"), VerificaNome::CartellaEsistente, 0},
        {QStringLiteral("SHOP"), VerificaNome::CartellaEsistente, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verificaNomeProgetto(c.name, state().settings.ProjectsDir), c.check) << c.name.toStdString();
        EXPECT_EQ(erroreNomeCartella(c.name), c.folderError) << c.name.toStdString();
    }
}

TEST_F(ProjectNameRulesTest, TheNoteListsTheEightCharactersAndTheAsterisk)
{
    EXPECT_EQ(elencoCaratteriVietati(), QStringLiteral(" \\ / : ? \" < > | *"));
}

TEST_F(ProjectNameRulesTest, CreatesOneFolderLevelOrSaysWhyNot)
{
    const QString dir = state().settings.ProjectsDir;
    EXPECT_TRUE(creaCartellaProgetto(percorsoNuovoProgetto(dir, QStringLiteral("New one"))).isOk());
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/New one")).isDir());

    const struct {
        QString path;
        int error;
    } refused[] = {
        {percorsoNuovoProgetto(dir, QStringLiteral("New one")), EEXIST},
        {percorsoNuovoProgetto(dir, QStringLiteral("NEW ONE")), EEXIST}, // Windows sees one name
        {percorsoNuovoProgetto(dir, QStringLiteral("a*b")), EINVAL},
        {percorsoNuovoProgetto(dir, QStringLiteral("CON")), EINVAL},
        {percorsoNuovoProgetto(dir + QStringLiteral("/missing"), QStringLiteral("x")), ENOENT},
    };
    for (const auto& c : refused) {
        const OpResult r = creaCartellaProgetto(c.path);
        EXPECT_TRUE(r.isFailed()) << c.path.toStdString();
        EXPECT_EQ(r.errorNumber, c.error) << c.path.toStdString();
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("New one")});
}

} // namespace
