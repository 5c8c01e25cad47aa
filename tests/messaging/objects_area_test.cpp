// Area objects on the map: every shape, outlined and filled, in its colour, drawn by the station
// plotting over the fixture map.  The screenshot goes to messaging/areas.png for a person.
#include <gtest/gtest.h>

#include <cmath>

#include "maps/view.h"
#include "messaging/objects_fixture.h"
#include "plot/plot.h"

namespace vantro {
namespace {

using testing::ObjectStation;

struct Area {
  const char* name;
  const char* position;  // DDMM.mmN/DDDMM.mmW
  const char* field;     // shape, latitude extent, colour, longitude extent
  int colour;
  bool filled;
};

// Two rows of four: outlines above, filled shapes below (a line cannot be filled: the second
// row ends with the line that runs east).
const Area kAreas[] = {
    {"CIRCLE", "3924.00N/07654.00W", "020/920", 9, false},
    {"BOX", "3924.00N/07642.00W", "4201020", 10, false},
    {"TRIANGLE", "3924.00N/07630.00W", "3201120", 11, false},
    {"LINE", "3924.00N/07618.00W", "1201220", 12, false},
    {"FCIRCLE", "3906.00N/07654.00W", "5201320", 13, true},
    {"FBOX", "3906.00N/07642.00W", "9201420", 14, true},
    {"FTRIANGL", "3906.00N/07630.00W", "820/320", 3, true},
    {"LINEEAST", "3906.00N/07618.00W", "620/520", 5, false},
};

// Both extents of every area above: 20, that is 20 x 20 / 6000 degrees.
constexpr float kExtentDegrees = 20 * 20 / 6000.0f;

class AreasOnTheMap : public ::testing::Test {
 protected:
  void SetUp() override {
    StationTables& t = st.p.tables;
    for (const Area& a : kAreas) {
      ++t.PositsCount;
      t.PositsList[t.PositsCount].Assign(CallField(a.name) + "201200 +201200/" + a.position + "l" +
                                         a.field + " Area " + a.name);
    }
    st.View(39.25f, 76.6f, 16);  // the redraw plots every station
  }

  // Pixels of `colour` inside the box between the area's reported point and its second corner.
  int InkNear(const Area& a, int colour, int margin = 3) {
    float lat, lon;
    PositRecord rec(std::string(10, ' ') + "       +201200/" + a.position + "l" + a.field);
    RecordToLatLon(rec, lat, lon);
    const float ext = kExtentDegrees;
    const float west = a.field[0] == '6' ? -ext : ext;
    const int x1 = ToPixel(LonToX(st.p, lon)), y1 = ToPixel(LatToY(st.p, lat));
    const int x2 = ToPixel(LonToX(st.p, lon + west)), y2 = ToPixel(LatToY(st.p, lat + ext));
    // A circle reaches its radius |x2 - x1| round the point in every direction.
    const bool circle = a.field[0] == '0' || a.field[0] == '5';
    const int r = std::abs(x2 - x1);
    const int left = circle ? x1 - r : std::min(x1, x2), right = circle ? x1 + r : std::max(x1, x2);
    const int top = circle ? y1 - r : std::min(y1, y2), bottom = circle ? y1 + r : std::max(y1, y2);
    int n = 0;
    for (int y = top - margin; y <= bottom + margin; ++y)
      for (int x = left - margin; x <= right + margin; ++x) n += st.tp.screen.Point(x, y) == colour;
    return n;
  }

  ObjectStation st;
};

TEST_F(AreasOnTheMap, EveryShapeInItsColour) {
  testing::SaveScreen(st.tp.screen, "messaging_areas");
  int outline_ink = 0;
  for (const Area& a : kAreas) {
    SCOPED_TRACE(a.name);
    const int n = InkNear(a, a.colour);
    EXPECT_GT(n, 20) << "the shape is drawn in its colour";
    if (!a.filled) outline_ink = std::max(outline_ink, n);
  }
  // A filled shape covers far more than any outline.
  for (const Area& a : kAreas) {
    if (a.filled) {
      EXPECT_GT(InkNear(a, a.colour), 2 * outline_ink) << a.name;
    }
  }
}

TEST_F(AreasOnTheMap, ALineRunsFromItsPointToTheSecondCorner) {
  // LINE (shape 1) runs from its point up to the west; LINEEAST (6) up to the east.
  const Area& west = kAreas[3];
  const Area& east = kAreas[7];
  const float ext = kExtentDegrees;
  for (const Area* a : {&west, &east}) {
    float lat, lon;
    PositRecord rec(std::string(10, ' ') + "       +201200/" + a->position + "l" + a->field);
    RecordToLatLon(rec, lat, lon);
    const float dir = a->field[0] == '6' ? -1 : 1;
    // Half way along the line.
    const int x = ToPixel(LonToX(st.p, lon + dir * ext / 2));
    const int y = ToPixel(LatToY(st.p, lat + ext / 2));
    int near = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) near += st.tp.screen.Point(x + dx, y + dy) == a->colour;
    EXPECT_GT(near, 0) << a->name;
  }
}

}  // namespace
}  // namespace vantro
