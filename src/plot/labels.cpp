// The label grid, the free map rows and the placing of labels.
#include "plot/labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/menu.h"
#include "core/program.h"
#include "platform/text.h"

namespace vantro {

namespace {

// Keeps a per-cell record of symbols, station labels and map names, and uses it to decide where
// labels may be printed and which text rows are open to station drawing. FreeMapRows compares the
// screen's text with the grid; its result feeds both MapClip and PlaceLabel. The grid must
// therefore be marked whenever a label is printed, or the label's row counts as program text at
// the next FreeMapRows. Symbols are noted and forgotten by station id, so that a station's own
// symbol does not block its label.
constexpr int kColumns = 80;
constexpr int kCellWidth = 8;
constexpr float kRightEdge = 616;  // a label to the right ends before the map's edge
constexpr int kReadoutRows = 3;
constexpr int kStatusRows = 3;  // the two status lines and the bottom row

// A change in the number of text rows drops the old marks, since the cell indices would no longer
// fit the screen. FreeMapRows cannot go through here, because its Program is const.
LabelGrid& Grid(Program& p) {
  LabelGrid& g = p.plot.Labels;
  if (g.rows != p.io.screen.text_rows()) ResetLabelGrid(g, p.io.screen.text_rows());
  return g;
}

// Row and column count from 1, so row 2, column 1 is index 80. Callers clip first; row 0 would
// wrap to a huge index.
size_t CellIndex(int row, int col) {
  return static_cast<size_t>(row - 1) * kColumns + static_cast<size_t>(col - 1);
}

// The text cells a pixel box touches, clipped to the grid.
struct CellBox {
  int row1, col1, row2, col2;
};
// Pixels 10 to 20 across touch columns 2 to 3. A box beyond the right or bottom edge comes back
// with its first cell past its last, so the callers' loops do not run.
CellBox CellsOf(const Program& p, int rows, int left, int top, int right, int bottom) {
  const int ch = std::max(p.core.CharHeight, 1);
  return {std::max(top / ch + 1, 1), std::max(left / kCellWidth + 1, 1),
          std::min(bottom / ch + 1, rows), std::min(right / kCellWidth + 1, kColumns)};
}

bool RowHoldsText(const Program& p, const LabelGrid& g, int row) {
  const std::string text = p.io.screen.TextRow(row);
  for (int col = 1; col <= kColumns; ++col) {
    if (text[static_cast<size_t>(col - 1)] == ' ') continue;
    const size_t cell = CellIndex(row, col);
    // The grid may still be empty or sized for fewer rows here; a character in a cell it does not
    // cover counts as program text.
    if (cell >= g.cells.size() || !(g.cells[cell] & (kCellLabel | kCellMapLabel))) return true;
  }
  return false;
}

// The label's cells are blank, on a free row and hold no other station's symbol, and the cells
// just before and after it hold no text.
bool CellsFree(const Program& p, const LabelGrid& g, int owner, int row, int col, int length,
               const std::vector<uint8_t>& free_rows) {
  // A length of 0 is how PlaceLabel rules out the place on the right. Column 75 takes six
  // characters (75 to 80) but not seven.
  if (length <= 0 || row < 1 || row > g.rows || col < 1 || col + length - 1 > kColumns)
    return false;
  if (static_cast<size_t>(row) >= free_rows.size() || !free_rows[static_cast<size_t>(row)])
    return false;
  const platform::Surface& s = p.io.screen;
  // The scan runs one cell past both ends: a label of four at column 10 needs cells 9 to 14 blank,
  // except where the screen's edge cuts the margin off.
  for (int c = std::max(col - 1, 1); c <= std::min(col + length, kColumns); ++c) {
    if (s.CharAt(row, c) != ' ') return false;
    // The margin cells need to be blank of text, but a symbol may reach into them.
    if (c < col || c >= col + length) continue;
    const size_t cell = CellIndex(row, c);
    // A cell shared by several symbols holds kManyOwners, which equals no station id, so it blocks
    // even the stations that share it.
    if ((g.cells[cell] & kCellSymbol) && g.owners[cell] != owner) return false;
  }
  return true;
}

}  // namespace

void ResetLabelGrid(LabelGrid& grid, int rows) {
  grid.rows = rows;
  grid.cells.assign(static_cast<size_t>(rows) * kColumns, 0);
  grid.owners.assign(static_cast<size_t>(rows) * kColumns, kNoOwner);
  grid.label_owners.assign(static_cast<size_t>(rows) * kColumns, kNoOwner);
}

// Columns off the screen are clipped, while a row off the grid is ignored. Call it for a printed
// place name before the next FreeMapRows, which would otherwise close the whole row to stations.
void NoteMapLabel(Program& p, int row, int col, int length) {
  LabelGrid& g = Grid(p);
  if (row < 1 || row > g.rows) return;
  for (int c = std::max(col, 1); c <= std::min(col + length - 1, kColumns); ++c)
    g.cells[CellIndex(row, c)] |= kCellMapLabel;
}

std::vector<uint8_t> FreeMapRows(const Program& p) {
  const int rows = p.io.screen.text_rows();
  std::vector<uint8_t> free(static_cast<size_t>(rows) + 1, 1);
  free[0] = 0;
  const LabelGrid& g = p.plot.Labels;
  for (int row = 1; row <= rows; ++row) {
    // With 25 rows this closes 1 to 3 and 23 to 25; the two conditions below may add 4 and 22.
    const bool layout = row <= kReadoutRows || row > rows - kStatusRows;
    if (layout || RowHoldsText(p, g, row)) free[static_cast<size_t>(row)] = 0;
  }
  // The comparison with the row count keeps the index inside the vector on a very short screen;
  // the next test does the same at the bottom.
  if (p.plot.GridRefShown && rows > kReadoutRows) free[kReadoutRows + 1] = 0;
  if (p.tables.HookedIndex >= 0 && rows > kStatusRows)
    free[static_cast<size_t>(rows - kStatusRows)] = 0;
  return free;
}

// The clip in force is copied before the new one is set, so nested clips unwind correctly when
// destroyed in reverse order.
MapClip::MapClip(Program& p, const std::vector<uint8_t>& free_rows)
    : p_(p), before_(p.io.screen.row_clip()) {
  platform::Surface& s = p.io.screen;
  const int ch = std::max(p.core.CharHeight, 1);
  std::vector<uint8_t> allowed(static_cast<size_t>(s.height()), 0);
  for (int y = 0; y < s.height(); ++y) {
    const size_t row = static_cast<size_t>(y / ch + 1);
    allowed[static_cast<size_t>(y)] = row < free_rows.size() ? free_rows[row] : 0;
  }
  s.SetRowClip(std::move(allowed));
}

MapClip::MapClip(Program& p) : MapClip(p, FreeMapRows(p)) {}

MapClip::~MapClip() {
  p_.io.screen.SetRowClip(std::move(before_));
}

void NoteSymbolCells(Program& p, int owner, int left, int top, int right, int bottom) {
  LabelGrid& g = Grid(p);
  const CellBox b = CellsOf(p, g.rows, left, top, right, bottom);
  for (int row = b.row1; row <= b.row2; ++row)
    for (int col = b.col1; col <= b.col2; ++col) {
      const size_t cell = CellIndex(row, col);
      // The first station to touch a cell owns it. If station 3 is there and station 7 comes, the
      // owner becomes kManyOwners; the same station again changes nothing.
      if (!(g.cells[cell] & kCellSymbol))
        g.owners[cell] = owner;
      else if (g.owners[cell] != owner)
        g.owners[cell] = kManyOwners;
      g.cells[cell] |= kCellSymbol;
    }
}

void ForgetSymbolCells(Program& p, int owner, int left, int top, int right, int bottom) {
  LabelGrid& g = Grid(p);
  const CellBox b = CellsOf(p, g.rows, left, top, right, bottom);
  for (int row = b.row1; row <= b.row2; ++row)
    for (int col = b.col1; col <= b.col2; ++col) {
      const size_t cell = CellIndex(row, col);
      // A shared cell no longer says who is in it, so it stays taken even after its stations have
      // gone, until ResetLabelGrid.
      if (g.owners[cell] != owner) continue;
      g.owners[cell] = kNoOwner;
      g.cells[cell] &= static_cast<uint8_t>(~kCellSymbol);
    }
}

LabelPlace PlaceLabel(Program& p, int owner, float x, float y, std::string_view text,
                      const std::vector<uint8_t>& free_rows) {
  LabelGrid& g = Grid(p);
  text = RightTrimmed(text);
  const int length = static_cast<int>(text.size());
  if (length == 0) return {};
  // Rounding picks the row whose lower edge is nearest y. With 14-pixel characters and y = 98 that
  // is row 7, so rows 7 and 8 meet at the symbol's centre. This is why the places above and below
  // are row - 1 and row + 2.
  const int row = static_cast<int>(std::lrint(y / static_cast<float>(p.core.CharHeight)));
  // For x = 400 this is column 50. The right place then starts at pixel 416 and the left one ends
  // at 383, leaving the same gap on both sides.
  const int col = static_cast<int>(std::lrint(x / kCellWidth));
  const int right_room = static_cast<int>(std::max(0.0f, std::floor((kRightEdge - x) / 8)));
  // For x = 400 and six characters this gives columns 48 to 53, pixels 376 to 423, centred on x.
  const int centred = static_cast<int>(std::lrint(x / kCellWidth - length / 2.0f)) + 1;
  const std::array<LabelPlace, 4> places = {
      LabelPlace{row, col + 3, length <= right_room ? length : 0},
      LabelPlace{row, col - 1 - length, length},
      LabelPlace{row - 1, centred, length},
      LabelPlace{row + 2, centred, length},
  };
  for (const LabelPlace& at : places) {
    if (!CellsFree(p, g, owner, at.row, at.col, at.length, free_rows)) continue;
    PrintText(p, at.row, at.col, text.substr(0, static_cast<size_t>(at.length)));
    // The bit keeps the row free in later FreeMapRows calls, and the owner lets LabelsUnder find
    // the station when a symbol is drawn over its label.
    for (int c = at.col; c < at.col + at.length; ++c) {
      g.cells[CellIndex(at.row, c)] |= kCellLabel;
      g.label_owners[CellIndex(at.row, c)] = owner;
    }
    return at;
  }
  return {};
}

// The caller's LabelPlace is left as it was, so the caller must clear its own copy or it will
// erase these cells again later.
void EraseLabel(Program& p, const LabelPlace& place) {
  if (place.length <= 0) return;
  LabelGrid& g = Grid(p);
  p.io.screen.EraseText(place.row, place.col, place.length);
  if (place.row < 1 || place.row > g.rows) return;
  for (int c = std::max(place.col, 1); c <= std::min(place.col + place.length - 1, kColumns); ++c) {
    g.cells[CellIndex(place.row, c)] &= static_cast<uint8_t>(~kCellLabel);
    g.label_owners[CellIndex(place.row, c)] = kNoOwner;
  }
}

std::vector<int> LabelsUnder(Program& p, int left, int top, int right, int bottom) {
  LabelGrid& g = Grid(p);
  std::vector<int> owners;
  const CellBox b = CellsOf(p, g.rows, left, top, right, bottom);
  for (int row = b.row1; row <= b.row2; ++row)
    for (int col = b.col1; col <= b.col2; ++col) {
      const size_t cell = CellIndex(row, col);
      if ((g.cells[cell] & kCellLabel) && g.label_owners[cell] >= 0)
        owners.push_back(g.label_owners[cell]);
    }
  // A label spans several cells and may be met once per cell, so the ids are sorted to drop the
  // repeats.
  std::sort(owners.begin(), owners.end());
  owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
  return owners;
}

}  // namespace vantro
