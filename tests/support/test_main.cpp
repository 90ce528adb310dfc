#include "tests/support/FakePlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

// Windows run on the offscreen platform; the desktop is the recording fake.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    resetFake();
    return RUN_ALL_TESTS();
}
