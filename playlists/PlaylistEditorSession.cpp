#include "playlists/PlaylistEditorSession.h"

#include "playlists/PlaylistSave.h"
#include "shell/Language.h"

PlaylistEditorSession::PlaylistEditorSession() : m_current(std::make_unique<CurrentPlaylist>(m_db)) {}

PlaylistEditorSession::~PlaylistEditorSession() { close(); }

OpResult PlaylistEditorSession::open(const QString& projectFolder, int playerType, int playerMode,
                                     const CopyProgressFn& progress, const TextOfKey& text)
{
    close();
    m_kind = playlistKind(playerType, playerMode, text);
    m_playerMode = playerMode;
    m_projectFolder = projectFolder;
    m_named.clear();
    m_selected = -1;
    m_interruptedSave = OpResult::ok();
    m_droppedUnsavedWork = false;
    if (!m_kind.supported()) {
        return OpResult::failed(
            LeggiStringaLingua("9011160", {QString::number(playerType), QString::number(playerMode)}),
            kUnsupportedPlaylistKind);
    }
    m_interruptedSave = finishInterruptedPlaylistSave(projectFolder, playerType, playerMode);
    m_copy = std::make_unique<WorkingCopy>(projectFolder, EditorDatabase::Playlist);
    if (OpResult r = m_copy->make(progress, &m_droppedUnsavedWork); !r) {
        // Whatever lies there now (after a crash, the only copy of earlier
        // work) is not ours to remove.
        m_copy.reset();
        return r;
    }
    OpResult r = m_db.open(m_copy->path());
    if (r)
        r = m_db.useAsWorkingCopy();
    if (r && m_kind.chooser == PlaylistChooser::NamedSelector)
        r = reloadNamedPlaylists();
    if (r)
        r = select(m_kind.showsSelector() && selectorEntries().isEmpty() ? -1 : 0);
    if (!r) {
        // Why the editor cannot open is the news. No transaction runs here, so
        // the close is not refused; a copy that cannot go is replaced by the
        // next make().
        (void)m_db.close();
        (void)m_copy->discard();
        m_copy.reset();
        return r;
    }
    m_open = true;
    return OpResult::ok();
}

void PlaylistEditorSession::close()
{
    m_current->loadNone();
    // Every edit is dropped by design, so nobody waits for these: no
    // transaction runs when the editor closes, and a copy that cannot go is
    // replaced by the next make().
    (void)m_db.close();
    if (m_copy)
        (void)m_copy->discard();
    m_copy.reset();
    m_open = false;
}

QString PlaylistEditorSession::workingCopyPath() const { return m_copy ? m_copy->path() : QString(); }

PlaylistExportKind PlaylistEditorSession::exportKind() const
{
    return {m_playerMode, m_kind.m3uPerPlaylist, m_current->number(), m_kind};
}

QStringList PlaylistEditorSession::selectorEntries() const
{
    if (m_kind.chooser != PlaylistChooser::NamedSelector)
        return m_kind.entries;
    QStringList names;
    for (const NamedPlaylist& p : m_named)
        names << p.name;
    return names;
}

OpResult PlaylistEditorSession::reloadNamedPlaylists() { return CaricaElencoPlaylist(m_db, &m_named); }

OpResult PlaylistEditorSession::select(int k)
{
    if (!m_kind.showsSelector()) {
        m_selected = -1;
        return m_current->load(PlaylistKind::kSinglePlaylist);
    }
    const int count = int(selectorEntries().size());
    if (k < 0 || k >= count) {
        m_selected = -1;
        m_current->loadNone();
        return OpResult::ok();
    }
    m_selected = k;
    const int number =
        m_kind.chooser == PlaylistChooser::NamedSelector ? m_named.at(k).number : m_kind.numberOfEntry(k);
    return m_current->load(number);
}

int PlaylistEditorSession::entryOfNumber(int number) const
{
    for (int i = 0; i < m_named.size(); ++i) {
        if (m_named.at(i).number == number)
            return i;
    }
    return -1;
}

int inputCode(bool box1, bool box2, bool box3) { return (box1 ? 1 : 0) | (box2 ? 2 : 0) | (box3 ? 4 : 0); }

bool inputBox(int code, int box) { return box >= 1 && box <= 3 && (code & (1 << (box - 1))) != 0; }
