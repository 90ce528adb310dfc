#include "tests/support/FakePlatform.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QApplication>
#include <gtest/gtest.h>

// Windows run on the offscreen platform; the desktop is the recording fake.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    keepQtSettingsOutOfHome();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    resetFake();
    // Every window a test left loaded goes, and so do unanswered modal actions.
    addAfterEachTest(unloadAllForms);
    addAfterEachTest(clearModalActions);
    return RUN_ALL_TESTS();
}
