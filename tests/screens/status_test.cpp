// The status lines, the top row and the CONTROLS menu.
#include <gtest/gtest.h>

#include <functional>

#include "app/keys.h"
#include "core/menu.h"
#include "platform/keyboard.h"
#include "screens/screen_fixture.h"
#include "screens/status.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::TestStation;

// Works on its own copy of the row. The empty test comes before back(), so an all-blank row ends
// as "" and can be compared with an empty string.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(CountdownText, SecondsThenMinutesThenMore) {
  // Fractions are cut, not rounded: 98.7 gives "98" and 119.9 gives "1m". Minutes start at 99, not
  // at 60, and from 600 the text stays ">9". A negative value loses its sign and keeps two
  // characters, so -150 reads "15".
  const std::pair<double, std::string> cases[] = {
      {45, "45"},   {150, "2m"}, {599, "9m"},  {600, ">9"},  {-5, "5"},    {0, "0"},
      {98.7, "98"}, {99, "1m"},  {-150, "15"}, {3600, ">9"}, {119.9, "1m"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(CountdownText(v), text) << v;
}

// ---- The two status lines in several mode combinations

struct LinesCase {
  std::string name;
  // Changes the modes of a fresh station before anything is drawn; what it leaves alone shows its
  // default.
  std::function<void(Program&)> set;
  std::string line1;  // trailing blanks removed
  std::string line2;
};

TEST(StatusLines, ShowEveryModeInItsField) {
  const LinesCase cases[] = {
      {"defaults", [](Program&) {},
       "     | TNC | ScrnSvr | 15 | P-rate 30 / 600 |dgps| MYA            | VNT | BEEPS",
       " xmt | LOG | UP | DR | cw | PFL| BCNS | VHF |FADE| VIA WIDE1-1,WIDE2-1"},
      {"gps and arnav, everything switched",
       [](Program& p) {
         CoreState& c = p.core;
         // With both modes on, the field has room for one name and ARNAV is the one expected.
         c.GpsMode = c.ArnavMode = kOn;
         c.ScreenSaverOn = kOn;
         c.CwSpeed = 20;
         c.DeviceRefreshPeriod = 5;
         c.DeviceTxPeriod = 60;
         c.DgpsMode = kOn;
         c.MyAlias = "RELAY";
         // The field shows just the extension of the map list's name, here NOB.
         c.MapListName = "MAPLIST.NOB";
         c.BeepsOff = -1;
         c.TncEnabled = kOn;
         c.LogOn = c.UplinksOn = c.DeadReckoning = c.FadeOn = kOff;
         c.CwEnabled = kOn;
         // The case of this label runs the other way round from its neighbours: switching the
         // filter on gives the lower-case "pfl".
         c.PosFilter = kOn;
         c.OtherPkts = kOn;
         c.HfMode = kOn;
         c.UnprotoPath = "NONE";
       },
       "     |ARNAV| SCRNSVR | 20 | P-rate 5 / 60 |DGPS| MYA RELAY      | NOB | beeps",
       " XMT | log | up | dr | CW | pfl| othr | HF  |fade| VIA NONE"},
      {"dx cluster wins over other packets, frequencies over cw",
       [](Program& p) {
         // Three modes compete for one field here, and *DX* must win over both othr and *SPCL*.
         p.core.DxClusterMode = p.core.OtherPkts = p.core.IgnoreMode = kOn;
         p.screens.CwDxFreqs = kOn;
         p.core.WxMode = kOn;
       },
       "     | WX  | ScrnSvr | 15 | P-rate 30 / 600 |dgps| MYA            | VNT | BEEPS",
       " xmt | LOG | UP | DR |FREQ| PFL| *DX* | VHF |FADE| VIA WIDE1-1,WIDE2-1"},
      {"ignore mode, a long path and a long alias",
       [](Program& p) {
         p.core.IgnoreMode = kOn;
         p.core.DfMode = 99;
         // The row has room for 24 characters of the path after " VIA ", so the expected text
         // stops at the comma behind K3ABC-1.
         p.core.UnprotoPath = "RELAY,WIDE,WIDE,K3ABC-1,W3XYZ";  // 30 characters
         // Sixteen letters go into a field of eleven, so the alias is cut after K and the bar
         // behind it keeps its column.
         p.core.MyAlias = "ABCDEFGHIJKLMNOP";
       },
       "     | DF  | ScrnSvr | 15 | P-rate 30 / 600 |dgps| MYA ABCDEFGHIJK| VNT | BEEPS",
       " xmt | LOG | UP | DR | cw | PFL|*SPCL*| VHF |FADE| VIA RELAY,WIDE,WIDE,K3ABC-1,"},
  };
  for (const LinesCase& c : cases) {
    // A new station for each case keeps the modes of one from leaking into the next.
    TestStation s;
    c.set(s.p);
    // This one call has to draw both lines, since rows 23 and 24 are both read after it.
    DrawStatusLine1(s.p);
    EXPECT_EQ(Trimmed(s.tp.screen.TextRow(23)), c.line1) << c.name;
    EXPECT_EQ(Trimmed(s.tp.screen.TextRow(24)), c.line2) << c.name;
    // Each line is framed in red across the screen.
    EXPECT_EQ(s.tp.screen.Point(0, 22 * 14 + 5), 12) << c.name;
    // Text rows are 14 pixels high, so row 24 begins at y = 23 * 14 = 322 and this point lies five
    // pixels down its right edge.
    EXPECT_EQ(s.tp.screen.Point(639, 23 * 14 + 5), 12) << c.name;
  }
}

TEST(StatusLines, TransmitStaysOffWithoutATnc) {
  TestStation s;
  s.p.core.TncEnabled = kOff;
  s.p.core.TransmitOn = kOn;
  DrawStatusLine2(s.p);
  EXPECT_EQ(s.tp.screen.TextRow(24).substr(0, 5), " xmt ");
  // Drawing the line also changes the state: the switch itself is turned off, not just shown in
  // lower case.
  EXPECT_EQ(s.p.core.TransmitOn, kOff);
}

// Nothing is asserted here; the result is a picture for a person to judge.
TEST(StatusLines, LookRightOnScreen) {
  TestStation s;
  s.p.core.TncEnabled = kOn;
  s.p.core.GpsMode = kOn;
  s.p.core.UnprotoPath = "RELAY,WIDE";
  DrawStatusLine1(s.p);
  DrawTopStatus(s.p);
  testing::SavePng(s.tp.screen, "status_lines");
}

// ---- The top row

TEST(TopStatus, CountdownsClockAndModes) {
  TestStation s;
  Program& p = s.p;
  p.core.TncEnabled = kOn;
  p.core.UnprotoPath = "";  // no digipeat watch here
  const double now = s.tp.clock.SecondsSinceMidnight();
  // The three times lie 45, 150 and 700 seconds ahead, which the row shows as B45, P2m (150 / 60,
  // cut) and O>9 (past 600).
  p.transmit.NextBeaconTime = now + 45;
  p.transmit.NextDeviceTxTime = now + 150;
  p.transmit.NextObjectTime = now + 700;
  p.transmit.ObjectsPending = 1;
  // Index 0 counts as a tracked station, so the banner is expected.
  p.tables.TrackedIndex = 0;
  DrawTopStatus(p);
  const std::string row = s.tp.screen.TextRow(1);
  // Offsets into the row count from 0: the clock takes 51 to 58, the label 59 to 64 and the
  // countdowns 65 to 79, the end of an 80-column row.
  EXPECT_EQ(row.substr(51, 8), "At 1200 ");
  EXPECT_EQ(row.substr(59, 6), " ToGo:");
  EXPECT_EQ(row.substr(65, 15), "B45 P2m O>9    ");
  EXPECT_EQ(row.substr(22, 23), " AUTO-TRACK MODE IS ON ");
  EXPECT_EQ(s.tp.screen.Point(500, 0), 12);  // the transmit box
  EXPECT_EQ(s.tp.screen.Point(200, 0), 14);  // the tracking box

  p.core.TransmitOn = kOff;
  p.core.ClockIsZulu = kOn;
  DrawTopStatus(p);
  // The z takes the blank behind the time, and " OFF! " replaces " ToGo:" in the same six columns.
  EXPECT_EQ(s.tp.screen.TextRow(1).substr(51, 14), "At 1200z OFF! ");
  // The transmit box stays when sending is off, but its colour changes from 12 to 13.
  EXPECT_EQ(s.tp.screen.Point(500, 0), 13);
}

TEST(TopStatus, WithoutATncOnlyTheClock) {
  TestStation s;
  s.p.core.TncEnabled = kOff;
  DrawTopStatus(s.p);
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(1)), std::string(51, ' ') + "At 1200");
}

TEST(TopStatus, SendsOnePendingQueryARefresh) {
  TestStation s;
  s.p.core.TncEnabled = kOn;
  s.p.transmit.QueryText = "?APRS? 39.25 76.5 64";
  // Each drawing of the top row may send the query once and lowers this count, so three drawings
  // send it twice.
  s.p.transmit.QueryRepeats = 2;
  DrawTopStatus(s.p);
  EXPECT_EQ(s.tnc->written, "?APRS? 39.25 76.5 64\r");
  EXPECT_EQ(s.p.transmit.QueryRepeats, 1);
  DrawTopStatus(s.p);
  DrawTopStatus(s.p);
  EXPECT_EQ(s.tnc->written, "?APRS? 39.25 76.5 64\r?APRS? 39.25 76.5 64\r");
  EXPECT_EQ(s.p.transmit.QueryRepeats, 0);
}

TEST(TopStatus, DigipeatWatchWarnsOncePerPacketNotHeardBack) {
  TestStation s;
  Program& p = s.p;
  p.core.TncEnabled = kOn;
  const double now = s.tp.clock.SecondsSinceMidnight();
  // The packet went out 13 seconds ago and the last echo came 19 seconds ago, before it was sent,
  // so that echo cannot belong to it.
  p.transmit.LastSendTime = now - 13;
  p.decode.OwnEchoTime = now - 19;
  DrawTopStatus(p);
  EXPECT_EQ(s.tp.screen.TextRow(25).substr(0, 55),
            " VANTRO did not see a DIGIpeat of your last packet...  ");
  // Moving the send time 900 seconds ahead keeps later refreshes from warning again about the same
  // packet.
  EXPECT_EQ(p.transmit.LastSendTime, now + 900);

  // Heard back in time: no warning.
  TestStation t;
  t.p.core.TncEnabled = kOn;
  t.p.transmit.LastSendTime = now - 13;
  t.p.decode.OwnEchoTime = now - 5;
  DrawTopStatus(t.p);
  EXPECT_EQ(Trimmed(t.tp.screen.TextRow(25)), "");
  // The time moves ahead after a packet that was heard back as well, so the check is closed either
  // way.
  EXPECT_EQ(t.p.transmit.LastSendTime, now + 900);

  // Over APRS-IS nothing is digipeated: never a warning.
  TestStation is;
  is.p.core.TncEnabled = kOn;
  // The times are those of the first station, which did warn; the port name alone makes the
  // difference.
  is.p.core.TncPortName = "aprs-is:rotate.aprs2.net";
  is.p.transmit.LastSendTime = now - 13;
  is.p.decode.OwnEchoTime = now - 19;
  DrawTopStatus(is.p);
  EXPECT_EQ(Trimmed(is.tp.screen.TextRow(25)), "");
}

TEST(TopStatus, ModeLabelOnlyOnTheMap) {
  TestStation s;
  // With both modes on, the label names IGNORE, not the grid.
  s.p.core.GridMode = s.p.core.IgnoreMode = kOn;
  s.p.core.DisplayPage = "LSL";
  DrawTopStatus(s.p);
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(4)), "");
  s.p.core.DisplayPage = "MAP";
  DrawTopStatus(s.p);
  EXPECT_EQ(s.tp.screen.TextRow(4).substr(0, 16), " Mode    IGNORE ");
}

// ---- CONTROLS

struct ControlCase {
  // Typed at the menu in order; some choices need a second letter, and the speed also takes digits
  // ended by a carriage return.
  std::string keys;
  std::function<void(Program&)> set;
  std::function<void(const Program&)> check;
};

TEST(Controls, EveryKeySwitchesItsMode) {
  const ControlCase cases[] = {
      {"B", [](Program& p) { p.core.OtherPkts = p.core.DxClusterMode = kOn; },
       [](const Program& p) {
         EXPECT_FALSE(IsOn(p.core.OtherPkts) || IsOn(p.core.DxClusterMode));
       }},
      {"o", [](Program& p) { p.core.DxClusterMode = kOn; },
       [](const Program& p) {
         EXPECT_TRUE(IsOn(p.core.OtherPkts));
         EXPECT_FALSE(IsOn(p.core.DxClusterMode));
       }},
      {"g", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.LogOn, kOff); }},
      {"p", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.PosFilter, kOn); }},
      {"r", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.DeadReckoning, kOff); }},
      {"x", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.TransmitOn, kOff); }},
      {"u", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.UplinksOn, kOff); }},
      {"f", [](Program&) {},
       [](const Program& p) {
         EXPECT_EQ(p.core.FadeOn, kOff);
         // 43200 is noon in seconds since midnight (12 * 3600), the time on the test clock when
         // the key is pressed.
         EXPECT_EQ(p.loop.FadeOffTime, 43200);  // the main loop turns it on an hour later
       }},
      {"h", [](Program& p) { p.core.UnprotoPath = "RELAY,WIDE"; },
       [](const Program& p) {
         EXPECT_EQ(p.core.HfMode, kOn);
         // Going to HF replaces RELAY,WIDE and the default WIDE1-1,WIDE2-1 by NONE, while WIDE and
         // WIDE2-2 in the cases below are kept.
         EXPECT_EQ(p.core.UnprotoPath, "NONE");
       }},
      {"h", [](Program& p) { p.core.UnprotoPath = "WIDE"; },
       [](const Program& p) { EXPECT_EQ(p.core.UnprotoPath, "WIDE"); }},
      {"v", [](Program& p) { p.core.HfMode = kOn, p.core.UnprotoPath = "NONE"; },
       [](const Program& p) {
         EXPECT_EQ(p.core.HfMode, kOff);
         // Going back to VHF puts the default path in place of NONE; a path such as WIDE stays as
         // it is.
         EXPECT_EQ(p.core.UnprotoPath, "WIDE1-1,WIDE2-1");
       }},
      {"h", [](Program& p) { p.core.UnprotoPath = "WIDE1-1,WIDE2-1"; },
       [](const Program& p) { EXPECT_EQ(p.core.UnprotoPath, "NONE"); }},
      {"h", [](Program& p) { p.core.UnprotoPath = "WIDE2-2"; },
       [](const Program& p) { EXPECT_EQ(p.core.UnprotoPath, "WIDE2-2"); }},
      {"v", [](Program& p) { p.core.UnprotoPath = "WIDE"; },
       [](const Program& p) { EXPECT_EQ(p.core.UnprotoPath, "WIDE"); }},
      {"we", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.CwEnabled, kOn); }},
      {"wd", [](Program& p) { p.core.CwEnabled = kOn; },
       [](const Program& p) { EXPECT_EQ(p.core.CwEnabled, kOff); }},
      {"wf", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.screens.CwDxFreqs, 0); }},
      {"wf", [](Program& p) { p.core.DxClusterMode = kOn; },
       [](const Program& p) { EXPECT_EQ(p.screens.CwDxFreqs, kOn); }},
      {"ws20\r", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.CwSpeed, 20); }},
      {"ws\r", [](Program&) {}, [](const Program& p) { EXPECT_EQ(p.core.CwSpeed, 15); }},
  };
  for (const ControlCase& c : cases) {
    TestStation s;
    c.set(s.p);
    // The keys are queued before the menu starts, so that it finds its whole answer waiting.
    s.tp.keyboard.PushText(c.keys);
    ControlsMenu(s.p);
    c.check(s.p);
    // A key left in the queue would mean that the menu stopped before reading its full answer.
    EXPECT_TRUE(s.tp.keyboard.empty()) << c.keys;
    // Status line 2 shows the result.
    EXPECT_EQ(Trimmed(s.tp.screen.TextRow(24)), Trimmed(StatusLine2Text(s.p))) << c.keys;
  }
}

TEST(Controls, DxClusterModeOnAndOff) {
  TestStation s;
  Program& p = s.p;
  // This is the view that leaving DX cluster mode must bring back; entering it moves the map to
  // 15/0 with a range of 8192.
  p.view.StartupView = {39.25f, 76.5f, 64};
  AddLatest(p, "K3ONE");
  ControlsAnswer(p, "D");
  EXPECT_EQ(p.core.DxClusterMode, kOn);
  EXPECT_EQ(p.core.CwEnabled, kOn);
  EXPECT_EQ(p.core.OtherPkts, kOn);
  EXPECT_EQ(p.view.MapCenterLat, 15);
  EXPECT_EQ(p.view.MapCenterLon, 0);
  EXPECT_EQ(p.view.ViewRange, 8192);

  // A line put in the list while the mode is on has to be gone once the second D switches it off.
  p.tables.DigiList[1].Assign("12345   1204  ALL       W3ABC 20-Dec 1130Z Contest");
  ControlsAnswer(p, "D");
  EXPECT_EQ(p.core.DxClusterMode, kOff);
  EXPECT_EQ(p.core.CwEnabled, kOff);
  EXPECT_EQ(p.core.OtherPkts, kOff);
  EXPECT_EQ(p.view.MapCenterLat, 39.25f);
  EXPECT_EQ(p.view.ViewRange, 64);
  EXPECT_EQ(p.tables.DigiList[1].Trimmed(), "");
}

TEST(Controls, AfterwardsRReplotsAndPShowsThePositions) {
  TestStation s;
  // The single p has two effects: it answers the menu by switching the filter on, and afterwards
  // the positions page is shown.
  s.tp.keyboard.PushText("cp");
  KeyboardDispatch(s.p);
  EXPECT_EQ(s.p.core.DisplayPage, "POSITS");
  EXPECT_EQ(s.p.core.PosFilter, kOn);
}

}  // namespace
}  // namespace vantro
