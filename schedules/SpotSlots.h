#pragma once

// Which buttons a slot row of the detail panel offers. An occupied slot
// offers replace, remove, play (and stop with the internal player) and the
// arrows that lead to another occupied slot; the first free slot offers add
// only; the slots after it offer nothing.
struct SlotButtons {
    bool put = false;    // add (free slot) or replace (occupied slot)
    bool remove = false;
    bool up = false;
    bool down = false;
    bool play = false;
    bool stop = false;
    bool operator==(const SlotButtons&) const = default;
};

// Slot `slot` (0..7) of a segment holding `spotCount` spots.
SlotButtons slotButtons(int slot, int spotCount, bool externalPlayer);
