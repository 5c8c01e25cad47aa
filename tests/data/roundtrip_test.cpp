// The converter's output read back by the program's own map reader: the fixture map made
// from tests/fixtures/geo/tiny.geojson gives back the points and labels of the GeoJSON (within
// one map unit; a point on the origin's meridian moves by one unit, since x = 0 marks a
// polyline start), in the 350-line and in the 200-line geometry.
#include <cmath>
#include <sstream>

#include "shipped_data.h"

namespace vantro::testing {
namespace {

struct Polyline {
  int colour = 0;
  std::vector<std::pair<double, double>> points;  // latitude, longitude (west positive)
};

struct Expected {
  std::vector<Polyline> lines;
  struct Label {
    std::string name;
    double lat, lon, max_range;
  };
  std::vector<Label> labels;
};

Expected ReadExpected() {
  Expected e;
  for (const std::string& line :
       Lines(std::filesystem::path(VANTRO_FIXTURES) / "geo" / "tiny_points.txt")) {
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("line ")) {
      e.lines.push_back({std::stoi(line.substr(5)), {}});
    } else if (line.starts_with("label ")) {
      const size_t bar = line.find('|');
      Expected::Label l{line.substr(6, bar - 6), 0, 0, 0};
      std::istringstream(line.substr(bar + 1)) >> l.lat >> l.lon >> l.max_range;
      e.labels.push_back(l);
    } else {
      double lat = 0, lon = 0;
      std::istringstream(line) >> lat >> lon;
      e.lines.back().points.emplace_back(lat, lon);
    }
  }
  return e;
}

TEST(MapRoundTripTest, TheReaderGivesBackTheConvertedPointsAndLabels) {
  const Expected expected = ReadExpected();
  ASSERT_EQ(expected.lines.size(), 4u);
  for (bool cga : {false, true}) {
    SCOPED_TRACE(cga ? "200 lines" : "350 lines");
    platform::TestPlatform tp;
    Program p(tp.platform);
    if (cga) p.core.VertScale = 0.571429;
    ASSERT_TRUE(tp.files.MakeDir("MAPS"));
    ASSERT_TRUE(tp.files.WriteAtomic(
        "MAPS\\TINY.MAP", ReadFile(std::filesystem::path(VANTRO_FIXTURES) / "geo" / "TINY.MAP")));
    p.maps.MapEntries[1].Name = "TINY.MAP    ";
    p.maps.MapCount = 1;
    p.maps.CurrentEntry = 1;
    LoadMapFile(p);
    ASSERT_EQ(p.core.ErrorFlag, 0);
    const MapSlot& slot = p.maps.Slots[0];
    EXPECT_FLOAT_EQ(slot.OriginLat, 39);
    EXPECT_FLOAT_EQ(slot.OriginLon, 76.5);
    const double units = slot.UnitsPerDeg;
    // One map unit for the rounding in the file (and in the slot when y is scaled), plus the
    // one-unit move off x = 0.
    const double tol_x = 1.5 / units;
    const double tol_y = (cga ? 1 / 0.571429 : 1.0) / units;

    // Walk the records: colour records start polylines, the label start ends them.
    size_t line = 0, point = 0;
    int i = 1;
    for (; i <= slot.PointCount; ++i) {
      if (slot.PtX[i] == 0) {
        if (i == slot.PointCount) break;  // the record that starts the labels
        if (line > 0) {
          EXPECT_EQ(point, expected.lines[line - 1].points.size());
        }
        ASSERT_LT(line, expected.lines.size());
        EXPECT_EQ(slot.PtY[i], expected.lines[line].colour);
        ++line;
        point = 0;
        continue;
      }
      ASSERT_GT(line, 0u);
      ASSERT_LT(point, expected.lines[line - 1].points.size());
      auto [lat, lon] = expected.lines[line - 1].points[point++];
      const double y = slot.PtY[i] / p.core.VertScale;
      EXPECT_NEAR(slot.OriginLat - y / units, lat, tol_y) << "record " << i;
      EXPECT_NEAR(slot.OriginLon - slot.PtX[i] / units, lon, tol_x) << "record " << i;
    }
    EXPECT_EQ(line, expected.lines.size());
    EXPECT_EQ(point, expected.lines.back().points.size());

    ASSERT_EQ(slot.LabelCount, static_cast<int>(expected.labels.size()));
    for (int l = 0; l < slot.LabelCount; ++l) {
      const MapLabel& got = slot.Labels[l + 1];
      EXPECT_EQ(Trimmed(got.Name), expected.labels[l].name);
      EXPECT_NEAR(got.Lat, expected.labels[l].lat, 1e-4);
      EXPECT_NEAR(got.Lon, expected.labels[l].lon, 1e-4);
      EXPECT_EQ(got.MaxRange, expected.labels[l].max_range);
    }
  }
}

}  // namespace
}  // namespace vantro::testing
