/*
 * Tests the window-free functions of PlayerConfigLayout. layoutFor maps player type, mode, config
 * and the external-player setting to the sections the player configuration window shows.
 * modeTextFromDescription pulls the mode text out of a player description, and use485FromText
 * reads the RS-485 switch. Each test is a table of cases checked in a loop, needing no window or
 * program folder.
 */
#include "playerconfig/PlayerConfigLayout.h"

#include <gtest/gtest.h>

namespace {

// One row per case of the layout table, plus the types the table leaves open.
TEST(PlayerConfigLayout, ByPlayerTypeAndMode)
{
    // Type, mode and config follow layoutFor's argument order; the booleans match the layout's
    // flags column by column.
    struct Row {
        const char* name;
        int16_t type, mode, config;
        bool inputs, monitor, imod, micpMirs, tpcm, playlist, schedule, extra, panel;
    };
    // Brenno ignores mode and config. For Oska, config 2 keeps the inputs and config 3 drops them.
    // Type 0 gives the same as Talvo in inputs mode. Tirk mode 1 keeps the inputs; modes 2 and
    // above drop them and show the player panel. Only Tirk mode 2 shows the schedule button, with
    // tpcm and the playlist button off.
    const Row rows[] = {
        //                                inputs monitor imod  micp  tpcm  playlist sched extra panel
        {"Brenno", 1, 0, 0,               true,  true,  true, true, true, false, false, false, false},
        {"Brenno any mode", 1, 2, 5,      true,  true,  true, true, true, false, false, false, false},
        {"Oska with inputs", 2, 0, 2,     true,  false, true, true, true, true,  false, false, false},
        {"Oska without inputs", 2, 0, 3,  false, false, true, true, true, true,  false, false, false},
        {"Talvo inputs mode", 3, 1, 0,    true,  false, true, true, true, true,  false, false, false},
        {"Talvo playlist", 3, 4, 0,       false, false, true, true, true, true,  false, false, false},
        {"unknown type", 0, 0, 0,         true,  false, true, true, true, true,  false, false, false},
        {"Tirk inputs", 4, 1, 0,          true,  false, true, true, true, false, false, true,  false},
        {"Tirk schedule", 4, 2, 0,        false, false, false, false, false, false, true, true,  true},
        {"Tirk weekly schedule", 4, 3, 0, false, false, false, false, true, true,  false, true,  true},
        {"Tirk playlists 5", 4, 5, 0,     false, false, false, false, true, true,  false, true,  true},
        {"Tirk playlists 6", 4, 6, 0,     false, false, false, false, true, true,  false, true,  true},
        {"Tirk playlists 7", 4, 7, 0,     false, false, false, false, true, true,  false, true,  true},
        {"Tirk named playlists", 4, 9, 0, false, false, false, false, true, true,  false, true,  true},
    };
    for (const Row& r : rows) {
        // Every row is checked both ways. The external player changes only stopButtons, which
        // appear only without it.
        for (const bool external : {false, true}) {
            const PlayerConfigLayout l = layoutFor(r.type, r.mode, r.config, external);
            SCOPED_TRACE(std::string(r.name) + (external ? " external player" : ""));
            EXPECT_EQ(l.inputs, r.inputs);
            // inputsUnused is checked to be exactly the inverse of inputs in every case.
            EXPECT_EQ(l.inputsUnused, !r.inputs);
            EXPECT_EQ(l.monitor, r.monitor);
            EXPECT_EQ(l.imod, r.imod);
            EXPECT_EQ(l.micpMirs, r.micpMirs);
            EXPECT_EQ(l.tpcm, r.tpcm);
            EXPECT_EQ(l.playlistButton, r.playlist);
            EXPECT_EQ(l.scheduleButton, r.schedule);
            EXPECT_EQ(l.extraFrame, r.extra);
            EXPECT_EQ(l.playerPanel, r.panel);
            EXPECT_EQ(l.stopButtons, !external);
        }
    }
}

TEST(PlayerConfigLayout, ModeTextFromTheDescription)
{
    // With brackets, the result is the text between the first "(" and the next ")", trimmed; with
    // no closing bracket, or ")" before "(", it is empty. Without brackets, it is the text after
    // "Player" matched in any case and trimmed, so "oska player  Inputs " gives "Inputs". Brackets
    // take precedence when both appear.
    const std::pair<const char*, const char*> cases[] = {
        {"Tirk (Inputs)", "Inputs"},
        {"Tirk ( Weekly playlists )", "Weekly playlists"},
        {"Tirk (a) (b)", "a"},
        {"Tirk (no end", ""},
        {"Tirk ) before (", ""},
        {"Oska Player Schedule", "Schedule"},
        {"oska player  Inputs ", "Inputs"},
        {"Oska (Inputs) Oska Player x", "Inputs"},
        {"Tirk", ""},
        {"", ""},
    };
    for (const auto& [description, mode] : cases)
        EXPECT_EQ(modeTextFromDescription(QString::fromUtf8(description)), QLatin1String(mode)) << description;
}

TEST(PlayerConfigLayout, Use485ReadsAsTheNumberOne)
{
    // True only when the text reads numerically as exactly 1: spaces, "+", "1.0" and "1e0" are
    // accepted. "2", "1.5", "-1", "0.6", empty text and words read false.
    for (const char* on : {"1", " 1 ", "1.0", "+1", "1e0"})
        EXPECT_TRUE(use485FromText(QLatin1String(on))) << on;
    for (const char* off : {"0", "", "abc", "2", "1.5", "-1", "0.6", "yes"})
        EXPECT_FALSE(use485FromText(QLatin1String(off))) << off;
}

} // namespace
