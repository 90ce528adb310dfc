#pragma once
#include "shell/windows/Form.h"

#include <QString>

class ClickableLabel;
class QLineEdit;

// The playlist-name dialog (window 015), shown modal by the playlist editor
// to name a new playlist. Its answer is state().answers.NomePlaylist: the text
// as typed, or "" when the user cancelled.
class frmPlaylistName final : public Form {
    Q_OBJECT
public:
    static frmPlaylistName& instance();

    // Shows the dialog and returns its answer ("" for Cancel).
    static QString askPlaylistName();

    void txtNomePlaylist_Change();
    void picOk_Click();
    void picCancel_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool onQueryUnload(UnloadMode mode) override;

private:
    frmPlaylistName() : Form(QStringLiteral("frmPlaylistName"), 15, Help::F1) {}
    void closeWith(const QString& answer);

    QString PrefissoCaratteri;
    QString TestoAvviso;

    Control<QLineEdit> txtNomePlaylist;
    Control<ClickableLabel> lblCaratteriDisponibili;
    Control<ClickableLabel> lblWarn;
};
