#include "playlists/PlaylistKinds.h"

#include "shell/Language.h"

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
    const TextOfKey text = given ? given : TextOfKey([](const QString& key) { return LeggiStringaLingua(key); });
    PlaylistKind kind;
    const bool single = playerType == 2 || ((playerType == 3 || playerType == 4) && playerMode == 4);
    if (single) {
        kind.chooser = PlaylistChooser::None;
        kind.m3uPerPlaylist = false;
        return kind;
    }
    if (playerType == 3) {
        switch (playerMode) {
        case 5:
        case 7:
            // Entries name the input code 0..7; the playlists are numbered 1..8.
            kind.chooser = playerMode == 7 ? PlaylistChooser::SelectorAndInputs : PlaylistChooser::Selector;
            kind.entries = numbered(text(QStringLiteral("0050033")), 0, 7);
            kind.entryOffset = 1;
            return kind;
        case 6: {
            // The weekday names of the schedule window's texts.
            static const char* const days[] = {"0140001", "0140002", "0140003", "0140004",
                                               "0140005", "0140006", "0140007"};
            kind.chooser = PlaylistChooser::Selector;
            for (const char* day : days)
                kind.entries << text(QLatin1String(day));
            kind.entryOffset = 1;
            return kind;
        }
        case 8:
            // The default playlist 0, then six numbered ones.
            kind.chooser = PlaylistChooser::Selector;
            kind.entries = QStringList{text(QStringLiteral("0050035"))} + numbered(text(QStringLiteral("0050034")), 1, 6);
            kind.entryOffset = 0;
            return kind;
        case 9:
            kind.chooser = PlaylistChooser::NamedSelector;
            return kind;
        default:
            return {};
        }
    }
    if (playerType == 4 && playerMode >= 5 && playerMode <= 7) {
        kind.chooser = PlaylistChooser::Selector;
        kind.entries = numbered(text(QStringLiteral("0050033")), 1, 7);
        kind.entryOffset = 1;
        return kind;
    }
    return {};
}
