// The graphics surface and its text layer: pixel drawing on the active page, the character
// grid, and the rendered frame of the shown page.
#include "platform/surface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/cp437.h"
#include "platform/fonts.h"

namespace vantro::platform {

const std::array<uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int kColumns = 80;
constexpr int kCellWidth = 8;
constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

Surface::Surface(DisplayCaps caps) : caps_(caps) {
  GraphicsMode start = caps_.ega         ? GraphicsMode::Ega350
                       : caps_.colour200 ? GraphicsMode::Colour200
                                         : GraphicsMode::Mono200;
  Reset(start, 25);
}

// ---------------------------------------------------------------------------------------------
// Modes and pages

bool Surface::Offers(GraphicsMode mode) const {
  switch (mode) {
    case GraphicsMode::Ega350:
      return caps_.ega;
    case GraphicsMode::Colour200:
      return caps_.colour200;
    case GraphicsMode::Mono200:
      return true;
  }
  return false;
}

void Surface::Reset(GraphicsMode mode, int rows) {
  mode_ = mode;
  width_ = 640;
  height_ = mode == GraphicsMode::Ega350 ? 350 : 200;
  page_count_ = mode == GraphicsMode::Ega350 && caps_.second_page ? 2 : 1;
  active_ = visual_ = 0;
  text_rows_ = rows;
  char_height_ = mode == GraphicsMode::Ega350 && rows == 25 ? 14 : 8;
  pages_.assign(page_count_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_, 0));
  const size_t cells = static_cast<size_t>(text_rows_) * kColumns;
  grids_.assign(page_count_, std::vector<char>(cells, ' '));
  cell_colours_.assign(page_count_, std::vector<uint8_t>(cells, 0));
  pending_cells_.assign(page_count_, std::vector<std::array<uint64_t, 2>>(text_rows_));
  pending_.assign(page_count_, 0);
  row_ = col_ = 1;
  fg_ = Ink(15);
  bg_ = 0;
  ++generation_;
}

bool Surface::SetGraphicsMode(GraphicsMode mode) {
  if (!Offers(mode)) return false;
  Reset(mode, 25);
  return true;
}

bool Surface::SetTextRows(int rows) {
  if (rows != 25 && !(rows == 43 && mode_ == GraphicsMode::Ega350 && caps_.rows43)) return false;
  const int fg = fg_, bg = bg_;
  Reset(mode_, rows);
  fg_ = fg;
  bg_ = bg;
  return true;
}

bool Surface::SetPages(int active, int visual) {
  if (active < 0 || active >= page_count_ || visual < 0 || visual >= page_count_) return false;
  active_ = active;
  if (visual_ != visual) ++generation_;
  visual_ = visual;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Pixels

void Surface::PSet(int x, int y, int colour) {
  if (!Drawable(x, y)) return;
  FlushAround(x, y, x, y);
  Touch(x, y, x, y);
  Active()[static_cast<size_t>(y) * width_ + x] = Ink(colour);
  ++generation_;
}

int Surface::Point(int x, int y) const {
  if (!Inside(x, y)) return -1;
  FlushAround(x, y, x, y);
  return pages_[active_][static_cast<size_t>(y) * width_ + x];
}

// A line is the pixels i = 0..n along its longer axis, the other coordinate stepping at
// floor((2 i d_minor + d_major) / (2 d_major)), that is rounded to the nearest pixel.  Because
// each pixel is known from i alone, a line reaching far off the page is cut down to the steps
// that land on it before any pixel is drawn, and the dash pattern keeps its phase from the
// line's true first pixel.
void Surface::Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  ++generation_;
  FlushAround(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const uint8_t ink = Ink(colour);
  const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
  const bool x_major = dx >= dy;
  const int64_t major = x_major ? dx : dy, minor = x_major ? dy : dx;
  const int64_t major0 = x_major ? x1 : y1, minor0 = x_major ? y1 : x1;
  const int major_step = (x_major ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int minor_step = (x_major ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const int64_t major_limit = (x_major ? width_ : height_) - 1;
  const int64_t minor_limit = (x_major ? height_ : width_) - 1;

  // Steps whose major coordinate is on the page.  A line with both ends on the page (most of
  // them) needs none of the cutting below.
  int64_t first = 0, last = major;
  const bool on_page = Inside(x1, y1) && Inside(x2, y2);
  if (on_page) {
    Touch(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  } else {
    if (major_step > 0) {
      first = std::max(first, -major0);
      last = std::min(last, major_limit - major0);
    } else {
      first = std::max(first, major0 - major_limit);
      last = std::min(last, major0);
    }
    if (first > last) return;

    // The minor offset k(i) only grows with i; keep the steps where it stays on the page.
    const __int128 twice_major = 2 * static_cast<__int128>(std::max<int64_t>(major, 1));
    auto offset = [&](int64_t i) {
      return static_cast<int64_t>((2 * static_cast<__int128>(i) * minor + major) / twice_major);
    };
    const int64_t k_low = minor_step > 0 ? -minor0 : minor0 - minor_limit;
    const int64_t k_high = minor_step > 0 ? minor_limit - minor0 : minor0;
    if (offset(first) < k_low) {  // first step with offset >= k_low
      int64_t lo = first, hi = last + 1;
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (offset(mid) >= k_low)
          hi = mid;
        else
          lo = mid + 1;
      }
      first = lo;
    }
    if (first > last) return;
    if (offset(last) > k_high) {  // last step with offset <= k_high
      int64_t lo = first - 1, hi = last;
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (offset(mid) <= k_high)
          lo = mid;
        else
          hi = mid - 1;
      }
      last = lo;
    }
    if (first > last || offset(first) > k_high) return;
    const int64_t a1 = major0 + major_step * first, a2 = major0 + major_step * last;
    const int64_t b1 = minor0 + minor_step * offset(first), b2 = minor0 + minor_step * offset(last);
    if (x_major)
      Touch(std::min(a1, a2), std::min(b1, b2), std::max(a1, a2), std::max(b1, b2));
    else
      Touch(std::min(b1, b2), std::min(a1, a2), std::max(b1, b2), std::max(a1, a2));
  }

  // Walk the visible steps incrementally.
  const int64_t denominator = 2 * std::max<int64_t>(major, 1);
  int64_t k = 0, remainder = major;  // from the first pixel of a line on the page
  if (!on_page) {
    const __int128 start = 2 * static_cast<__int128>(first) * minor + major;
    k = static_cast<int64_t>(start / denominator);
    remainder = static_cast<int64_t>(start % denominator);
  }
  int64_t a = major0 + major_step * first;
  int64_t b = minor0 + minor_step * k;
  const ptrdiff_t stride_major = x_major ? 1 : width_;
  const ptrdiff_t stride_minor = x_major ? width_ : 1;
  uint8_t* p = Active() + (x_major ? b * width_ + a : a * width_ + b);
  const ptrdiff_t step_major = major_step * stride_major;
  const ptrdiff_t step_minor = minor_step * stride_minor;
  const int64_t twice_minor = 2 * minor;
  const bool clipped = !clip_rows_.empty();
  int64_t row = x_major ? b : a;  // the pixel row, followed only for the row clip
  for (int64_t i = first;; ++i) {
    if ((pattern == 0xFFFF || (pattern & (0x8000u >> (i & 15)))) &&
        (!clipped || clip_rows_[static_cast<size_t>(row)]))
      *p = ink;
    if (i == last) break;
    p += step_major;
    if (!x_major) row += major_step;
    remainder += twice_minor;
    if (remainder >= denominator) {
      remainder -= denominator;
      p += step_minor;
      if (x_major) row += minor_step;
    }
  }
}

void Surface::Box(int x1, int y1, int x2, int y2, int colour, bool filled, uint16_t pattern) {
  if (!filled) {
    Line(x1, y1, x2, y1, colour, pattern);
    Line(x1, y2, x2, y2, colour, pattern);
    Line(x1, y1, x1, y2, colour, pattern);
    Line(x2, y1, x2, y2, colour, pattern);
    return;
  }
  ++generation_;
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), width_ - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height_ - 1);
  if (left > right || top > bottom) return;
  FlushAround(left, top, right, bottom);
  Touch(left, top, right, bottom);
  const uint8_t ink = Ink(colour);
  for (int y = top; y <= bottom; ++y)
    if (RowOpen(y))
      std::memset(Active() + static_cast<size_t>(y) * width_ + left, ink, right - left + 1);
}

// The classic CIRCLE.  The aspect is the ratio of the y axis to the x axis in pixels; the radius
// is the longer one.  Angles are the ellipse's parametric angles, counter-clockwise with y up,
// which are the angles a person sees when the default aspect makes the figure round.
void Surface::Circle(int cx, int cy, int radius, int colour, std::optional<double> start,
                     std::optional<double> end, std::optional<double> aspect) {
  if (radius < 0) return;
  ++generation_;
  FlushAround(int64_t{cx} - radius, int64_t{cy} - radius, int64_t{cx} + radius,
              int64_t{cy} + radius);
  Touch(int64_t{cx} - radius, int64_t{cy} - radius, int64_t{cx} + radius, int64_t{cy} + radius);
  const double ratio = aspect.value_or(4.0 / 3.0 * height_ / width_);
  const double rx = ratio > 1 ? radius / ratio : radius;
  const double ry = ratio > 1 ? radius : radius * ratio;
  const uint8_t ink = Ink(colour);

  const bool start_line = start && *start < 0, end_line = end && *end < 0;
  double from = start ? std::fabs(*start) : 0, to = end ? std::fabs(*end) : kTwoPi;
  from = std::min(from, kTwoPi);
  to = std::min(to, kTwoPi);
  const bool whole = !start && !end;
  auto in_arc = [&](double dx, double dy) {  // dy with y down on the page
    if (whole) return true;
    double angle = std::atan2(-dy / std::max(ry, 0.5), dx / std::max(rx, 0.5));
    if (angle < 0) angle += kTwoPi;
    if (from <= to) return angle >= from - 1e-9 && angle <= to + 1e-9;
    return angle >= from - 1e-9 || angle <= to + 1e-9;
  };
  auto plot = [&](int64_t x, int64_t y, double dx, double dy) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !RowOpen(y) || !in_arc(dx, dy)) return;
    Active()[static_cast<size_t>(y) * width_ + x] = ink;
  };

  if (rx < 0.5 && ry < 0.5) {
    plot(cx, cy, 0, 0);
  } else {
    // Step along x where the curve is flatter than 45 degrees and along y where it is steeper,
    // so the outline is one pixel wide with no gaps; only columns and rows on the page are
    // visited, so a huge circle costs no more than the page.
    const double hyp = std::sqrt(rx * rx + ry * ry);
    const double x_turn = rx * rx / hyp, y_turn = ry * ry / hyp;
    const int64_t x_reach = static_cast<int64_t>(std::floor(x_turn + 0.5));
    const int64_t x_lo = std::max<int64_t>(int64_t{cx} - x_reach, 0);
    const int64_t x_hi = std::min<int64_t>(int64_t{cx} + x_reach, width_ - 1);
    for (int64_t x = x_lo; x <= x_hi; ++x) {
      const double dx = static_cast<double>(x - cx);
      const double t = rx > 0 ? dx / rx : 0;
      const double dy = std::round(ry * std::sqrt(std::max(0.0, 1 - t * t)));
      plot(x, cy - static_cast<int64_t>(dy), dx, -dy);
      plot(x, cy + static_cast<int64_t>(dy), dx, dy);
    }
    const int64_t y_reach = static_cast<int64_t>(std::floor(y_turn + 0.5));
    const int64_t y_lo = std::max<int64_t>(int64_t{cy} - y_reach, 0);
    const int64_t y_hi = std::min<int64_t>(int64_t{cy} + y_reach, height_ - 1);
    for (int64_t y = y_lo; y <= y_hi; ++y) {
      const double dy = static_cast<double>(y - cy);
      const double t = ry > 0 ? dy / ry : 0;
      const double dx = std::round(rx * std::sqrt(std::max(0.0, 1 - t * t)));
      plot(cx - static_cast<int64_t>(dx), y, -dx, dy);
      plot(cx + static_cast<int64_t>(dx), y, dx, dy);
    }
  }
  auto radius_line = [&](double angle) {
    const double ex = cx + rx * std::cos(angle), ey = cy - ry * std::sin(angle);
    Line(cx, cy, static_cast<int>(std::lround(std::clamp(ex, -1e9, 1e9))),
         static_cast<int>(std::lround(std::clamp(ey, -1e9, 1e9))), colour);
  };
  if (start_line) radius_line(from);
  if (end_line) radius_line(to);
}

// Span fill with an explicit stack of seed rows: each entry is a run of pixels on one row that
// is known to need filling, and filling it pushes the runs it touches above and below.  A mask
// of visited pixels lets the fill pass pixels that already have the fill colour.
void Surface::Paint(int x, int y, int fill, int border) {
  if (!Drawable(x, y)) return;
  if (pending_[active_] > 0) FlushGlyphs(active_);
  const uint8_t ink = Ink(fill), edge = Ink(border);
  uint8_t* page = Active();
  if (page[static_cast<size_t>(y) * width_ + x] == edge) return;
  ++generation_;
  std::vector<uint8_t> done(static_cast<size_t>(width_) * height_, 0);
  auto open = [&](int px, int py) {
    const size_t at = static_cast<size_t>(py) * width_ + px;
    return !done[at] && page[at] != edge && RowOpen(py);
  };
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{x, y}};
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > 0 && open(left - 1, s.y)) --left;
    while (right < width_ - 1 && open(right + 1, s.y)) ++right;
    const size_t row = static_cast<size_t>(s.y) * width_;
    std::memset(page + row + left, ink, right - left + 1);
    std::memset(done.data() + row + left, 1, right - left + 1);
    Touch(left, s.y, right, s.y);
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) stack.push_back({px, ny});
        in_run = o;
      }
    }
  }
}

Image Surface::Get(int x1, int y1, int x2, int y2) const {
  Image image;
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  // An image larger than the page holds nothing more, so its size stops at the page's.
  image.width = static_cast<int>(std::min<int64_t>(std::abs(int64_t{x2} - x1) + 1, width_));
  image.height = static_cast<int>(std::min<int64_t>(std::abs(int64_t{y2} - y1) + 1, height_));
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  FlushAround(left, top, int64_t{left} + image.width - 1, int64_t{top} + image.height - 1);
  const uint8_t* page = pages_[active_].data();
  // The part of each row that lies on the page is copied whole (the rest stays 0).
  const int64_t first = std::max<int64_t>(left, 0);
  const int64_t last = std::min<int64_t>(int64_t{left} + image.width, width_);
  if (first >= last) return image;
  for (int r = 0; r < image.height; ++r) {
    const int64_t py = int64_t{top} + r;
    if (py < 0 || py >= height_) continue;
    std::copy(page + py * width_ + first, page + py * width_ + last,
              image.pixels.begin() + static_cast<int64_t>(r) * image.width + (first - left));
  }
  return image;
}

void Surface::PutXor(int x, int y, const Image& image) {
  ++generation_;
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height) return;
  FlushAround(x, y, int64_t{x} + image.width - 1, int64_t{y} + image.height - 1);
  for (int r = 0; r < image.height; ++r) {
    const int64_t py = int64_t{y} + r;
    if (py < 0 || py >= height_) continue;
    for (int c = 0; c < image.width; ++c) {
      const int64_t px = int64_t{x} + c;
      if (px < 0 || px >= width_) continue;
      Active()[py * width_ + px] ^= Ink(image.pixels[static_cast<size_t>(r) * image.width + c]);
    }
  }
}

void Surface::Put(int x, int y, const Image& image) {
  ++generation_;
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height) return;
  FlushAround(x, y, int64_t{x} + image.width - 1, int64_t{y} + image.height - 1);
  for (int r = 0; r < image.height; ++r) {
    const int64_t py = int64_t{y} + r;
    if (py < 0 || py >= height_) continue;
    const int64_t from = std::max<int64_t>(0, -int64_t{x});
    const int64_t to = std::min<int64_t>(image.width, int64_t{width_} - x);
    if (from >= to) continue;
    std::memcpy(Active() + py * width_ + x + from,
                image.pixels.data() + static_cast<size_t>(r) * image.width + from,
                static_cast<size_t>(to - from));
  }
}

void Surface::SetRowClip(std::vector<uint8_t> allowed) {
  if (!allowed.empty()) allowed.resize(static_cast<size_t>(height_), 0);
  clip_rows_ = std::move(allowed);
}

void Surface::StartExtent() {
  extent_on_ = true;
  extent_ = Extent{};
}

Surface::Extent Surface::TakeExtent() {
  extent_on_ = false;
  return extent_;
}

void Surface::Touch(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (!extent_on_) return;
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, width_ - 1);
  y2 = std::min<int64_t>(y2, height_ - 1);
  if (x1 > x2 || y1 > y2) return;
  extent_.left = std::min(extent_.left, static_cast<int>(x1));
  extent_.top = std::min(extent_.top, static_cast<int>(y1));
  extent_.right = std::max(extent_.right, static_cast<int>(x2));
  extent_.bottom = std::max(extent_.bottom, static_cast<int>(y2));
}

void Surface::ClearPage(int page, int colour) {
  if (page < 0 || page >= page_count_) return;
  std::fill(pages_[page].begin(), pages_[page].end(), Ink(colour));
  std::fill(grids_[page].begin(), grids_[page].end(), ' ');
  std::fill(pending_cells_[page].begin(), pending_cells_[page].end(), std::array<uint64_t, 2>{});
  pending_[page] = 0;
  ++generation_;
}

// ---------------------------------------------------------------------------------------------
// Text layer

void Surface::Cls(int background) {
  ClearPage(active_, background);
  row_ = col_ = 1;
}

void Surface::Locate(int row, int col) {
  row_ = std::clamp(row, 1, text_rows_);
  col_ = std::clamp(col, 1, kColumns);
}

void Surface::Colour(int foreground, int background) {
  fg_ = Ink(foreground);
  bg_ = Ink(background);
  // On the two-colour screen yellow on blue would be white on white: the text then takes the
  // other colour, so it reads as black on the white box drawn behind it.
  if (mode_ == GraphicsMode::Mono200 && fg_ == bg_) fg_ = bg_ ^ 1;
}

void Surface::NewLine() {
  col_ = 1;
  if (row_ < text_rows_)
    ++row_;
  else
    Scroll();
}

// Printing into column 80 leaves the cursor just past it; the wrap happens only when another
// character follows, so a full bottom row does not scroll the screen.
void Surface::Print(std::string_view text) {
  ++generation_;
  bool after_cr = false;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      // CR LF is one line end, as is a CR or a LF alone.
      if (!(c == '\n' && after_cr)) NewLine();
      after_cr = c == '\r';
      ++i;
      continue;
    }
    after_cr = false;
    if (col_ > kColumns) NewLine();
    // The plain characters that fit on this row are stored in one go.
    const size_t room = std::min(text.size() - i, static_cast<size_t>(kColumns - col_ + 1));
    size_t n = 1;
    while (n < room && text[i + n] != '\r' && text[i + n] != '\n') ++n;
    PutRun(text.substr(i, n));
    i += n;
  }
}

void Surface::PutRun(std::string_view run) {
  const size_t cell = static_cast<size_t>(row_ - 1) * kColumns + static_cast<size_t>(col_ - 1);
  std::memcpy(grids_[active_].data() + cell, run.data(), run.size());
  std::memset(cell_colours_[active_].data() + cell, static_cast<uint8_t>(fg_ << 4 | bg_),
              run.size());
  // The cells' bits in the row's two pending words, and how many of them were not set yet.
  auto& words = pending_cells_[active_][static_cast<size_t>(row_ - 1)];
  const int first = col_ - 1;
  const int last = first + static_cast<int>(run.size()) - 1;
  for (int w = first / 64; w <= last / 64; ++w) {
    const int lo = std::max(first, w * 64) - w * 64;
    const int hi = std::min(last, w * 64 + 63) - w * 64;
    const uint64_t bits = (hi - lo == 63 ? ~uint64_t{0} : ((uint64_t{1} << (hi - lo + 1)) - 1))
                          << lo;
    pending_[active_] += std::popcount(bits & ~words[static_cast<size_t>(w)]);
    words[static_cast<size_t>(w)] |= bits;
  }
  col_ += static_cast<int>(run.size());
}

void Surface::PrintAt(int row, int col, std::string_view text) {
  Locate(row, col);
  Print(text);
}

namespace {

// The eight pixels of a glyph row as one 64-bit store: for each font byte, 0xFF in the bytes
// of its set bits (leftmost pixel first in memory).
struct GlyphMasks {
  std::array<uint64_t, 256> mask{};
  GlyphMasks() {
    for (unsigned bits = 0; bits < 256; ++bits) {
      uint8_t bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = (bits & (0x80u >> i)) ? 0xFF : 0x00;
      std::memcpy(&mask[bits], bytes, 8);
    }
  }
};
const GlyphMasks kGlyphMasks;

uint64_t Repeated(uint8_t colour) {
  return colour * 0x0101010101010101ull;
}

}  // namespace

void Surface::DrawGlyph(int page, int row, int col) const {
  static_assert(kCellWidth == 8, "a glyph row is one 64-bit store");
  const size_t cell = static_cast<size_t>(row - 1) * kColumns + (col - 1);
  const auto ch = static_cast<unsigned char>(grids_[page][cell]);
  const uint8_t colours = cell_colours_[page][cell];
  const uint8_t* rows = char_height_ == 14 ? kFont8x14[ch] : kFont8x8[ch];
  uint8_t* p = pages_[page].data() + static_cast<size_t>(row - 1) * char_height_ * width_ +
               static_cast<size_t>(col - 1) * kCellWidth;
  const uint64_t fg = Repeated(colours >> 4), bg = Repeated(colours & 15);
  for (int r = 0; r < char_height_; ++r, p += width_) {
    const uint64_t mask = kGlyphMasks.mask[rows[r]];
    const uint64_t pixels = (fg & mask) | (bg & ~mask);
    std::memcpy(p, &pixels, sizeof pixels);
  }
}

void Surface::FlushGlyphs(int page, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, width_ - 1);
  y2 = std::min<int64_t>(y2, height_ - 1);
  if (x1 > x2 || y1 > y2) return;
  const int first_row = static_cast<int>(y1 / char_height_);
  const int last_row = std::min(static_cast<int>(y2 / char_height_), text_rows_ - 1);
  const int first_col = static_cast<int>(x1 / kCellWidth);
  const int last_col = static_cast<int>(x2 / kCellWidth);
  for (int r = first_row; r <= last_row && pending_[page] > 0; ++r) {
    for (int w = 0; w < 2; ++w) {
      const int lo = std::max(first_col, 64 * w) - 64 * w;
      const int hi = std::min(last_col, 64 * w + 63) - 64 * w;
      if (lo > hi) continue;
      const uint64_t upto = hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1;
      const uint64_t span = upto & ~((uint64_t{1} << lo) - 1);
      uint64_t& word = pending_cells_[page][r][w];
      for (uint64_t due = word & span; due != 0; due &= due - 1) {
        DrawGlyph(page, r + 1, 64 * w + std::countr_zero(due) + 1);
        --pending_[page];
      }
      word &= ~span;
    }
  }
}

// Moves the text area of the active page up one row; the new bottom row is background.
void Surface::Scroll() {
  if (pending_[active_] > 0) FlushGlyphs(active_);
  uint8_t* page = Active();
  const size_t row_bytes = static_cast<size_t>(char_height_) * width_;
  const size_t area = row_bytes * text_rows_;
  std::memmove(page, page + row_bytes, area - row_bytes);
  std::memset(page + area - row_bytes, bg_, row_bytes);
  auto& grid = grids_[active_];
  std::move(grid.begin() + kColumns, grid.end(), grid.begin());
  std::fill(grid.end() - kColumns, grid.end(), ' ');
  ++generation_;
}

void Surface::EraseText(int row, int col, int count) {
  if (row < 1 || row > text_rows_) return;
  const int first = std::max(col, 1), last = std::min(col + count - 1, kColumns);
  auto& words = pending_cells_[active_][static_cast<size_t>(row - 1)];
  for (int c = first; c <= last; ++c) {
    grids_[active_][static_cast<size_t>(row - 1) * kColumns + (c - 1)] = ' ';
    cell_colours_[active_][static_cast<size_t>(row - 1) * kColumns + (c - 1)] = 0;
    uint64_t& word = words[static_cast<size_t>((c - 1) / 64)];
    const uint64_t bit = uint64_t{1} << ((c - 1) % 64);
    if (word & bit) --pending_[active_];
    word &= ~bit;
  }
  ++generation_;
}

void Surface::RefreshText(int x1, int y1, int x2, int y2) {
  const int first_row = std::max(std::min(y1, y2), 0) / char_height_ + 1;
  const int last_row = std::min(std::max(y1, y2) / char_height_ + 1, text_rows_);
  const int first_col = std::max(std::min(x1, x2), 0) / kCellWidth + 1;
  const int last_col = std::min(std::max(x1, x2) / kCellWidth + 1, kColumns);
  for (int row = first_row; row <= last_row; ++row)
    for (int col = first_col; col <= last_col; ++col) {
      const size_t cell = static_cast<size_t>(row - 1) * kColumns + (col - 1);
      if (grids_[active_][cell] == ' ' && (cell_colours_[active_][cell] & 15) == 0) continue;
      uint64_t& word = pending_cells_[active_][static_cast<size_t>(row - 1)][(col - 1) / 64];
      const uint64_t bit = uint64_t{1} << ((col - 1) % 64);
      if (!(word & bit)) ++pending_[active_];
      word |= bit;
    }
  ++generation_;
}

char Surface::CharAt(int row, int col) const {
  if (row < 1 || row > text_rows_ || col < 1 || col > kColumns) return ' ';
  return grids_[active_][static_cast<size_t>(row - 1) * kColumns + (col - 1)];
}

std::string Surface::TextRow(int row) const {
  return GridRow(active_, row);
}

std::string Surface::GridRow(int page, int row) const {
  if (row < 1 || row > text_rows_) return std::string(kColumns, ' ');
  const char* at = grids_[page].data() + static_cast<size_t>(row - 1) * kColumns;
  return std::string(at, kColumns);
}

std::string Surface::TextDump() const {
  std::string out;
  out.reserve(static_cast<size_t>(text_rows_) * (kColumns + 1));
  for (int row = 1; row <= text_rows_; ++row) out += GlyphsAsUtf8(GridRow(visual_, row)) + '\n';
  return out;
}

// ---------------------------------------------------------------------------------------------
// Frames

Frame Surface::Render() const {
  Frame frame;
  frame.width = width_;
  frame.height = height_;
  if (pending_[visual_] > 0) FlushGlyphs(visual_);
  frame.pixels = pages_[visual_];
  if (mode_ == GraphicsMode::Mono200) frame.palette[1] = 0xFFFFFF;
  frame.display_aspect = 4.0 / 3.0;
  return frame;
}

}  // namespace vantro::platform
