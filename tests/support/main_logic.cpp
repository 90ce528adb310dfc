#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Logic tests: an event loop for Qt's file and timer classes, no screen.
int main(int argc, char** argv)
{
    keepQtSettingsOutOfHome();
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    resetFake();
    return RUN_ALL_TESTS();
}
