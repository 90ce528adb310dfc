#pragma once
#include "shell/Platform.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Thrown where the program would end: tests check it instead of exiting.
struct ProgramEnded : std::runtime_error {
    int exitCode;
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), exitCode(code) {}
};

// A preview player that plays nothing: it records what it was asked, and a
// test ends the file with finish() as the real player would at its end.
class FakeAudioPreview final : public AudioPreview {
public:
    QStringList played;      // every file given to play(), in order
    int stops = 0;           // stop() calls
    QString current;         // the file playing now; "" when idle
    bool refuseNext = false; // the next play() fails to open its file
    bool noSoundOutput = false; // every play() fails: the computer has no sound output

    bool play(const QString& file) override
    {
        played << file;
        clearFailure();
        if (refuseNext || noSoundOutput) {
            setFailure(noSoundOutput ? Failure::Kind::NoSoundOutput : Failure::Kind::Unplayable);
            refuseNext = false;
            current.clear();
            return false;
        }
        current = file;
        return true;
    }
    void stop() override
    {
        ++stops;
        current.clear();
    }
    bool isPlaying() const override { return !current.isEmpty(); }
    // The file plays to its end: the end-of-media notice follows.
    void finish()
    {
        current.clear();
        notifyEndOfMedia();
    }
    // The back end fails while the file plays, as often as it likes.
    void fail(const QString& detail)
    {
        current.clear();
        notifyPlaybackFailed(Failure::Kind::Unplayable, detail);
    }
};

// Records every call to the desktop; answers come from queues the test fills.
class FakePlatform final : public Platform {
public:
    struct Message {
        QString text, title;
        Icon icon;
        Buttons buttons;
        Answer defaultButton;
    };
    QList<Message> messages;
    QQueue<Answer> answers;          // next message-box answers; default button when empty
    QStringList opened;              // paths given to the default application
    bool noDefaultApp = false;       // the desktop has no application to open anything
    QQueue<QString> folderAnswers;   // folder picker results; "" when empty
    QStringList folderTitles;
    QStringList folderStarts;        // where each folder picker started
    QQueue<QString> fileAnswers;     // file-open dialog results; "" when empty
    QQueue<QStringList> filesAnswers; // multi-file open dialog results; empty when none queued
    QQueue<QString> saveAnswers;     // save dialog results; "" when empty
    struct FileDialog {
        QString title, start, filter;
    };
    QList<FileDialog> fileDialogs;   // every file dialog shown (open, open several, save)
    FakeAudioPreview players[kPreviewPlayers];
    int localeId = 1033;
    QStringList volumes;
    int busyDepth = 0;
    int quitCalls = 0;
    bool ended = false;

    Answer messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                      Answer defaultButton) override
    {
        messages.push_back({text, title, icon, buttons, defaultButton});
        return answers.isEmpty() ? defaultButton : answers.dequeue();
    }
    bool openWithDefaultApp(const QString& path) override
    {
        opened << path;
        return !noDefaultApp;
    }
    QString browseForFolder(const QString& title, const QString& start) override
    {
        folderTitles << title;
        folderStarts << start;
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }
    QString openFileDialog(const QString& title, const QString& start, const QString& filter) override
    {
        fileDialogs.push_back({title, start, filter});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    QStringList openFilesDialog(const QString& title, const QString& start, const QString& filter) override
    {
        fileDialogs.push_back({title, start, filter});
        return filesAnswers.isEmpty() ? QStringList() : filesAnswers.dequeue();
    }
    QString saveFileDialog(const QString& title, const QString& start, const QString& filter) override
    {
        fileDialogs.push_back({title, start, filter});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    AudioPreview& audioPreview(int player) override { return players[player == 1 ? 1 : 0]; }
    int systemLocaleId() override { return localeId; }
    QStringList removableVolumes() override { return volumes; }
    void setBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
    [[noreturn]] void endProgram(int exitCode) override
    {
        ended = true;
        throw ProgramEnded(exitCode);
    }
    void quitEventLoop() override { ++quitCalls; }
};

// The fake the test main installed; reset before each test by TestEnv.
FakePlatform& fake();
// Installs a fresh fake (called by the test fixtures).
FakePlatform& resetFake();
