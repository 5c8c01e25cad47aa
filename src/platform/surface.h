// The graphics surface and the text layer drawn over it.
//
// A 640 x 350 (or 640 x 200) framebuffer of 4-bit colour indices with one or two pages, the
// drawing operations the program needs, and an 80-column text layer of 25 or 43 rows that also
// keeps a character grid so tests can read what is shown.  Plain data, no window system: the
// front ends only present the shown page (see Frame).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::platform {

// What the display offers; the front end fills it in and the mode probes ask it.
struct DisplayCaps {
  bool ega = true;          // the 640 x 350 16-colour mode exists
  bool rows43 = true;       // 80 x 43 text is available in that mode
  bool second_page = true;  // a second graphics page exists in that mode
  bool colour200 = true;    // the 640 x 200 16-colour mode exists (else only 2 colours)
};

enum class GraphicsMode { Ega350, Colour200, Mono200 };

// The standard 16-colour PC palette as 0xRRGGBB.
extern const std::array<uint32_t, 16> kPcPalette;

// One rendered frame: indexed pixels, palette and the shape the picture is shown with.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height colour indices, row by row
  std::array<uint32_t, 16> palette = kPcPalette;
  double display_aspect = 4.0 / 3.0;  // width : height of the picture as shown
};

// A captured rectangle of pixels, put back by exclusive-or.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class Surface {
 public:
  explicit Surface(DisplayCaps caps = {});

  // Mode probes.  Each returns false (and changes nothing) when the display does not offer it.
  bool SetGraphicsMode(GraphicsMode mode);
  bool SetTextRows(int rows);  // 25 or 43; clears the screen
  bool SetPages(int active, int visual);
  const DisplayCaps& caps() const { return caps_; }

  int width() const { return width_; }
  int height() const { return height_; }
  int page_count() const { return page_count_; }
  int active_page() const { return active_; }
  int visual_page() const { return visual_; }
  GraphicsMode mode() const { return mode_; }

  // Drawing on the active page.  Everything clips at the edges.
  void PSet(int x, int y, int colour);
  int Point(int x, int y) const;  // -1 outside
  // Line with a 16-bit dash pattern; bit 15 is the first pixel, as the classic LINE ,,,style.
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour, bool filled, uint16_t pattern = 0xFFFF);
  // Classic CIRCLE: angles in radians; a negative angle also draws a radius line to that end.
  // aspect is the y:x ratio of the axes (the default makes a round circle on a 4:3 screen).
  void Circle(int cx, int cy, int radius, int colour, std::optional<double> start = {},
              std::optional<double> end = {}, std::optional<double> aspect = {});
  // Flood fill from (x, y) with fill colour up to pixels of the border colour.
  void Paint(int x, int y, int fill, int border);
  Image Get(int x1, int y1, int x2, int y2) const;
  void PutXor(int x, int y, const Image& image);
  // Puts an image back as it was captured (no exclusive-or).
  void Put(int x, int y, const Image& image);
  void ClearPage(int page, int colour = 0);

  // Drawing can be kept off some pixel rows, the way a viewport keeps a picture inside it:
  // `allowed` holds one flag per pixel row (non-zero where drawing may go); an empty one lifts
  // the clip.  Pixels, lines, boxes, circles and fills obey it; Put, PutXor and text do not.
  void SetRowClip(std::vector<uint8_t> allowed);
  const std::vector<uint8_t>& row_clip() const { return clip_rows_; }
  // True when drawing may go on pixel row y (inside the page and the row clip).
  bool RowDrawable(int y) const { return y >= 0 && y < height_ && RowOpen(y); }

  // The box of the pixels drawn since StartExtent (clipped to the page and the row clip, as
  // wide as each operation's reach): what a drawing covered, so it can be put right later.
  struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
  };
  void StartExtent();
  Extent TakeExtent();

  // Text layer.  Rows and columns are 1-based, 80 columns by text_rows().
  int text_rows() const { return text_rows_; }
  int char_height() const { return char_height_; }
  void Cls(int background = 0);  // clears the active page and the text grid, cursor home
  void Locate(int row, int col);
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  void Colour(int foreground, int background);
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  // Prints at the cursor with the current colours; past column 80 wraps, past the last row
  // scrolls.  '\n' (or "\r") moves to the start of the next row.  Bytes are code page 437.
  void Print(std::string_view text);
  void PrintAt(int row, int col, std::string_view text);
  // Character grid of a page (the active one by default).
  char CharAt(int row, int col) const;
  std::string TextRow(int row) const;  // exactly 80 characters
  // The shown page, one line of 80 characters per row in UTF-8: every cell as the glyph it
  // shows, so that no control code heard on the air reaches a terminal that shows the dump.
  std::string TextDump() const;
  // Blanks `count` cells of the text grid from (row, col) without painting them: the pixels
  // under them stay as they are, for a caller that puts its own picture back there.
  void EraseText(int row, int col, int count);
  // The cells holding text that touch the pixel rectangle are drawn again over its pixels.
  void RefreshText(int x1, int y1, int x2, int y2);

  // The shown page as a frame.
  Frame Render() const;
  // Counts changes so front ends redraw only when something changed.
  uint64_t generation() const { return generation_; }

 private:
  bool Offers(GraphicsMode mode) const;
  void Reset(GraphicsMode mode, int rows);  // the mode's pages and grids, all cleared
  // The colour index stored for a colour: 0..15, or 0 and 1 on the two-colour screen.
  uint8_t Ink(int colour) const {
    return static_cast<uint8_t>(mode_ == GraphicsMode::Mono200 ? colour != 0 : colour & 15);
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool RowOpen(int64_t y) const { return clip_rows_.empty() || clip_rows_[static_cast<size_t>(y)]; }
  bool Drawable(int x, int y) const { return Inside(x, y) && RowOpen(y); }
  void Touch(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  uint8_t* Active() { return pages_[active_].data(); }
  void NewLine();
  void Scroll();
  // Glyph pixels are drawn lazily: printing records the cell's colours and marks it pending,
  // and the pending cells are drawn before anything reads or draws over their pixels.  A row
  // echoed many times between two shown frames is then drawn once.
  // Stores plain characters from the cursor on, all on its row, and marks their cells pending.
  void PutRun(std::string_view run);
  void DrawGlyph(int page, int row, int col) const;
  // Draws the pending cells of a page that touch the pixel rectangle (clipped to the page).
  void FlushGlyphs(int page, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;
  void FlushGlyphs(int page) const { FlushGlyphs(page, 0, 0, width_ - 1, height_ - 1); }
  void FlushAround(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
    if (pending_[active_] > 0) FlushGlyphs(active_, x1, y1, x2, y2);
  }
  std::string GridRow(int page, int row) const;

  DisplayCaps caps_;
  GraphicsMode mode_ = GraphicsMode::Ega350;
  int width_ = 640;
  int height_ = 350;
  int page_count_ = 2;
  int active_ = 0;
  int visual_ = 0;
  int text_rows_ = 25;
  int char_height_ = 14;
  int row_ = 1;
  int col_ = 1;
  int fg_ = 15;
  int bg_ = 0;
  uint64_t generation_ = 0;
  std::vector<uint8_t> clip_rows_;
  bool extent_on_ = false;
  Extent extent_;
  mutable std::vector<std::vector<uint8_t>> pages_;
  std::vector<std::vector<char>> grids_;  // per page, text_rows_ * 80
  // Per page: the colours each cell was printed with (foreground << 4 | background), a bit per
  // cell whose glyph is still to be drawn (two words a row), and how many such cells there are.
  std::vector<std::vector<uint8_t>> cell_colours_;
  mutable std::vector<std::vector<std::array<uint64_t, 2>>> pending_cells_;
  mutable std::vector<int> pending_;
};

// Writes a frame as an indexed PNG (scaled to its display shape when scale_to_aspect).
bool WritePng(const Frame& frame, const std::string& path, bool scale_to_aspect = false);
// Reads an indexed PNG written by WritePng back into a frame (for image comparisons).
std::optional<Frame> ReadPng(const std::string& path);

}  // namespace vantro::platform
