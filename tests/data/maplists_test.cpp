// The shipped map lists and their maps: every list loads silently, every map it names reads
// back whole, the hierarchy has a drawable map for every view, and labels never crowd.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "shipped_data.h"

namespace vantro::testing {
namespace {

const char* const kLists[] = {"MAPLIST.VNT", "MAPLIST.EUR", "MAPLIST.AUS"};

TEST(ShippedMapListTest, EachListLoadsSilentlyAndNamesMapsThatReadBackWhole) {
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    ShippedStation s;
    s.LoadList(list);
    EXPECT_GT(s.p.maps.MapCount, 20);
    EXPECT_LE(s.p.maps.MapCount, 167);  // more would bring up the "Too many MAPS" notice
    std::set<std::string> names;
    for (int i = 1; i <= s.p.maps.MapCount; ++i) {
      const std::string name = s.EntryName(i);
      SCOPED_TRACE(name);
      EXPECT_TRUE(names.insert(name).second) << "listed twice";
      const MapSlot& slot = s.LoadEntry(i);
      ASSERT_EQ(s.p.core.ErrorFlag, 0);
      ASSERT_EQ(Trimmed(slot.SlotName), name);
      // Something to show (inland Australia has a few towns but no line to draw).
      EXPECT_TRUE(slot.PointCount > 10 || slot.LabelCount > 0);
      EXPECT_LT(slot.PointCount, kMaxSlotPoints + 1);
      EXPECT_LE(slot.LabelCount, kMaxSlotLabels);
      // The file holds exactly what the slot took in: no record was cut off.
      const std::vector<std::string> lines = Lines(s.tp.dir / "MAPS" / name);
      int records = 0, labels = -1;
      for (size_t l = 8; l < lines.size(); ++l) {
        if (labels >= 0) {
          ++labels;
        } else if (lines[l].starts_with("0,-1,")) {
          labels = 0;  // the record that starts the labels
        } else {
          ++records;
        }
      }
      EXPECT_EQ(records, slot.PointCount);
      EXPECT_EQ(labels, slot.LabelCount);
      // The origin is the entry's centre, so the coverage test and the data agree.
      EXPECT_NEAR(slot.OriginLat, s.p.maps.MapEntries[i].Lat, 1e-3);
      EXPECT_NEAR(slot.OriginLon, s.p.maps.MapEntries[i].Lon, 1e-3);
    }
  }
}

TEST(ShippedMapListTest, OnlyTheUsListIsTheDefaultListAndItsViewShowsTheUsa) {
  struct Case {
    const char* list;
    bool default_list;
    float lat_min, lat_max, lon_min, lon_max, range;
  } cases[] = {
      {"MAPLIST.VNT", true, 35, 42, 90, 100, 1024},
      {"MAPLIST.EUR", false, 45, 55, -15, 5, 1024},
      {"MAPLIST.AUS", false, -35, -20, -160, -130, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ShippedStation s;
    s.LoadList(c.list);
    EXPECT_EQ(s.p.maps.DefaultList, c.default_list);
    EXPECT_GE(s.p.view.MapCenterLat, c.lat_min);
    EXPECT_LE(s.p.view.MapCenterLat, c.lat_max);
    EXPECT_GE(s.p.view.MapCenterLon, c.lon_min);
    EXPECT_LE(s.p.view.MapCenterLon, c.lon_max);
    EXPECT_EQ(s.p.view.ViewRange, c.range);
    // The default view is drawn from a map made for it, not the world map.
    EXPECT_NE(s.EntryName(s.p.maps.CurrentEntry), "WORLD.MAP");
  }
}

// Units per degree of every map a list names, read by the program's own reader.
std::map<std::string, float> UnitsOfEveryMap(ShippedStation& s) {
  std::map<std::string, float> units;
  for (int i = 1; i <= s.p.maps.MapCount; ++i) units[s.EntryName(i)] = s.LoadEntry(i).UnitsPerDeg;
  return units;
}

// Every range a view can have: the list's power of two, halved or doubled by the zoom keys.
std::vector<float> AllRanges() {
  std::vector<float> ranges;
  for (float r = kMinViewRange; r <= kMaxViewRange; r *= 2) ranges.push_back(r);
  return ranges;
}

TEST(ShippedMapListTest, OnTheListsOwnLandEveryViewDrawsAMapAndCloseViewsADetailedOne) {
  // View centres on land, a grid over the area each list is made for.
  const auto centres = LandCentres();
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    ShippedStation s;
    s.LoadList(list);
    const std::map<std::string, float> units = UnitsOfEveryMap(s);
    ASSERT_GT(centres.at(list).size(), 100u);
    int failures = 0, too_close = 0;
    for (auto [lat, lon] : centres.at(list)) {
      for (float range : AllRanges()) {
        const int chosen = s.ChosenEntry(lat, lon, range);
        const std::string name = s.EntryName(chosen);
        const bool covered = chosen > 1 || EntryCoversView(s.p, 1);
        // The map is drawn at this range (a map is blank below 320 / UnitsPerDeg) ...
        bool drawn = 320 / units.at(name) <= range;
        // ... unless no map of the list is fine enough for so close a view here: far north
        // and in the outback, outside the areas with maps of their own, a state's or
        // country's map draws from a mile or two up.
        if (!drawn) {
          bool any = false;
          for (int i = 1; i <= s.p.maps.MapCount && !any; ++i)
            any = EntryCoversView(s.p, i) && 320 / units.at(s.EntryName(i)) <= range;
          if (!any && range < 2) {
            ++too_close;
            drawn = true;
          }
        }
        // ... and up close it is one made for the area, not a world or continent map.
        const bool detailed = range > 256 || s.p.maps.MapEntries[chosen].Range < 2000;
        if (!(covered && drawn && detailed) && ++failures <= 10)
          ADD_FAILURE() << "view " << lat << " " << lon << " range " << range << " gets " << name
                        << " (" << units.at(name) << " units per degree)";
      }
    }
    std::printf("%s: %d close views (range under 2) where no map of the list is fine enough\n",
                list, too_close);
    EXPECT_EQ(failures, 0);
  }
}

TEST(ShippedMapListTest, AnywhereOnEarthTheListsDrawAMapFromRangeTwoUp) {
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    ShippedStation s;
    s.LoadList(list);
    const std::map<std::string, float> units = UnitsOfEveryMap(s);
    int failures = 0;
    for (float lat = -80; lat <= 80; lat += 10) {
      for (float lon = -180; lon < 180; lon += 10) {
        for (float range = 2; range <= kMaxViewRange; range *= 2) {
          const int chosen = s.ChosenEntry(lat, lon, range);
          const std::string name = s.EntryName(chosen);
          if ((!EntryCoversView(s.p, chosen) || 320 / units.at(name) > range) && ++failures <= 10)
            ADD_FAILURE() << "view " << lat << " " << lon << " range " << range << " gets " << name;
        }
      }
    }
    EXPECT_EQ(failures, 0);
  }
}

TEST(ShippedMapListTest, LabelsShownTogetherNeverShareTextCells) {
  // Each map seen from its own centre at every range it can be chosen for: the labels the
  // map draws at that range, placed as the label drawing places them (the text ends left of
  // the point, on the text row of the point), keep at least one blank column between them on
  // a row.
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    ShippedStation s;
    s.LoadList(list);
    for (int i = 1; i <= s.p.maps.MapCount; ++i) {
      const MapSlot& slot = s.LoadEntry(i);
      const MapEntry& e = s.p.maps.MapEntries[i];
      for (float range : AllRanges()) {
        if (range >= e.Range) break;
        s.p.view.MapCenterLat = e.Lat;
        s.p.view.MapCenterLon = e.Lon;
        s.p.view.ViewRange = range;
        s.p.view.CosLat = std::cos(e.Lat / kRadiansPerDegree);
        PrepareRedraw(s.p);
        std::map<int, std::vector<std::pair<int, int>>> rows;  // row -> column spans
        for (int l = 1; l <= slot.LabelCount; ++l) {
          const MapLabel& label = slot.Labels[l];
          if (label.MaxRange < range) continue;
          const std::string text = Trimmed(label.Name);
          const float x = LonToX(s.p, label.Lon), y = LatToY(s.p, label.Lat);
          const int row = static_cast<int>(std::lround(y / s.p.core.CharHeight));
          const int col = static_cast<int>(std::lround(x / 8 - text.size()));
          for (auto [from, to] : rows[row])
            EXPECT_TRUE(col > to + 1 || col + static_cast<int>(text.size()) < from)
                << s.EntryName(i) << " at range " << range << ": " << text << " crowds a label";
          rows[row].emplace_back(col, col + static_cast<int>(text.size()) - 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantro::testing
