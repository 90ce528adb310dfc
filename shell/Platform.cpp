/*
 * Keeps the process's one Platform in a function-local static slot. The slot starts with a
 * headless implementation that answers every request with a default or empty result, until
 * installPlatform replaces it. Every platform() call goes through slot(), so code run without a
 * screen still gets an object. BrowseForFolder wraps the picker with a start-folder check and
 * trims the trailing separator.
 */
#include "shell/Platform.h"
#include "shell/PathFunctions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdlib>

namespace {

class SilentPreview final : public AudioPreview {
public:
    bool play(const QString&) override
    {
        // Records NoSoundOutput before returning false, so failure() read after play() tells why;
        // the playback-failed handler is not called.
        setFailure(Failure::Kind::NoSoundOutput);
        return false;
    }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

// Used until the program installs its own: keeps logic usable without a screen.
class HeadlessPlatform final : public Platform {
public:
    // Returns the caller's default answer, so code without a screen takes the path the dialog
    // marks as default.
    Answer messageBox(const QString&, const QString&, Icon, Buttons, Answer def) override { return def; }
    bool openWithDefaultApp(const QString&) override { return false; }
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    QString openFileDialog(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFilesDialog(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileDialog(const QString&, const QString&, const QString&) override { return {}; }
    // Any player number other than 1 maps to player 0, so no index reaches past m_players.
    AudioPreview& audioPreview(int player) override { return m_players[player == 1 ? 1 : 0]; }
    int systemLocaleId() override { return 1033; }
    QStringList removableVolumes() override { return {}; }
    void setBusyCursor(bool) override {}
    // std::exit does not unwind the stack, so no caller's local objects are destroyed.
    [[noreturn]] void endProgram(int exitCode) override { std::exit(exitCode); }
    void quitEventLoop() override { QCoreApplication::quit(); }

private:
    SilentPreview m_players[kPreviewPlayers];
};

std::unique_ptr<Platform>& slot()
{
    // The object is created on first use, so a platform() call made during another file's static
    // initialisation still finds one.
    static std::unique_ptr<Platform> p = std::make_unique<HeadlessPlatform>();
    return p;
}

} // namespace

Platform& platform() { return *slot(); }

void installPlatform(std::unique_ptr<Platform> p)
{
    // A null pointer is ignored, so the slot never holds null. A non-null one destroys the
    // previous platform, and references taken from platform() before then must not be used.
    if (p)
        slot() = std::move(p);
}

void letEventsRun()
{
    // processEvents needs an application object; without one the call does nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString BrowseForFolder(const QString& title, const QString& startFolder)
{
    // A start folder that is not an existing directory becomes "", which the picker takes as the
    // user's home. The trimmed text is what gets passed.
    const QString start = QFileInfo(startFolder.trimmed()).isDir() ? startFolder.trimmed() : QString();
    // A cancel's "" stays "", and a lone "/" keeps its separator.
    return withoutTrailingSeparator(platform().browseForFolder(title, start));
}
