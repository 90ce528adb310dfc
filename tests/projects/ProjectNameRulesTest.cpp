#include "projects/ProjectNameRules.h"
#include "tests/projects/ProjectTestSupport.h"

#include <cerrno>

namespace {

class ProjectNameRulesTest : public ProjectsTest {};

// The one check of a new project's name, made by the wizard, the name prompt
// and the card import alike: the first rule that fails is the answer.
TEST_F(ProjectNameRulesTest, ChecksAndFolderNamesAsATable)
{
    makeProject(QStringLiteral("Shop"), {});
    const QString longAscii(255, QLatin1Char('a'));
    const struct {
        QString name;
        NewProjectName check;
        int folderError;
    } cases[] = {
        {QStringLiteral("Bar Roma"), NewProjectName::Usable, 0},
        {QStringLiteral("a\\b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a/b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a:b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a?b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a\"b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a<b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a>b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("a|b"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral(":"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QString(), NewProjectName::Empty, EINVAL},
        // Passes the other checks; a card's file system or Windows refuses it as a folder name.
        {QStringLiteral("a*b"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("   "), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("Shop "), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("Shop."), NewProjectName::NotForTheCard, EINVAL},
        // Folders that exist (the projects folder and its parent), but no project.
        {QStringLiteral("."), NewProjectName::Dots, EINVAL},
        {QStringLiteral(".."), NewProjectName::Dots, EINVAL},
        {QStringLiteral("tab\there"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("CON"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("nul"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("Aux.txt"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("COM1"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("lpt9"), NewProjectName::NotForTheCard, EINVAL},
        {QStringLiteral("CONSOLE"), NewProjectName::Usable, 0},
        {QStringLiteral("COM10"), NewProjectName::Usable, 0},
        {QStringLiteral("Nulla"), NewProjectName::Usable, 0},
        {QStringLiteral(".hidden start"), NewProjectName::Usable, 0},
        // The import's cleanup takes folders so named for its own: no project may begin so.
        {QStringLiteral(".tirk-new-a1B2c3"), NewProjectName::Reserved, 0},
        {QStringLiteral(".TIRK-NEW-mine"), NewProjectName::Reserved, 0},
        {QStringLiteral(".tirk-new"), NewProjectName::Usable, 0},
        {longAscii, NewProjectName::Usable, 0},
        {longAscii + QLatin1Char('a'), NewProjectName::NotForTheCard, ENAMETOOLONG},
        {QString(128, QChar(0x00E8)), NewProjectName::NotForTheCard, ENAMETOOLONG}, // 256 bytes in UTF-8
        {QString(127, QChar(0x00E8)), NewProjectName::Usable, 0},
        {QStringLiteral("Vol..2"), NewProjectName::Usable, 0},
        {QString::fromUtf8("caff\u00e8"), NewProjectName::Usable, 0},
        {QStringLiteral("../x"), NewProjectName::ForbiddenCharacter, EINVAL},
        {QStringLiteral("Shop"), NewProjectName::FolderExists, 0},
        {QStringLiteral("SHOP"), NewProjectName::FolderExists, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkNewProjectName(c.name, state().settings.ProjectsDir), c.check) << c.name.toStdString();
        EXPECT_EQ(folderNameError(c.name), c.folderError) << c.name.toStdString();
    }
}

TEST_F(ProjectNameRulesTest, TheNoteListsTheEightCharactersAndTheAsterisk)
{
    EXPECT_EQ(forbiddenCharactersText(), QStringLiteral(" \\ / : ? \" < > | *"));
}

} // namespace
