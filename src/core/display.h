// Row geometry of the text layer and the framed notices drawn over the screen.
//
// Text row n covers the pixel rows (n - 1) x CharHeight to n x CharHeight; the bottom row ends
// one pixel higher, at ScreenRows x CharHeight - 1, so its frame stays on the screen.  The edges
// follow ScreenRows and CharHeight whenever they change.  RowTop, RowBottom and BlankRow are
// in core/screen_text.h, shared from here.
#pragma once

#include <string_view>

#include "core/screen_text.h"

namespace vantro {

struct Program;

// Outlines a box around text row `row` across the whole width.
void FrameRow(Program& p, int row, int colour);

// The notice area: `text` at row 1, column 60, framed from pixel (404, 0) to (639, CharHeight).
void ShowNotice(Program& p, std::string_view text, int colour);

// Shows the text page (page 0 where there are two) cleared to the background colour, with the
// normal text colours, for a page of text that covers the whole screen.
void ClearTextPage(Program& p);

// A message on the bottom row, padded or cut to the 80 columns, framed in `colour`.
void ShowMessage(Program& p, std::string_view text, int colour);

// A report of something that went wrong (a port that would not open, a file error, a buffer
// overflow), shown on the bottom row and kept there through the redraws that follow until a
// key is pressed, so that the operator has a chance to read it.  Reports that come while one
// is held wait behind it, each until the next key; a newer report from the same source (the
// text up to its first ":") takes the older one's place.
void HoldReport(Program& p, std::string_view text);
// A notice that needs no answer (a link's state): shown at once unless a report is held, in
// which case it waits its turn as a held report.
void ShowReport(Program& p, std::string_view text);
// Shows the first held report again when something has drawn over it; once a main-loop turn.
void ShowHeldReport(Program& p);
// A key was pressed: the report shown has been seen.
void ReportSeen(Program& p);

}  // namespace vantro
