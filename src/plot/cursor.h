// The map cursor: its glyph, the position read-out in the top left corner, the hooking of the
// station under it, and the prompt that asks a new operator to place the own station.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// A latitude as DDMM.mmN and a longitude as DDDMM.mmW (south and east for negative values, the
// minutes rounded to hundredths).
std::string LatitudeText(float lat);
std::string LongitudeText(float lon);

// The latest-list slot of a call (10 characters), looked up without disturbing LatestIndex;
// -1 when it has none.
int LatestSlotOf(const Program& p, std::string_view call10);
// The station's beacon text after " Bcn:" and its heard counts of the last hours after
// " Heard: ", newest first, as one 80-column line; "" when it has no latest-list entry.
std::string LatestSummary(const Program& p, std::string_view call10);

// Draws or takes off the cursor glyph (exclusive-or) where the cursor is, when it is inside
// the view.
void XorCursorGlyph(Program& p);
// Moves the cursor glyph to the cursor's position and, once the keys have paused for 0.15
// seconds, prints the read-out (else leaves it pending).  Returns the position as the
// 18-character text DDMM.mmN/DDDMM.mmW.
std::string PlotCur(Program& p);
// True while the read-out waits for the keys to pause; the keyboard turn then calls PlotCur.
bool CursorReadoutPending(const Program& p);

// Hooking.  HookAtCursor hooks the station under the cursor (the last slot first), or unhooks
// it when it is already hooked; StepHook hooks the next (+1) or previous (-1) slot;
// CenterOnHooked centres the map on the hooked station; ShowHooked shows a station's records
// and draws the hook circle round it.
void HookAtCursor(Program& p);
// After a map redraw with a station hooked: the hook search runs again at the cursor (the view
// centre), so the hook circle is drawn anew; a station found there stays (or becomes) hooked,
// and with none there the hook is dropped.
void RehookAfterRedraw(Program& p);
void StepHook(Program& p, int step);
void CenterOnHooked(Program& p);
void ShowHooked(Program& p, int slot);

// The prompt asking the operator to move the cursor to the own position, shown by every map
// redraw while OwnPositionUnset is on.
void OwnPositionPrompt(Program& p, bool default_list);

}  // namespace vantro
