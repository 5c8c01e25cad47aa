// Where the shown page sits in the window: the largest picture of the page's shape that the
// window holds, centred, with black bars around it; and the way back from a pointer position
// in the window to a pixel of the page.
#pragma once

#include "platform/mouse.h"

namespace vantro::platform {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture inside an output of out_w x out_h pixels, `aspect` being width : height.
PictureRect FitPicture(int out_w, int out_h, double aspect);

// What the window knows of a pointer position and the picture under it.  The pointer comes in
// window coordinates; the output may have more pixels than the window (a high-density screen).
struct PointerGeometry {
  int window_w = 0, window_h = 0;  // the window, in the pointer's coordinates
  int out_w = 0, out_h = 0;        // the renderer's output, in pixels
  double aspect = 4.0 / 3.0;       // of the shown page
  int page_w = 0, page_h = 0;      // the page's own pixels (640 x 350 or 640 x 200)
};

// The page pixel under the window point (x, y); `inside` is false over the bars, outside the
// window, or while the geometry is not known yet.  Buttons are left up.
MouseState PointerOnPage(int x, int y, const PointerGeometry& g);

}  // namespace vantro::platform
