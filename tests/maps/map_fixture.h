// A program on the test platform with the fixture maps in its working directory, in the
// 350-line or the 200-line geometry, and small helpers for the map tests.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/station.h"
#include "core/program.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/view.h"

namespace vantro::testing {

enum class Geometry { k350, k200 };

// Entry numbers of the fixture map list (the comment entry takes no place).
constexpr int kWorld = 1, kRegion = 2, kCity = 3, kHarbor = 4;

// A map list: the four header lines, "* BEGIN *" unless begin is false, then the entries.
// Each entry line ends in a comment: the reader takes the rest of the line after the range,
// which after a bare number would be the whole next line.
inline std::string List(const std::vector<std::string>& entries, std::string first_rest = " lat",
                        bool begin = true, std::string fourth = "0, comment") {
  std::string text = "39.0," + first_rest + "\n76.5, lon\n64, range\n" + fourth + "\n";
  if (begin) text += "* BEGIN *\n";
  for (const std::string& e : entries) text += e + ", map\n";
  return text;
}

// A map file with its origin latitude, longitude and units per degree (40 N 77 W at 100 units
// unless given), four unused header values, a title, then `body` as written.
inline std::string Map(const std::string& body, const std::string& origin = "40, 77, 100") {
  std::string text;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {  // one header value a line, each with its comment
    const size_t comma = origin.find(',', start);
    text += origin.substr(start, comma - start) + ", header\n";
    start = comma + 1;
  }
  return text + "0, a\n0, b\n0, c\n0, d\nTest map\n" + body;
}

// The screen rows are read as shown, blanks and all; the station beneath is the shared one.
class MapScreen {
  Station station_;

 public:
  explicit MapScreen(Geometry g = Geometry::k350)
      : station_({.caps = g == Geometry::k350 ? platform::DisplayCaps{}
                                              : platform::DisplayCaps{.ega = false,
                                                                      .rows43 = false,
                                                                      .second_page = false}}),
        tp(station_.tp),
        p(station_.p) {
    if (g == Geometry::k200) {
      p.core.DisplayType = "CGA";
      p.core.ScreenCenterY = 100;
      p.core.VertScale = 0.571429;
      p.core.CharHeight = 8;
    }
  }

  // Writes a file into the working directory (CR LF line ends for each "\n").
  void Write(const std::string& name, std::string_view text) {
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    ASSERT_TRUE(tp.files.WriteAtomic(name, crlf)) << name;
  }

  // The fixture list with its own centre (39 N 76.5 W, range 96 taken as 64).
  void LoadFixtureList() { LoadMapList(p, true); }

  // Centre and range, then the hierarchy choice and the redraw.
  void View(float lat, float lon, float range) {
    p.view.MapCenterLat = lat;
    p.view.MapCenterLon = lon;
    p.view.ViewRange = range;
    SelectAndDrawMap(p);
  }

  int Pixel(float x, float y) const { return tp.screen.Point(ToPixel(x), ToPixel(y)); }
  // The pixel of a map point as a map file gives it, in the slot's units x east and y south
  // of the origin: the origin through LonToX and LatToY, the offsets at the slot's scale.
  int MapPoint(const MapSlot& slot, float x, float y) const {
    const float sy = p.view.PixPerDeg / slot.UnitsPerDeg;
    const float stored_y = std::nearbyint(y * static_cast<float>(p.core.VertScale));
    return Pixel(x * sy * p.view.LonFactor + LonToX(p, slot.OriginLon),
                 stored_y * sy + LatToY(p, slot.OriginLat));
  }
  std::string Row(int row) const { return tp.screen.TextRow(row); }
  const MapSlot& Drawn() const {
    return p.maps.Slots[p.maps.MapLock != -1 ? p.maps.MapLock : p.maps.CurrentSlot];
  }

  // Writes the shown page as a PNG for a person to look at.
  void Screenshot(const std::string& name) const {
    const std::filesystem::path dir = std::filesystem::path(VANTRO_TEST_OUTPUT) / "maps";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::WritePng(tp.screen.Render(), (dir / (name + ".png")).string(), true));
  }

  double Now() const { return tp.clock.SecondsSinceMidnight(); }

  platform::TestPlatform& tp;
  Program& p;
};

}  // namespace vantro::testing
