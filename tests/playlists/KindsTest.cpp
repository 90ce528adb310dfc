/*
 * Checks playlistKind, which maps a player type and mode to a PlaylistKind. The kind holds the
 * chooser the playlist editor shows and whether M3U lists are kept per playlist. It also holds
 * entry texts, built through a caller-supplied key-to-text function, each with its own playlist
 * number. One table-driven test runs every listed pair and checks the derived show flags against
 * the chooser.
 */
#include "playlists/PlaylistKinds.h"

#include <gtest/gtest.h>

namespace {

// Entry texts show which key and number built them.
QString keyText(const QString& key) { return QLatin1Char('<') + key + QLatin1Char('>'); }

TEST(PlaylistKinds, ByPlayerTypeAndMode)
{
    using C = PlaylistChooser;
    // Each row gives the expected chooser, per-playlist flag, entry count, first and last entry
    // text, and the playlist numbers of the first and last entry; rows without entries carry zeros
    // and empty texts.
    const struct {
        int type, mode;
        C chooser;
        bool perPlaylist;
        int entries;
        const char* first;
        const char* last;
        int firstNumber, lastNumber;
    } cases[] = {
        {2, 1, C::None, false, 0, "", "", 0, 0},
        {2, 9, C::None, false, 0, "", "", 0, 0},
        {3, 4, C::None, false, 0, "", "", 0, 0},
        {4, 4, C::None, false, 0, "", "", 0, 0},
        // Texts name the input code 0..7, the playlists run 1..8.
        {3, 5, C::Selector, true, 8, "<0050033> 0", "<0050033> 7", 1, 8},
        {3, 7, C::SelectorAndInputs, true, 8, "<0050033> 0", "<0050033> 7", 1, 8},
        {3, 6, C::Selector, true, 7, "<0140001>", "<0140007>", 1, 7},
        {3, 8, C::Selector, true, 7, "<0050035>", "<0050034> 6", 0, 6},
        {3, 9, C::NamedSelector, true, 0, "", "", 0, 0},
        {4, 5, C::Selector, true, 7, "<0050033> 1", "<0050033> 7", 1, 7},
        {4, 6, C::Selector, true, 7, "<0050033> 1", "<0050033> 7", 1, 7},
        {4, 7, C::Selector, true, 7, "<0050033> 1", "<0050033> 7", 1, 7},
        // No playlist editor knows these: refused rather than guessed.
        {0, 4, C::Unsupported, true, 0, "", "", 0, 0},
        {1, 4, C::Unsupported, true, 0, "", "", 0, 0},
        {3, 1, C::Unsupported, true, 0, "", "", 0, 0},
        {3, 3, C::Unsupported, true, 0, "", "", 0, 0},
        {3, 10, C::Unsupported, true, 0, "", "", 0, 0},
        {4, 1, C::Unsupported, true, 0, "", "", 0, 0},
        {4, 2, C::Unsupported, true, 0, "", "", 0, 0},
        {4, 8, C::Unsupported, true, 0, "", "", 0, 0},
        {4, 9, C::Unsupported, true, 0, "", "", 0, 0},
        {5, 4, C::Unsupported, true, 0, "", "", 0, 0},
    };
    for (const auto& c : cases) {
        // With keyText as the text function, an entry reads as its key in angle brackets,
        // sometimes followed by a number, so the expected texts show how each entry was built.
        const PlaylistKind kind = playlistKind(c.type, c.mode, keyText);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
        EXPECT_EQ(kind.chooser, c.chooser);
        EXPECT_EQ(kind.supported(), c.chooser != C::Unsupported);
        EXPECT_EQ(kind.showsSelector(), c.chooser == C::Selector || c.chooser == C::SelectorAndInputs
                                            || c.chooser == C::NamedSelector);
        EXPECT_EQ(kind.showsInputs(), c.chooser == C::SelectorAndInputs);
        EXPECT_EQ(kind.showsAddRemove(), c.chooser == C::NamedSelector);
        // The per-playlist flag is compared only for supported kinds, None included; the true in
        // Unsupported rows is never checked.
        if (kind.supported()) {
            EXPECT_EQ(kind.m3uPerPlaylist, c.perPlaylist);
        }
        // ASSERT ends the test on a wrong count, so first() and last() below only run when the
        // list has exactly the expected, non-zero size.
        ASSERT_EQ(kind.entries.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(kind.entries.first(), QLatin1String(c.first));
            EXPECT_EQ(kind.entries.last(), QLatin1String(c.last));
            // numberOfEntry maps an entry index to its playlist number: type 3 mode 8 gives 0 for
            // its first entry and 6 for its seventh, while type 3 mode 5 starts at 1.
            EXPECT_EQ(kind.numberOfEntry(0), c.firstNumber);
            EXPECT_EQ(kind.numberOfEntry(c.entries - 1), c.lastNumber);
        }
    }
}

} // namespace
