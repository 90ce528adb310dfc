#include "shell/Platform.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

// Used until the program installs its own: keeps logic usable without a screen.
class HeadlessPlatform final : public Platform {
public:
    Answer messageBox(const QString&, const QString&, Icon, Buttons, Answer def) override { return def; }
    void openWithDefaultApp(const QString&) override {}
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    QString openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
    int systemLocaleId() override { return 1033; }
    QStringList removableVolumes() override { return {}; }
    void setBusyCursor(bool) override {}
    [[noreturn]] void endProgram(int exitCode) override { std::exit(exitCode); }
    void quitEventLoop() override { QCoreApplication::quit(); }
};

std::unique_ptr<Platform>& slot()
{
    static std::unique_ptr<Platform> p = std::make_unique<HeadlessPlatform>();
    return p;
}

} // namespace

Platform& platform() { return *slot(); }

void installPlatform(std::unique_ptr<Platform> p)
{
    if (p)
        slot() = std::move(p);
}

void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString BrowseForFolder(const QString& title)
{
    QString folder = platform().browseForFolder(title, QString());
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
