// The keyboard dispatcher, the one-key menus and the typed answers, driven by scripted keys.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "app/keys.h"
#include "app/maintenance.h"
#include "core/menu.h"
#include "core/program.h"
#include "maps/maplist.h"
#include "persistence/config.h"
#include "platform/headless/fakes.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "screens/lists.h"
#include "screens/screen_fixture.h"
#include "screens/status.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::TestStation;
namespace scan = platform::scan;

// An extended key is a zero byte followed by its scan code, so it has to travel as a std::string:
// a C string would end at the zero.
std::string Ext(char code) {
  return platform::ExtendedKey(code);
}

// Screen rows come back padded with spaces to the full width; without this each expected text
// would need the same padding.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// A station on an empty folder; its keyboard notes the menus offered on the way.
struct SnoopStation : testing::Station {
  SnoopStation() : Station({.dir = testing::Dir::kEmpty}) {}
};

// ---- The one-key menu

TEST(ReadMenuKey, NoKeyFor20SecondsIsNoAnswer) {
  TestStation s;
  // The station's own clock measures the wait, and the plain subtraction holds because the wait
  // does not run past midnight, where the seconds start again.
  const double start = s.tp.clock.SecondsSinceMidnight();
  EXPECT_EQ(ReadMenuKey(s.p), "");
  EXPECT_GE(s.tp.clock.SecondsSinceMidnight() - start, kMenuTimeout);
  // The upper bound catches a menu that waits on after its timeout: the answer must come within a
  // second of it.
  EXPECT_LT(s.tp.clock.SecondsSinceMidnight() - start, kMenuTimeout + 1);
  EXPECT_EQ(s.p.core.LastKey, "");
}

TEST(ReadMenuKey, AnswersAreUpperCasedHomeIsSAndEnterIsNone) {
  struct Case {
    std::string key;
    std::string answer;
  };
  // Enter gives the same empty answer as a timeout, so a caller cannot tell the two apart. Home is
  // an extended key, yet it is turned into the plain letter S.
  const Case cases[] = {{"c", "C"}, {"C", "C"}, {"#", "#"}, {Ext(scan::kHome), "S"}, {"\r", ""}};
  for (const Case& c : cases) {
    // A new station for each case, so that the idle count starts from zero and no earlier LastKey
    // can satisfy the check.
    TestStation s;
    s.tp.keyboard.Push(c.key);
    EXPECT_EQ(ReadMenuKey(s.p), c.answer);
    EXPECT_EQ(s.p.core.LastKey, c.answer);
    EXPECT_EQ(s.tp.host.idled, 0) << "a waiting key is taken without sleeping";
  }
}

TEST(Menu, IsOfferedOnTheBottomRowInAYellowFrameAndThenBlanked) {
  SnoopStation s;
  s.keys.Key("x");
  // X names neither One nor Two and is still returned: Menu does not compare the answer with its
  // text, so the caller has to ignore letters it does not know.
  EXPECT_EQ(Menu(s.p, "TEST MENU:  One, Two"), "X");
  ASSERT_EQ(s.keys.menus.size(), 1u);
  // The menu puts a space before the text it is given and adds the question mark and the cursor
  // after it.
  EXPECT_EQ(s.keys.menus[0], " TEST MENU:  One, Two ? _");
  EXPECT_EQ(s.keys.menu_edges[0], 14);
  // Blanking the row takes the frame with it.
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(25)), "");
  // With 14 pixel lines to a row, 24 * 14 = 336 is the top line of row 25, where the frame's upper
  // edge ran; x 320 is the middle of the screen.
  EXPECT_EQ(s.tp.screen.Point(320, 24 * 14), 0);
}

// ---- Typed answers

TEST(InputLine, EditsWithBackspaceEndsWithEnterCancelsWithEsc) {
  struct Case {
    std::string typed;
    std::optional<std::string> answer;
  };
  // Backspace on an empty answer is ignored. Esc gives no value at all, while Enter alone gives an
  // empty string, and callers can tell the two apart.
  const Case cases[] = {
      {"abc\bd\r", "abd"},
      {"\b\bx\r", "x"},
      {"12\x1b", std::nullopt},
      {"\r", ""},
  };
  for (const Case& c : cases) {
    TestStation s;
    s.tp.keyboard.PushText(c.typed);
    EXPECT_EQ(InputLine(s.p, "Speed in WPM"), c.answer) << c.typed;
  }
  TestStation s;
  s.tp.keyboard.PushText("20");
  s.tp.keyboard.Push(Ext(scan::kLeft));  // extended keys do not type
  s.tp.keyboard.PushText("\r");
  EXPECT_EQ(InputLine(s.p, "Speed in WPM"), "20");
  // The extended key left no character behind, neither in the answer nor in the echo on row 23.
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(23)), " Speed in WPM 20");
}

TEST(InputLine, AnswerStaysWithinTheRow) {
  TestStation s;
  s.tp.keyboard.PushText(std::string(100, 'z') + "\r");
  // The third argument is the column where the answer starts. From 68 there is room for 12
  // characters; the other 88 are dropped, and the Enter after them still ends the input.
  const std::optional<std::string> answer = InputLine(s.p, "Enter Filename desired", 68);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->size(), 12u);  // columns 68 to 79
  // Index 67 is column 68, so the 13 characters run to column 80, which must stay blank.
  EXPECT_EQ(s.tp.screen.TextRow(23).substr(67, 13), std::string(12, 'z') + " ");
}

TEST(AskNumber, EmptyIsNothingOtherwiseTheValue) {
  TestStation s;
  // One push serves both questions: the first Enter answers the first with nothing, and the
  // leading space before 45.5 does not spoil the number.
  s.tp.keyboard.PushText("\r 45.5\r");
  EXPECT_EQ(AskNumber(s.p, "Enter cycle period"), std::nullopt);
  EXPECT_EQ(AskNumber(s.p, "Enter cycle period"), 45.5);
}

// ---- Dispatch

TEST(KeyboardDispatch, AKeyInPendingInputRunsWithoutReadingTheKeyboard) {
  TestStation s;
  // A decoy: had the dispatcher read the keyboard, P would have opened the positions list and left
  // the queue empty.
  s.tp.keyboard.Push("P");
  s.p.core.PendingInput = "h";
  KeyboardDispatch(s.p);
  EXPECT_EQ(s.p.core.DisplayPage, "LSH");
  EXPECT_FALSE(s.tp.keyboard.empty());
  // The pending key is used up by the dispatch; if it stayed, the next dispatch would run H again.
  EXPECT_EQ(s.p.core.PendingInput, "");
  EXPECT_EQ(s.p.core.LastKey, "");
}

TEST(KeyboardDispatch, AMenuAnswerChainsToTheNextCommand) {
  // FILE OrderLsts sorts the lists and leaves "L" to show the LATEST list.
  TestStation s;
  s.tp.keyboard.PushText("fo");
  KeyboardDispatch(s.p);
  // A single dispatch did it all: F opened the menu, O sorted, and the L left as pending input ran
  // before the call returned.
  EXPECT_EQ(s.p.core.DisplayPage, "LSL");
  EXPECT_TRUE(s.tp.keyboard.empty());
}

TEST(KeyboardDispatch, FiveRecallsItsViewAndDoesNothingElse) {
  TestStation s;
  // Latitude, longitude and range. Both 39.5 and 76.25 are exact in a float, so the checks below
  // can compare for equality.
  s.p.view.SavedViews[5] = {39.5f, 76.25f, 16};
  s.p.core.DisplayPage = "LSL";
  // The recall draws the map, which needs a map list.
  testing::PlaySession(s, testing::kScreenFixtures + "bay_net.tnc");
  testing::InstallTestMaps(s);
  RunKey(s.p, "5");
  EXPECT_EQ(s.p.view.MapCenterLat, 39.5f);
  EXPECT_EQ(s.p.view.ViewRange, 16);
  EXPECT_EQ(s.p.core.DisplayPage, "MAP");
}

TEST(KeyboardDispatch, ExtendedKeysNeverReachTheLetterTable) {
  // Down is "\0P", keypad 5 "\0L", F10 "\0D": none opens the positions, LATEST or digipeater
  // list that P, L and D would.
  TestStation s;
  s.p.core.DisplayPage = "OTHR";
  // L is written as a plain character here because its code is the very letter that opens the
  // LATEST list.
  for (char code : {scan::kDown, 'L', scan::kF10}) RunKey(s.p, Ext(code));
  EXPECT_EQ(s.p.core.DisplayPage, "OTHR");
}

// The scan code of an extended key is upper-cased before the extended-key table, as every key
// is: Alt-F1 ("\0h") then acts as Up ("\0H") and Alt-F9 ("\0p") as Down ("\0P").
struct ExtendedCase {
  const char* name;
  char code;
  char acts_as;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure,
  // where it would otherwise dump the struct's bytes.
  friend void PrintTo(const ExtendedCase& c, std::ostream* os) { *os << c.name; }
};

class ExtendedKeysUpperCased : public ::testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedKeysUpperCased, ActAsTheirUpperCaseCode) {
  // Two stations start from the same cursor and get one key each, so the test compares their
  // results and needs no figure for how far an arrow moves.
  TestStation typed, upper;
  for (TestStation* s : {&typed, &upper}) {
    // The arrows move the map cursor on the map page; on a list they move the list cursor, and the
    // latitude would not change.
    s->p.core.DisplayPage = "MAP";
    s->p.view.CursorLat = 39;
    s->p.view.CursorLon = 76;
  }
  RunKey(typed.p, Ext(GetParam().code));
  RunKey(upper.p, Ext(GetParam().acts_as));
  EXPECT_EQ(typed.p.view.CursorLat, upper.p.view.CursorLat);
  EXPECT_EQ(typed.p.view.CursorLon, upper.p.view.CursorLon);
  EXPECT_EQ(typed.p.view.ViewRange, upper.p.view.ViewRange);
  // Without this the test would also pass if both keys did nothing.
  EXPECT_NE(typed.p.view.CursorLat, 39) << "the cursor moved";
}

INSTANTIATE_TEST_SUITE_P(Keys, ExtendedKeysUpperCased,
                         ::testing::Values(ExtendedCase{"alt_f1_is_up", 'h', scan::kUp},
                                           ExtendedCase{"alt_f9_is_down", 'p', scan::kDown}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardDispatch, AltEAwayFromTheBulletinsPageDoesNothing) {
  TestStation s;
  ShowLatest(s.p);
  // The whole text screen is kept, so a change in any row would show, not just a change of page.
  const std::string before = s.tp.screen.TextDump();
  RunKey(s.p, Ext(0x12));
  EXPECT_EQ(s.tp.screen.TextDump(), before);
}

TEST(KeyboardDispatch, AfterEveryKeyAwayFromTheMapNothingStaysHooked) {
  TestStation s;
  AddPosits(s.p, "K3ONE");
  // Slot 0 is the own station, so K3ONE, the first one added, is in slot 1.
  s.p.tables.HookedIndex = 1;
  s.p.screens.ShowAll = kOff;
  s.p.drawing.BorderMode = kOn;
  RunKey(s.p, "L");
  EXPECT_EQ(s.p.tables.HookedIndex, kNone);
  EXPECT_EQ(s.p.screens.ShowAll, kOn);
  EXPECT_EQ(s.p.drawing.BorderMode, kOff);
}

TEST(KeyboardDispatch, NShowsTheNextWeatherStation) {
  TestStation s;
  // The own station in slot 0 is made the one weather station. Wind 090/010 is shown as 090@10mph,
  // T070 as 70F and R00 as R0.0".
  PutField(s.p.tables.PositsList[0], kColSymbol, kPositWidth, "_090/010/T070/R00/U-II(auto)");
  RunKey(s.p, "N");
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(1).substr(16, 34)), " N0CALL 090@10mph 70F R0.0\"");
  // The search goes on from the station just shown; with no further one the field is blanked
  // instead of keeping the old report.
  RunKey(s.p, "N");
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(1).substr(16, 34)), "") << "no other weather station";
}

// Every menu of the key table, reached by its keys.
TEST(Menus, AreReachedByTheirKeys) {
  // The last key of each case, Enter or a letter that menu does not have, picks nothing, so the
  // chain of menus ends there.
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> menus;  // bottom rows offered, in order
  };
  const std::string file =
      " FILE:  Append, ChgMpLst, Shell(D), Load, OrderLsts, Replay, Save, ZeroMem ? _";
  const std::string mapcmds =
      " MAPcmds:  Altmap, Brdrs, Features, Hrchry, Lock, Overlay, Plots, Save ? _";
  const Case cases[] = {
      {{"f", "\r"}, {file}},
      {{"i", "\r"}, {" INPUTS:  AddOBJ, DF-brg/sig, Here (put me here), My-pos, PwrHtGain ? _"}},
      {{"m", "\r"}, {mapcmds}},
      {{"m", "p", "\r"},
       {mapcmds, " PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs ? _"}},
      {{"o", "x"}, {" OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA ? _"}},
      {{"o", "c", "x"},
       {" OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA ? _",
        " COMMunicate with GPS, WX, DF or TNC port ? _"}},
      {{"w", "\r"},
       {" WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites ? _"}},
      {{"j", "\r"}, {" SHOW JUST:  Latest, Mobiles, WX or Symbol ? _"}},
      {{"c", "\r"},
       {" CONTROLS:   Bcns, DX, Fade, HF, loG, Othr, PosFil, dR, Xmt, Uplnks, VHF, cW ? _"}},
      {{"c", "w", "\r"},
       {" CONTROLS:   Bcns, DX, Fade, HF, loG, Othr, PosFil, dR, Xmt, Uplnks, VHF, cW ? _",
        " CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test ? _"}},
      {{"?", "x"}, {" HELP:  Keys, Menus, Lists, Status, Digipeaters ? _"}},
  };
  for (const Case& c : cases) {
    SnoopStation s;
    for (const auto& key : c.keys) s.keys.Key(key);
    KeyboardDispatch(s.p);
    // The vectors are compared whole, so a menu too many, one missing or a wrong order fails as
    // well as a wrong text.
    EXPECT_EQ(s.keys.menus, c.menus) << c.keys[0];
    // A key left over would mean that a menu of the chain did not ask for its answer.
    EXPECT_TRUE(s.keys.done()) << c.keys[0];
  }
}

TEST(Menus, SaveViewAsksForTheSlot) {
  SnoopStation s;
  s.p.view.MapCenterLat = 39.25f;
  for (const char* key : {"m", "s", "7"}) s.keys.Key(key);
  KeyboardDispatch(s.p);
  ASSERT_EQ(s.keys.menus.size(), 2u);
  EXPECT_EQ(s.keys.menus[1], " (USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9 ? _");
  // The digit is used directly as the index into the saved views, so 7 fills slot 7.
  EXPECT_EQ(s.p.view.SavedViews[7].Lat, 39.25f);
}

TEST(Menus, ShowJustSetsTheFilter) {
  struct Case {
    std::string answer;
    std::string filter;
    int show_all;
  };
  // X differs from the other two: its filter is set, but ShowAll stays on.
  const Case cases[] = {{"m", "DoM", kOff}, {"w", "DoW", kOff}, {"x", "DoX", kOn}};
  for (const Case& c : cases) {
    TestStation s;
    ShowPosits(s.p);
    s.tp.keyboard.PushText("j" + c.answer);
    KeyboardDispatch(s.p);
    EXPECT_EQ(s.p.screens.ShowJustFilter, c.filter) << c.answer;
    EXPECT_EQ(s.p.core.DisplayPage, "POSITS-J") << c.answer;
  }
  TestStation s;
  // Fading is switched off first, so that the check below proves the Latest answer turns it on.
  s.p.core.FadeOn = kOff;
  ShowPosits(s.p);
  s.tp.keyboard.PushText("jl");
  KeyboardDispatch(s.p);
  EXPECT_EQ(s.p.core.FadeOn, kOn);
  EXPECT_EQ(s.p.screens.ShowJustFilter, "DoL");
}

// ---- The map keys

// A mark on the map page that a redraw would clear.
void MarkMapPage(platform::Surface& screen) {
  // Drawing goes to the active page, so page 1 is made active for the one point while the visible
  // page stays. Both are put back, or the program's next drawing would land on the wrong page.
  const int active = screen.active_page(), visual = screen.visual_page();
  screen.SetPages(1, visual);
  screen.PSet(2, 200, 13);
  screen.SetPages(active, visual);
}
bool MapPageMarked(platform::Surface& screen) {
  // Point reads the active page too, so the same switch to page 1 and back is needed for reading.
  const int active = screen.active_page(), visual = screen.visual_page();
  screen.SetPages(1, visual);
  const bool marked = screen.Point(2, 200) == 13;
  screen.SetPages(active, visual);
  return marked;
}

TEST(SpaceBar, ShowsTheKeptMapPageUnlessSomethingChanged) {
  TestStation s;
  // With a second page the map stays on page 1 while lists are shown on page 0; this is what lets
  // the space bar bring it back undrawn.
  s.p.core.SecondPage = kOn;
  testing::InstallTestMaps(s);
  RunKey(s.p, " ");  // the first time the map is drawn
  EXPECT_EQ(s.p.core.DisplayPage, "MAP");
  EXPECT_FALSE(s.p.screens.MapRedrawDue);

  RunKey(s.p, "L");
  EXPECT_EQ(s.tp.screen.visual_page(), 0);
  // Marked while the list is showing: the point outlives the next space bar only if the map is not
  // drawn again.
  MarkMapPage(s.tp.screen);
  RunKey(s.p, " ");
  EXPECT_EQ(s.p.core.DisplayPage, "MAP");
  EXPECT_EQ(s.tp.screen.visual_page(), 1);
  EXPECT_TRUE(MapPageMarked(s.tp.screen)) << "shown as kept, not drawn again";

  // With a show-just filter in force the map must be drawn again with every station.
  s.p.screens.ShowJustFilter = "DoM";
  s.p.screens.ShowAll = kOff;
  RunKey(s.p, " ");
  EXPECT_FALSE(MapPageMarked(s.tp.screen));
  EXPECT_EQ(s.p.screens.ShowJustFilter, "");
  EXPECT_EQ(s.p.screens.ShowAll, kOn);

  // After ZeroMem the kept page shows stations that are gone.
  RunKey(s.p, "L");
  MarkMapPage(s.tp.screen);
  // The Z has to be waiting before F is run, since the FILE menu reads its answer inside that
  // call.
  s.tp.keyboard.PushText("z");
  RunKey(s.p, "F");
  RunKey(s.p, " ");
  EXPECT_FALSE(MapPageMarked(s.tp.screen));
}

TEST(GoKey, CentresOnTheTrackedStationCloseIn) {
  TestStation s;
  testing::InstallTestMaps(s);
  AddPosits(s.p, "K3MOB");
  // Degrees and minutes: 3915.00N is 39 + 15/60 = 39.25, and 07630.00W is 76 + 30/60 = 76.5, with
  // west counted as positive. Both are exact in a float.
  Put(s.p.tables.PositsList[1], kColLatitude, "3915.00N/07630.00W>");
  s.p.tables.TrackedIndex = 1;
  s.p.view.ViewRange = 256;
  RunKey(s.p, "P");
  // Pending input is run before the keyboard is read, so anything left by P would be run in place
  // of the G.
  s.p.core.PendingInput.clear();
  s.tp.keyboard.Push("G");
  KeyboardDispatch(s.p);  // from a list: the range comes down and the map is drawn
  EXPECT_EQ(s.p.core.DisplayPage, "MAP");
  EXPECT_EQ(s.p.view.MapCenterLat, 39.25f);
  EXPECT_EQ(s.p.view.MapCenterLon, 76.5f);
  EXPECT_EQ(s.p.view.ViewRange, 32);
}

// ---- F7, the shell and quitting

TEST(SwitchTextRows, TogglesBetween25And43WhereTheDisplayHasThem) {
  TestStation s;
  s.p.core.MaxScreenRows = 43;
  RunKey(s.p, Ext(scan::kF7));
  EXPECT_EQ(s.p.core.ScreenRows, 43);
  // The character height goes with the row count: 25 rows of 14 lines fill the 350 of the screen,
  // and 43 rows of 8 take 344.
  EXPECT_EQ(s.p.core.CharHeight, 8);
  EXPECT_EQ(s.tp.screen.text_rows(), 43);
  EXPECT_EQ(s.tp.screen.TextRow(15).substr(9, 30), "HIGH RESOLUTION 43 LINE MODE. ");
  RunKey(s.p, Ext(scan::kF7));
  EXPECT_EQ(s.p.core.ScreenRows, 25);
  EXPECT_EQ(s.p.core.CharHeight, 14);
  EXPECT_EQ(s.tp.screen.TextRow(15).substr(9, 21), "LOW res 25 line mode.");

  TestStation cga;  // no probed row count
  // Zero rows allow no switch: F7 leaves the 25-line mode as it is.
  cga.p.core.MaxScreenRows = 0;
  RunKey(cga.p, Ext(scan::kF7));
  EXPECT_EQ(cga.p.core.ScreenRows, 25);
}

TEST(DosShell, RunsTheShellAndComesBackToTheGraphicsScreen) {
  TestStation s;
  // The station starts in 43-line mode, so the checks for 25 prove a change and not just the
  // default.
  s.p.core.ScreenRows = 43;
  s.p.core.CharHeight = 8;
  s.tp.screen.SetTextRows(43);
  s.tp.keyboard.PushText("fd");
  KeyboardDispatch(s.p);
  EXPECT_EQ(s.tp.shell.runs, 1);
  EXPECT_EQ(s.p.core.ScreenRows, 25);
  EXPECT_EQ(s.tp.screen.text_rows(), 25);
  EXPECT_EQ(s.tp.screen.mode(), platform::GraphicsMode::Ega350);
  // The kept map page can no longer be relied on after the shell, so the next space bar must draw
  // the map.
  EXPECT_TRUE(s.p.screens.MapRedrawDue);
  EXPECT_EQ(s.tp.screen.TextRow(24).substr(0, 5), " xmt ");  // the status lines are back
}

TEST(Quit, EndsOnlyOnQ) {
  TestStation s;
  s.tp.keyboard.PushText("\r");
  RunKey(s.p, "Q");  // Enter goes back to the program
  // Any answer but Q leaves a space as pending input, so the next dispatch runs the space bar and
  // shows the map.
  EXPECT_EQ(s.p.core.PendingInput, " ");
  TestStation t;
  // The backup's folder: a quit whose backup cannot be saved does not end.
  std::filesystem::create_directory(t.tp.dir / "BAKS");
  t.p.persist.SavedSettings = SettingsText(t.p);  // nothing new to save: no settings question
  t.tp.keyboard.PushText("q\r");                  // Q, then the backup's default name
  // The end of the program is an exception thrown through the dispatcher, which the test can
  // catch.
  EXPECT_THROW(RunKey(t.p, "Q"), platform::ExitRequest);
  TestStation closed;  // the window closed again while the question is up
  std::filesystem::create_directory(closed.tp.dir / "BAKS");
  closed.p.persist.SavedSettings = SettingsText(closed.p);
  // No Q is typed here: with the close request set, the same lone Enter that led back to the
  // program above now ends it.
  closed.tp.host.close_requested = true;
  closed.tp.keyboard.PushText("\r");
  EXPECT_THROW(RunKey(closed.p, "Q"), platform::ExitRequest);
}

}  // namespace
}  // namespace vantro
