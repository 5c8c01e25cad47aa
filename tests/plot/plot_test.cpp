// Station plotting: colours by kind and age, the show-just filter, dead reckoning, course
// vectors, DF bearing lines, areas, labels, the plot modes and the re-centring on a tracked
// station, checked by the pixels and the text they leave.
#include <gtest/gtest.h>

#include "common/case_name.h"

#include <cmath>

#include "plot/phg.h"
#include "plot_fixture.h"

namespace vantro {
namespace {

using testing::PlotScreen;
using testing::Record;

// The fixture view is centred on 39°15'N 76°36'W, so a station there is at (320, 175).
constexpr std::string_view kLat = "3915.00N", kLon = "07636.00W";

// Fixture for tests that draw a station at the centre of the view, where its point is pixel (320,
// 175). Station builds a record, HeardAgo may age it, Plot draws it, and the test then reads
// pixels, text rows or the last plotted positions from the program. gtest builds a new fixture for
// each test, but within a test the screen and settings carry over, so a test that plots twice
// clears the screen itself where old pixels would disturb it.
class Plotting : public ::testing::Test {
 protected:
  void Plot(const PositRecord& rec, int mode = kPlotNormal, float mark = 0,
            std::string_view filter = "", float erase = 0) {
    // PlotStation takes this argument by reference and can write to it: a PHG plot leaves the
    // computed range there. Setting the member on every call keeps a value from an earlier plot
    // from acting as an erase flag.
    erase_ = erase;
    PlotStation(s.p, rec, erase_, mark, filter, 0, mode);
  }
  // The default time_zone of asterisks gives the station no time of its own, so its age comes from
  // the time it was received.
  PositRecord Station(char type, char symbol, std::string_view comment = "",
                      std::string_view time_zone = "******/") {
    return Record(s.p, "W3ABC-9", type, time_zone, kLat, kLon, symbol, comment);
  }
  // The record as if received `hours` ago.
  PositRecord HeardAgo(PositRecord rec, int hours) {
    // The test clock stands at 12:00 on day 20, so 3 hours ago becomes "200900", the hour padded
    // to two digits. This works for 0 to 12 hours; more would make the hour negative.
    const std::string hour = std::to_string(12 - hours);
    Put(rec, kColTime, "20" + std::string(2 - hour.size(), '0') + hour + "00");
    return rec;
  }

  PlotScreen s;
  float erase_ = 0;
};

struct ColourCase {
  const char* what;
  char type;
  char symbol;
  const char* comment;
  int mode;
  int heard_hours_ago;
  int colour;  // of the station's point
  // Its name in test names and output.
  friend std::string CaseNameOf(const ColourCase& c) { return ::vantro::testing::CaseName(c.what); }
  friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

// Takes WithParamInterface and not TestWithParam, since the latter derives from testing::Test and
// would bring in that base a second time beside Plotting.
class ColourTest : public Plotting, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, StationColourTellsItsKindAndAge) {
  const ColourCase c = GetParam();
  // The own-fix row needs the DX cluster mode as well as its plot mode; the other rows run with it
  // off.
  s.p.core.DxClusterMode = c.mode == kPlotOwnFix ? kOn : kOff;
  Plot(HeardAgo(Station(c.type, c.symbol, c.comment), c.heard_hours_ago), c.mode);
  EXPECT_EQ(s.At(320, 175), c.colour) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ColourTest,
    ::testing::Values(ColourCase{"timed report", '@', '/', "", 0, 0, 15},
                      ColourCase{"untimed report", '!', '/', "", 0, 0, 15},
                      ColourCase{"zulu report", 'z', '/', "", 0, 0, 15},
                      ColourCase{"object", '*', '/', "", 0, 0, 13},
                      ColourCase{"grid square", '[', '/', "", 0, 0, 7},
                      ColourCase{"slash report", '/', '/', "", 0, 0, 7},
                      ColourCase{"own object killed", '_', '/', "", 0, 0, 6},
                      ColourCase{"own object", '+', '/', "", 0, 0, 14},
                      ColourCase{"anything else", '=', '/', "", 0, 0, 12},
                      ColourCase{"raw GPS", '@', '/', "        raw", 0, 0, 7},
                      ColourCase{"own fix in DX mode", '@', '/', "", kPlotOwnFix, 0, 12},
                      ColourCase{"weather station", '@', '_', "", 0, 0, 9},
                      ColourCase{"car object", '*', '>', "", 0, 0, 13},
                      ColourCase{"heard via WIDE", '*', '>', "WIDE", 0, 0, 10},
                      ColourCase{"wide after the field", '*', '>', "000/000/wide", 0, 0, 10},
                      ColourCase{"heard 3 hours ago", '*', '>', "WIDE", 0, 3, 8},
                      ColourCase{"heard 2 hours ago", '*', '>', "", 0, 2, 13}),
    ::vantro::testing::ByCaseName());

// The same record is plotted twice and only FadeOn changes in between, so the age stays three
// hours and the setting alone brings back colour and label.
TEST_F(Plotting, FadedStationGetsNoLabelAndFadeOffKeepsItsColour) {
  const PositRecord old = HeardAgo(Station('*', '>'), 3);
  Plot(old);
  EXPECT_EQ(s.At(320, 175), 8);
  EXPECT_EQ(s.Row(12).find("W3ABC"), std::string::npos);
  s.p.core.FadeOn = kOff;
  Plot(old);
  EXPECT_EQ(s.At(320, 175), 13);
  EXPECT_EQ(s.Row(12).substr(42, 9), "W3ABC-9  ");  // three columns right of the symbol
}

TEST_F(Plotting, KilledObjectIsASinglePixelWithoutLabelOrVector) {
  // The comment carries a course and speed on purpose: for a live station they would give a
  // vector, so a count of one pixel rules out vector, label and symbol together.
  Plot(Station('-', '>', "090/030/Gone"));
  EXPECT_EQ(s.Count(-1).count, 1);
  EXPECT_EQ(s.At(320, 175), 12);
  EXPECT_EQ(s.Row(12).find("W3ABC"), std::string::npos);
}

TEST_F(Plotting, StationWithoutAPositionIsNotDrawn) {
  // Zero latitude and longitude mark a record without a position.
  Plot(Record(s.p, "W3ABC", '@', "******/", "0000.00N", "00000.00W", '/'));
  EXPECT_EQ(s.Count(-1).count, 0);
}

// A car going east whose own time stamp is two hours old.
TEST_F(Plotting, DeadReckoningDrawsTheStationWhereItShouldBeNow) {
  // The expected distance is worked out by hand: 3 x 2 hours = 6 and 30 x 2 = 60 are below 4 x 16
  // = 64, but at range 8 the same 60 is held to 4 x 8 = 32.
  struct Case {
    float range;
    const char* course_speed;
    float miles;  // speed x 2 hours, or four times the range when that is less
  };
  for (const Case c :
       {Case{16, "090/003/", 6}, Case{16, "090/030/", 60}, Case{8, "090/030/", 32}}) {
    s.View(39.25f, 76.6f, c.range);
    s.Clear();
    Plot(Station('@', '>', c.course_speed, "201000/"));
    // Miles become degrees at 60 to the degree, widened by CosLat for longitude. They are
    // subtracted because west is positive and the car goes east.
    const float end_x = LonToX(s.p, 76.6f - c.miles / (s.p.view.CosLat * 60));
    EXPECT_NEAR(s.p.plot.LastPlotX, end_x, 0.5f) << c.range << " " << c.course_speed;
    EXPECT_EQ(s.At(320, 173), 15) << "the small white circle at the reported point";
    EXPECT_EQ(s.At(330, 175), 7) << "the grey line towards the reckoned point";
  }
  s.View(39.25f, 76.6f, 16);
  s.Clear();
  Plot(Station('@', '>', "090/003/", "201000/"));
  // The remaining checks are placed relative to the reckoned point, because the symbol, the vector
  // and the label all move there with the station.
  const float end_x = s.p.plot.LastPlotX;
  EXPECT_EQ(s.At(end_x, 176.0f), 11) << "the car, cyan once reckoned";
  EXPECT_EQ(s.At(end_x - 7, 176.0f), 11);
  EXPECT_EQ(s.At(end_x + 5, 175.0f), 15) << "its course vector from there";
  EXPECT_EQ(s.Row(12).substr(static_cast<size_t>(std::lrint(end_x / 8)) + 2, 7), "W3ABC-9");
}

TEST_F(Plotting, ReportWithoutItsOwnTimeIsReckonedFromWhenItWasHeard) {
  // One hour at 30 gives 30 miles, below the limit of 64 at this range, so the age alone sets the
  // distance.
  Plot(HeardAgo(Station('!', '>', "090/030/"), 1));
  const float end_x = LonToX(s.p, 76.6f - 30 / (s.p.view.CosLat * 60));
  EXPECT_NEAR(s.p.plot.LastPlotX, end_x, 0.5f);
  s.Clear();
  Plot(Station('!', '>', "090/030/"));  // just heard: drawn where it is
  EXPECT_NEAR(s.p.plot.LastPlotX, 320, 0.01f);
}

TEST_F(Plotting, CourseVectorPointsAlongTheCourse) {
  s.p.core.DeadReckoning = kOff;
  Plot(Station('@', '>', "090/030/"));
  // The vector grows with the logarithm of the speed: at 30 it is 9 x ln 32, about 31.2, and
  // dividing by CosLat (0.774) gives about 40 pixels eastwards.
  const float length = 9 * std::log(32.0f) / s.p.view.CosLat;
  EXPECT_NEAR(s.p.plot.LastVectorX, 320 + length, 0.01f);
  EXPECT_NEAR(s.p.plot.LastVectorY, 175, 0.01f);
  // Looks one pixel short of the computed end, so that rounding the end to a pixel does not
  // matter.
  EXPECT_EQ(s.At(320 + length - 1, 175.0f), 15);
  s.Clear();
  s.p.drawing.Features.Headings = kOff;
  Plot(Station('@', '>', "090/030/"));
  EXPECT_EQ(s.At(320 + length - 1, 175.0f), 0);
  // Without a vector the remembered end falls back to the station's own point.
  EXPECT_EQ(s.p.plot.LastVectorX, 320);
}

TEST_F(Plotting, EraseFlagWipesThePreviousVectorAndDrawsInCyan) {
  s.p.core.DeadReckoning = kOff;
  Plot(Station('@', '>', "090/030/"));
  const float end = s.p.plot.LastVectorX;
  // Lays a solid line over the remembered vector so there are certainly pixels to wipe. The second
  // station has no course, so nothing redraws them and a black pixel there means the erase worked.
  s.tp.screen.Line(320, 175, ToPixel(end), 175, 15);
  Plot(Station('@', '/'), kPlotNormal, 0, "", 1);
  EXPECT_EQ(s.At(end - 2, 175.0f), 0);
  EXPECT_EQ(s.At(320, 175), 11);
}

// The on and off runs of the bearing line east of the DF symbol, on its row.
std::string BearingRow(const PlotScreen& s) {
  std::string row;
  // A bearing of 090 runs along row 175. The scan starts ten pixels east of the station and covers
  // 70 pixels, which is why the solid and the empty row are compared with 70 characters.
  for (int x = 330; x < 400; ++x) row += s.At(x, 175) == 14 ? '#' : '.';
  return row;
}

TEST_F(Plotting, DfBearingLineIsDottedByItsQualityAndSolidWhenGood) {
  Plot(Station('@', '\\', "000/000/090/805"));
  const std::string dotted = BearingRow(s);
  // The pattern is ten pixels on and six off. It is searched for anywhere in the row, so the test
  // does not depend on where in the pattern the scan begins.
  EXPECT_NE(dotted.find("##########......##########"), std::string::npos) << dotted;
  s.Clear();
  Plot(Station('@', '\\', "000/000/090/850"));
  EXPECT_EQ(BearingRow(s), std::string(70, '#'));
  s.Clear();
  // A bearing of 000 means none: the quality is the one that gave a solid line just before, yet
  // nothing is drawn.
  Plot(Station('@', '\\', "000/000/000/850"));  // no bearing
  EXPECT_EQ(BearingRow(s), std::string(70, '.'));
}

TEST_F(Plotting, DfBearingLineIsFourRangesLongAtMost512Miles) {
  // Four ranges would be 4096 miles here, so the cap of 512 decides. That is 512 / 60 = 8.53
  // degrees, taken off the latitude because the bearing is due south.
  s.View(39.25f, 76.6f, 1024);  // 512 miles: 83 pixels at this range
  Plot(Station('@', '\\', "000/000/180/899"));
  const float end_y = LatToY(s.p, 39.25f - 512.0f / 60);
  EXPECT_EQ(s.At(320.0f, end_y), 14);
  EXPECT_EQ(s.At(320.0f, end_y + 2), 0);
}

TEST_F(Plotting, AreaTriangleFromTheRecordHasItsApexNorthWest) {
  // Filled triangle (8), 10 and 5 the extents, colour 12, on the alternate table as areas are
  // sent today.
  PositRecord area = Station('*', 'l', "8101205Flood zone");
  Put(area, kColSymbolTable, "\\");
  Plot(area);
  const float y2 = LatToY(s.p, 39.25f + 100.0f / 6000), x2 = LonToX(s.p, 76.6f + 25.0f / 6000);
  EXPECT_EQ(s.At(x2, y2), 12);
  EXPECT_EQ(s.At(x2, (175 + y2) / 2), 12);    // filled
  EXPECT_EQ(s.At(2 * x2 - 320, 175.0f), 12);  // the mirrored base corner
  EXPECT_EQ(s.Count(7).count, 0) << "an area is not dead-reckoned";
  EXPECT_EQ(s.Count(15, 250, 140, 335, 200).count, 0) << "nor has it a course vector";
}

// "/l" is today's laptop: drawn as a station with its symbol, course vector and label.  Only
// "\l" is an area, and the operator's own areas ("+" in the record, sent as "\l").  Before,
// every "l" was taken for an area and a laptop's course and speed for its extents.
TEST_F(Plotting, ALaptopIsAStationAndAnOwnAreaStaysAnArea) {
  Plot(Station('*', 'l', "090/030Laptop"));
  EXPECT_NE(s.At(320, 175 - 7), 0) << "the top of the laptop's screen";
  EXPECT_NE(s.At(320 - 7, 175 + 1), 0) << "its keyboard";
  EXPECT_GT(s.Count(15, 322, 160, 400, 190).count, 0) << "its course vector, eastwards";
  EXPECT_EQ(s.Row(12).substr(42, 9), "W3ABC-9  ");

  s.p.io.screen.Cls(0);
  Plot(Station('+', 'l', "8101205Flood zone"));
  const float y2 = LatToY(s.p, 39.25f + 100.0f / 6000), x2 = LonToX(s.p, 76.6f + 25.0f / 6000);
  EXPECT_EQ(s.At(x2, y2), 12) << "the own area on the primary table in its record";
}

TEST_F(Plotting, LabelsFollowTheCallsFeature) {
  Plot(Station('@', '-'));
  EXPECT_EQ(s.Row(12).substr(42, 7), "W3ABC-9");
  s.Clear();
  s.p.drawing.Features.Calls = kOff;
  Plot(Station('@', '-'));
  EXPECT_EQ(s.Row(12).find("W3ABC"), std::string::npos);
}

// Only the text between the braces becomes the label, and it shows at range 32 but no longer at
// 64.
TEST_F(Plotting, MilepostLabelIsItsBracedTextInsideTheSign) {
  s.View(39.25f, 76.6f, 32);
  Plot(Station('*', 'm', "Exit {12A} north"));
  EXPECT_EQ(s.Row(12).substr(40, 3), "12A");  // 16 pixels left of the usual place
  s.View(39.25f, 76.6f, 64);
  s.Clear();
  Plot(Station('*', 'm', "Exit {12A} north"));
  EXPECT_EQ(s.Row(12), std::string(80, ' '));
}

// Calls DrawCallLabel directly with one set of conditions. The mark and the age matter for the
// rows with a last key of "*" and "J".
struct LabelCase {
  const char* what;
  float x, y;
  char symbol;
  float range;
  const char* last_key;
  float mark;
  float age;
  const char* shown;  // the text at row y / 14, column x / 8 + 3, "" for none
  // Its name in test names and output.
  friend std::string CaseNameOf(const LabelCase& c) { return ::vantro::testing::CaseName(c.what); }
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, ShownOnlyWhereItFits) {
  PlotScreen s;
  const LabelCase c = GetParam();
  s.View(39.25f, 76.6f, c.range);
  s.p.core.LastKey = c.last_key;
  DrawCallLabel(s.p, c.x, c.y, c.symbol, c.age, c.mark, "K3LONGCALL   ");
  // lrint rounds halves to even, so a station at y 175 (12.5 rows) belongs to row 12, the row the
  // other tests read.
  const int row = static_cast<int>(std::lrint(c.y / 14));
  const int col = static_cast<int>(std::lrint(c.x / 8)) + 3;
  // Columns count from 1 but the string from 0, hence the minus one.
  const std::string text = s.Row(row).substr(static_cast<size_t>(col - 1));
  // The blank after the expected text is part of the comparison, so a label that runs on too long
  // fails. For the label cut at the right, x 560 is column 73 and the seven letters end in column
  // 79, leaving column 80 empty.
  EXPECT_EQ(text.substr(0, std::string(c.shown).size() + 1), std::string(c.shown) + " ") << c.what;
  // With nothing expected, the line above compares a single blank, so the whole row is checked for
  // a label that landed elsewhere.
  if (std::string(c.shown).empty()) {
    EXPECT_EQ(s.Row(row), std::string(80, ' ')) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LabelTest,
    ::testing::Values(LabelCase{"plain", 100, 100, '/', 16, "", 0, 0, "K3LONGCALL"},
                      LabelCase{"too far right", 616, 100, '/', 16, "", 0, 0, ""},
                      LabelCase{"top row", 100, 14, '/', 16, "", 0, 0, ""},
                      LabelCase{"status rows", 100, 336, '/', 16, "", 0, 0, ""},
                      LabelCase{"left edge", 8, 100, '/', 16, "", 0, 0, ""},
                      LabelCase{"grid square close in", 100, 100, 'q', 64, "", 0, 0, ""},
                      LabelCase{"grid square far out", 100, 100, 'q', 128, "", 0, 0, "K3LONGCALL"},
                      LabelCase{"sub-square close in", 100, 100, '?', 4, "", 0, 0, ""},
                      LabelCase{"island", 100, 100, 'i', 256, "", 0, 0, ""},
                      LabelCase{"island far out", 100, 100, 'i', 512, "", 0, 0, "K3LONGCALL"},
                      LabelCase{"no symbol", 100, 100, ' ', 16, "", 0, 0, ""},
                      LabelCase{"just-latest, old", 100, 100, '/', 16, "J", 0, 3, ""},
                      LabelCase{"just-latest, fresh", 100, 100, '/', 16, "J", 0, 1, "K3LONGCALL"},
                      LabelCase{"star, unmarked", 100, 100, '/', 16, "*", 0, 0, ""},
                      LabelCase{"star, marked", 100, 100, '/', 16, "*", -1, 0, "K3LONGCALL"}),
    ::vantro::testing::ByCaseName());

// A label that would run into the right edge is not cut short (it used to show "K3LONGC"):
// it goes to the left of its symbol, ending two columns before it.
TEST(Labels, TooLongForTheRightItGoesWholeToTheLeft) {
  PlotScreen s;
  DrawCallLabel(s.p, 560, 100, '/', 0, 0, "K3LONGCALL   ");
  EXPECT_EQ(s.Row(7).substr(58, 12), "K3LONGCALL  ");
  EXPECT_EQ(s.Row(7).substr(70), std::string(10, ' '));
}

// Labels keep off each other and off other symbols: the second of two stations side by side
// takes the place to the left, the third above, the fourth below; a fifth finds no place and
// shows no label rather than print over one.
TEST(Labels, TakeTheFirstFreePlaceAroundTheSymbolOrNone) {
  PlotScreen s;
  PositRecord rec;
  for (int i = 0; i < 5; ++i) {
    float erase = 0;
    PlotStation(s.p,
                Record(s.p, "K3AB" + std::to_string(i), '@', "******/", "3915.00N",
                       i == 0 ? "07636.00W" : "07635.90W", '-'),
                erase, 0, "", 0, kPlotNormal);
  }
  std::string all;
  for (int row = 4; row <= 22; ++row) all += s.Row(row) + "\n";
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(all.find(" K3AB" + std::to_string(i) + " "), std::string::npos) << i;
  EXPECT_EQ(all.find("K3AB4"), std::string::npos);
  s.Screenshot("labels_around");
}

// Where labels compete, the hooked station's wins, then the own station's, then the most
// recently heard (the newest slot first among those heard at the same time).
TEST(Labels, TheHookedStationThenTheOwnThenTheLatestHeardGetTheirPlacesFirst) {
  PlotScreen s;
  StationTables& t = s.p.tables;
  // Six stations on one spot: four places round it, four labels.
  for (int i = 0; i <= 5; ++i) {
    const std::string lon = "07636." + std::to_string(i) + "0W";
    t.PositsList[static_cast<size_t>(i)] =
        Record(s.p, "K3AB" + std::to_string(i), '@', "******/", "3915.00N", lon, '-');
  }
  t.PositsCount = 5;
  auto labelled = [&](int i) {
    std::string all;
    for (int row = 4; row <= 22; ++row) all += s.Row(row) + "\n";
    return all.find(" K3AB" + std::to_string(i) + " ") != std::string::npos;
  };
  t.HookedIndex = 1;
  PlotAllStations(s.p);
  EXPECT_TRUE(labelled(1)) << "hooked";
  EXPECT_TRUE(labelled(0)) << "own";
  s.Screenshot("labels_by_priority");
  s.Clear();
  ForgetStationsOnScreen(s.p);
  t.HookedIndex = -1;
  PlotAllStations(s.p);
  EXPECT_TRUE(labelled(0)) << "own";
  EXPECT_FALSE(labelled(1)) << "not hooked, it loses its place";
  EXPECT_TRUE(labelled(5)) << "heard as recently, the newest slot goes first";
  EXPECT_TRUE(labelled(4));
  EXPECT_TRUE(labelled(3));
}

struct AgeCase {
  const char* stamp;
  bool zulu_clock;
  float hours;
  // Its name in test names and output.
  friend std::string CaseNameOf(const AgeCase& c) {
    // The clock is part of the name because "@201000/" and "@201000z" are each tested with both
    // clocks.
    return "type_" + ::vantro::testing::CharName(c.stamp[0]) + "_" +
           ::vantro::testing::CaseName(c.stamp + 1) +
           (c.zulu_clock ? "_zulu_clock" : "_local_clock");
  }
  friend void PrintTo(const AgeCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class AgeTest : public ::testing::TestWithParam<AgeCase> {};

// The own stamp is day 20, 12:00 on a local clock five hours behind UTC.
TEST_P(AgeTest, HoursSinceTheStamp) {
  PlotScreen s;
  s.p.core.ClockIsZulu = GetParam().zulu_clock ? kOn : kOff;
  EXPECT_NEAR(AgeHours(s.p, GetParam().stamp), GetParam().hours, 0.001f) << GetParam().stamp;
}

// At 12:00 local time a stamp of 10:00 is 2 hours old, but 10:00 zulu is 05:00 local and so 7
// hours. On a zulu clock 06:00 local is 11:00, 1 hour ago, while 10:00 local is 15:00, still to
// come, and gives 0. Day 18 at 00:00 is 60 hours back and is held to 48. Day 31 lies after day 20,
// so it is taken as last month's and reaches the same limit.
INSTANTIATE_TEST_SUITE_P(
    Stamps, AgeTest,
    ::testing::Values(AgeCase{"@201000/", false, 2}, AgeCase{"@201130/", false, 0.5f},
                      AgeCase{"@201000z", false, 7}, AgeCase{"Z201000 ", false, 7},
                      AgeCase{"@201000/", true, 0}, AgeCase{"*200600/", true, 1},
                      AgeCase{"@201000z", true, 2}, AgeCase{"!201000 ", true, 2},
                      AgeCase{"@201230/", false, 0}, AgeCase{"@180000/", false, 48},
                      AgeCase{"@311100/", false, 48}),
    ::vantro::testing::ByCaseName());

// Hidden digits (position ambiguity) read as 0: the record names the corner of its area.
TEST(RecordPosition, HiddenDigitsCountAsZero) {
  struct Case {
    const char* posit;
    float lat, lon;
  };
  // Blanks stand for hidden digits: "423 .  N" reads as 42 degrees 30 minutes and "0712 .  W" as
  // 71 degrees 20. The last row covers the other signs, south and east being negative.
  for (const Case& c :
       {Case{"K1ABC     201200 !******/4237.14N/07120.83W-", 42 + 37.14f / 60, 71 + 20.83f / 60},
        Case{"K1ABC     201200 !******/4237.  N/07120.83W-", 42 + 37.0f / 60, 71 + 20.83f / 60},
        Case{"K1ABC     201200 !******/423 .  N/0712 .  W-", 42 + 30.0f / 60, 71 + 20.0f / 60},
        Case{"K1ABC     201200 !******/3352.13S\\15112.56E#", -(33 + 52.13f / 60),
             -(151 + 12.56f / 60)}}) {
    float lat, lon;
    RecordToLatLon(PositRecord(c.posit), lat, lon);
    // The tolerance is below 0.01 minute (0.00017 degree), the last digit a record holds, so one
    // wrong digit is noticed.
    EXPECT_NEAR(lat, c.lat, 1e-4f) << c.posit;
    EXPECT_NEAR(lon, c.lon, 1e-4f) << c.posit;
  }
}

TEST(Age, StampFromTheLastDaysOfLastMonth) {
  PlotScreen s;
  // The day goes from 31 to 1, yet 22:00 to 01:00 must count as 3 hours and neither as a future
  // time nor as the 48-hour limit.
  s.p.stamps.OwnStampPrefix = "@010100/";
  EXPECT_NEAR(AgeHours(s.p, "@312200/"), 3, 0.001f);
}

TEST_F(Plotting, ShowJustFilterPicksTheStationsDrawn) {
  // The filter applies only while ShowAll is off; the fixture's other tests pass an empty filter
  // and still see their stations.
  s.p.screens.ShowAll = kOff;
  struct Case {
    const char* filter;
    char symbol;
    float mark;
    bool drawn;
  };
  // "DoM" draws the car and not the house symbol, "DoW" the weather station, a lone symbol
  // character just that symbol, and "DoL" a fresh station. With an empty filter a station needs a
  // mark of -1.
  for (const Case c :
       {Case{"DoM", '>', 0, true}, Case{"DoM", '-', 0, false}, Case{"DoW", '_', 0, true},
        Case{"-", '-', 0, true}, Case{"-", '>', 0, false}, Case{"DoL", '-', 0, true},
        Case{"", '-', 0, false}, Case{"", '-', -1, true}}) {
    s.Clear();
    Plot(Station('@', c.symbol), kPlotNormal, c.mark, c.filter);
    EXPECT_EQ(s.Count(-1).count > 0, c.drawn) << c.filter << " " << c.symbol;
  }
  s.Clear();
  Plot(HeardAgo(Station('@', '-'), 3), kPlotNormal, 0, "DoL");  // faded: not latest
  EXPECT_EQ(s.Count(-1).count, 0);
  // A last key of "*" lifts the filter for an unmarked station. No clearing is needed, since the
  // check before found the screen empty.
  s.p.core.LastKey = "*";
  Plot(Station('@', '-'));
  EXPECT_GT(s.Count(-1).count, 0);
}

TEST_F(Plotting, PhgPlotDrawsTheRangeCircleMovedTowardsTheBestHorizon) {
  s.p.plot.PlotMode = kPlotPhg;
  Plot(Station('@', '#', "PHG5132/Digi"));
  // Power 25 watts, height 20 feet, gain 10^0.3, directivity 90 degrees.
  const float range = std::sqrt(std::sqrt(25 * std::pow(10.0f, 0.3f) / 20) * 2 * 20);
  EXPECT_NEAR(erase_, range, 1e-4f);
  // The circle's centre moves a third of the range, about 2.65 miles, eastwards along the 90
  // degree direction.
  const float cx = LonToX(s.p, 76.6f - range / 3 / (s.p.view.CosLat * 60));
  // The radius divides by 51 where the offset divides by 60, so the two scales must not be
  // exchanged.
  const int radius = ToPixel(range * s.p.view.PixPerDeg / 51);
  EXPECT_EQ(s.At(ToPixel(cx) + radius, 175), 15);
  EXPECT_EQ(s.At(ToPixel(cx) - radius, 175), 15);
  EXPECT_EQ(s.At(320 - radius, 175), 0) << "not centred on the station";
}

TEST_F(Plotting, DfSignalPlotDrawsStrongerReportsOverWeakerOnesAndNotHeardLast) {
  StationTables& t = s.p.tables;
  // The reports share one position, so their circles are concentric and the colour at the centre
  // tells which was drawn last.
  t.PositsList[1] = Record(s.p, "DF1", '@', "******/", kLat, kLon, '\\', "DFS5360/");
  t.PositsList[2] = Record(s.p, "DF2", '@', "******/", kLat, kLon, '\\', "DFS2360/");
  t.PositsCount = 2;
  PlotDfLevels(s.p, -1);
  EXPECT_EQ(s.p.plot.PlotMode, kPlotDfDone);
  EXPECT_EQ(s.At(320, 175), 11);  // level 5: a strong signal, a small circle, drawn last
  const float gain = std::pow(10.0f, 0.6f);
  // The signal level acts as a power of 10 / level squared: level 2 gives 10 / 4 and a range of
  // about 10.6 miles, level 5 gives 10 / 25 and about 6.7. The stronger report has the smaller
  // circle and would be hidden if it were drawn first.
  const int weak =
      ToPixel(std::sqrt(std::sqrt(10 / 4.0f * gain / 20) * 2 * 80) * s.p.view.PixPerDeg / 51);
  EXPECT_EQ(s.At(320 + weak - 2, 175), 9);  // level 2 shows round it
  EXPECT_EQ(s.At(320 + weak + 2, 175), 0);

  // A station that did not hear the signal rules its whole circle out, over the others.
  t.PositsList[3] = Record(s.p, "DF3", '@', "******/", kLat, kLon, '\\', "DFS0360/");
  t.PositsCount = 3;
  s.Clear();
  PlotDfLevels(s.p, -1);
  EXPECT_EQ(s.At(320, 175), 8);
  EXPECT_EQ(s.At(320 + weak - 2, 175), 8);

  s.Clear();
  // The third station is still in the table; this argument leaves its level 0 report out, so the
  // colours of the first two return and no 8 remains.
  PlotDfLevels(s.p, 1);  // heard only
  EXPECT_EQ(s.At(320, 175), 11);
  EXPECT_EQ(s.Count(8).count, 0);
}

TEST_F(Plotting, AutoRecenterKeepsTheTrackedStationInView) {
  StationTables& t = s.p.tables;
  t.PositsList[1] = Record(s.p, "K3BAY", '@', "******/", "3915.00N", "07600.00W", '>');
  t.PositsCount = 1;
  EXPECT_FALSE(AutoRecenter(s.p, 1, false)) << "not tracked";
  t.TrackedIndex = 1;
  // 0.6 degree east of the centre; the limit at range 16 is 16 / (75 cos 39.25).
  const float u = 16 / (75 * s.p.view.CosLat);
  ASSERT_GT(0.6f, u);
  EXPECT_TRUE(AutoRecenter(s.p, 1, false));
  // The new centre overshoots the station by 0.8 of the limit in the direction it left the view.
  // The station is then inside the limit again, which is why the next call returns false.
  EXPECT_NEAR(s.p.view.MapCenterLon, 76.0f - 0.8f * u, 1e-4f) << "the view ahead, eastwards";
  EXPECT_NEAR(s.p.view.MapCenterLat, 39.25f, 1e-4f);
  EXPECT_FALSE(AutoRecenter(s.p, 1, false)) << "now within the limits";
  // Now only the latitude is out of limits, by a move of 0.25 degree. The overshoot applies to
  // that axis alone, while the longitude is set to the station's own.
  t.PositsList[1] = Record(s.p, "K3BAY", '@', "******/", "3900.00N", "07600.00W", '>');
  EXPECT_TRUE(AutoRecenter(s.p, 1, false));
  EXPECT_NEAR(s.p.view.MapCenterLat, 39 - 0.8f * 0.7f * 16 / 75, 1e-4f) << "ahead, southwards";
  EXPECT_NEAR(s.p.view.MapCenterLon, 76.0f, 1e-4f);
  t.PositsList[2] = Record(s.p, "K3FAR", '@', "******/", "3800.00N", "07600.00W", '>');
  EXPECT_FALSE(AutoRecenter(s.p, 2, false));
  EXPECT_TRUE(AutoRecenter(s.p, 2, true)) << "forced for a station that is not tracked";
  EXPECT_FALSE(AutoRecenter(s.p, 0, true)) << "the own station has no position yet";
}

// A previous position leaves no icon of its own (a pile of old icons, each labelled, made a busy
// map unreadable): it becomes the start of the station's track, drawn in its colour up to the
// newest position, where the one symbol and label are.
TEST_F(Plotting, APreviousPositionIsAPointOfTheTrackNotAnIcon) {
  PlotPreviousPosition(s.p, Station('@', '/'));
  EXPECT_EQ(s.Count(-1).count, 0);
  Plot(Record(s.p, "W3ABC-9", '@', "******/", "3915.00N", "07634.00W", '/'));
  const float x2 = LonToX(s.p, 76 + 34.0f / 60);
  for (float x = 325; x < x2 - 5; x += 4) EXPECT_EQ(s.At(x, 175.0f), 15) << "the track at " << x;
  EXPECT_EQ(s.Count(15, 310, 165, 319, 185).count, 0) << "no icon where it was";
  EXPECT_EQ(s.Row(12).find("W3ABC"), s.Row(12).rfind("W3ABC")) << "one label";
}

}  // namespace
}  // namespace vantro
