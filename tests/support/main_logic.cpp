#include "tests/support/FakePlatform.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Logic tests: an event loop for Qt's file and timer classes, no screen.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    resetFake();
    return RUN_ALL_TESTS();
}
