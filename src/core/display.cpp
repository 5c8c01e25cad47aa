// Framed notices and messages.
#include "core/display.h"

#include <string>

#include "core/program.h"

namespace vantro {

namespace {

constexpr int kColumns = 80;
constexpr int kScreenRight = 639;
constexpr int kNoticeColumn = 60;
constexpr int kNoticeLeft = 404;

std::string Padded(std::string_view text) {
  std::string row(text.substr(0, std::min<size_t>(text.size(), kColumns)));
  row.resize(kColumns, ' ');
  return row;
}

}  // namespace

void FrameRow(Program& p, int row, int colour) {
  p.io.screen.Box(0, RowTop(p, row), kScreenRight, RowBottom(p, row), colour, false);
}

void ClearTextPage(Program& p) {
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(p.core.TextColour, p.core.BackColour);
  s.Cls(p.core.BackColour);
}

void ShowNotice(Program& p, std::string_view text, int colour) {
  p.io.screen.PrintAt(1, kNoticeColumn, text);
  p.io.screen.Box(kNoticeLeft, 0, kScreenRight, p.core.CharHeight, colour, false);
}

void ShowMessage(Program& p, std::string_view text, int colour) {
  const int row = p.core.ScreenRows;
  p.io.screen.PrintAt(row, 1, Padded(text));
  FrameRow(p, row, colour);
}

}  // namespace vantro
