/*
 * Maps a player type and mode to a playlist kind: the chooser the editor shows, the texts of its
 * fixed entries and the offset that turns an entry index into a playlist number.
 * isPlaylistNumberOf then checks a stored number against that kind. Any combination not handled
 * here returns a default PlaylistKind, whose chooser is Unsupported.
 */
#include "playlists/PlaylistKinds.h"

#include "shell/Language.h"
#include "shell/PlayerTypesAndModes.h"

#include <limits>

namespace {

// "<word> 0" ... or "<word> 1" ...: the word of the key, a blank, the number.
QStringList numbered(const QString& word, int first, int last)
{
    QStringList entries;
    for (int i = first; i <= last; ++i)
        entries << word + QLatin1Char(' ') + QString::number(i);
    return entries;
}

} // namespace

PlaylistKind playlistKind(int playerType, int playerMode, const TextOfKey& given)
{
    // An empty `given` falls back to reading each key from the language file through
    // LeggiStringaLingua.
    const TextOfKey text = given ? given : TextOfKey([](const QString& key) { return LeggiStringaLingua(key); });
    PlaylistKind kind;
    // Oska always has a single playlist; Talvo and Tirk have one only in their single-playlist
    // mode. Such a kind writes the project's own lists, not one per playlist.
    const bool single = playerType == PlayerType::Oska ||
                        ((playerType == PlayerType::Talvo || playerType == PlayerType::Tirk) &&
                         playerMode == PlayerMode::SinglePlaylist);
    if (single) {
        kind.chooser = PlaylistChooser::None;
        kind.m3uPerPlaylist = false;
        return kind;
    }
    if (playerType == PlayerType::Talvo) {
        switch (playerMode) {
        case PlayerMode::PlaylistsByInput:
        case PlayerMode::PlaylistsByInputCode:
            // Entries name the input code 0..7; the playlists are numbered 1..8.
            kind.chooser = playerMode == PlayerMode::PlaylistsByInputCode ? PlaylistChooser::SelectorAndInputs
                                                                          : PlaylistChooser::Selector;
            kind.entries = numbered(text(QStringLiteral("0050033")), 0, 7);
            kind.entryOffset = 1;
            return kind;
        case PlayerMode::PlaylistsByWeekday: {
            // The weekday names of the schedule window's texts.
            static const char* const days[] = {"0140001", "0140002", "0140003", "0140004",
                                               "0140005", "0140006", "0140007"};
            kind.chooser = PlaylistChooser::Selector;
            for (const char* day : days)
                kind.entries << text(QLatin1String(day));
            kind.entryOffset = 1;
            return kind;
        }
        case PlayerMode::DefaultAndSixPlaylists:
            // The default playlist 0, then six numbered ones.
            kind.chooser = PlaylistChooser::Selector;
            // Entry 0 is the default and, with offset 0, carries number 0; entries 1 to 6 carry 1
            // to 6.
            kind.entries = QStringList{text(QStringLiteral("0050035"))} + numbered(text(QStringLiteral("0050034")), 1, 6);
            kind.entryOffset = 0;
            return kind;
        case PlayerMode::NamedPlaylists:
            kind.chooser = PlaylistChooser::NamedSelector;
            return kind;
        default:
            return {};
        }
    }
    // Every Tirk mode from PlaylistsByInput to PlaylistsByInputCode gets the plain selector: seven
    // entries labelled 1 to 7, where offset 1 makes entry k playlist k + 1.
    if (playerType == PlayerType::Tirk && playerMode >= PlayerMode::PlaylistsByInput &&
        playerMode <= PlayerMode::PlaylistsByInputCode) {
        kind.chooser = PlaylistChooser::Selector;
        kind.entries = numbered(text(QStringLiteral("0050033")), 1, 7);
        kind.entryOffset = 1;
        return kind;
    }
    return {};
}

bool isPlaylistNumberOf(const PlaylistKind& kind, qint64 number)
{
    switch (kind.chooser) {
    case PlaylistChooser::Unsupported: return false;
    case PlaylistChooser::None: return number == PlaylistKind::kSinglePlaylist;
    // Named playlists accept any positive number that fits in an int.
    case PlaylistChooser::NamedSelector: return number >= 1 && number <= std::numeric_limits<int>::max();
    case PlaylistChooser::Selector:
    case PlaylistChooser::SelectorAndInputs:
        // Fixed entries accept numbers from the first entry's number up to, but not including, one
        // past the last. For example, Talvo's input modes have 8 entries with offset 1, so numbers
        // 1 to 8 pass.
        return number >= kind.numberOfEntry(0) && number < kind.numberOfEntry(int(kind.entries.size()));
    }
    return false;
}
