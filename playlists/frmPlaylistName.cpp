/*
 * Asks for a new playlist's name in a small dialog that can be left only through OK, Cancel,
 * Escape or a desktop close. askPlaylistName clears the shared answer, shows the dialog and
 * returns what closeWith stored. show(true) must return only once the dialog has closed, because
 * the answer is read straight afterwards. OK stores the text only when checkPlaylistName accepts
 * it, and every other way out leaves the answer empty. While the user types, a counter shows how
 * many characters are left and a warning appears for a blank name or a refused one.
 */
#include "playlists/frmPlaylistName.h"

#include "playlists/NamedPlaylists.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/Style.h"

#include <QLineEdit>

frmPlaylistName& frmPlaylistName::instance()
{
    static frmPlaylistName f;
    return f;
}

QString frmPlaylistName::askPlaylistName()
{
    // Cleared first so an answer left by an earlier call is never returned.
    state().answers.NomePlaylist.clear();
    instance().show(true);
    return state().answers.NomePlaylist;
}

void frmPlaylistName::buildControls(Builder& b)
{
    b.window(QStringLiteral("Select Playlist Name"), 4800, 2760);
    ClickableLabel* caption =
        b.label(QStringLiteral("lblNomePlaylist"), QStringLiteral("PlaylistName"), 1, {240, 180, 3720, 300});
    b.helpPicture({4080, 120, 480, 480});
    txtNomePlaylist = b.textBox(QStringLiteral("txtNomePlaylist"), {240, 540, 2160, 375});
    b.nameBy(txtNomePlaylist, caption);
    // The box holds at most this many characters, and the counter is worked out from the same
    // limit.
    txtNomePlaylist->setMaxLength(kMaxPlaylistNameLength);
    connect(txtNomePlaylist, &QLineEdit::textChanged, this, &frmPlaylistName::txtNomePlaylist_Change);
    // Enter works like OK.
    connect(txtNomePlaylist, &QLineEdit::returnPressed, this, &frmPlaylistName::picOk_Click);
    lblCaratteriDisponibili =
        b.label(QStringLiteral("lblCaratteriDisponibili"), QStringLiteral("CharsLeft:8/8"), 2, {2520, 570, 2160, 300});
    lblWarn = b.label(QStringLiteral("lblWarn"), QStringLiteral("Warning"), 5, {240, 1020, 4320, 780});
    lblWarn->setWordWrap(true);
    lblWarn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWarn->setStyleSheet(QStringLiteral("color: %1;").arg(colorFromValue(255).name()));
    b.pictureButton(QStringLiteral("picOk"), QStringLiteral("lblOk"), QStringLiteral("Ok"), 3,
                    QStringLiteral(":/playlists/ok.png"), {240, 1980, 2040, 540}, &frmPlaylistName::picOk_Click);
    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCanc"), QStringLiteral("Cancel"), 4,
                    QStringLiteral(":/playlists/cancel.png"), {2520, 1980, 2040, 540}, &frmPlaylistName::picCancel_Click);
    // Escape works like Cancel.
    b.escape(&frmPlaylistName::picCancel_Click);
    // Left only through OK or Cancel.
    b.root()->setWindowFlags(b.root()->windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
}

void frmPlaylistName::onLoad()
{
    BusyCursor busyCursor;
    // Whatever text the counter label shows at load time becomes its fixed prefix.
    PrefissoCaratteri = lblCaratteriDisponibili->text() + QStringLiteral(": ");
    // Kept so txtNomePlaylist_Change can restore the warning after a refusal has replaced it.
    TestoAvviso = lblWarn->text();
    txtNomePlaylist_Change();
    // Hidden after the first update, so an empty box at opening shows no warning until the user
    // types and empties it again.
    lblWarn->setVisible(false);
    txtNomePlaylist->setFocus();
}

void frmPlaylistName::txtNomePlaylist_Change()
{
    if (!txtNomePlaylist || !lblWarn)
        return;
    lblWarn->setText(TestoAvviso);
    // The warning shows only for a blank name. For example, with the limit N and three characters
    // typed, the counter ends in N-3.
    lblWarn->setVisible(txtNomePlaylist->text().trimmed().isEmpty());
    lblCaratteriDisponibili->setText(PrefissoCaratteri +
                                     QString::number(txtNomePlaylist->maxLength() - txtNomePlaylist->text().size()));
}

void frmPlaylistName::picOk_Click()
{
    const QString text = txtNomePlaylist->text();
    // Only an Ok check closes the dialog; a refusal keeps it open with the reason shown in the
    // warning label.
    const PlaylistNameCheck check = checkPlaylistName(text);
    if (check == PlaylistNameCheck::Ok) {
        closeWith(text);
        return;
    }
    // An empty box stays as it is: its warning shows already once it was emptied.
    if (check == PlaylistNameCheck::Empty)
        return;
    // The refusal text replaces the warning until the next keystroke restores it.
    lblWarn->setText(playlistNameRefusal(check));
    lblWarn->setVisible(true);
}

void frmPlaylistName::picCancel_Click() { closeWith(QString()); }

void frmPlaylistName::closeWith(const QString& answer)
{
    // askPlaylistName reads this answer once the dialog has closed.
    state().answers.NomePlaylist = answer;
    unload();
}

bool frmPlaylistName::onQueryUnload(UnloadMode mode)
{
    // A close from the desktop (the window has no close box) counts as Cancel.
    if (mode == UnloadMode::CloseBox)
        state().answers.NomePlaylist.clear();
    return true;
}
