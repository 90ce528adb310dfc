/*
 * Works out which buttons a slot row shows, from the slot index, the segment's spot count and
 * whether the external player is used.
 */
#include "schedules/SpotSlots.h"

#include "schedules/ScheduleStore.h"

SlotButtons slotButtons(int slot, int spotCount, bool externalPlayer)
{
    SlotButtons b;
    const bool occupied = slot < spotCount;
    // With 3 spots, slot 3 is the first free slot and offers add only while the segment is below
    // its slot limit; slot 4 offers nothing.
    b.put = occupied || (slot == spotCount && spotCount < ScheduleLimits::SlotsPerSegment);
    b.remove = occupied;
    b.play = occupied;
    // The external player cannot be stopped from here.
    b.stop = occupied && !externalPlayer;
    b.up = occupied && slot > 0;
    b.down = occupied && slot < spotCount - 1;
    return b;
}
