// Small helpers the map files share for texts and frames placed by text row.
#pragma once

#include <string_view>

namespace vantro {

struct Program;

// Prints at (row, col) in the normal text colours.
void MapPrint(Program& p, int row, int col, std::string_view text);
// Pixel lines of a text row's frame: rows share their edges, the bottom row ends on the last
// line of the text area.
int RowTop(const Program& p, int row);
int RowBottom(const Program& p, int row);
// A box round text rows first..last, from x1 to x2.
void FrameRows(Program& p, int first, int last, int colour, int x1 = 0, int x2 = 639);
// The whole row blanked (80 blanks).
void BlankRow(Program& p, int row);

}  // namespace vantro
