// A walk over views on land in the areas the shipped lists are made for (the lower 48 states,
// Alaska, Hawaii, Europe, Australia and New Zealand) at every range from 8 to 2048: the map
// the program chooses must put lines on the screen wherever a map of the list has lines for
// the view, and it must not be much emptier than another map of the list that also covers
// it.  This is what a user sees: a map list whose order lets a large, far-away map win shows
// a blank screen although the right map is in the list.  Views where no map has a line (a
// close view of a desert or a plateau: the sources have no roads) are counted and printed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "shipped_data.h"

namespace vantro::testing {
namespace {

const char* const kLists[] = {"MAPLIST.VNT", "MAPLIST.EUR", "MAPLIST.AUS"};

// One map's polylines with their extent in map units, so that a view skips the ones off its
// screen and counts the ones wholly on it without going through their points.
struct WalkMap {
  struct Polyline {
    int first, last;  // point records
    int min_x, max_x, min_y, max_y;
  };
  explicit WalkMap(const MapSlot& s) : slot(s) {
    for (int i = 1; i <= slot.PointCount; ++i) {
      if (slot.PtX[i] != 0) continue;
      const int first = i + 1;
      int last = first;
      while (last + 1 <= slot.PointCount && slot.PtX[last + 1] != 0) ++last;
      if (first > slot.PointCount) break;
      Polyline pl{first, last, 1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
      for (int k = first; k <= last; ++k) {
        pl.min_x = std::min<int>(pl.min_x, slot.PtX[k]);
        pl.max_x = std::max<int>(pl.max_x, slot.PtX[k]);
        pl.min_y = std::min<int>(pl.min_y, slot.PtY[k]);
        pl.max_y = std::max<int>(pl.max_y, slot.PtY[k]);
      }
      polylines.push_back(pl);
      i = last;
    }
  }
  MapSlot slot;
  std::vector<Polyline> polylines;
};

// A map's segments that reach into the map area of the screen for the view the program is
// set to, projected as the map drawing projects them.
int SegmentsOnScreen(const Program& p, const WalkMap& map) {
  const MapSlot& slot = map.slot;
  const MapView& v = p.view;
  const float sy = v.PixPerDeg / slot.UnitsPerDeg;
  const float sx = sy * v.LonFactor;
  const float ox = LonToX(p, slot.OriginLon);
  const float oy = LatToY(p, slot.OriginLat);
  const float bottom = static_cast<float>(p.core.CharHeight * (p.core.ScreenRows - 1));
  auto outcode = [&](float x, float y) {
    return (x < 0 ? 1 : 0) | (x > 639 ? 2 : 0) | (y < 0 ? 4 : 0) | (y > bottom ? 8 : 0);
  };
  int count = 0;
  for (const WalkMap::Polyline& pl : map.polylines) {
    const float x0 = pl.min_x * sx + ox, x1 = pl.max_x * sx + ox;
    const float y0 = pl.min_y * sy + oy, y1 = pl.max_y * sy + oy;
    if (x1 < 0 || x0 > 639 || y1 < 0 || y0 > bottom) continue;
    if (x0 >= 0 && x1 <= 639 && y0 >= 0 && y1 <= bottom) {
      count += pl.last - pl.first;
      continue;
    }
    float px = slot.PtX[pl.first] * sx + ox, py = slot.PtY[pl.first] * sy + oy;
    for (int i = pl.first + 1; i <= pl.last; ++i) {
      const float x = slot.PtX[i] * sx + ox, y = slot.PtY[i] * sy + oy;
      // Both ends beyond the same edge: off the screen.  Otherwise counted, which takes a
      // few segments that pass a corner outside for ones on the screen.
      if ((outcode(px, py) & outcode(x, y)) == 0) ++count;
      px = x;
      py = y;
    }
  }
  return count;
}

struct View {
  float lat, lon, range;
  std::string chosen;
  int chosen_segments;
  std::string fullest;
  int fullest_segments;
};

TEST(ShippedCoverageWalkTest, EveryViewOnLandShowsLinesAndNoEmptierMapWins) {
  const auto centres = LandCentres();
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    ShippedStation s;
    s.LoadList(list);
    std::vector<std::unique_ptr<WalkMap>> maps(s.p.maps.MapCount + 1);
    for (int i = 1; i <= s.p.maps.MapCount; ++i)
      maps[i] = std::make_unique<WalkMap>(s.LoadEntry(i));
    ASSERT_GT(centres.at(list).size(), 100u);
    int walked = 0, no_data = 0;
    std::vector<View> blank, emptier;
    View emptiest{0, 0, 0, "", 1 << 30, "", 0};
    for (auto [lat, lon] : centres.at(list)) {
      for (float range = 8; range <= 2048; range *= 2) {
        s.p.view.MapCenterLat = lat;
        s.p.view.MapCenterLon = lon;
        s.p.view.ViewRange = range;
        s.p.view.CosLat = std::cos(lat / kRadiansPerDegree);
        PrepareRedraw(s.p);
        ++walked;
        int chosen = 1;
        std::string fullest;
        int fullest_segments = 0;
        for (int i = 1; i <= s.p.maps.MapCount; ++i) {
          if (!EntryCoversView(s.p, i)) continue;
          chosen = i;
          if (320 / maps[i]->slot.UnitsPerDeg > range) continue;  // too coarse to be drawn here
          const int n = SegmentsOnScreen(s.p, *maps[i]);
          if (n > fullest_segments) {
            fullest_segments = n;
            fullest = s.EntryName(i);
          }
        }
        const bool drawn = 320 / maps[chosen]->slot.UnitsPerDeg <= range;
        const int n = drawn ? SegmentsOnScreen(s.p, *maps[chosen]) : 0;
        const View view{lat, lon, range, s.EntryName(chosen), n, fullest, fullest_segments};
        // Blank while the list holds a map that draws lines here (more than the few segments
        // of a coarse map's line crossing a close view, a little off where the finer line is).
        if (n == 0 && fullest_segments > 8) blank.push_back(view);
        if (fullest_segments == 0) ++no_data;
        // Much emptier: a tenth of the lines of a map that was passed over, or less.  (A map
        // made for a smaller area may simplify its rivers more than its parent where it has
        // much shore to hold; that costs detail, not a view.)
        if (fullest_segments >= 40 && n * 10 <= fullest_segments) emptier.push_back(view);
        if (n < emptiest.chosen_segments) emptiest = view;
      }
    }
    std::printf(
        "%s: %d views walked, %d where no map of the list has a line; the emptiest is %.2f %.2f "
        "range %g, %s with %d segments\n",
        list, walked, no_data, emptiest.lat, emptiest.lon, emptiest.range, emptiest.chosen.c_str(),
        emptiest.chosen_segments);
    std::sort(emptier.begin(), emptier.end(), [](const View& a, const View& b) {
      return a.chosen_segments * b.fullest_segments < b.chosen_segments * a.fullest_segments;
    });
    for (size_t k = 0; k < std::min<size_t>(emptier.size(), 5); ++k) {
      const View& v = emptier[k];
      std::printf("  emptier: %.2f %.2f range %g draws %s (%d segments), %s has %d\n", v.lat,
                  v.lon, v.range, v.chosen.c_str(), v.chosen_segments, v.fullest.c_str(),
                  v.fullest_segments);
    }
    for (size_t k = 0; k < std::min<size_t>(blank.size(), 10); ++k) {
      const View& v = blank[k];
      ADD_FAILURE() << "blank view " << v.lat << " " << v.lon << " range " << v.range
                    << " draws " << v.chosen << "; " << v.fullest << " has "
                    << v.fullest_segments << " segments";
    }
    EXPECT_EQ(blank.size(), 0u);
    for (size_t k = 0; k < std::min<size_t>(emptier.size(), 10); ++k) {
      const View& v = emptier[k];
      ADD_FAILURE() << "view " << v.lat << " " << v.lon << " range " << v.range << " draws "
                    << v.chosen << " (" << v.chosen_segments << " segments) over " << v.fullest
                    << " (" << v.fullest_segments << ")";
    }
    EXPECT_EQ(emptier.size(), 0u);
  }
}

}  // namespace
}  // namespace vantro::testing
