// A new station's first hour: the map asks it to place itself ("press I & M"); INPUTS My-pos
// with the cursor and the position editor places it, the prompt goes, the next position report
// carries the position, and SETUP SAVE keeps it for the next start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "messaging/objects_fixture.h"
#include "persistence/config.h"

namespace vantro {
namespace {

using testing::ObjectStation;

bool ScreenHas(const ObjectStation& st, std::string_view text) {
  return st.tp.screen.TextDump().find(text) != std::string::npos;
}

TEST(FirstHour, PlacedWithTheCursorSentAndKept) {
  ObjectStation st;
  st.p.tables.PositsList[0].Assign("N0CALL    201200 @201200/0000.00N/00000.00W/NewUser");
  st.p.plot.OwnPositionUnset = kOn;
  st.View(39.25f, 76.6f, 16);
  ASSERT_TRUE(ScreenHas(st, "then I, H puts your station"));
  st.RunPasses(12, [] {});
  for (const std::string& line : st.Sent()) EXPECT_EQ(line.find("0000.00N"), std::string::npos);

  // The cursor on the QTH, then I and M: the cursor position as it is, a house, no course,
  // a comment, the time now, and "Y".
  st.Cursor(39.2583f, 76.6083f);
  st.Key("M");
  st.Answer("");
  st.Answer("");
  st.Key("B");
  st.Key("Q");
  st.Answer("");
  st.Answer("");
  st.Answer("Home station");
  st.Answer("");
  st.Key("Y");
  st.Run("I");
  EXPECT_EQ(st.keys.starved, 0);
  const std::string own = st.Posit(0);
  EXPECT_EQ(own.substr(25), "3915.50N/07636.50W-Home station");
  EXPECT_FALSE(IsOn(st.p.plot.OwnPositionUnset));
  EXPECT_FALSE(ScreenHas(st, "I, H puts your station")) << "the prompt is gone from the map";
  EXPECT_EQ(st.p.transmit.PositionInterval, 5);

  // The next pass sends it.
  st.Sent();
  st.RunPasses(6, [] {});
  bool sent = false;
  for (const std::string& line : st.Sent())
    sent = sent || line.ends_with("/3915.50N/07636.50W-Home station");
  EXPECT_TRUE(sent);

  // SETUP SAVE, with the configuration file's name kept.
  st.Answer("");
  SaveConfig(st.p);
  std::ifstream in(st.tp.dir / "CFIG65D.VNT");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.substr(25, 31), "3915.50N/07636.50W-Home station");

  // And the next start reads it back: placed, so nothing asks for it.
  ObjectStation next;
  std::stringstream text;
  text << std::ifstream(st.tp.dir / "CFIG65D.VNT").rdbuf();
  ReadConfigText(next.p, text.str());
  EXPECT_EQ(next.Posit(0).substr(25), "3915.50N/07636.50W-Home station");
  EXPECT_FALSE(IsOn(next.p.plot.OwnPositionUnset));
}

// Put me here: the cursor, a symbol and a comment, three answers in all, and the report goes
// out; the typed position and the GPS fix are the other two places.
struct HereCase {
  const char* name;
  std::vector<std::string> answers;
  bool gps_fix;
  std::string expected;  // the own record from column 26
};

class PutMeHereTest : public ::testing::TestWithParam<HereCase> {};

TEST_P(PutMeHereTest, ThreeAnswersPlaceTheStation) {
  const HereCase& c = GetParam();
  ObjectStation st;
  st.p.tables.PositsList[0].Assign("N0CALL    201200 @201200/0000.00N/00000.00W/NewUser");
  st.p.plot.OwnPositionUnset = kOn;
  st.View(39.25f, 76.6f, 16);
  if (c.gps_fix) {
    st.p.nav.LastFixTime = 100;
    st.p.nav.PendingFix.Assign("N0CALL    201200 @201200/3900.00N/07632.99W/GGA");
  }
  st.Cursor(39.2583f, 76.6083f);
  st.Key("H");
  for (const std::string& a : c.answers) st.Answer(a);
  st.Run("I");
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.Posit(0).substr(25), c.expected);
  EXPECT_FALSE(IsOn(st.p.plot.OwnPositionUnset));
  st.Sent();
  st.RunPasses(6, [] {});
  bool sent = false;
  for (const std::string& line : st.Sent()) sent = sent || line.ends_with(c.expected);
  EXPECT_TRUE(sent) << "the position report goes out at once";
}

INSTANTIATE_TEST_SUITE_P(
    Places, PutMeHereTest,
    ::testing::Values(
        HereCase{
            "cursor_house", {"", "/-", "Home station"}, false, "3915.50N/07636.50W-Home station"},
        HereCase{"typed_keeps_symbol_and_comment",
                 {"t", "3930.00N", "07700.00W", "", ""},
                 false,
                 "3930.00N/07700.00W/NewUser"},
        HereCase{"gps_fix_car", {"g", "/>", "Mobile"}, true, "3900.00N/07632.99W>Mobile"},
        HereCase{
            "bad_symbol_keeps_the_old_one", {"c", "xyz", ""}, false, "3915.50N/07636.50W/NewUser"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstHour, MyPosOffTheMapPlacesTheStationToo) {
  ObjectStation st;
  st.Run("L");  // the latest list is shown
  st.Key("M");
  st.Answer("3930.00N");
  st.Answer("07700.00W");
  st.Key("\r");
  for (int i = 0; i < 4; ++i) st.Answer("");
  st.Key("Y");
  st.Run("I");
  EXPECT_EQ(st.keys.starved, 0);
  EXPECT_EQ(st.Posit(0).substr(25, 18), "3930.00N/07700.00W");
  EXPECT_EQ(st.p.core.DisplayPage, "LSL") << "the list stays on the screen";
}

}  // namespace
}  // namespace vantro
