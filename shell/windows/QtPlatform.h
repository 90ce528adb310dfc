#pragma once
#include "shell/Platform.h"
#include "shell/windows/QtAudioPreview.h"

class QFileDialog;
class QMessageBox;

// Gives the standard buttons of a message box the texts of the language in
// use (Qt's own are English); a text the language file lacks keeps Qt's.
void localiseStandardButtons(QMessageBox& box);

// Gives Qt's own file dialog (used where the desktop offers none) the labels,
// buttons and column headings of the language in use; a text the language
// file lacks keeps Qt's. `accept` is the key of the accept button's text.
void localiseFileDialog(QFileDialog& dialog, const char* acceptKey);

// The platform on a real desktop, through Qt.
class QtPlatform final : public Platform {
public:
    Answer messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                      Answer defaultButton) override;
    bool openWithDefaultApp(const QString& path) override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;
    QString openFileDialog(const QString& title, const QString& startFolder, const QString& filter) override;
    QStringList openFilesDialog(const QString& title, const QString& startFolder, const QString& filter) override;
    QString saveFileDialog(const QString& title, const QString& startPath, const QString& filter) override;
    AudioPreview& audioPreview(int player) override { return m_players[player == 1 ? 1 : 0]; }
    int systemLocaleId() override;
    QStringList removableVolumes() override;
    void setBusyCursor(bool busy) override;
    [[noreturn]] void endProgram(int exitCode) override;
    void quitEventLoop() override;

private:
    int m_busyDepth = 0;
    QtAudioPreview m_players[kPreviewPlayers];
};
