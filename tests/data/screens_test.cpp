// The shipped maps on the screen: the views a new user sees first, each drawn from the most
// detailed covering map, with lines in the water and border colours and labels on the text
// grid.  PNGs of each go to the test output folder (data/) for a person to look at.
#include "platform/surface.h"
#include "shipped_data.h"

namespace vantro::testing {
namespace {

struct View {
  const char* png;
  const char* list;
  float lat, lon, range;
  const char* map;      // the map the hierarchy must choose
  const char* label;    // a place name that must be on the screen
  bool water, borders;  // whether the view has shores and borders to draw
};

int CountColour(const platform::Surface& screen, int colour) {
  int n = 0;
  for (int y = 14; y < 336; ++y)
    for (int x = 0; x < 640; ++x) n += screen.Point(x, y) == colour;
  return n;
}

TEST(ShippedScreensTest, FirstViewsOfTheWorldTheUsaAStateACountyAndEurope) {
  const View views[] = {
      {"world_8192", "MAPLIST.VNT", 20, 0, 8192, "WORLD.MAP", "Russia", true, true},
      {"usa_2048", "MAPLIST.VNT", 39, 97, 2048, "NAMERICA.MAP", "Houston", true, true},
      {"usa_1024", "MAPLIST.VNT", 39, 97, 1024, "USA.MAP", "Chicago", true, true},
      {"colorado_256", "MAPLIST.VNT", 39, 105.5, 256, "CO.MAP", "Denver", false, true},
      {"baltimore_32", "MAPLIST.VNT", 39.3f, 76.6f, 32, nullptr, "Baltimore", true, true},
      {"europe_1024", "MAPLIST.EUR", 50, -10, 1024, "EUROPEW.MAP", "France", true, true},
      {"sydney_64", "MAPLIST.AUS", -33.8f, -151, 64, nullptr, "Sydney", true, false},
      // Views that once drew the wrong map (a far-away Alaskan, Russian or neighbouring map
      // listed after the right one) or lost their names' blanks.
      {"seattle_128", "MAPLIST.VNT", 47.6f, 122.3f, 128, nullptr, "Seattle", true, true},
      {"washington_dc_32", "MAPLIST.VNT", 38.9f, 77.04f, 32, nullptr, "Washington", true, true},
      {"washington_dc_128", "MAPLIST.VNT", 38.9f, 77.04f, 128, nullptr, "Washington", true,
       true},
      {"silver_spring_16", "MAPLIST.VNT", 39.0f, 77.03f, 16, nullptr, "Silver Spg", true, true},
      // The default list has no map of Britain: the continent's, not Asia's.
      {"london_64", "MAPLIST.VNT", 51.5f, 0.12f, 64, "EUROPE.MAP", "London", true, false},
      {"london_64_eur", "MAPLIST.EUR", 51.5f, 0.12f, 64, nullptr, "London", true, false},
      {"vienna_256", "MAPLIST.EUR", 48.2f, -16.37f, 256, nullptr, "Vienna", true, true},
      {"frankfurt_64", "MAPLIST.EUR", 50.11f, -8.68f, 64, nullptr, "Frankfurt", true, true},
      // Over a corner of Europe with many countries, the country names once left no room for
      // the city in the widest view of its area.
      {"frankfurt_128", "MAPLIST.EUR", 50.11f, -8.68f, 128, nullptr, "Frankfurt", true, true},
      {"berlin_64", "MAPLIST.EUR", 52.52f, -13.4f, 64, nullptr, "Berlin", true, true},
  };
  const std::filesystem::path out = std::filesystem::path(VANTRO_TEST_OUTPUT) / "data";
  std::filesystem::create_directories(out);
  for (const View& v : views) {
    SCOPED_TRACE(v.png);
    ShippedStation s;
    s.LoadList(v.list);
    s.p.view.MapCenterLat = v.lat;
    s.p.view.MapCenterLon = v.lon;
    s.p.view.ViewRange = v.range;
    SelectAndDrawMap(s.p);
    const std::string chosen = s.EntryName(s.p.maps.CurrentEntry);
    if (v.map) {
      EXPECT_EQ(chosen, v.map);
    }
    // Close views come from maps made for the area.
    if (v.range <= 64 && !v.map) {
      EXPECT_LT(s.p.maps.MapEntries[s.p.maps.CurrentEntry].Range, 400);
    }
    if (v.water) {
      EXPECT_GT(CountColour(s.tp.screen, kWaterColour), 200) << chosen;
    }
    if (v.borders) {
      EXPECT_GT(CountColour(s.tp.screen, kBorderColour), 200) << chosen;
    }
    std::string grid;
    for (int row = 2; row < s.p.core.ScreenRows - 2; ++row) grid += s.tp.screen.TextRow(row);
    EXPECT_NE(grid.find(v.label), std::string::npos) << chosen;
    EXPECT_TRUE(platform::WritePng(s.tp.screen.Render(),
                                   (out / (std::string(v.png) + ".png")).string(), true));
  }
}

}  // namespace
}  // namespace vantro::testing
