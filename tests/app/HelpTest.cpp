// The help of every window, in one place: a window with help opens the help
// document by F1 and by its help picture; the others ignore F1. A window that
// gets help is added to the table.
#include "app/Main.h"
#include "app/frmConfig.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "projects/frmCaricaProgetto.h"
#include "projects/frmWizardPanel1.h"
#include "shell/ProgramState.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/frmProgress.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QDir>
#include <QLabel>
#include <functional>

namespace {

// A name for failure messages plus a function that fetches the window's singleton only when the
// loop reaches that row.
struct Window {
    const char* name;
    std::function<Form&()> instance;
};

// Each window here is loaded, checked and unloaded before the next, so no window's state carries
// into the next one.
const Window kWithHelp[] = {
    {"frmMain", []() -> Form& { return frmMain::instance(); }},
    {"frmConfig", []() -> Form& { return frmConfig::instance(); }},
    {"frmCaricaProgetto", []() -> Form& { return frmCaricaProgetto::instance(); }},
    {"frmWizardPanel1", []() -> Form& { return frmWizardPanel1::instance(); }},
};

// The second test requires each of these windows to have no picHelp control at all, not just a
// hidden one.
const Window kWithoutHelp[] = {
    {"frmSplash", []() -> Form& { return frmSplash::instance(); }},
    {"frmProgress", []() -> Form& { return frmProgress::instance(); }},
    {"frmCopyProgress", []() -> Form& { return frmCopyProgress::instance(); }},
};

class HelpTest : public ProgramFolderTest {
protected:
    // The base setup comes first because the resources, the language path and the ini are all
    // placed inside its program folder; the projects folder is created so it exists when windows
    // that use ProjectsDir load.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        registerAppHooks();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        state().settings.ProjectsDir = path(QStringLiteral("Projects"));
        QDir().mkpath(state().settings.ProjectsDir);
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\nLanguageFile=English.lan\r\n");
    }
    // unloadAllForms clears every loaded window, so each loop pass starts with none loaded.
    static void leave(Form& f)
    {
        f.widget()->hide(); // the settings window would restart the program on its unload
        unloadAllForms();
    }
};

TEST_F(HelpTest, F1AndTheHelpPictureOpenTheHelpDocument)
{
    const QString guide = path(QStringLiteral("Help/Guide.htm"));
    for (const Window& w : kWithHelp) {
        // Cleared for each window, so the expected list holds exactly this window's two openings:
        // one from F1, then one from the picture.
        m_fake->opened.clear();
        Form& f = w.instance();
        f.load();
        ASSERT_TRUE(f.hasHelp()) << w.name;
        pressKey(f.widget(), Qt::Key_F1);
        click(f, QStringLiteral("picHelp"));
        // Both entries are the same absolute path, e.g. <program folder>/Help/Guide.htm twice, in
        // the order F1 then click.
        EXPECT_EQ(m_fake->opened, (QStringList{guide, guide})) << w.name;
        // The picture comes from the pictures compiled into the program.
        EXPECT_FALSE(f.control<QLabel>(QStringLiteral("picHelp"))->pixmap().isNull()) << w.name;
        EXPECT_EQ(f.control<QWidget>(QStringLiteral("picHelp"))->toolTip(), QStringLiteral("Help (F1)")) << w.name;
        leave(f);
    }
    // Checked once after all windows: no message box was shown, and every busy state that was
    // raised was lowered again, leaving busyDepth at 0.
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(HelpTest, WindowsWithoutHelpIgnoreF1)
{
    for (const Window& w : kWithoutHelp) {
        Form& f = w.instance();
        f.load();
        EXPECT_FALSE(f.hasHelp()) << w.name;
        pressKey(f.widget(), Qt::Key_F1);
        EXPECT_EQ(f.control<QWidget>(QStringLiteral("picHelp")), nullptr) << w.name;
        leave(f);
    }
    // No window in the list opened anything, so F1 did nothing on any of them.
    EXPECT_TRUE(m_fake->opened.isEmpty());
}

TEST_F(HelpTest, WithoutAnApplicationForTheDocumentTheUserIsToldWhichFile)
{
    // The fake reports no application for the document, so opening fails and exactly one message
    // must end with the full guide path on its own last line.
    m_fake->noDefaultApp = true;
    frmMain::instance().show();
    click(frmMain::instance(), QStringLiteral("picHelp"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages[0].text.endsWith(QLatin1Char('\n') + path(QStringLiteral("Help/Guide.htm"))));
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(QStringLiteral("The file could not be opened")));
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("File not opened"));
    EXPECT_EQ(m_fake->busyDepth, 0);
}

} // namespace
