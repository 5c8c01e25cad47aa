// Texts and frames placed by text row.
#include "core/screen_text.h"

#include <string>

#include "core/program.h"

namespace vantro {

void MapPrint(Program& p, int row, int col, std::string_view text) {
  p.io.screen.Colour(p.core.TextColour, p.core.BackColour);
  p.io.screen.PrintAt(row, col, text);
}

int RowTop(const Program& p, int row) {
  return (row - 1) * p.core.CharHeight;
}

int RowBottom(const Program& p, int row) {
  // Rows above the last end on the line where the next row starts. With 25 rows of height 14, row
  // 24 ends at 336, the top of row 25, while row 25 ends at 349 instead of 350.
  return row >= p.core.ScreenRows ? row * p.core.CharHeight - 1 : row * p.core.CharHeight;
}

void FrameRows(Program& p, int first, int last, int colour, int x1, int x2) {
  p.io.screen.Box(x1, RowTop(p, first), x2, RowBottom(p, last), colour, false);
}

void BlankRow(Program& p, int row) {
  MapPrint(p, row, 1, std::string(80, ' '));
}

}  // namespace vantro
