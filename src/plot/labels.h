// Where station labels may go, and where stations may be drawn at all.
//
// The screen's text cells (80 columns by the text rows) are kept in a small grid that says
// which cells hold a station's symbol, a station label or a map label.  A label is printed in
// the text font, so it takes whole cells: it goes beside its symbol (right, left, above or
// below) only where its cells are blank, no other symbol is in them, and a blank cell stays
// between it and any other text on its row.  A label that finds no such place is left out.
//
// The rows that hold the program's own text (the read-out and the top row, the status lines
// and the bottom row, the message area, a hooked station's lines, a notice) are not part of
// the map: station drawing is clipped to the rows that are left.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantro {

struct Program;

// What a cell of the label grid holds (bits).
constexpr uint8_t kCellSymbol = 1;    // pixels of a station's symbol, vector or line
constexpr uint8_t kCellLabel = 2;     // a station label
constexpr uint8_t kCellMapLabel = 4;  // a place name of the map

constexpr int kNoOwner = -1;
constexpr int kManyOwners = -2;

struct LabelGrid {
  int rows = 0;
  std::vector<uint8_t> cells;   // rows x 80, row by row
  std::vector<int32_t> owners;  // the drawn station whose symbol is in the cell, or kManyOwners
  std::vector<int32_t> label_owners;  // the drawn station whose label is in the cell
};

// The grid made empty for `rows` text rows.
void ResetLabelGrid(LabelGrid& grid, int rows);

// A map place name printed at (row, col): its cells do not make the row a text row.
void NoteMapLabel(Program& p, int row, int col, int length);

// Per text row (index 1..rows; index 0 unused): 1 where stations may be drawn.  Taken are the
// top three rows (read-out, clock, notices), the fourth while it shows a grid reference or a
// mode, the status lines and the bottom row, the hooked station's line, and any row that holds
// text other than labels.
std::vector<uint8_t> FreeMapRows(const Program& p);

// Keeps drawing inside the free rows while it lives; the clip before it comes back after.
class MapClip {
 public:
  MapClip(Program& p, const std::vector<uint8_t>& free_rows);
  explicit MapClip(Program& p);
  ~MapClip();
  MapClip(const MapClip&) = delete;
  MapClip& operator=(const MapClip&) = delete;

 private:
  Program& p_;
  std::vector<uint8_t> before_;
};

// Marks the cells a drawing of station `owner` touched (a pixel box) as holding a symbol.
void NoteSymbolCells(Program& p, int owner, int left, int top, int right, int bottom);
// Takes a station's symbol out of the cells of a pixel box (cells shared with another
// station's symbol stay taken).
void ForgetSymbolCells(Program& p, int owner, int left, int top, int right, int bottom);

// Where a label went: text row, first column and length (length 0: nowhere).
struct LabelPlace {
  int row = 0, col = 0, length = 0;
};

// Finds a place for `text` beside the symbol at pixel (x, y) of station `owner` (its own
// symbol does not block it), prints it in the text colours and marks its cells.  The place to
// the right is tried first (when the whole label ends before column 78), then left, above and
// below.  A label is never cut: the call it shows is always whole.
LabelPlace PlaceLabel(Program& p, int owner, float x, float y, std::string_view text,
                      const std::vector<uint8_t>& free_rows);
// Blanks a placed label's cells (the pixels under them are the caller's to put back).
void EraseLabel(Program& p, const LabelPlace& place);
// The stations whose labels lie in the cells of a pixel box (a symbol just drawn over them).
std::vector<int> LabelsUnder(Program& p, int left, int top, int right, int bottom);

}  // namespace vantro
