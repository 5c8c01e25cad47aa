// A recorded afternoon on the bay played through the real receive path onto the fixture maps:
// the stations, their labels, vectors and bearing lines must land where the projection puts
// them; hooking and tracking then act on that screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/heard.h"
#include "app/keys.h"
#include "common/session.h"
#include "maps/maplist.h"
#include "plot/cursor.h"
#include "plot/phg.h"
#include "plot_fixture.h"
#include "tnc/ports.h"
#include "tnc/receive.h"

namespace vantro {
namespace {

using testing::PlotScreen;

class BaySession : public ::testing::Test {
 protected:
  BaySession() {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", s.tp.dir,
                          std::filesystem::copy_options::recursive);
    auto channel = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    tnc = channel.get();
    s.p.ports.tnc = std::move(channel);
    s.p.core.MyCall = "N0CALL   ";
    s.p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    LoadMapList(s.p, true);
    View(39.27f, 76.57f, 16);
  }

  void View(float lat, float lon, float range) {
    s.p.view.MapCenterLat = lat;
    s.p.view.MapCenterLon = lon;
    s.p.view.ViewRange = range;
    SelectAndDrawMap(s.p);
  }

  void Play(const std::string& name) {
    std::ifstream in(std::string(VANTRO_FIXTURES) + "/sessions/" + name);
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    for (const testing::SessionLine& l : testing::ParseSession(text.str())) {
      if (l.delay != 0) {
        s.tp.clock.Advance(l.delay);
        MakeTimeStamp(s.p);
      }
      tnc->Inject(l.line + "\r\n");
      RcvPkt(s.p);
    }
  }

  const PositRecord& Station(std::string_view call) {
    FindPosits(s.p, CallField(call));
    EXPECT_GE(s.p.tables.PositsIndex, 0) << call;
    return s.p.tables.PositsList[static_cast<size_t>(std::max(s.p.tables.PositsIndex, 0))];
  }
  // Where the projection puts a station.
  std::pair<float, float> Pixel(std::string_view call) {
    float lat, lon;
    RecordToLatLon(Station(call), lat, lon);
    return {LonToX(s.p, lon), LatToY(s.p, lat)};
  }
  std::string LabelAt(float x, float y, size_t length) {
    const int row = static_cast<int>(std::lrint(y / 14));
    const int col = static_cast<int>(std::lrint(x / 8)) + 3;
    return s.Row(row).substr(static_cast<size_t>(col - 1), length);
  }
  // Whether any pixel within a pixel of (x, y) has the colour.
  bool Near(float x, float y, int colour) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (s.At(ToPixel(x) + dx, ToPixel(y) + dy) == colour) return true;
    return false;
  }

  PlotScreen s;
  platform::LoopbackChannel* tnc = nullptr;
};

TEST_F(BaySession, StationsLabelsAndVectorsLandWhereTheProjectionPutsThem) {
  s.p.core.DisplayPage = "MAP";
  Play("bay_plot.tnc");
  ASSERT_EQ(s.p.tables.PositsCount, 8);
  View(39.27f, 76.57f, 16);  // the redraw plots every station anew
  s.Screenshot("bay_session");

  // The club's house, white (an untimed report), filled, labelled three columns to its right.
  auto [hx, hy] = Pixel("W3ADO");
  EXPECT_EQ(s.At(hx, hy - 1), 15);
  EXPECT_EQ(s.At(hx - 7, hy + 1), 15) << "the roof's eave";
  EXPECT_EQ(LabelAt(hx, hy, 5), "W3ADO");

  // The weather station in blue.
  auto [wx, wy] = Pixel("KB3FOX");
  EXPECT_EQ(s.At(wx, wy - 1), 9);
  EXPECT_EQ(s.At(wx + 5, wy), 9);

  // The digipeater's star.
  auto [dx, dy] = Pixel("N3HAR");
  EXPECT_EQ(s.At(dx, dy - 1), 15);
  EXPECT_EQ(LabelAt(dx, dy, 5), "N3HAR");

  // The car's last report was sent five minutes ago: a white ring where it was, a grey line,
  // the car in cyan five minutes' run along its course, its label there.
  auto [cx, cy] = Pixel("K3BAY-9");
  EXPECT_EQ(s.At(cx, cy - 2), 15);
  float lat, lon;
  RecordToLatLon(Station("K3BAY-9"), lat, lon);
  const float age = AgeHours(s.p, Field(Station("K3BAY-9"), kColType, kColZone));
  EXPECT_NEAR(age, 5.0f / 60, 0.01f) << "16:56z heard at 12:01 local";
  float miles = 35 * age, dlat = 0, dlon = 0;
  CourseOffset(s.p, 50, miles, dlat, dlon);
  const float rx = LonToX(s.p, lon - dlon), ry = LatToY(s.p, lat + dlat);
  EXPECT_GT(rx - cx, 20) << "well clear of where it was";
  EXPECT_TRUE(Near(rx, ry + 1, 11)) << "the car at its reckoned place";
  EXPECT_TRUE(Near((cx + rx) / 2, (cy + ry) / 2, 7)) << "the grey line to it";
  EXPECT_EQ(LabelAt(rx, ry, 7), "K3BAY-9");

  // The good DF fix draws a solid yellow bearing to the south-east, the weak one a dotted
  // line to the north-east.
  auto along = [&](std::string_view call, float bearing, int& on, int& off) {
    auto [x, y] = Pixel(call);
    float rlat, rlon;
    RecordToLatLon(Station(call), rlat, rlon);
    float length = 4 * s.p.view.ViewRange, blat = 0, blon = 0;
    CourseOffset(s.p, bearing, length, blat, blon);
    const float ex = LonToX(s.p, rlon - blon), ey = LatToY(s.p, rlat + blat);
    const float steps = std::max(std::fabs(ex - x), std::fabs(ey - y));
    on = off = 0;
    for (int i = 12; i < 92; ++i) {
      const float px = x + (ex - x) * i / steps, py = y + (ey - y) * i / steps;
      (Near(px, py, 14) ? on : off) += 1;
    }
  };
  int on = 0, off = 0;
  along("K3DF", 135, on, off);
  EXPECT_EQ(off, 0) << "solid";
  along("K3NRQ", 45, on, off);
  EXPECT_GT(on, 40) << "dotted: ten on";
  EXPECT_GT(off, 10) << "and six off";

  // The sloop, reckoned (barely) from when it was heard, so drawn in cyan; the tent.
  auto [sx, sy] = Pixel("W3SAIL");
  EXPECT_EQ(s.At(sx, sy + 1), 11);
  EXPECT_EQ(LabelAt(sx, sy, 6), "W3SAIL");
  auto [tx, ty] = Pixel("KC3OBJ");
  EXPECT_EQ(s.At(tx - 5, ty), 15);
  EXPECT_EQ(LabelAt(tx, ty, 6), "KC3OBJ");

  // The cursor's read-out for the centre.
  EXPECT_EQ(s.Row(2).substr(0, 16), " Lat  39 16.20N ");
  EXPECT_EQ(s.Row(3).substr(0, 16), " Lon 076 34.20W ");
}

// Mic-E mobiles (Kenwood and Yaesu, current and old form) moving over five minutes, then three
// minutes of silence: each is drawn with its course vector at its dead-reckoned place, a grey
// line back to the white ring where it last reported.
TEST_F(BaySession, MicEMobilesMoveWithCourseVectorsAndDeadReckoning) {
  s.p.core.DisplayPage = "MAP";
  Play("bay_mic_e.tnc");
  ASSERT_EQ(s.p.tables.PositsCount, 5);
  s.tp.clock.Advance(180);
  MakeTimeStamp(s.p);
  View(39.28f, 76.57f, 8);
  s.Screenshot("bay_mic_e");

  struct Mobile {
    const char* call;
    float course, knots;
  };
  for (const Mobile& m :
       {Mobile{"K3MIC-9", 57, 45}, Mobile{"W3YAE-7", 182, 21}, Mobile{"N3KEN-9", 264, 33}}) {
    SCOPED_TRACE(m.call);
    const PositRecord& rec = Station(m.call);
    EXPECT_EQ(rec.at(kColType), '!');
    EXPECT_EQ(ValueOf(Field(rec, kColComment, kColComment + 2)), m.course);
    EXPECT_EQ(ValueOf(Field(rec, kColComment + 4, kColCourseSpeedEnd)), m.knots);
    auto [cx, cy] = Pixel(m.call);
    float lat, lon;
    RecordToLatLon(rec, lat, lon);
    float miles = m.knots * 3.0f / 60, dlat = 0, dlon = 0;
    CourseOffset(s.p, m.course, miles, dlat, dlon);
    const float rx = LonToX(s.p, lon - dlon), ry = LatToY(s.p, lat + dlat);
    EXPECT_TRUE(Near(cx, cy - 3, 15) || Near(cx, cy + 3, 15)) << "the ring where it reported";
    EXPECT_GT(std::hypot(rx - cx, ry - cy), 8) << "reckoned well clear of it";
    // The grey line to it (the label may cover part of it).
    int grey = 0;
    for (float f = 0.2f; f < 0.85f; f += 0.1f)
      grey += Near(cx + (rx - cx) * f, cy + (ry - cy) * f, 7);
    EXPECT_GE(grey, 2) << "the grey line to it";
    // The white course vector leaves the reckoned place along the course.
    const float length = 9 * std::log(m.knots + 2), a = (90 - m.course) / 57.296f;
    const float vx = rx + std::cos(a) * length * 0.8f / s.p.view.CosLat;
    const float vy = ry - std::sin(a) * length * 0.8f * static_cast<float>(s.p.core.VertScale);
    EXPECT_TRUE(Near(vx, vy, 15)) << "the course vector";
  }
}

// A move heard takes the old icon and label off (they piled up, each labelled) and draws the
// track from the old place to the new one in the station's colour.
TEST_F(BaySession, StoringAMoveTakesTheOldIconOffAndDrawsTheTrack) {
  s.p.core.DisplayPage = "MAP";
  s.p.core.DeadReckoning = kOff;
  tnc->Inject("K3BAY-9>APRS:!3916.20N/07635.10W>045/032/Run\r\n");
  RcvPkt(s.p);
  auto [x1, y1] = Pixel("K3BAY-9");
  EXPECT_EQ(s.At(x1, y1 + 1), 15);
  EXPECT_EQ(LabelAt(x1, y1, 7), "K3BAY-9");
  tnc->Inject("K3BAY-9>APRS:!3918.00N/07631.00W>050/035/Run\r\n");
  RcvPkt(s.p);
  auto [x2, y2] = Pixel("K3BAY-9");
  EXPECT_EQ(s.At(x2, y2 + 1), 15);
  EXPECT_EQ(LabelAt(x2, y2, 7), "K3BAY-9");
  EXPECT_EQ(LabelAt(x1, y1, 7), "       ") << "the old label is gone";
  int labels = 0;
  for (int row = 4; row <= 22; ++row) labels += s.Row(row).find("K3BAY-9") != std::string::npos;
  EXPECT_EQ(labels, 1);
  EXPECT_TRUE(Near((x1 + x2) / 2, (y1 + y2) / 2, 15)) << "the track between them";
  EXPECT_NE(s.At(x1 - 6, y1 + 1), 15) << "the old car's tail is gone";
}

// With two pages a move heard while a list is shown leaves the list alone, and the map shown
// again is drawn anew with the station at its new place.
TEST_F(BaySession, WithTwoPagesAMoveHeardOnAListIsShownWhenTheMapComesBack) {
  s.p.core.SecondPage = kOn;
  View(39.27f, 76.57f, 16);  // drawn on page 1
  s.p.core.DisplayPage = "MAP";
  s.p.screens.MapRedrawDue = false;
  tnc->Inject("K3BAY-9>APRS:!3916.20N/07635.10W>Run\r\n");
  RcvPkt(s.p);
  auto [x, y] = Pixel("K3BAY-9");
  s.tp.screen.SetPages(0, 0);  // a list screen is shown on page 0
  s.tp.screen.Cls(0);
  s.p.core.DisplayPage = "HELP";
  tnc->Inject("K3BAY-9>APRS:!3916.60N/07634.40W>Run\r\n");
  RcvPkt(s.p);
  EXPECT_EQ(s.At(x, y + 1), 0) << "the list page is left alone";
  ShowMap(s.p);
  auto [x2, y2] = Pixel("K3BAY-9");
  EXPECT_EQ(s.tp.screen.visual_page(), 1);
  EXPECT_EQ(s.At(x2, y2 + 1), 15) << "the car at its new place";
  EXPECT_NE(s.At(x - 6, y + 1), 15) << "and not at the old one";
}

TEST_F(BaySession, HeardSsidTableReplacesTheSymbolsOnlyWhenItIsWhole) {
  const std::string table = "abcdefghijklmnopq";
  for (const std::string& field : {"!APRS1<" + table.substr(0, 16), "!APRS1<" + table + "r"}) {
    tnc->Inject("K3SYM>APRS:" + field + "\r\n");
    RcvPkt(s.p);
    EXPECT_EQ(SsidSymbol(s.p, "K3XYZ-9"), '>') << field.size() << " characters";
  }
  tnc->Inject("K3SYM>APRS:!APRS1<" + table + "\r\n");
  RcvPkt(s.p);
  EXPECT_EQ(SsidSymbol(s.p, "K3XYZ-9"), 'i');
}

TEST_F(BaySession, TrackedStationKeepsTheViewOnIt) {
  s.p.core.DisplayPage = "MAP";
  tnc->Inject("K3BAY-9>APRS:!3916.20N/07635.10W>045/032/Run\r\n");
  RcvPkt(s.p);
  FindPosits(s.p, CallField("K3BAY-9"));
  s.p.tables.TrackedIndex = s.p.tables.PositsIndex;
  tnc->Inject("K3BAY-9>APRS:!3930.00N/07610.00W>045/032/Run\r\n");  // far to the north-east
  RcvPkt(s.p);
  EXPECT_NEAR(s.p.view.MapCenterLat, 39.5f, 1e-3f);
  EXPECT_LT(s.p.view.MapCenterLon, 76.17f) << "the view moved on ahead of it, eastwards";
  auto [x, y] = Pixel("K3BAY-9");
  EXPECT_EQ(s.At(x, y + 1), 11) << "drawn on the new view (reckoned, so cyan)";
}

TEST_F(BaySession, CentringOnTheHookedStationKeepsItHooked) {
  s.p.core.DisplayPage = "MAP";
  Play("bay_plot.tnc");
  FindPosits(s.p, CallField("W3SAIL"));
  const int slot = s.p.tables.PositsIndex;
  s.p.tables.HookedIndex = slot;
  CenterOnHooked(s.p);
  EXPECT_EQ(s.p.tables.HookedIndex, slot);
  EXPECT_NEAR(s.p.view.MapCenterLat, 39 + 17.0f / 60, 1e-4f);
  EXPECT_NEAR(s.p.view.MapCenterLon, 76 + 24.0f / 60, 1e-4f);
  EXPECT_EQ(s.Row(22).substr(0, 14), " Hooked W3SAIL");
  EXPECT_EQ(s.At(340, 175), 14) << "the hook circle round it at the centre";
  s.Screenshot("bay_hooked");
}

TEST_F(BaySession, PhgPlotDrawsRangeCirclesOverAMapWithoutItsLines) {
  s.p.core.DisplayPage = "MAP";
  Play("bay_plot.tnc");
  PhgPlot(s.p);
  EXPECT_TRUE(PlotModeActive(s.p));
  auto [dx, dy] = Pixel("N3HAR");
  // PHG5360: 25 watts, 80 feet, gain 10^0.6, omnidirectional.
  const float range = std::sqrt(std::sqrt(25 * std::pow(10.0f, 0.6f) / 20) * 2 * 80);
  const int radius = ToPixel(range * s.p.view.PixPerDeg / 51);
  EXPECT_TRUE(Near(ToPixel(dx) + radius, dy, 15));
  EXPECT_TRUE(Near(ToPixel(dx) - radius, dy, 15));
  s.Screenshot("bay_phg");
  PlotModesOff(s.p);
  EXPECT_FALSE(PlotModeActive(s.p));
}

}  // namespace
}  // namespace vantro
