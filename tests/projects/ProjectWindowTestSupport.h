#pragma once
#include "app/Main.h"
#include "projects/PlayerConfigHandOff.h"
#include "tests/projects/ProjectTestSupport.h"
#include "tests/support/WindowHelpers.h"

// The project windows as the program runs them: reached from the main menu,
// the hand-off to the player configuration window starting unused.
class ProjectWindowsTest : public ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        registerAppHooks();
        registroPlayerConfig() = {};
    }
};
