// The position editor and the latitude/longitude dialogue, key by key: what each answer writes
// into the record, the area fields, the refusals, and the line that shows the record.
#include <gtest/gtest.h>

#include "messaging/objects_fixture.h"
#include "messaging/position_editor.h"

namespace vantro {
namespace {

using testing::ObjectStation;

// A received station with a plain comment in column 45.
constexpr std::string_view kPlain = "W3ABC     201200 !******/3915.50N/07636.25W-Home QTH";
// One with course and speed, and the comment after them.
constexpr std::string_view kMoving = "W3ABC-9   201200 @201159z3915.50N/07636.25W>045/032/Bay run";

// Runs the editor on `start` with the keys given so far; returns the record afterwards.
std::string Edit(ObjectStation& st, std::string_view start, std::string* answer = nullptr) {
  PositRecord rec(start);
  const std::string a = EditPosition(st.p, rec);
  if (answer) *answer = a;
  EXPECT_EQ(st.keys.starved, 0) << "the editor asked for more than the test typed";
  return std::string(rec.Trimmed());
}

// Symbol kept, course and speed typed, comment and time kept, accepted.
void CourseSpeed(ObjectStation& st, std::string_view course, std::string_view speed) {
  st.Key("\r");
  st.Answer(course);
  st.Answer(speed);
  st.Answer("");
  st.Answer("S");
  st.Key("Y");
}

TEST(EditPosition, CourseAndSpeedAreThreeDigitsEach) {
  struct Case {
    const char* name;
    std::string_view start;
    const char* course;
    const char* speed;
    const char* fields;  // columns 45 on afterwards
  };
  for (const Case& c : {
           Case{"course alone", kMoving, "5", "", "005/032/Bay run"},
           Case{"speed alone", kMoving, "", "7", "045/007/Bay run"},
           Case{"both", kMoving, "270", "15", "270/015/Bay run"},
           Case{"neither", kMoving, "", "", "045/032/Bay run"},
           // A plain comment moves out of the way of the new field.
           Case{"course over a comment", kPlain, "90", "", "090/000/Home QTH"},
       }) {
    SCOPED_TRACE(c.name);
    ObjectStation st;
    CourseSpeed(st, c.course, c.speed);
    EXPECT_EQ(Edit(st, c.start).substr(44), c.fields);
  }
}

TEST(EditPosition, TheTimeAnswer) {
  struct Case {
    const char* name;
    const char* typed;
    bool zulu_clock;
    const char* time;  // columns 19-25 afterwards
  };
  for (const Case& c :
       // Now is UTC (17:00 by the test clock) as objects go out, whatever the clock shows.
       {Case{"now", "", false, "201700z"}, Case{"now, UTC clock", "", true, "201700z"},
        Case{"same", "S", false, "201159z"}, Case{"four digits and z", "1200z", false, "001200z"},
        Case{"capital Z", "201330Z", false, "201330z"},
        Case{"local, zone kept", "1415", false, "001415z"},
        Case{"whole", "201415", false, "201415z"}}) {
    SCOPED_TRACE(c.name);
    ObjectStation st;
    st.p.core.ClockIsZulu = c.zulu_clock ? kOn : kOff;
    MakeTimeStamp(st.p);
    st.Key("\r");
    for (int i = 0; i < 3; ++i) st.Answer("");
    st.Answer(c.typed);
    st.Key("Y");
    EXPECT_EQ(Edit(st, kMoving).substr(18, 7), c.time);
  }
}

TEST(EditPosition, StampsTheRecordWithTheTimeOfTheEdit) {
  ObjectStation st;
  st.tp.clock.Advance(3 * 60);
  MakeTimeStamp(st.p);
  CourseSpeed(st, "", "");
  EXPECT_EQ(Edit(st, kMoving).substr(10, 7), "201203 ");
}

TEST(EditPosition, TheSymbolMenusChooseTheSymbol) {
  ObjectStation st;
  st.Key("B");  // Bldings
  st.Key("H");  // Hospital
  for (int i = 0; i < 3; ++i) st.Answer("");
  st.Answer("S");
  st.Key("Y");
  EXPECT_EQ(Edit(st, kPlain).at(43), 'h');
}

TEST(EditPosition, OnlyYesOrNoEndsTheQuestion) {
  ObjectStation st;
  CourseSpeed(st, "90", "");
  st.keys.DropLast();  // instead of the "Y":
  st.Key("Q");
  st.Key("7");
  st.Key("N");
  std::string answer;
  EXPECT_EQ(Edit(st, kMoving, &answer), kMoving) << "N leaves the record unchanged";
  EXPECT_EQ(answer, "N");
  EXPECT_EQ(st.tp.speaker.tones.size(), 2u) << "a beep for each other answer";
}

TEST(EditPosition, EveryStepShowsTheRecordOnThePositionLine) {
  ObjectStation st;
  CourseSpeed(st, "90", "");
  Edit(st, kMoving);
  // The position line above the bottom row, while the question of the last step was open.
  const std::string before_yes = st.keys.seen.back();
  const int row = st.p.core.ScreenRows - 1;
  const std::string line = before_yes.substr(static_cast<size_t>(row - 1) * 81, 80);
  EXPECT_EQ(line.substr(0, 6), " POS: ");
  EXPECT_EQ(line.substr(6, 52), "W3ABC-9   201200 @201159z3915.50N/07636.25W>090/032/");
  const platform::Frame& frame = st.keys.last_frame;
  const int top_edge = (row - 1) * st.p.core.CharHeight;
  EXPECT_EQ(frame.pixels[static_cast<size_t>(top_edge) * frame.width + 320], 11) << "light cyan";
  // Once the editor is done, the row is free again.
  EXPECT_EQ(st.Row(row), "");
  EXPECT_EQ(st.tp.screen.Point(320, top_edge), 0);
}

// ---- Areas

struct AreaCase {
  std::string name;
  std::vector<std::string> keys;  // area menu, then the fill question when asked
  std::string colour;             // typed
  float north, west;              // cursor offset from the map centre, degrees
  std::string field;              // columns 45-51 afterwards
};
// The case's name where the test list shows its value.
void PrintTo(const AreaCase& c, std::ostream* os) {
  *os << c.name;
}

class AreaEntry : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaEntry, WritesShapeExtentsAndColour) {
  const AreaCase& c = GetParam();
  ObjectStation st;
  st.Cursor(st.p.view.MapCenterLat + c.north, st.p.view.MapCenterLon + c.west);
  st.Key("O");  // OBJECTs
  st.Key("A");  // Area
  for (const std::string& key : c.keys) st.Key(key);
  st.Answer(c.colour);
  st.Answer("Flood zone");
  st.Answer("");
  st.Key("Y");
  const std::string rec = Edit(st, "FLOOD     201200 +201200/3915.00N/07636.00W/object");
  EXPECT_EQ(rec.at(43), 'l');
  EXPECT_EQ(rec.substr(44, 7), c.field);
  EXPECT_EQ(rec.substr(52), "Flood zone") << "the comment starts in column 53";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AreaEntry,
    ::testing::Values(
        // 0.01 degree north: INT(square root of 61) = 7; no longitude difference: 1.
        AreaCase{"CircleAHundredthNorth", {"C", "N"}, "3", 0.01f, 0, "007/301"},
        AreaCase{"FilledCircle", {"C", "Y"}, "12", 0.01f, 0, "5071201"},
        AreaCase{"Box", {"B", "N"}, "9", 0.05f, 0.1f, "417/924"},
        AreaCase{"FilledBox", {"B", "Y"}, "14", 0.05f, 0.1f, "9171424"},
        AreaCase{"Triangle", {"T", "N"}, "5", 0.03f, 0.03f, "313/513"},
        AreaCase{"FilledTriangle", {"T", "Y"}, "10", 0.03f, 0.03f, "8131013"},
        // A line is never filled; its far end (the cursor) west of the centre makes it a 6.
        AreaCase{"LineEast", {"L"}, "2", 0.01f, -0.05f, "107/217"},
        AreaCase{"LineWest", {"L"}, "2", 0.01f, 0.05f, "607/217"},
        // Far away the extent stops at 99.
        AreaCase{"LargestExtent", {"B", "N"}, "1", 5, 5, "499/199"}),
    [](const auto& info) { return info.param.name; });

TEST(AreaEntry, AColourAloneKeepsTheShapeAndABadOneIsRefused) {
  ObjectStation st;
  st.Cursor(st.p.view.MapCenterLat + 0.01f, st.p.view.MapCenterLon);
  st.Key("\r");     // symbol kept: the record is an area already
  st.Key("\r");     // no shape
  st.Answer("20");  // no such colour
  st.Answer("");
  st.Answer("S");
  st.Key("Y");
  EXPECT_EQ(Edit(st, "FLOOD     201200 +201200/3915.00N/07636.00Wl417/924 Flood").substr(44),
            "417/924 Flood")
      << "nothing entered, nothing changed";
  EXPECT_EQ(st.tp.speaker.tones.size(), 1u);

  ObjectStation again;
  again.Cursor(again.p.view.MapCenterLat + 0.01f, again.p.view.MapCenterLon);
  again.Key("\r");
  again.Key("\r");
  again.Answer("6");
  again.Answer("");
  again.Answer("S");
  again.Key("Y");
  EXPECT_EQ(Edit(again, "FLOOD     201200 +201200/3915.00N/07636.00Wl417/924 Flood").substr(44),
            "407/601 Flood");
}

TEST(AreaExtent, IsTheRootOfHundredthsOfAMinute) {
  EXPECT_EQ(AreaExtent(0), 1);
  EXPECT_EQ(AreaExtent(0.01f), 7);
  EXPECT_EQ(AreaExtent(-0.01f), 7);
  EXPECT_EQ(AreaExtent(1), 77);
  EXPECT_EQ(AreaExtent(2), 99);
}

TEST(EditPosition, ADfObjectTakesABearingAndItsCommentFollowsIt) {
  ObjectStation st;
  const double due = st.p.transmit.NextDeviceTxTime;
  st.Key("D");  // SYMBOLS: DF
  st.Answer("");
  st.Answer("");
  st.Answer("90");  // the bearing
  st.Key("6");      // its quality
  st.Key("T");      // temporary
  st.Answer("");    // no frequency
  st.Answer("Fox hunt");
  st.Answer("S");
  st.Key("Y");
  const std::string rec = Edit(st, "FOX       201200 +201200/3915.00N/07636.00W/object");
  EXPECT_EQ(rec.at(43), '\\');
  EXPECT_EQ(rec.substr(51), "/090/906/Fox hunt");
  bool asked = false;
  for (const std::string& screen : st.keys.seen)
    asked = asked || screen.find("for  this  Direction Finder?") != std::string::npos;
  EXPECT_TRUE(asked);
  // An object's bearing leaves the own station's schedule and bearing clock alone.
  EXPECT_EQ(st.p.transmit.NextDeviceTxTime, due);
  EXPECT_EQ(st.p.df.BeamHeadingTime, 0);
}

// ---- The latitude/longitude dialogue

TEST(EnterLatLon, EmptyAnswersKeepTheCursorPosition) {
  ObjectStation st;
  st.Answer("");
  st.Answer("");
  std::string text = "3915.00N/07636.00W";
  EXPECT_TRUE(EnterLatLon(st.p, text));
  EXPECT_EQ(text, "3915.00N/07636.00W");
  EXPECT_NE(st.keys.seen[0].find("Latitude (3915.00N)"), std::string::npos);
  EXPECT_NE(st.keys.seen[1].find("Longitude (07636.00W)"), std::string::npos);
}

TEST(EnterLatLon, TypedHalvesReplaceTheirFields) {
  struct Case {
    const char* lat;
    const char* lon;
    const char* text;
  };
  for (const Case& c :
       {Case{"3930.50N", "", "3930.50N/07636.00W"}, Case{"", "07701.25w", "3915.00N/07701.25W"},
        Case{"39", "077", "3900.00N/07700.00W"},
        Case{"3345.10s", "15112.00e", "3345.10S/15112.00E"}}) {
    SCOPED_TRACE(c.text);
    ObjectStation st;
    st.Answer(c.lat);
    st.Answer(c.lon);
    std::string text = "3915.00N/07636.00W";
    EXPECT_TRUE(EnterLatLon(st.p, text));
    EXPECT_EQ(text, c.text);
  }
}

TEST(EnterLatLon, ABadFormatIsAskedAgainWithABell) {
  for (const char* lat : {"391.5N", "3975.00N", "9130.00N", "39x5.00N", "3915.00NX"}) {
    SCOPED_TRACE(lat);
    ObjectStation st;
    st.Answer(lat);
    st.Answer("");
    st.Answer("3916.00N");
    st.Answer("");
    std::string text = "3915.00N/07636.00W";
    const double before = Clock(st.p);
    EXPECT_TRUE(EnterLatLon(st.p, text));
    EXPECT_EQ(text, "3916.00N/07636.00W");
    EXPECT_EQ(st.tp.speaker.tones.size(), 1u);
    EXPECT_GE(Clock(st.p) - before, 2) << "the notice stays two seconds";
  }
}

TEST(EnterLatLon, EscCancels) {
  ObjectStation st;
  st.Key(std::string(1, 27));
  std::string text = "3915.00N/07636.00W";
  EXPECT_FALSE(EnterLatLon(st.p, text));
  EXPECT_EQ(text, "3915.00N/07636.00W");
}

TEST(ValidPositionText, TakesOnlyPositionsOnTheEarth) {
  EXPECT_TRUE(ValidPositionText("3915.00N/07636.00W"));
  EXPECT_TRUE(ValidPositionText("9000.00S/18000.00E"));
  EXPECT_FALSE(ValidPositionText("9000.01N/07636.00W"));
  EXPECT_FALSE(ValidPositionText("3915.00N/18100.00W"));
  EXPECT_FALSE(ValidPositionText("3915.00X/07636.00W"));
  EXPECT_FALSE(ValidPositionText("3915.00N\\07636.00W"));
  EXPECT_FALSE(ValidPositionText("3915.00N/07636.00"));
}

}  // namespace
}  // namespace vantro
