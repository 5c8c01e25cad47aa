// The list cursor: a small ring over the rows of a list, moved by the cursor keys and the mouse.
#include "screens/list_cursor.h"

#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "core/program.h"
#include "core/screen_text.h"
#include "platform/keyboard.h"
#include "screens/lists.h"

namespace vantro {

namespace {

// Keeps a small ring at a pixel position on the list screens and turns its height back into a
// table row and a slot. A move hides the ring, changes the position, clamps it and draws it again,
// in that order, because the exclusive-or erases only at the coordinates used for drawing.
// ListCursorDrawn tells whether the ring is on the screen, and XorCursor flips it with each draw.
constexpr int kCursorColour = 14;
constexpr int kCursorBottomLimit = 330;  // pixel line the cursor never passes
constexpr int kCursorSideStep = 5;

int RowCentre(const Program& p, int row) {
  return RowTop(p, row) + p.core.CharHeight / 2;
}

int CursorTopLimit(const Program& p) {
  return RowCentre(p, kListFirstRow);
}
int CursorBottomLimit(const Program& p) {
  return std::min(RowCentre(p, kListLastRow), kCursorBottomLimit);
}

// The 9 x 7 cursor ring: the one captured at start-up, or one made here when there is none.
platform::Image CursorRing(const Program& p) {
  if (p.core.CursorImage.width > 0) return p.core.CursorImage;
  platform::Image ring;
  ring.width = 9;
  ring.height = 7;
  ring.pixels.assign(9 * 7, 0);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The factor 4/3 stretches the three pixels above and below the centre to the radius of 4:
      // at x 4, y 0 the distance is exactly 4 and the pixel is set.
      const double dx = x - 4, dy = (y - 3) * 4.0 / 3.0;
      if (std::fabs(std::hypot(dx, dy) - 4) < 0.6)
        ring.pixels[static_cast<size_t>(y * 9 + x)] = kCursorColour;
    }
  }
  return ring;
}

void XorCursor(Program& p) {
  ScreensState& s = p.screens;
  p.io.screen.PutXor(s.ListCursorX - 4, s.ListCursorY - 3, CursorRing(p));
  s.ListCursorDrawn = !s.ListCursorDrawn;
}

void ShowCursor(Program& p) {
  if (!p.screens.ListCursorDrawn) XorCursor(p);
}

void ClampCursor(Program& p) {
  ScreensState& s = p.screens;
  if (s.ListCursorY == 0) s.ListCursorY = CursorTopLimit(p);
  s.ListCursorY = std::clamp(s.ListCursorY, CursorTopLimit(p), CursorBottomLimit(p));
  // The ring reaches 4 pixels to each side of its centre, so 4 to 635 keeps it within pixels 0 to
  // 639.
  s.ListCursorX = std::clamp(s.ListCursorX, 4, 635);
}

}  // namespace

int ListCursorRow(const Program& p) {
  // With a CharHeight of 8, a Y of 44 gives 44 / 8 + 1 = row 6; the max keeps a height of 0 from
  // dividing by zero.
  return p.screens.ListCursorY / std::max(p.core.CharHeight, 1) + 1;
}

int ListCursorSlot(const Program& p, int top) {
  const int row = ListCursorRow(p);
  if (row < kListFirstRow || row > kListLastRow) return -1;
  return top + row - kListFirstRow;
}

void PlaceListCursor(Program& p) {
  p.screens.ListCursorDrawn = false;  // the list was drawn from scratch
  ClampCursor(p);
  ShowCursor(p);
}

void MoveListCursorRows(Program& p, int rows) {
  HideListCursor(p);
  p.screens.ListCursorY += rows * p.core.CharHeight;
  ClampCursor(p);
  ShowCursor(p);
}

void MoveListCursorPixels(Program& p, int dx) {
  HideListCursor(p);
  p.screens.ListCursorX += dx;
  ClampCursor(p);
  ShowCursor(p);
}

bool ListCursorPage(const Program& p) {
  const std::string& page = p.core.DisplayPage;
  // The prefixes take in LSL, LSH and LSD as well as POSITS-J, while ALL, DXmsgs and VIEW give
  // false.
  return page.starts_with("LS") || page.starts_with("POSITS");
}

bool ListCursorKey(Program& p, char scan_code) {
  namespace scan = platform::scan;
  if (!ListCursorPage(p)) return false;
  switch (scan_code) {
    case scan::kUp:
      MoveListCursorRows(p, -1);
      return true;
    case scan::kDown:
      MoveListCursorRows(p, 1);
      return true;
    case scan::kLeft:
      MoveListCursorPixels(p, -kCursorSideStep);
      return true;
    case scan::kRight:
      MoveListCursorPixels(p, kCursorSideStep);
      return true;
    default:
      return false;
  }
}

void HideListCursor(Program& p) {
  if (p.screens.ListCursorDrawn) XorCursor(p);
}

}  // namespace vantro
