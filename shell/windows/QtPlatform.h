#pragma once
#include "shell/Platform.h"

// The platform on a real desktop, through Qt.
class QtPlatform final : public Platform {
public:
    Answer messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                      Answer defaultButton) override;
    void openWithDefaultApp(const QString& path) override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;
    QString openFileDialog(const QString& title, const QString& startFolder, const QString& filter) override;
    int systemLocaleId() override;
    QStringList removableVolumes() override;
    void setBusyCursor(bool busy) override;
    [[noreturn]] void endProgram(int exitCode) override;
    void quitEventLoop() override;

private:
    int m_busyDepth = 0;
};
