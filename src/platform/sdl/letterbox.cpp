// The picture's place in the window and the pointer's way back to page pixels.
#include "platform/sdl/letterbox.h"

#include <cmath>

namespace vantro::platform {

PictureRect FitPicture(int out_w, int out_h, double aspect) {
  if (aspect <= 0) aspect = 4.0 / 3.0;
  PictureRect r{0, 0, out_w, out_h};
  if (out_w > out_h * aspect)
    r.w = static_cast<int>(out_h * aspect + 0.5);
  else
    r.h = static_cast<int>(out_w / aspect + 0.5);
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

MouseState PointerOnPage(int x, int y, const PointerGeometry& g) {
  MouseState m;
  if (g.window_w <= 0 || g.window_h <= 0 || g.out_w <= 0 || g.out_h <= 0 || g.page_w <= 0 ||
      g.page_h <= 0)
    return m;
  const PictureRect r = FitPicture(g.out_w, g.out_h, g.aspect);
  if (r.w <= 0 || r.h <= 0) return m;
  // The middle of the window pixel, in output pixels, then in page pixels.
  const double ox = (x + 0.5) * g.out_w / g.window_w;
  const double oy = (y + 0.5) * g.out_h / g.window_h;
  const double px = std::floor((ox - r.x) * g.page_w / r.w);
  const double py = std::floor((oy - r.y) * g.page_h / r.h);
  if (px < 0 || py < 0 || px >= g.page_w || py >= g.page_h) return m;
  m.inside = true;
  m.x = static_cast<int>(px);
  m.y = static_cast<int>(py);
  return m;
}

}  // namespace vantro::platform
