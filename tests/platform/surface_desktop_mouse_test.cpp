// The desktop pointer's way from window coordinates to page pixels through the black bars
// around the 4:3 picture.
#include <gtest/gtest.h>

#include "platform/sdl/letterbox.h"

namespace vantro::platform {
namespace {

TEST(DesktopPointer, PictureKeepsItsShapeCentredBetweenBars) {
  struct Case {
    int out_w, out_h;
    PictureRect want;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},     // the window has the picture's shape
      {1280, 720, {160, 0, 960, 720}},  // wide: bars left and right
      {960, 1000, {0, 140, 960, 720}},  // tall: bars above and below
      {641, 480, {0, 0, 640, 480}},     // one spare column: the bar gets it
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.out_w, c.out_h, 4.0 / 3.0);
    EXPECT_EQ(r.x, c.want.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.y, c.want.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.w, c.want.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.h, c.want.h) << c.out_w << "x" << c.out_h;
  }
}

TEST(DesktopPointer, WindowPointsMapToPagePixelsAndBarsAreOutside) {
  const PointerGeometry plain{960, 720, 960, 720, 4.0 / 3.0, 640, 350};
  const PointerGeometry wide{1280, 720, 1280, 720, 4.0 / 3.0, 640, 350};
  const PointerGeometry tall{960, 1000, 960, 1000, 4.0 / 3.0, 640, 350};
  // A high-density screen: the window's coordinates are half the output's pixels.
  const PointerGeometry dense{640, 480, 1280, 960, 4.0 / 3.0, 640, 350};
  const PointerGeometry cga{960, 720, 960, 720, 4.0 / 3.0, 640, 200};
  const PointerGeometry unknown{960, 720, 960, 720, 4.0 / 3.0, 0, 0};  // nothing shown yet
  struct Case {
    const char* what;
    const PointerGeometry& g;
    int x, y;
    bool inside;
    int want_x, want_y;
  };
  const Case cases[] = {
      {"top left", plain, 0, 0, true, 0, 0},
      {"bottom right", plain, 959, 719, true, 639, 349},
      {"middle", plain, 480, 360, true, 320, 175},
      {"left of the wide picture", wide, 159, 360, false, 0, 0},
      {"wide picture's first column", wide, 160, 0, true, 0, 0},
      {"wide picture's last column", wide, 1119, 719, true, 639, 349},
      {"right of the wide picture", wide, 1120, 360, false, 0, 0},
      {"above the tall picture", tall, 0, 139, false, 0, 0},
      {"tall picture's first row", tall, 0, 140, true, 0, 0},
      {"tall picture's last row", tall, 959, 859, true, 639, 349},
      {"below the tall picture", tall, 0, 860, false, 0, 0},
      {"dense bottom right", dense, 639, 479, true, 639, 349},
      {"dense middle", dense, 320, 240, true, 320, 175},
      {"200-line page", cga, 959, 719, true, 639, 199},
      {"dragged off the window's left", plain, -5, 100, false, 0, 0},
      {"dragged below the window", plain, 100, 720, false, 0, 0},
      {"before the first picture", unknown, 480, 360, false, 0, 0},
  };
  for (const Case& c : cases) {
    const MouseState m = PointerOnPage(c.x, c.y, c.g);
    EXPECT_EQ(m.inside, c.inside) << c.what;
    if (c.inside) {
      EXPECT_EQ(m.x, c.want_x) << c.what;
      EXPECT_EQ(m.y, c.want_y) << c.what;
    }
    EXPECT_FALSE(m.left || m.right) << c.what;
  }
}

}  // namespace
}  // namespace vantro::platform
