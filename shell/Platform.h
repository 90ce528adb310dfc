#pragma once
#include <QString>
#include <QStringList>
#include <memory>

// Everything that reaches the desktop or ends the process goes through this
// one interface. The program installs the Qt implementation at start-up;
// tests install a recording fake.
class Platform {
public:
    enum class Icon { None, Information, Exclamation, Question, Critical };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Platform() = default;

    // A standard message box; returns the button pressed.
    virtual Answer messageBox(const QString& text, const QString& title, Icon icon,
                              Buttons buttons = Buttons::Ok, Answer defaultButton = Answer::Ok) = 0;
    // Opens a file or folder with the desktop's default application.
    virtual void openWithDefaultApp(const QString& path) = 0;
    // Folder picker; "" when cancelled.
    virtual QString browseForFolder(const QString& title, const QString& startFolder) = 0;
    // File-open dialog; "" when cancelled. filter like "Lists (*.txt *.m3u)".
    virtual QString openFileDialog(const QString& title, const QString& startFolder,
                                   const QString& filter) = 0;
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
class Clessidra {
public:
    Clessidra() { platform().setBusyCursor(true); }
    ~Clessidra() { rilascia(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
    void rilascia()
    {
        if (m_on)
            platform().setBusyCursor(false);
        m_on = false;
    }

private:
    bool m_on = true;
};

// The folder picker with `title` as its instruction: the chosen folder without
// a trailing separator (the root keeps its own), "" when cancelled.
QString BrowseForFolder(const QString& title);

// Lets pending window messages run (the "DoEvents" of the windows' loops).
void letEventsRun();
