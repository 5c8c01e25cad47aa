// Texts that share a row never leave pieces of each other: each case puts two texts of the
// program on the same rows in the order the program does, and reads the text grid as a person
// would, for whole texts and for the fragments seen when one was written over the tail of the
// other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/quit.h"
#include "app/startup.h"
#include "core/display.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/record.h"
#include "core/waits.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "persistence/config.h"
#include "persistence/fixture.h"
#include "plot/cursor.h"
#include "plot/phg.h"
#include "screens/lists.h"
#include "screens/screen_fixture.h"
#include "screens/status.h"

namespace vantro {
namespace {

using testing::InstallTestMaps;
using testing::SavePng;
using testing::TestStation;

constexpr std::string_view kDigiWarning = " VANTRO did not see a DIGIpeat of your last packet...";

bool Has(const std::string& text, std::string_view piece) {
  return text.find(piece) != std::string::npos;
}

// A map of the fixture bay on screen with a TNC that transmits.
void MapWithTnc(TestStation& s) {
  s.p.core.TncEnabled = kOn;
  s.p.core.TransmitOn = kOn;
  InstallTestMaps(s);
}

struct OverprintCase {
  std::string name;
  std::function<void(TestStation&)> scene;
  std::function<void(TestStation&)> check;
};

std::string Row(TestStation& s, int row) {
  return s.tp.screen.TextRow(row);
}

const std::vector<OverprintCase>& Cases() {
  static const std::vector<OverprintCase> cases = {
      {"RedrawNoticeIsTakenBackWhenTheMapIsDrawn",
       [](TestStation& s) {
         InstallTestMaps(s);  // no TNC: the clock is all the top row shows
         EXPECT_FALSE(Has(Row(s, 1), "ReDrawing")) << Row(s, 1);
         DrawTopStatus(s.p);
       },
       [](TestStation& s) {
         const std::string top = Row(s, 1);
         EXPECT_FALSE(Has(top, "wing")) << top;
         EXPECT_EQ(top.substr(51), "At 1200 " + std::string(21, ' ')) << top;
       }},
      {"TncNoticesAfterARedrawKeepNoPieceOfIt",
       [](TestStation& s) {
         MapWithTnc(s);
         ShowNotice(s.p, " * Initializing TNC *", 14);
       },
       [](TestStation& s) {
         const std::string top = Row(s, 1);
         EXPECT_FALSE(Has(top, "ReDra")) << top;
         EXPECT_EQ(top.substr(59, 21), " * Initializing TNC *");
       }},
      {"ChannelLoadOverTrackMemory",
       [](TestStation& s) {
         MapWithTnc(s);
         double last = Clock(s.p) - 10;
         long packets = 2;  // 40 % of the channel
         ShowChannelLoad(s.p, last, packets);
       },
       [](TestStation& s) {
         const std::string bottom = Row(s, s.p.core.ScreenRows);
         EXPECT_EQ(bottom.substr(52), " Channel Load is at 40 %    ") << bottom;
       }},
      {"TrackMemoryOverChannelLoad",
       [](TestStation& s) {
         MapWithTnc(s);
         double last = Clock(s.p) - 10;
         long packets = 2;
         ShowChannelLoad(s.p, last, packets);
         RedrawMap(s.p);
       },
       [](TestStation& s) {
         const std::string bottom = Row(s, s.p.core.ScreenRows);
         EXPECT_FALSE(Has(bottom, "Load")) << bottom;
         EXPECT_EQ(bottom.substr(52), " Track Memory is 0 % full.  ") << bottom;
       }},
      {"DigipeatWarningOverTrackMemory",
       [](TestStation& s) {
         MapWithTnc(s);
         const double now = Clock(s.p);
         s.p.transmit.LastSendTime = now - 13;
         s.p.decode.OwnEchoTime = now - 19;
         DrawTopStatus(s.p);
       },
       [](TestStation& s) {
         const std::string bottom = Row(s, s.p.core.ScreenRows);
         EXPECT_TRUE(bottom.starts_with(kDigiWarning)) << bottom;
         EXPECT_FALSE(Has(bottom, "Memory") && !Has(bottom, "Track Memory is")) << bottom;
         EXPECT_FALSE(Has(bottom, "Statute")) << bottom;
       }},
      {"BorderNoticeKeepsTheBottomRows",
       [](TestStation& s) {
         InstallTestMaps(s);
         s.p.drawing.BorderMode = kOn;
         s.p.drawing.BorderThreshold *= 2;  // F4
         RedrawMap(s.p);
       },
       [](TestStation& s) {
         const int r = s.p.core.ScreenRows;
         EXPECT_EQ(std::string(RightTrimmed(Row(s, r))),
                   " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger "
                   "maps.");
         EXPECT_TRUE(Row(s, r - 1).starts_with(" Showing BORDERS of all MAPS")) << Row(s, r - 1);
       }},
      {"RangeRingReadoutStaysWhileTheCursorMoves",
       [](TestStation& s) {
         InstallTestMaps(s);
         PlotRangeRings(s.p);
         s.p.core.LastKeyTime = Clock(s.p) - 1;  // the keys paused: the read-out is printed
         PlotCur(s.p);
       },
       [](TestStation& s) { EXPECT_TRUE(Row(s, 4).starts_with(" B/R ")) << Row(s, 4); }},
      {"PositionsLegendHidesNeitherStatusLine",
       [](TestStation& s) {
         s.Hear("K1ABC>APRS:!3900.00N/07630.00W-home");
         ShowPosits(s.p);
         DrawStatusLine1(s.p);  // as the key dispatcher does after every key
       },
       [](TestStation& s) {
         const int r = s.p.core.ScreenRows;
         EXPECT_TRUE(Row(s, r - 2).starts_with("     | TNC")) << Row(s, r - 2);
         EXPECT_TRUE(Row(s, r - 1).starts_with(" XMT ") || Row(s, r - 1).starts_with(" xmt "))
             << Row(s, r - 1);
         const std::string screen = s.tp.screen.TextDump();
         EXPECT_TRUE(Has(screen, " ! fixed site,   @/z Local/Zulu time,")) << screen;
         EXPECT_TRUE(Has(screen, " * objs(violet), +   Your UPLINKs(yel),")) << screen;
         EXPECT_TRUE(Has(Row(s, r), "Track Memory is 0 % full.")) << Row(s, r);
       }},
      {"HookOnThePositionsListKeepsItsHeader",
       [](TestStation& s) {
         s.Hear("K1ABC>APRS:!3900.00N/07630.00W-home");
         ShowPosits(s.p);
         s.p.core.LastKeyTime = Clock(s.p) - 1;  // the read-out would be due on the map
         ShowHooked(s.p, 1);
       },
       [](TestStation& s) {
         EXPECT_TRUE(Has(Row(s, 2), " POSITIONS  (80 yard Pos filter is on)")) << Row(s, 2);
         EXPECT_TRUE(Row(s, 4).starts_with("UNIT      RECVED")) << Row(s, 4);
         EXPECT_FALSE(Has(s.tp.screen.TextDump(), " Rng")) << s.tp.screen.TextDump();
         const int r = s.p.core.ScreenRows;
         EXPECT_TRUE(Has(Row(s, r - 3), "K1ABC")) << Row(s, r - 3);
         EXPECT_TRUE(Has(s.tp.screen.TextDump(), " * objs(violet), +   Your UPLINKs(yel),"));
       }},
  };
  return cases;
}

void PrintTo(const OverprintCase& c, std::ostream* os) {
  *os << c.name;
}

class Overprint : public ::testing::TestWithParam<OverprintCase> {};

TEST_P(Overprint, NoFragmentOfAnotherText) {
  TestStation s;
  GetParam().scene(s);
  SavePng(s.tp.screen, "overprint_" + GetParam().name);
  GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(Rows, Overprint, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Map labels never run under the cursor read-out in the top left corner, where it would cut
// them and leave their tails ("rederick" after " Lon 077 01.92W").
TEST(OverprintLabels, NoLabelUnderTheCursorReadout) {
  for (int col : {2, 10, 14}) {
    for (int row = 3; row <= 4; ++row) {
      TestStation s;
      InstallTestMaps(s);
      for (int r = 1; r <= 4; ++r) PrintText(s.p, r, 1, std::string(80, ' '));
      s.p.core.LastKeyTime = Clock(s.p) - 1;
      // A label ending at the pixel of this cell, printed as the map drawing prints labels.
      const float x = static_cast<float>(col * 8 + 8 * 9);
      const float y = static_cast<float>(row * s.p.core.CharHeight);
      DrawTextAt(s.p, x, y, "Frederick", 0);
      PlotCur(s.p);
      const std::string text = Row(s, row);
      EXPECT_TRUE(!Has(text, "rick") || Has(text, "Frederick"))
          << "a label at row " << row << ", column " << col << ": " << text;
    }
  }
}

// The cursor glyph stays on the map: the keyboard turn redraws it on every page, and on a list
// it was left over the text.
TEST(OverprintCursor, NoCursorGlyphOnAListScreen) {
  TestStation s;
  InstallTestMaps(s);
  s.Hear("K1ABC>APRS:!3900.00N/07630.00W-home");
  ShowHeardLog(s.p);
  const platform::Frame before = s.tp.screen.Render();
  s.p.core.LastKeyTime = Clock(s.p) - 1;
  PlotCur(s.p);
  EXPECT_EQ(s.tp.screen.Render().pixels, before.pixels);
}

// SETUP SAVE's two rows of explanation go when the save is done, so nothing later can leave
// their tail behind ("... hoose your CFIG file.").
TEST(OverprintSave, SaveTakesBackItsExplanation) {
  testing::Station st;
  st.p.core.TncEnabled = kOn;
  st.keys.Answer("");
  SaveConfig(st.p);
  const int r = st.p.core.ScreenRows;
  for (int row = r - 1; row <= r; ++row) {
    EXPECT_FALSE(Has(st.tp.screen.TextRow(row), "CFIG")) << st.tp.screen.TextRow(row);
    EXPECT_FALSE(Has(st.tp.screen.TextRow(row), "switch")) << st.tp.screen.TextRow(row);
  }
}

// The first-time set-up takes back the report of the missing configuration file on row 1.
TEST(OverprintSetup, NoPieceOfTheMissingFileReport) {
  testing::Station st;
  for (const char* a : {"n0abc", "1", "", "", "", "", "-5", ""}) st.keys.Answer(a);
  StartupSequence(st.p, "");
  ASSERT_FALSE(st.keys.screens.empty());
  const std::string top = st.keys.ScreenRow(0, 1);  // as the first question is asked
  EXPECT_FALSE(Has(top, "CFIG")) << top;
  EXPECT_FALSE(Has(top, "NotFound")) << top;
}

}  // namespace
}  // namespace vantro
