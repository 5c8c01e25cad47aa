// DX-cluster traffic heard through the receive path: spots placed by prefix or grid square and
// logged once, the HF/VHF filter, the node's users, database locations and mail list, the
// Morse announcement text and the prefix names on the world map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "../common/screen_output.h"
#include "../stations/station_fixture.h"
#include "app/keys.h"
#include "dxcluster/dxcluster.h"
#include "maps/view.h"
#include "platform/keyboard.h"
#include "plot/plot.h"
#include "screens/status.h"

namespace vantro {
namespace {

using testing::TestStation;

// A spot as cluster nodes write it: "DX de " + spotter (7) + frequency (11, one decimal) + 2
// blanks + spotted call (12) + blank + comment (30) + blank + time "HHMMZ".
std::string Spot(const char* spotter, double khz, const char* call, const char* comment,
                 const char* time = "1200") {
  char text[128];
  // Each text has a width and a matching precision, so short values are padded and long ones cut,
  // and later columns stay in place. The widths add up to 6 + 7 + 11 + 2 + 12 + 1 + 30 + 1 + 5 =
  // 75.
  std::snprintf(text, sizeof text, "DX de %-7.7s%11.1f  %-12.12s %-30.30s %4sZ", spotter, khz, call,
                comment, time);
  return text;
}

// Fixture with the cluster mode on and its own copy of the prefix table, which a test may delete
// without touching the shipped file.
class DxStation : public ::testing::Test {
 protected:
  DxStation() {
    std::filesystem::copy_file(std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "dxcalls.dat",
                               s.tp.dir / "dxcalls.dat");
    // This is a switch, not a setting: a second call turns the mode off again.
    SwitchDxClusterMode(s.p);
  }
  // A line from the node to the user K1USR.
  void HearNode(const std::string& info) { s.Hear("W3LPL-2>K1USR:" + info); }
  std::string Posit(const char* call) { return s.Posit(call); }
  TestStation s;
};

// Checks the helper itself, since the tests below mean little if its columns are off. Positions
// here count from 0: the frequency field starts at 13, so 14025.0 puts its megahertz in 16 to 18
// and its point at 22.
TEST_F(DxStation, SpotLayoutMatchesTheColumnsTheDecoderReads) {
  const std::string spot = Spot("K1TTT:", 14025.0, "VE3ABC", "CW up 2");
  ASSERT_EQ(spot.size(), 75u);
  EXPECT_EQ(spot.substr(16, 3), " 14");
  EXPECT_EQ(spot[22], '.');
  EXPECT_EQ(spot.substr(26, 6), "VE3ABC");
  EXPECT_EQ(spot.substr(39, 7), "CW up 2");
}

struct KeyCase {
  const char* call;
  const char* key;
};
// The case's name where the test list shows its value.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.call;
}

class PrefixKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Canadian calls give "*" and United States calls "#", each with the district digit. Hawaiian
// calls such as KH6 look American but keep the full call, as do other countries, and small letters
// are raised first.
TEST_P(PrefixKeyTest, CallGivesItsLookupKey) {
  EXPECT_EQ(DxPrefixKey(GetParam().call), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Calls, PrefixKeyTest,
                         ::testing::Values(KeyCase{"VE3ABC", "*3"}, KeyCase{"VA7XYZ", "*7"},
                                           KeyCase{"K1ABC", "#1"}, KeyCase{"W3LPL", "#3"},
                                           KeyCase{"KA2XYZ", "#2"}, KeyCase{"AA1ZZ", "#1"},
                                           KeyCase{"N0AB", "#0"}, KeyCase{"WG4X", "#4"},
                                           KeyCase{"KH6XYZ", "KH6XYZ"}, KeyCase{"AH6XX", "AH6XX"},
                                           KeyCase{"WH6ABC", "WH6ABC"}, KeyCase{"g3abc", "G3ABC"},
                                           KeyCase{"JA1XYZ", "JA1XYZ"}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores, so any other
                           // character of a call is replaced.
                           std::string name = info.param.call;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The record's position in degrees (west positive).
void PositionOf(const std::string& record, float& lat, float& lon) {
  RecordToLatLon(PositRecord(record), lat, lon);
}

TEST_F(DxStation, Ve3SpotIsPlacedByTheCanadianDistrict) {
  HearNode(Spot("K1TTT:", 14025.0, "VE3ABC", "CW up 2"));
  const std::string rec = Posit("VE3ABC");
  ASSERT_FALSE(rec.empty());
  // These columns hold the time in other records; here they tell that the place was worked out
  // from the call.
  EXPECT_EQ(rec.substr(17, 8), "*ByCall/");
  EXPECT_EQ(rec[43], 'c');
  // Thirty columns of comment, a blank and the five of the time make the 36.
  EXPECT_EQ(rec.substr(44), "CW up 2                        1200Z") << "the comment, 36 columns";
  float lat, lon;
  PositionOf(rec, lat, lon);
  // "*3" is 45 N 79 W in the shipped table, spread by -2..2 and -3..3 degrees.
  EXPECT_GE(lat, 43);
  EXPECT_LE(lat, 47);
  EXPECT_GE(lon, 76);
  EXPECT_LE(lon, 82);
  EXPECT_EQ(rec.substr(29, 3), "   ") << "the hundredths mean nothing: blank";
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
  // The log keeps the spot as it was heard, without the blanks at its end.
  EXPECT_EQ(s.p.tables.BeaconLog[1].Trimmed(),
            std::string(RightTrimmed(Spot("K1TTT:", 14025.0, "VE3ABC", "CW up 2"))));
}

// Cut to its district as KA2XYZ is, this call would be looked up as #6 and placed on the mainland.
TEST_F(DxStation, Kh6SpotUsesItsFullCallAndLandsInHawaii) {
  HearNode(Spot("W6XX:", 21020.0, "KH6XYZ", ""));
  float lat, lon;
  PositionOf(Posit("KH6XYZ"), lat, lon);
  EXPECT_NEAR(lat, 21, 3);
  EXPECT_NEAR(lon, 157, 4);
}

TEST_F(DxStation, SameSpotHeardTwiceIsLoggedOnce) {
  const std::string spot = Spot("K1TTT:", 7005.0, "JA1XYZ", "");
  HearNode(spot);
  // Blanks at the end must not make a new spot, so the comparison has to leave them out.
  HearNode(spot + "   ");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
  HearNode(Spot("K1TTT:", 7006.0, "JA1XYZ", ""));
  EXPECT_EQ(s.p.tables.BeaconLogCount, 2) << "another frequency is another spot";
}

struct FilterCase {
  const char* name;
  int filter;
  double khz;
  bool kept;
};
// The case's name where the test list shows its value.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.name;
}

// The base fixture is built anew for each case, so the log count starts at 0.
class DxFilterTest : public DxStation, public ::testing::WithParamInterface<FilterCase> {};

// The filter acts before both the log and the station list, so a dropped spot leaves no trace in
// either.
TEST_P(DxFilterTest, FilterDecidesWhatIsDrawnAndLogged) {
  s.p.dx.DxFilter = GetParam().filter;
  HearNode(Spot("K1TTT:", GetParam().khz, "G3ABC", ""));
  EXPECT_EQ(s.p.tables.BeaconLogCount, GetParam().kept ? 1 : 0);
  EXPECT_EQ(Posit("G3ABC").empty(), !GetParam().kept);
}

// Ten metres passes both filters: 28025 kHz is kept as HF and as VHF, while 144300 is dropped by
// the first and 14025 by the second.
INSTANTIATE_TEST_SUITE_P(Bands, DxFilterTest,
                         ::testing::Values(FilterCase{"HfDrops2m", kDxHf, 144300.0, false},
                                           FilterCase{"HfKeeps20m", kDxHf, 14025.0, true},
                                           FilterCase{"HfKeeps10m", kDxHf, 28025.0, true},
                                           FilterCase{"VhfKeeps10m", kDxVhf, 28025.0, true},
                                           FilterCase{"VhfDrops20m", kDxVhf, 14025.0, false},
                                           FilterCase{"VhfKeeps6m", kDxVhf, 50110.0, true},
                                           FilterCase{"AllKeeps2m", kDxAll, 144300.0, true},
                                           FilterCase{"AllKeeps160m", kDxAll, 1825.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A grid square in the comment comes before the prefix. FN42 is F = 80 W plus 4 x 2 degrees, so 72
// to 70 W, and N = 40 N plus 2, so 42 to 43 N. The symbol tells how the place was found: q for a
// grid square, i for an island, c for the call.
TEST_F(DxStation, GridSquareAndIslandSpots) {
  HearNode(Spot("K1TTT:", 50110.0, "W1ABC", "FN42 loud"));
  const std::string grid = Posit("W1ABC");
  EXPECT_EQ(grid.substr(17, 8), "[FN42] /");
  EXPECT_EQ(grid[43], 'q');
  float lat, lon;
  PositionOf(grid, lat, lon);
  EXPECT_GE(lat, 42);
  EXPECT_LT(lat, 43);
  EXPECT_GT(lon, 70);
  EXPECT_LE(lon, 72);
  HearNode(Spot("K1TTT:", 14260.0, "VP2EXX", "IOTA NA-022"));
  EXPECT_EQ(Posit("VP2EXX")[43], 'i');
}

TEST_F(DxStation, UnknownPrefixIsLoggedButNotDrawn) {
  // With the table gone no prefix can be found, whatever the call.
  std::filesystem::remove(s.tp.dir / "dxcalls.dat");
  HearNode(Spot("K1TTT:", 14025.0, "VE3ABC", ""));
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
  FindPosits(s.p, CallField("VE3ABC"));
  // The station still gets an entry, but at latitude and longitude 0.
  ASSERT_NE(s.p.tables.PositsIndex, kNone);
  float lat, lon;
  RecordToLatLon(s.p.tables.PositsList[s.p.tables.PositsIndex], lat, lon);
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
}

// The user is the station the node's packet is addressed to, whatever the line says. So K9NEW is
// entered from a WWV line, while W1AW, named inside an announcement, gets no position.
TEST_F(DxStation, NodeUsersBecomeLatestEntries) {
  HearNode(Spot("K1TTT:", 14025.0, "VE3ABC", ""));
  HearNode("To ALL de W1AW: Bulletin at 2100Z\a\a");
  s.Hear("W3LPL-2>K9NEW:WWV de VE7CC <18>:   SFI=70, A=5, K=1, No Storms -> No Storms");
  EXPECT_EQ(s.Latest("K1USR"), "K1USR     201200 DXcluster user");
  EXPECT_EQ(s.Latest("K9NEW"), "K9NEW     201200 DXcluster user");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1) << "only spots are logged";
  EXPECT_TRUE(Posit("W1AW").empty());
  // The announcement is traffic between other stations, its bells taken off.
  bool found = false;
  for (const PositRecord& rec : s.p.messaging.TrafficList)
    found = found || RightTrimmed(rec.view()) == "W1AW> ALL: Bulletin at 2100Z";
  // Gathers the whole list for the failure message.
  std::string ring;
  for (const PositRecord& rec : s.p.messaging.TrafficList) ring += std::string(rec.Trimmed()) + "|";
  EXPECT_TRUE(found) << ring;
}

// The node sends call and location on separate lines, so the call is held in DxBaseCall until the
// location comes, then set back to "xxxx". Otherwise the next location would move the wrong
// station.
TEST_F(DxStation, DatabaseLocationNeedsAUserLineFirst) {
  HearNode("Location     : 38 53 N 077 02 W");
  EXPECT_EQ(s.p.tables.PositsCount, 0) << "no User line before it";
  HearNode("User         : W3ABC   Joe");
  HearNode("Location     : 38 53 N 077 02 W");
  EXPECT_EQ(Posit("W3ABC"), "W3ABC     201200 *DXbase/3853.  N/07702.  W? From Cluster Database");
  EXPECT_EQ(s.p.dx.DxBaseCall, "xxxx");
  HearNode("Location     : 40 00 N 075 00 W");
  EXPECT_EQ(s.p.tables.PositsCount, 1) << "used once";
}

// A line of the node's mail list: blanks at 23-24, "-" at 37, "Z " at 46-47.
std::string MailLine(int number, const char* to, const char* from, const char* subject) {
  char text[128];
  // The blanks, the "-" and the "Z " fall where they do because of these widths; a number or call
  // longer than its field would shift them and the line would no longer look like mail.
  std::snprintf(text, sizeof text, "%-6d %-5d %-9s  %-10s20-Dec 1200Z %s", number, 1234, to, from,
                subject);
  return text;
}

TEST_F(DxStation, MailLinesAreKeptOnceAndSorted) {
  const std::string m1 = MailLine(512, "ALL", "W1AW", "Contest"),
                    m0 = MailLine(498, "DX", "K1TTT", "QSL info");
  ASSERT_EQ(m1.substr(22, 2), "  ");
  ASSERT_EQ(m1[36], '-');
  ASSERT_EQ(m1.substr(45, 2), "Z ");
  HearNode(m1);
  HearNode(m0);
  HearNode(m1);
  EXPECT_EQ(s.p.screens.DxMailCount, 2);
  // Lines are kept in the order heard until sorted; then message 498 comes before 512. They lie in
  // DigiList from entry 1.
  SortDxMail(s.p);
  EXPECT_EQ(RightTrimmed(s.p.tables.DigiList[1].view()), m0);
  EXPECT_EQ(RightTrimmed(s.p.tables.DigiList[2].view()), m1);
  EXPECT_EQ(s.p.tables.BeaconLogCount, 0);
  // The raw line too (no header): stored and taken no further.
  s.Hear(MailLine(520, "ALL", "N1XX", "Raw"));
  EXPECT_EQ(s.p.screens.DxMailCount, 3);
  // A full list drops its oldest line.
  for (int i = 0; i < s.p.tables.Capacity + 5; ++i) HearNode(MailLine(600 + i, "ALL", "W1AW", "x"));
  // Five lines more than the list can hold, and the count stops at the capacity.
  EXPECT_EQ(s.p.screens.DxMailCount, s.p.tables.Capacity);
}

TEST_F(DxStation, MailIsNotKeptOutsideTheMode) {
  SwitchDxClusterMode(s.p);  // off
  EXPECT_FALSE(StoreDxMail(s.p, MailLine(512, "ALL", "W1AW", "Contest"), 0));
}

// The call is cut or padded to six characters, then comes " AT" and six columns of frequency,
// three for megahertz and three for kilohertz. Hence the two blanks after W1ABC, none before
// 144300 and two before 7005.
TEST(DxAnnouncement, CallAndFrequencyForms) {
  TestStation s;
  const std::string spot5 = Spot("K1TTT:", 14025.0, "VE3ABC", "");
  EXPECT_EQ(DxSpotAnnouncement(s.p, spot5, "VE3ABC    "), "VE3ABC");
  s.p.screens.CwDxFreqs = kOn;
  EXPECT_EQ(DxSpotAnnouncement(s.p, spot5, "VE3ABC    "), "VE3ABC AT 14025");
  EXPECT_EQ(DxSpotAnnouncement(s.p, Spot("K1TTT:", 144300.0, "W1ABC", ""), "W1ABC     "),
            "W1ABC  AT144300");
  EXPECT_EQ(DxSpotAnnouncement(s.p, Spot("K1TTT:", 7005.0, "JA1XYZ", ""), "JA1XYZ    "),
            "JA1XYZ AT  7005");
  // A frequency with its point at column 20 (a cluster writing megahertz).
  std::string mhz = "DX de K1TTT:     14.025  VE3ABC";
  // The point is sent as R, as is usual in Morse.
  EXPECT_EQ(DxSpotAnnouncement(s.p, mhz, "VE3ABC    "), "VE3ABC AT 14R025");
}

TEST(DxFilterKey, AltFAsksAndShowsTheAllSpotsList) {
  TestStation s;
  SwitchDxClusterMode(s.p);
  // Queued first, because the key handler asks its question and reads the answer before it
  // returns.
  s.tp.keyboard.Push("H");
  RunKey(s.p, platform::ExtendedKey(0x21));  // Alt-F
  EXPECT_EQ(s.p.dx.DxFilter, kDxHf);
  EXPECT_EQ(s.p.core.DisplayPage, "ALL");
  EXPECT_NE(s.tp.screen.TextRow(2).find("HF  spots only!"), std::string::npos);
  s.tp.keyboard.Push("x");
  RunKey(s.p, platform::ExtendedKey(0x21));
  // A key that names no band takes the filter off again.
  EXPECT_EQ(s.p.dx.DxFilter, kDxAll);
}

TEST_F(DxStation, SpotsAndPrefixNamesOnTheWorldMap) {
  MapView& v = s.p.view;
  EXPECT_EQ(v.ViewRange, 8192);
  // PrepareRedraw is called here without the full map drawing, so the cosine for the view's
  // latitude is set by hand first.
  v.CosLat = std::cos(v.MapCenterLat / kRadiansPerDegree);
  PrepareRedraw(s.p);
  s.p.core.DisplayPage = "MAP";
  for (auto [call, khz] : {std::pair{"VE3ABC", 14025.0},
                           {"JA1XYZ", 7005.0},
                           {"G3ABC", 21010.0},
                           {"VK2AB", 14005.0},
                           {"ZS6XX", 28020.0},
                           {"PY2XX", 14190.0},
                           {"KH6XYZ", 21020.0},
                           {"UA9ABC", 14010.0}})
    HearNode(Spot("K1TTT:", khz, call, "CW"));
  // Clears whatever was drawn as the spots came in, so the calls found below come from
  // PlotAllStations.
  s.tp.screen.Cls(0);
  PlotAllStations(s.p);
  // Reads the screen anew at each call, so the last check sees what DXall added.
  auto text = [&] {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += s.tp.screen.TextRow(row) + "\n";
    return all;
  };
  for (const char* call : {"VE3ABC", "JA1XYZ", "G3ABC", "VK2AB", "ZS6XX", "PY2XX", "KH6XYZ"})
    EXPECT_NE(text().find(call), std::string::npos) << call << "\n" << text();
  testing::SaveScreen(s.tp.screen, "dx_spots_only");
  DXall(s.p);
  // No station heard here has a ZS8 call, so this text can come only from the prefix names.
  EXPECT_NE(text().find("ZS8"), std::string::npos) << "the prefix names";
  testing::SaveScreen(s.tp.screen, "dx_spots_world");
}

}  // namespace
}  // namespace vantro
