// The position editor and the latitude/longitude dialogue: how the operator sets the symbol,
// course and speed (or an area's shape, size and colour), comment and time of a position record
// before it is stored and sent.
#pragma once

#include <string>

#include "core/record.h"

namespace vantro {

struct Program;

// Edits a copy of `record` step by step on the prompt line, showing the copy after every step
// (ShowPositionLine).  Returns the operator's final answer to "New position report correct and
// accurate": on "Y" the edited copy is written to `record`; otherwise `record` is unchanged.
std::string EditPosition(Program& p, PositRecord& record);

// The latitude/longitude dialogue on the 18-character position text DDMM.mmN/DDDMM.mmW (the
// cursor position): an empty answer keeps each half, a typed one replaces it; a text that is
// then no position is refused with "BAD FORMAT! Pse include leading zeros..." and asked again.
// False when the operator cancels it with Esc (the text is then unchanged).
bool EnterLatLon(Program& p, std::string& text);

// True when `text` is a position text DDMM.mmN/DDDMM.mmW on the earth.
bool ValidPositionText(std::string_view text);

// " POS: " and the first 74 characters of the record on the row above the bottom line, boxed
// in light cyan.
void ShowPositionLine(Program& p, const PositRecord& record);
// Blanks that row and its box again; the editor does so when it is done.
void ClearPositionLine(Program& p);

// The extent of an area along one axis: INT(square root of (|difference| in degrees x 6000 +
// 1)), at most 99.
int AreaExtent(float difference);

}  // namespace vantro
