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
  ASSERT_TRUE(ScreenHas(st, "(ctrl) PgDn. Then press I & M"));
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
  EXPECT_FALSE(ScreenHas(st, "Then press I & M")) << "the prompt is gone from the map";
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
