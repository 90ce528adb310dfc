/*
 * Starts a Qt application that keeps running when its last window closes, installs the Qt
 * platform, hands Main the arguments after the program name joined by spaces, then runs the event
 * loop.
 */
#include "app/Main.h"
#include "shell/windows/QtPlatform.h"
#include "shell/ProgramFolder.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.setApplicationName(QStringLiteral("TirkSoftware"));
    installPlatform(std::make_unique<QtPlatform>());
    setCommandLine(app.arguments().mid(1).join(QLatin1Char(' ')));
    Main();
    return app.exec();
}
