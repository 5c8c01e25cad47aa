// A program on the test platform for the plotting tests: a blank 640 x 350 map screen with a
// view centred on the bay of the fixture maps, records built from readable parts, pixel
// helpers and screenshots a person looks at.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/station.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "maps/view.h"
#include "platform/mouse.h"
#include "plot/plot.h"
#include "stations/tables.h"

namespace vantro::testing {

// The pixels of one colour inside a rectangle, and the rectangle they fill.
struct Ink {
  int count = 0;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

// The screen rows are read as shown, blanks and all; the station beneath is the shared one.
class PlotScreen {
  Station station_;

 public:
  PlotScreen() : station_({.dir = Dir::kEmpty}), tp(station_.tp), p(station_.p) {
    p.core.DisplayPage = "MAP";
    p.core.LastKeyTime = -100;  // long ago: the cursor read-out prints at once
    View(39.25f, 76.6f, 16);
    MakeTimeStamp(p);
  }

  // Centre and range with the derived factors, as a redraw prepares them.
  void View(float lat, float lon, float range) {
    p.view.MapCenterLat = lat;
    p.view.MapCenterLon = lon;
    p.view.ViewRange = range;
    p.view.CosLat = std::cos(lat / kRadiansPerDegree);
    PrepareRedraw(p);
  }

  void Clear() { tp.screen.Cls(0); }

  int At(int x, int y) const { return tp.screen.Point(x, y); }
  int At(float x, float y) const { return tp.screen.Point(ToPixel(x), ToPixel(y)); }

  // Pixels of `colour` (any non-black colour for -1) in the box, with their extent.
  Ink Count(int colour, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 349) const {
    Ink ink;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const int c = tp.screen.Point(x, y);
        if (c < 0 || (colour < 0 ? c == 0 : c != colour)) continue;
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    return ink;
  }

  std::string Row(int row) const { return tp.screen.TextRow(row); }

  static std::filesystem::path OutputDir() {
    const std::filesystem::path dir = std::filesystem::path(VANTRO_TEST_OUTPUT) / "plot";
    std::filesystem::create_directories(dir);
    return dir;
  }

  // The shown page as a PNG (stretched to its 4:3 shape).
  void Screenshot(const std::string& name) const {
    EXPECT_TRUE(
        platform::WritePng(tp.screen.Render(), (OutputDir() / (name + ".png")).string(), true));
  }

  // A part of the page enlarged `scale` times, for looking at glyphs pixel by pixel.
  void Zoom(const std::string& name, int x1, int y1, int x2, int y2, int scale) const {
    const platform::Frame full = tp.screen.Render();
    platform::Frame z;
    z.width = (x2 - x1 + 1) * scale;
    z.height = (y2 - y1 + 1) * scale;
    z.pixels.assign(static_cast<size_t>(z.width) * z.height, 0);
    for (int y = 0; y < z.height; ++y)
      for (int x = 0; x < z.width; ++x) {
        const int sx = x1 + x / scale, sy = y1 + y / scale;
        if (sx < 0 || sy < 0 || sx >= full.width || sy >= full.height) continue;
        z.pixels[static_cast<size_t>(y) * z.width + x] =
            full.pixels[static_cast<size_t>(sy) * full.width + sx];
      }
    z.display_aspect = static_cast<double>(z.width) / z.height;
    EXPECT_TRUE(platform::WritePng(z, (OutputDir() / (name + ".png")).string()));
  }

  platform::TestPlatform& tp;
  Program& p;
};

// A desktop pointer the test moves and clicks.
class ScriptedMouse : public platform::Mouse {
 public:
  platform::MouseState Poll() override { return state; }
  platform::MouseState state;
};

// A position record: call, type character, station time and zone, latitude and longitude as
// written on the air, symbol, then the comment from column 45.  The received time is the
// current StationTime.
inline PositRecord Record(const Program& p, std::string_view call, char type,
                          std::string_view time_zone, std::string_view lat, std::string_view lon,
                          char symbol, std::string_view comment = "") {
  std::string text = CallField(call) + p.stamps.StationTime + " " + std::string(1, type) +
                     std::string(time_zone) + std::string(lat) + "/" + std::string(lon) +
                     std::string(1, symbol) + std::string(comment);
  return PositRecord(text);
}

}  // namespace vantro::testing
