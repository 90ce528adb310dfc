#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// One of the two built-in preview players (the windows with previews play a
// chosen file on one and a stored one on the other, independently).
class AudioPreview {
public:
    // Why a file cannot be played.
    struct Failure {
        enum class Kind { None, NoSoundOutput, Unplayable };
        Kind kind = Kind::None;
        QString detail; // Unplayable: the back end's own words, when it gave any
    };

    virtual ~AudioPreview() = default;
    // Opens the file and starts playing it; whatever played before on this
    // player stops. False when it cannot be played (nothing plays then):
    // failure() tells why.
    virtual bool play(const QString& file) = 0;
    // Stops and closes the file; nothing when idle. Gives no end-of-media notice.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Called when a file played to its end (the multimedia control's Done with
    // code 1). One handler per player; a window sets it when it loads and the
    // handler must cope with the window having been unloaded since.
    void setEndOfMedia(std::function<void()> handler) { m_endOfMedia = std::move(handler); }
    // Called when a file play() started cannot go on after all (the back end
    // failed opening or playing it), once for that file; failure() tells why.
    // Set like the end-of-media handler.
    void setPlaybackFailed(std::function<void()> handler) { m_playbackFailed = std::move(handler); }
    // Why the last file given to play() could not be played; Kind::None while it could.
    const Failure& failure() const { return m_failure; }

protected:
    void notifyEndOfMedia()
    {
        if (m_endOfMedia)
            m_endOfMedia();
    }
    // Records why the file cannot be played; after play() returned true, the
    // playback-failed handler hears of it (once for each file played).
    void setFailure(Failure::Kind kind, const QString& detail = QString())
    {
        m_failure = {kind, detail};
    }
    void notifyPlaybackFailed(Failure::Kind kind, const QString& detail = QString())
    {
        if (m_failure.kind != Failure::Kind::None)
            return;
        setFailure(kind, detail);
        if (m_playbackFailed)
            m_playbackFailed();
    }
    void clearFailure() { m_failure = {}; }

private:
    std::function<void()> m_endOfMedia;
    std::function<void()> m_playbackFailed;
    Failure m_failure;
};

// Everything that reaches the desktop or ends the process goes through this
// one interface. The program installs the Qt implementation at start-up;
// tests install a recording fake.
class Platform {
public:
    static constexpr int kPreviewPlayers = 2;

    enum class Icon { None, Information, Exclamation, Question, Critical };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Platform() = default;

    // A standard message box; returns the button pressed.
    virtual Answer messageBox(const QString& text, const QString& title, Icon icon,
                              Buttons buttons = Buttons::Ok, Answer defaultButton = Answer::Ok) = 0;
    // Opens a file or folder with the desktop's default application. False
    // when it is missing or no application could open it (callers use
    // openWithDesktop, which tells the user).
    virtual bool openWithDefaultApp(const QString& path) = 0;
    // Folder picker starting in startFolder ("" = the user's home); "" when cancelled.
    virtual QString browseForFolder(const QString& title, const QString& startFolder) = 0;
    // File-open dialog; "" when cancelled. filter like "Lists (*.txt *.m3u)".
    virtual QString openFileDialog(const QString& title, const QString& startFolder,
                                   const QString& filter) = 0;
    // File-open dialog choosing several files; empty when cancelled.
    virtual QStringList openFilesDialog(const QString& title, const QString& startFolder,
                                        const QString& filter) = 0;
    // Save dialog; startPath may name a folder or a suggested file; "" when cancelled.
    // An existing file is confirmed by the dialog itself.
    virtual QString saveFileDialog(const QString& title, const QString& startPath, const QString& filter) = 0;
    // The two preview players, 0 and 1 (kPreviewPlayers).
    virtual AudioPreview& audioPreview(int player) = 0;
    // The user's default locale as a Windows-style identifier (1040 = Italian, Italy).
    virtual int systemLocaleId() = 0;
    // Roots of the mounted removable volumes, each with a trailing separator.
    virtual QStringList removableVolumes() = 0;
    // Hourglass pointer on / back to normal.
    virtual void setBusyCursor(bool busy) = 0;
    // Ends the program at once, without any window's close handling.
    [[noreturn]] virtual void endProgram(int exitCode) = 0;
    // The last window unloaded: leave the event loop normally.
    virtual void quitEventLoop() = 0;
};

Platform& platform();
// Installs the platform; the previous one is destroyed.
void installPlatform(std::unique_ptr<Platform> p);

// The hourglass for as long as the guard lives; release() ends it early, for
// example before a message is shown.
class BusyCursor {
public:
    BusyCursor() { platform().setBusyCursor(true); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void release()
    {
        if (m_on)
            platform().setBusyCursor(false);
        m_on = false;
    }

private:
    bool m_on = true;
};

// The folder picker with `title` as its instruction, starting in startFolder
// when that is an existing folder: the chosen folder without a trailing
// separator (the root keeps its own), "" when cancelled.
QString BrowseForFolder(const QString& title, const QString& startFolder = QString());

// Lets pending window messages run (the "DoEvents" of the windows' loops).
void letEventsRun();
