// Power-height-gain entry and decoding, range rings and the channel load.
#include <gtest/gtest.h>

#include "common/case_name.h"

#include "core/waits.h"
#include "plot/phg.h"
#include "plot_fixture.h"

namespace vantro {
namespace {

using testing::PlotScreen;
using testing::Record;

// Declared ahead of its definition because Answers takes the struct while CaseNameOf, defined
// inside the struct, calls Answers.
struct EntryCase;
// The answers of a case one after the other, "none" for an empty one.
std::string Answers(const EntryCase& c);

// One run of the entry dialogue. An empty answer is a bare return, which takes the default, and
// the first three letters of the expected field also choose the dialogue: DFS asks for a signal,
// PHG for a power.
struct EntryCase {
  std::vector<const char*> answers;  // power (or signal), height, gain, direction
  const char* field;                 // columns 45 to 52 afterwards
  // Its name in test names and output.
  friend std::string CaseNameOf(const EntryCase& c) {
    // The answers are part of the name because gtest wants unique names and the field alone is not
    // unique: PHG3130/ comes from four empty answers and also from 10, 20, 3, 0.
    return ::vantro::testing::CaseName(c.field) + "_from_" +
           ::vantro::testing::CaseName(Answers(c));
  }
  // gtest finds this by argument-dependent lookup and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

// Empty answers are spelled out as "none", otherwise they would leave no trace in the case name.
std::string Answers(const EntryCase& c) {
  std::string text;
  for (const char* a : c.answers) text += std::string(*a ? a : "none") + " ";
  return text;
}

class PhgEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PhgEntryTest, AnswersBecomeTheCodeDigits) {
  PlotScreen s;
  // All answers are queued before EnterPhg runs, each closed by a carriage return, so the dialogue
  // finds its input waiting.
  for (const char* a : GetParam().answers) s.tp.keyboard.PushText(std::string(a) + "\r");
  const bool signal = std::string(GetParam().field).starts_with("DFS");
  PositRecord rec = Record(s.p, "N0CALL", '@', "******/", "3915.00N", "07636.00W", '-', "QTH");
  EnterPhg(s.p, rec, signal);
  EXPECT_EQ(Field(rec, 45, 52), GetParam().field);
}

// Worked digits: power is coded as its square root, so 50 watts gives 7, and 100 would give 10 but
// is held to 9. Height doubles per step from 10 feet: 20 is 1, 40 is 2, 160 is 4. Gain loses its
// fraction, 2.5 becoming 2. Direction counts steps of 45 degrees, so 360 is 8 and 720, which would
// be 16, is held to 9. A signal goes in as typed up to 9. The rows with empty answers pin the
// defaults, 3130 for power and 0130 for signal.
INSTANTIATE_TEST_SUITE_P(
    Answers, PhgEntryTest,
    ::testing::Values(EntryCase{{"", "", "", ""}, "PHG3130/"},
                      EntryCase{{"10", "20", "3", "0"}, "PHG3130/"},
                      EntryCase{{"50", "40", "6", "45"}, "PHG7261/"},
                      EntryCase{{"100", "160", "9", "360"}, "PHG9498/"},
                      EntryCase{{"1000", "5", "", ""}, "PHG9130/"},       // 5 feet: code -1, as 1
                      EntryCase{{"-4", "0", "0", "-90"}, "PHG1000/"},     // negative power: 1
                      EntryCase{{"25", "20", "2.5", "720"}, "PHG5129/"},  // held to one digit
                      EntryCase{{"5", "", "", "90"}, "DFS5132/"},
                      EntryCase{{"", "", "", ""}, "DFS0130/"},
                      EntryCase{{"12", "", "", ""}, "DFS9130/"}),
    ::vantro::testing::ByCaseName());

// The parameterized test looks at columns 45 to 52 alone; this one checks that the old comment is
// pushed eight columns to the right and not overwritten.
TEST(PhgEntry, PlainCommentMovesAfterTheField) {
  PlotScreen s;
  s.tp.keyboard.PushText("\r\r\r\r");
  PositRecord rec = Record(s.p, "N0CALL", '@', "******/", "3915.00N", "07636.00W", '-', "QTH");
  EnterPhg(s.p, rec, false);
  EXPECT_EQ(RightTrimmed(FieldFrom(rec, 45)), "PHG3130/QTH");
}

TEST(PhgEntry, CourseAndSpeedAreReplacedAndAnAreaIsLeftAlone) {
  PlotScreen s;
  s.tp.keyboard.PushText("\r\r\r\r");
  PositRecord rec =
      Record(s.p, "N0CALL", '@', "******/", "3915.00N", "07636.00W", '>', "090/045/Moving");
  // Makes sure the record really carries a course beforehand, so that the next check shows a
  // replacement and not an insertion.
  EXPECT_EQ(ParseDataExtension(rec, '>').Course, 90);
  EnterPhg(s.p, rec, false);
  // "090/045/" is as long as the new field, so the text after it stays in its columns.
  EXPECT_EQ(RightTrimmed(FieldFrom(rec, 45)), "PHG3130/Moving");

  // Answers are queued for the area as well: an entry that went ahead would have its input and
  // show up as a changed record.
  s.tp.keyboard.PushText("\r\r\r\r");
  PositRecord area =
      Record(s.p, "FLOOD", '*', "******/", "3915.00N", "07636.00W", 'l', "8101205Zone");
  // EnterPhg edits the record in place, so the copy has to be taken before the call.
  const PositRecord before = area;
  EnterPhg(s.p, area, false);
  EXPECT_EQ(area, before);
  EXPECT_EQ(s.Row(23), std::string(80, ' ')) << "the prompt line is cleared";
}

// The symbol matters as much as the comment text: it goes into the record and also into
// ParseDataExtension, which picks the default PHG text by it.
struct DecodeCase {
  char symbol;
  const char* comment;  // from column 45
  float course, speed;
  int comment_start;
  const char* phg;
  const char* bearing;
  const char* quality;
  // Its name in test names and output.
  friend std::string CaseNameOf(const DecodeCase& c) {
    return "symbol_" + ::vantro::testing::CharName(c.symbol) + "_" +
           ::vantro::testing::CaseName(c.comment);
  }
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DataExtensionField) {
  PlotScreen s;
  const DecodeCase c = GetParam();
  const PositRecord rec =
      Record(s.p, "W3ABC", '@', "******/", "3915.00N", "07636.00W", c.symbol, c.comment);
  const DataExtension e = ParseDataExtension(rec, c.symbol);
  EXPECT_EQ(e.Course, c.course) << c.comment;
  EXPECT_EQ(e.Speed, c.speed) << c.comment;
  EXPECT_EQ(e.CommentStart, c.comment_start) << c.comment;
  EXPECT_EQ(e.PhgText, c.phg) << c.comment;
  EXPECT_EQ(e.BearingText, c.bearing) << c.comment;
  EXPECT_EQ(e.QualityText, c.quality) << c.comment;
}

// A recognised field takes eight columns, so the comment starts at 45 + 8 = 53; "Home" is no such
// field and starts at 45. Without a PHG field a '>' reads as PHG3020, a '-' as PHG3130. "Pwr4360"
// shows that the digits count under the other prefix too, and the weather row that no slash is
// needed after the speed. For the area symbol 'l' the seven digits are split into 810 and 1205 and
// returned as course and speed, so callers must check the symbol before using them as such.
INSTANTIATE_TEST_SUITE_P(
    Fields, DecodeTest,
    ::testing::Values(DecodeCase{'>', "090/045/Moving", 90, 45, 53, "PHG3020", "", ""},
                      DecodeCase{'-', "Home", 0, 0, 45, "PHG3130", "", ""},
                      DecodeCase{'#', "PHG5132/Digi", 0, 0, 53, "PHG5132", "", ""},
                      DecodeCase{'#', "Pwr4360 Digi", 0, 0, 53, "PHG4360", "", ""},
                      DecodeCase{'_', "180/010g005t045", 180, 10, 53, "PHG3130", "", ""},
                      DecodeCase{'>', "%%%/%%%/", 0, 0, 53, "PHG3020", "", ""},
                      DecodeCase{'l', "8101205Zone", 810, 1205, 53, "PHG3020", "", ""},
                      DecodeCase{'\\', "DFS2360/270/805", 0, 0, 53, "DFS2360", "270", "805"},
                      DecodeCase{'\\', "000/000/270/805", 0, 0, 53, "PHG5230", "270", "805"}),
    ::vantro::testing::ByCaseName());

// Both texts are three characters wide. A course of zero is normalised to "000" even when padded
// with blanks, while the non-zero speed keeps its padding.
TEST(PhgDecode, ZeroCourseAndSpeedReadAsThreeZeros) {
  PlotScreen s;
  const PositRecord rec =
      Record(s.p, "W3ABC", '@', "******/", "3915.00N", "07636.00W", '>', "0  /45 /x");
  const DataExtension e = ParseDataExtension(rec, '>');
  EXPECT_EQ(e.CourseText, "000");
  EXPECT_EQ(e.SpeedText, "45 ");
}

// Longitude counts positive to the west in these tests, so a positive dlon puts the cursor west of
// the centre.
struct BearingCase {
  float dlat, dlon;  // cursor minus centre in degrees, the longitude scaled by CosLat
  int bearing;
  // Its name in test names and output.
  friend std::string CaseNameOf(const BearingCase& c) {
    return "bearing_" + std::to_string(c.bearing);
  }
  friend void PrintTo(const BearingCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class RangeRingsTest : public ::testing::TestWithParam<BearingCase> {};

TEST_P(RangeRingsTest, BearingFromTheCentreToTheCursor) {
  PlotScreen s;
  s.p.view.CursorLat = s.p.view.MapCenterLat + GetParam().dlat;
  // Dividing by CosLat turns the scaled offset back into degrees of longitude, so that equal dlat
  // and dlon are equal distances on the ground.
  s.p.view.CursorLon = s.p.view.MapCenterLon + GetParam().dlon / s.p.view.CosLat;
  int bearing = 0, range = 0;
  BearingAndRange(s.p, bearing, range);
  EXPECT_EQ(bearing, GetParam().bearing);
}

// The slanting rows show that fractions are cut off, not rounded. The angle for 0.1 by 0.2 is
// 63.43 degrees: 360 - 63.43 = 296.57 gives 296, 180 - 63.43 = 116.57 gives 116, and 180 + 63.43 =
// 243.43 gives 243.
INSTANTIATE_TEST_SUITE_P(Compass, RangeRingsTest,
                         ::testing::Values(BearingCase{0, 0.1f, 270}, BearingCase{-0.1f, 0, 180},
                                           BearingCase{0, -0.1f, 90}, BearingCase{0.1f, 0, 0},
                                           BearingCase{0.1f, 0.2f, 296},
                                           BearingCase{-0.1f, -0.2f, 116},
                                           BearingCase{-0.1f, 0.2f, 243}),
                         ::vantro::testing::ByCaseName());

TEST(RangeRings, RingsTheReadOutAndTheDashedLineToTheCursor) {
  PlotScreen s;
  s.p.view.CursorLat = 39.25f - 1;  // a degree south: 73 miles on the flat approximation
  s.p.view.CursorLon = 76.6f;
  // The pixel position is set apart from the latitude and longitude: the read-out is checked
  // against the latter, the dashed line against the former.
  s.p.view.CursorX = 320;
  s.p.view.CursorY = 175 + 100;
  PlotRangeRings(s.p);
  EXPECT_EQ(s.Row(4).substr(0, 14), " B/R 180 73 mi");
  EXPECT_EQ(s.At(320 + 196, 175), 7);  // radius 10000 / 51
  EXPECT_EQ(s.At(320 + 98, 175), 7);
  EXPECT_EQ(s.At(126, 40), 9);
  EXPECT_EQ(s.At(320, 175 + 8 + 4), 7) << "the second dash";
  EXPECT_EQ(s.At(320, 175 + 4), 0) << "the line starts with a gap";

  // At a range of 512 the read-out row must stay blank.
  PlotScreen far;
  far.View(39.25f, 76.6f, 512);
  PlotRangeRings(far.p);
  EXPECT_EQ(far.Row(4), std::string(80, ' '));
}

// The load is packets x 200 / seconds with the fraction cut off: over 15 seconds 40 packets give
// 533, 5 give 66 and 2 give 26, which is below the limit. Both the time and the count are passed
// by reference and start afresh after a call.
TEST(ChannelLoad, ShownAboveThirtyPercentInItsColourAndReset) {
  PlotScreen s;
  double last = Clock(s.p) - 15;
  long packets = 40;
  ShowChannelLoad(s.p, last, packets);
  EXPECT_EQ(s.Row(25).substr(52, 26), " Channel Load is at 533 % ");
  EXPECT_EQ(s.At(416, 340), 12);
  EXPECT_EQ(packets, 0);
  EXPECT_EQ(last, Clock(s.p));

  PlotScreen quiet;
  last = Clock(quiet.p) - 15;
  packets = 2;  // 26 percent
  ShowChannelLoad(quiet.p, last, packets);
  EXPECT_EQ(quiet.Row(25), std::string(80, ' '));

  PlotScreen busy;
  last = Clock(busy.p) - 15;
  packets = 5;  // 66 percent
  ShowChannelLoad(busy.p, last, packets);
  EXPECT_EQ(busy.At(416, 340), 14);

  // 400 packets in 600 seconds would come to 133 percent, well above the limit, so the blank row
  // is due to the long interval and not to a low load.
  PlotScreen idle;
  last = Clock(idle.p) - 600;  // too long ago to say anything
  packets = 400;
  ShowChannelLoad(idle.p, last, packets);
  EXPECT_EQ(idle.Row(25), std::string(80, ' '));
  EXPECT_EQ(packets, 0);

  // An APRS-IS feed is not a radio channel: nothing is shown, the count still starts again.
  PlotScreen internet;
  // Time and count are those of the first case, which showed 533 percent; the port name alone
  // makes the difference.
  internet.p.core.TncPortName = "aprs-is:rotate.aprs2.net:14580";
  last = Clock(internet.p) - 15;
  packets = 40;
  ShowChannelLoad(internet.p, last, packets);
  EXPECT_EQ(internet.Row(25), std::string(80, ' '));
  EXPECT_EQ(internet.At(416, 340), 0);
  EXPECT_EQ(packets, 0);
}

}  // namespace
}  // namespace vantro
