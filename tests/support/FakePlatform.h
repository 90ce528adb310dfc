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
    QQueue<QString> folderAnswers;   // folder picker results; "" when empty
    QStringList folderTitles;
    QQueue<QString> fileAnswers;     // file-open dialog results; "" when empty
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
    void openWithDefaultApp(const QString& path) override { opened << path; }
    QString browseForFolder(const QString& title, const QString&) override
    {
        folderTitles << title;
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }
    QString openFileDialog(const QString&, const QString&, const QString&) override
    {
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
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
