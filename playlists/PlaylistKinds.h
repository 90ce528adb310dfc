#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The playlist kind of a project follows from its player type and mode: how
// many playlists it has, which number each one carries in the database, how
// the user picks the one to edit, and whether the save writes one device list
// per playlist.

enum class PlaylistChooser {
    Unsupported,       // this type and mode have no playlists the editor knows
    None,              // one playlist, number 1, nothing to choose
    Selector,          // a drop-down of fixed entries
    SelectorAndInputs, // the same entries, also picked through three input boxes
    NamedSelector,     // the named playlists of the database, with add and remove
};

struct PlaylistKind {
    PlaylistChooser chooser = PlaylistChooser::Unsupported;
    // One device list per playlist (true) or the single lists of the project.
    bool m3uPerPlaylist = true;
    // Texts of the fixed selector entries, in order (empty for the other choosers).
    QStringList entries;
    // Playlist number of fixed entry k is k + entryOffset.
    int entryOffset = 0;

    bool supported() const { return chooser != PlaylistChooser::Unsupported; }
    bool showsSelector() const
    {
        return chooser == PlaylistChooser::Selector || chooser == PlaylistChooser::SelectorAndInputs
               || chooser == PlaylistChooser::NamedSelector;
    }
    bool showsInputs() const { return chooser == PlaylistChooser::SelectorAndInputs; }
    bool showsAddRemove() const { return chooser == PlaylistChooser::NamedSelector; }
    // The playlist shown while nothing is chosen: 1 without a selector.
    static constexpr int kSinglePlaylist = 1;
    int numberOfEntry(int k) const { return k + entryOffset; }
};

using TextOfKey = std::function<QString(const QString& key)>;

// The kind for a player type and mode; entry texts come from `text`
// (the language file when it is empty).
PlaylistKind playlistKind(int playerType, int playerMode, const TextOfKey& text = {});

// True when `number` can be a playlist number (NPlaylist) of the kind: the
// numbers of the fixed entries, 1 for the single playlist, a positive HEAD ID
// for named playlists. Any other number must never name a device list.
bool isPlaylistNumberOf(const PlaylistKind& kind, qint64 number);
