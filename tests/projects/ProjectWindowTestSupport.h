#pragma once
#include "app/Main.h"
#include "playerconfig/frmPlayerConfig.h"
#include "tests/projects/ProjectTestSupport.h"
#include "tests/support/WindowHelpers.h"

// What the player configuration window needs to open a project: the main
// menu's hooks and a settings file beside the projects folder. The window is
// left after each test, Yes answering its question.
class ConfigWindowTest : public ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        registerAppHooks();
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n");
    }
    void TearDown() override
    {
        leave(Platform::Answer::Yes);
        ProjectsTest::TearDown();
    }

    static frmPlayerConfig& config() { return frmPlayerConfig::instance(); }
    // Leaves the player configuration window, answering its question with `answer`.
    void leave(Platform::Answer answer)
    {
        if (!config().isLoaded())
            return;
        m_fake->answers.enqueue(answer);
        config().unload();
    }
};

// The project windows as the program runs them: reached from the main menu,
// ending in the player configuration window.
class ProjectWindowsTest : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        config().Funzione = -1;
    }
    void TearDown() override
    {
        leaveConfig();
        ConfigWindowTest::TearDown();
    }

    // Leaves the player configuration window as the user does: Exit, then
    // Yes. The question is taken off the recorded messages.
    void leaveConfig()
    {
        const qsizetype before = m_fake->messages.size();
        leave(Platform::Answer::Yes);
        if (m_fake->messages.size() == before + 1)
            m_fake->messages.removeLast();
    }
};
