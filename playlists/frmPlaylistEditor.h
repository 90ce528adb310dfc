#pragma once
#include "playlists/PlaylistEditorSession.h"
#include "playlists/PlaylistModel.h"
#include "shell/windows/Form.h"

#include <QPointer>
#include <QString>

class ClickableLabel;
class FormTimer;
class Mp3ChooserPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QTableView;
class Shape;
struct Mp3Reading;

// The playlist editor (window 005): the playlists of the open project, edited
// on a working copy of playlist.mdb that Save commits and Cancel drops. Opened
// not modal by the player configuration's playlist button (openFor), which is
// shown again when the editor closes.
class frmPlaylistEditor final : public Form {
    Q_OBJECT
public:
    static frmPlaylistEditor& instance();

    // Opens the editor on the current project for `caller`, which is shown
    // again when the editor closes. When the project's playlists cannot be
    // edited (a kind the editor does not know, playlist.mdb missing or not
    // ours, the working copy failing) the user is told why and the editor
    // does not open: false, and the caller stays as it is.
    static bool openFor(Form* caller);

    // The window shown again when this one closes (set by openFor); cleared then.
    Form* ProssimoFormDaMostrare = nullptr;

    // The editor's work: the working copy's connection (cnPlaylist), the
    // current playlist (NumPlaylist, rsPlaylist) and the kind (M3uPerPlaylist).
    PlaylistEditorSession& session() { return m_session; }
    // True while a long operation runs: the window takes no input then.
    bool busy() const { return m_busy; }

    // Reloads the grid from the current playlist and ends the wait state.
    void CaricaPlaylist();
    void AggiornaNumeroFile();

    void cmbPlaylist_Click();
    void chkIn_Click(int Index);
    void tmrAttendere_Timer();
    void picAnnulla_Click();
    void picSave_Click();
    void picReport_Click();
    void picImporta_Click();
    void picAggiungiPL_Click();
    void picRimuoviPL_Click();
    void cmdAggiungiFile_Click();
    void cmdAggiungiTuttiFiles_Click();
    void cmdRandom_Click();
    void cmdRimuoviFile_Click();
    void cmdRimuoviTuttiFile_Click();
    void cmdSpostaGiu_Click();
    void cmdSpostaSu_Click();
    void cmdPlayMp3_Click();
    void cmdStopMp3_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool onQueryUnload(UnloadMode mode) override;
    void onUnload() override;

private:
    frmPlaylistEditor() : Form(QStringLiteral("frmPlaylistEditor"), 5, Help::F1) {}

    OpResult openSession();
    void applyKindLayout();
    void CaricaElencoPlaylist(int numberToSelect);
    void showCurrentRow();
    void showEdited(const OpResult& r);
    void updateAddButton(const Mp3Reading& reading);
    void hideAddButton();
    bool noPlaylistChosen() const;
    bool selectorShown() const;
    void tellNoPlaylist();
    void tellLimit();
    void tellFailure(const OpResult& r);
    // Adds the files with the grid hidden and the window closed to input.
    void addMany(const QList<FileToAdd>& files);
    void startWaiting();
    // The grid, or the wait message in its place.
    void showGrid(bool shown);

    Control<ClickableLabel> lblAttendere;
    Control<FormTimer> tmrAttendere;
    Control<QFrame> picfraSelezionePlaylist;
    Control<QComboBox> cmbPlaylist;
    Control<QFrame> picFraIngresso;
    ControlArray<Shape> shaIn;
    ControlArray<QCheckBox> chkIn;
    Control<QFrame> picfraAddRemovePL;
    Control<QTableView> grdPlaylist;
    Control<ClickableLabel> lblPlaylistFiles;
    Control<ClickableLabel> cmdPlayMp3;
    Control<ClickableLabel> cmdStopMp3;
    Control<ClickableLabel> cmdAggiungiFile;

    PlaylistEditorSession m_session;
    PlaylistModel m_model;
    QPointer<Mp3ChooserPanel> m_chooser;
    QString m_countText1, m_countText2;
    bool m_busy = false;
    bool m_syncingInputs = false;
};
