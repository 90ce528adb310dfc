#pragma once
#include "app/Main.h"
#include "playerconfig/frmPlayerConfig.h"
#include "tests/projects/ProjectTestSupport.h"
#include "tests/support/WindowHelpers.h"

// The project windows as the program runs them: reached from the main menu,
// ending in the player configuration window.
class ProjectWindowsTest : public ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        registerAppHooks();
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n");
        config().Funzione = -1;
    }
    void TearDown() override
    {
        leaveConfig();
        ProjectsTest::TearDown();
    }

    static frmPlayerConfig& config() { return frmPlayerConfig::instance(); }
    // Leaves the player configuration window as the user does: Exit, then
    // Yes. The question is taken off the recorded messages.
    void leaveConfig()
    {
        if (!config().isLoaded())
            return;
        const qsizetype before = m_fake->messages.size();
        m_fake->answers.enqueue(Platform::Answer::Yes);
        config().unload();
        if (m_fake->messages.size() == before + 1)
            m_fake->messages.removeLast();
    }
};
