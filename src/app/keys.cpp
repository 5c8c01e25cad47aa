// The keyboard dispatcher, the key tables and the menus they open.
#include "app/keys.h"
#include "screens/list_cursor.h"

#include <algorithm>
#include <cmath>

#include "app/find.h"
#include "app/help.h"
#include "app/mainloop.h"
#include "app/maintenance.h"
#include "app/quit.h"
#include "app/replay.h"
#include "app/setup.h"
#include "core/channels.h"
#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "df/df.h"
#include "dxcluster/dxcluster.h"
#include "maps/draw.h"
#include "maps/grid.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "messaging/bulletins.h"
#include "messaging/messages.h"
#include "messaging/objects.h"
#include "persistence/backup.h"
#include "persistence/config.h"
#include "platform/keyboard.h"
#include "plot/cursor.h"
#include "plot/phg.h"
#include "plot/plot.h"
#include "plot/symbol_menu.h"
#include "screens/lists.h"
#include "screens/status.h"
#include "stations/store.h"
#include "stations/tables.h"
#include "telemetry/telemetry.h"
#include "tnc/terminal.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"
#include "weather/alarms.h"
#include "weather/entry.h"
#include "weather/nws.h"
#include "weather/readout.h"

namespace vantro {

namespace {

namespace scan = platform::scan;

// Turns key presses into commands. KeyboardDispatch takes a key from PendingInput or the keyboard
// and passes it to RunKey, which upper-cases it, sends it to the plain or the extended table, and
// finishes with AfterKey. A command can chain to another by leaving a key in PendingInput, which
// the dispatcher runs in its next round. The menus ask a question and act on the answer, while the
// map commands share the redraw mark, ShowAll and ShowJustFilter, which decide whether ShowMap may
// bring back the kept map page or must draw anew.
constexpr char kEnter = '\r';
constexpr char kEsc = 27;
constexpr char kTab = 9;  // Ctrl-I
constexpr char kCtrlN = 14;

// Alt combinations arrive as their scan codes.
constexpr char kAltA = 0x1E, kAltB = 0x30, kAltE = 0x12, kAltF = 0x21, kAltS = 0x1F, kAltT = 0x14;

// A command that chains to a key which chains again would go round for ever; no real chain is
// longer than a few keys.
constexpr int kMaxChainedKeys = 8;

// ---- Small pieces of the key table

// A station record's position in degrees (latitude north, longitude west positive).
bool RecordPosition(const PositRecord& rec, float& lat, float& lon) {
  // Degrees and minutes stand in adjoining columns, so 3930.00N is read as 39 + 30 / 60 = 39.5.
  // Longitude has three columns of degrees: 07230.00E gives 72.5, then -72.5 because east is
  // negative.
  lat = ValueOf(Field(rec, kColLatitude, kColLatitude + 1)) +
        ValueOf(Field(rec, kColLatitude + 2, kColLatitudeEnd - 1)) / 60;
  if (std::toupper(static_cast<unsigned char>(rec.at(kColLatitudeEnd))) == 'S') lat = -lat;
  lon = ValueOf(Field(rec, kColLongitude, kColLongitude + 2)) +
        ValueOf(Field(rec, kColLongitude + 3, kColLongitudeEnd - 1)) / 60;
  if (std::toupper(static_cast<unsigned char>(rec.at(kColLongitudeEnd))) == 'E') lon = -lon;
  // Zero in both values counts as no position. A station on the equator still passes as long as
  // its longitude is not zero.
  return lat != 0 || lon != 0;
}

void DrawMapNow(Program& p) {
  // Clearing the mark after the draw lets a later ShowMap bring back the kept page instead of
  // drawing again.
  SelectAndDrawMap(p);
  p.screens.MapRedrawDue = false;
}

// G: the map centred on the tracked station, or on the own station when none is tracked.
void GoToTracked(Program& p) {
  // A negative TrackedIndex means that no station is tracked; slot 0 is the own station. If the
  // record has no position, the centre stays where it was and the map is drawn there.
  const int slot = p.tables.TrackedIndex >= 0 ? p.tables.TrackedIndex : 0;
  float lat = 0, lon = 0;
  if (RecordPosition(p.tables.PositsList[slot], lat, lon)) {
    p.view.CursorLat = p.view.MapCenterLat = lat;
    p.view.CursorLon = p.view.MapCenterLon = lon;
  }
  if (p.core.DisplayPage != "MAP") {
    // The map is drawn through the space bar, close enough in to see the station.
    p.view.ViewRange = std::min(p.view.ViewRange, 32.0f);
    // Without the mark, ShowMap could bring back the kept page, drawn around the old centre. The
    // space is run by KeyboardDispatch in its next round, after AfterKey has followed this key.
    MarkMapForRedraw(p);
    p.core.PendingInput = " ";
    return;
  }
  DrawMapNow(p);
}

// D: the hooked station deleted, or the digipeater list.
void DeleteHookedOrDigis(Program& p) {
  // The test is above 0, not above kNone, so that the own station in slot 0 cannot be deleted
  // here: with it hooked, D lists the digipeaters.
  if (p.tables.HookedIndex > 0) {
    DeleteStation(p, p.tables.HookedIndex);
    DrawMapNow(p);
    return;
  }
  ShowDigis(p);
}

void ControlsKey(Program& p) {
  const std::string key = ControlsMenu(p);
  // Dead reckoning and fading change how stations are drawn; a list has none to redraw.
  if ((key == "R" || key == "F") && p.core.DisplayPage == "MAP") PlotAllStations(p);
  if (key == "P") ShowPosits(p);
  // The DX-cluster switch moves the view (to the world and back): the map follows it.
  if (key == "D") {
    MarkMapForRedraw(p);
    if (p.core.DisplayPage == "MAP") DrawMapNow(p);
  }
}

// # and *: only marked stations drawn, or all drawn and only marked ones labelled.
void MarkedStationsOnly(Program& p) {
  // The map is drawn directly and not through the space bar, because ShowMap would switch ShowAll
  // back on.
  p.screens.ShowAll = kOff;
  DrawMapNow(p);
}

void ShowGraphicsPage(Program& p, int page) {
  // A page the screen does not have is ignored, so Y does nothing on a screen with a single page.
  if (page < p.io.screen.page_count()) p.io.screen.SetPages(page, page);
}

void DigipeaterHelpThenPath(Program& p) {
  DigipeaterHelp(p);
  ChangeUnprotoPath(p);
}

// ---- The key tables

void RunPlainKey(Program& p, char key) {
  // Odd digits recall a view by number ('7' gives 7) and then fall to the default of the switch.
  // The even digits 2, 4, 6 and 8 are cursor keys below, so they cannot be used for views.
  if (key == '1' || key == '3' || key == '5' || key == '7' || key == '9') RecallView(p, key - '0');
  switch (key) {
    case kEnter:
      EnterOnScreen(p);
      break;
    case 'A':
      ShowAllBeacons(p, true);
      break;
    case 'B':
      ShowBulletins(p);
      break;
    case 'C':
      ControlsKey(p);
      break;
    case 'D':
      DeleteHookedOrDigis(p);
      break;
    case 'E':
      EraseOutgoing(p, false);
      break;
    case 'F':
      FileMenu(p);
      break;
    case 'G':
      GoToTracked(p);
      break;
    case 'H':
      ShowHeardLog(p);
      break;
    case '?':
      ShowHelp(p);
      break;
    case 'I':
      InputsMenu(p);
      break;
    case 'J':
      ShowJustMenu(p);
      break;
    case 'K':
      // Any hooked slot counts here, slot 0 included, unlike the D key. With nothing hooked, K
      // acts on incoming messages instead.
      if (p.tables.HookedIndex > kNone)
        KillOwnObject(p);
      else
        KillIncoming(p);
      break;
    case 'L':
    case '>':
      ShowLatest(p);
      break;
    case 'M':
      MapCmdsMenu(p);
      break;
    case 'N':
      NextWxStationKey(p);
      break;
    case 'O':
      OperationsMenu(p);
      break;
    case 'P':
      ShowPosits(p);
      break;
    case 'Q':
      QuitCommand(p);
      break;
    case 'R':
      ShowTrafficPage(p);
      break;
    case ' ':
      ShowMap(p);
      break;
    case '#':
    case '*':
      MarkedStationsOnly(p);
      break;
    case 'S':
      ComposeMessage(p);
      break;
    case 'T':
      ShowAndSendMessages(p);
      p.core.LastKey.clear();
      break;
    case 'U':
      DigipeaterHelpThenPath(p);
      break;
    case 'V':
      ShowView(p, true);
      break;
    case 'W':
      WxMenu(p);
      break;
    case 'X':
      TransmitPass(p, Sending::Now);  // everything, due or not
      break;
    case 'Y':
      ShowGraphicsPage(p, 1);
      break;
    case 'Z':
      ShowGraphicsPage(p, 0);
      break;
    case '+':
      StepHook(p, 1);
      break;
    case '-':
      StepHook(p, -1);
      break;
    case '6':
    case '4':
    case '8':
    case '2':
    case kEsc:
      MapCursorKey(p, std::string(1, key));
      break;
    case kCtrlN:
      ObjectCycleSwitch(p);
      break;
    case kTab:
      DrawStatusLine1(p);
      break;
    default:
      break;
  }
}

void SetupKey(Program& p) {
  const std::string answer = SetupMenu(p);
  if (answer == "SAVE") SaveConfig(p);
  if (answer == "DoPos") {
    ShowPosits(p);
    DrawStatusLine2(p);
  }
}

// `code` is the scan code upper-cased, as every key is before its table (Ctrl-PgDn arrives as
// "v" and pages as "V"; Alt-F1 and Alt-F9 act as Up and Down).
void RunExtendedKey(Program& p, char code) {
  // Paging gets the code before the switch does, whatever the code is. A code used for paging must
  // therefore not also have a case below unless both effects are wanted.
  PageKey(p, code);
  switch (code) {
    case scan::kIns:
      if (p.tables.HookedIndex > kNone) MoveStation(p, p.tables.HookedIndex);
      break;
    case scan::kRight:
    case scan::kLeft:
    case scan::kUp:
    case scan::kDown:
      // The list cursor has first claim on the arrows; the map cursor moves only when
      // ListCursorKey returns false.
      if (!ListCursorKey(p, code)) MapCursorKey(p, platform::ExtendedKey(code));
      break;
    case scan::kEnd:
      MapZoomKey(p, platform::ExtendedKey(scan::kEnd));
      break;
    case kAltA:
      DXall(p);
      break;
    case kAltB:
      EnterBeaconText(p);
      break;
    case kAltE:
      if (p.core.DisplayPage == "BLTNS") EraseBulletins(p);
      break;
    case kAltF:
      SelectDxFilter(p);
      ShowAllBeacons(p, true);
      break;
    case kAltS:
      SetupKey(p);
      break;
    case kAltT:
      ShowTelemetry(p);
      break;
    case scan::kF1:
      ShowHelp(p);
      break;
    case scan::kF3:
      SmallerMapBorders(p);
      break;
    case scan::kF4:
      LargerMapBorders(p);
      break;
    case scan::kF5:
      FadePointAtCursor(p);
      break;
    case scan::kF7:
      SwitchTextRows(p);
      break;
    case scan::kF9:
      FitAllStations(p);
      p.screens.MapRedrawDue = false;
      break;
    default:
      break;
  }
}

// What every key is followed by.
void AfterKey(Program& p) {
  CoreState& c = p.core;
  // Restarts the pause that KeyboardDispatch waits out before it redraws the cursor read-out.
  c.LastKeyTime = Clock(p);
  if (p.loop.CyclePointer != 0) NetconBanner(p);
  // The hook and the special map modes end as soon as a key leaves another page than the map on
  // screen. A command that needs a hooked station must thus do its work before it returns, or stay
  // on the map.
  if (c.DisplayPage != "MAP") {
    p.tables.HookedIndex = kNone;
    p.drawing.BorderMode = kOff;
    p.drawing.HierarchyFill = kOff;
    p.screens.ShowAll = kOn;
  }
  if (c.DisplayPage == "VIEW") ShowView(p, false);
  BulletinNotice(p);
}

}  // namespace

// ---- The dispatcher

void KeyboardDispatch(Program& p) {
  // PendingInput holds one key at most. The keyboard is read only when it is empty, so a key left
  // by earlier code goes first, and ReportSeen is called only for keys really read from the
  // keyboard.
  CoreState& c = p.core;
  if (c.PendingInput.empty()) {
    c.PendingInput = p.io.keyboard.ReadKey();
    if (!c.PendingInput.empty()) ReportSeen(p);
  }
  // The cursor read-out waits for the keys to pause, and is redrawn only on the map.
  if (Age(p, c.LastKeyTime) > 0.1 && CursorReadoutPending(p) && c.DisplayPage == "MAP") PlotCur(p);
  for (int n = 0; n < kMaxChainedKeys && !c.PendingInput.empty(); ++n) {
    // The key is taken out before it runs, so that whatever stands in PendingInput afterwards was
    // put there by the command. G pressed on a list, for example, leaves a space; the second round
    // runs ShowMap, and the loop ends when nothing more is left.
    std::string key = std::move(c.PendingInput);
    c.PendingInput.clear();
    RunKey(p, key);
  }
  // Drops a key still chained after eight rounds; otherwise the next call would carry the chain
  // on.
  c.PendingInput.clear();
}

void RunKey(Program& p, const std::string& key) {
  CoreState& c = p.core;
  if (key.empty()) return;
  // Upper-casing here lets the tables list one case: 'g' and 'G' both reach GoToTracked. The
  // stored key is the one passed on, so it must be set before either table runs.
  c.LastKey = UpperKey(key);
  if (key.size() == 1) {
    RunPlainKey(p, c.LastKey[0]);
    c.LastKey.clear();
  } else if (key[0] == '\0' && key.size() == 2) {
    // An extended key is a zero character followed by its scan code. Other strings of two or more
    // characters match neither table and get just AfterKey. LastKey keeps an extended key, while a
    // plain one is cleared.
    RunExtendedKey(p, c.LastKey[1]);
  }
  AfterKey(p);
}

// ---- Menus

void FileMenu(Program& p) {
  const std::string answer = Menu(p, kFileMenuText);
  if (answer == "A" || answer == "L") {
    LoadBackup(p, answer == "L" ? BackupLoad::Replace : BackupLoad::Append);
  } else if (answer == "C") {
    ChangeMapListPrompt(p);
    // No value means the prompt was given up, and the map list stays as it is. An answer that is
    // present but empty is still passed on.
    const std::optional<std::string> extension = ReadAnswerHere(p, 3);
    ClearPromptLine(p);
    if (extension) ChangeMapList(p, *extension);
  } else if (answer == "D") {
    DosShell(p);
  } else if (answer == "O") {
    OrderLists(p);
    // The list is not shown from here: the chained L makes the dispatcher run ShowLatest next, now
    // in the new order.
    p.core.PendingInput = "L";
  } else if (answer == "R") {
    ReplayFile(p);
  } else if (answer == "S") {
    FileSaveBackup(p);
  } else if (answer == "Z") {
    ZeroMemory(p);
    MarkMapForRedraw(p);
    ShowLatest(p);
  }
}

void InputsMenu(Program& p) {
  const std::string answer = Menu(p, kInputsMenuText);
  if (answer == "A" && p.core.DisplayPage == "MAP") {
    AddObject(p);
  } else if (answer == "D") {
    // The bearing is entered into a copy of the own station's record, which then goes back through
    // StorePosition. That call is given no slot, so PositsIndex is set to 0 first.
    PositRecord record = p.tables.PositsList[0];
    EnterDfBearing(p, record);
    p.tables.PositsIndex = 0;
    StorePosition(p, record);
    RedrawStation(p, 0);
    PlotCur(p);
  } else if (answer == "H") {
    PutMeHere(p);
  } else if (answer == "M") {
    PlaceOwnStation(p);
  } else if (answer == "P") {
    EnterPhg(p, p.tables.PositsList[0], false);
  }
}

void MapCmdsMenu(Program& p) {
  const std::string answer = Menu(p, kMapCmdsMenuText);
  if (answer == "A") {
    AltMap(p);
  } else if (answer == "B") {
    ShowMapBorders(p);
  } else if (answer == "H") {
    ShowMapHierarchy(p);
  } else if (answer == "F") {
    FeaturesMenu(p);
  } else if (answer == "L") {
    ToggleMapLock(p);
  } else if (answer == "O") {
    OverlayMap(p);
  } else if (answer == "P") {
    PlotsMenu(p);
    // Throws away a key left over from the plot commands, so that it is not run as a chained
    // command after this menu.
    p.core.PendingInput.clear();
  } else if (answer == "S") {
    SaveView(p, Menu(p, kSaveViewPrompt));
  }
}

void PlotsMenu(Program& p) {
  const std::string answer = Menu(p, kPlotsMenuText);
  if (answer == "C") {
    SearchGridOverlay(p);
  } else if (answer == "D") {
    DfSignalPlot(p, -1);
  } else if (answer == "F") {
    PlotFades(p);
  } else if (answer == "G") {
    GridSquareOverlay(p);
  } else if (answer == "H" || answer == "N") {
    // The three signal plots share one routine: D passes -1, H passes 1 and N passes 0.
    DfSignalPlot(p, answer == "H" ? 1 : 0);
  } else if (answer == "P") {
    PhgPlot(p);
  } else if (answer == "R") {
    PlotRangeRings(p);
  }
}

void OperationsMenu(Program& p) {
  const std::string answer = Menu(p, kOperationsMenuText);
  if (answer == "C") {
    const std::string port = Menu(p, kCommMenuText);
    // An empty answer means the TNC's command mode. G counts only in single-port mode; without it,
    // G goes to DeviceTerminal like the remaining answers.
    if (port == "T" || port.empty())
      TncTerminal(p, "T", "Entering CMD: mode...");
    else if (port == "G" && IsOn(p.core.SinglePortMode))
      TncTerminal(p, "G", "Entering HSP: mode...");
    else
      DeviceTerminal(p);
  } else if (answer == "D") {
    SelectDigipath(p, p.core.UnprotoPath);
  } else if (answer == "F") {
    FindCommand(p);
  } else if (answer == "P") {
    PingCommand(p);
  } else if (answer == "Q") {
    QueryCommand(p);
  } else if (answer == "R") {
    TrackReplay(p, std::nullopt);
  } else if (answer == "U") {
    ChangeUnprotoPath(p);
  }
  // Runs whatever was chosen, also after an answer that matches nothing, so the menu text does not
  // stay on its row.
  BlankRow(p, MenuRow(p));
}

namespace {

// The positions page with just the NWS sites loaded (GetNWSsites), their readings when the data
// file has been read; a note on the prompt line when none are loaded.
void ShowNwsSites(Program& p) {
  const StationTables& t = p.tables;
  // Slot 0, the own station, is skipped, and PositsCount is itself a used slot. One match is
  // enough, since ShowPositsWhere is given the same test to pick the rows.
  for (int slot = 1; slot <= t.PositsCount; ++slot) {
    if (IsNwsSite(t.PositsList[slot])) {
      ShowPositsWhere(p, IsNwsSite, "Just the NWS weather sites are shown...");
      return;
    }
  }
  PromptNotice(p, "No NWS sites loaded: GetNWSsites loads those in range of the cursor");
}

}  // namespace

void WxMenu(Program& p) {
  const std::string answer = Menu(p, kWxMenuText);
  if (answer == "A") {
    WeatherAlarmsMenu(p);
  } else if (answer == "E") {
    EnterWx(p);
    RedrawStation(p, 0);
    PlotCur(p);
  } else if (answer == "G") {
    LoadNwsSites(p);
    // The loaded sites go into the station tables whatever page is up; plotting is left out
    // elsewhere because it would draw over a list.
    if (p.core.DisplayPage == "MAP") PlotAllStations(p);
  } else if (answer == "L") {
    LoadNwsData(p);
    if (p.core.DisplayPage == "MAP") PlotAllStations(p);
  } else if (answer == "Q") {
    SendingNotice(p);
    SendPacketLine(p, "?WX?");
  } else if (answer == "S") {
    ShowNwsSites(p);
  }
}

void ShowJustMenu(Program& p) {
  ScreensState& s = p.screens;
  // Starts from showing everything, so an empty answer or a symbol menu left without a choice does
  // not leave ShowAll off. ShowJustFilter keeps its earlier value in both cases.
  s.ShowAll = kOn;
  const std::string answer = Menu(p, kShowJustMenuText);
  if (answer.empty()) {
    ClearPromptLine(p);
    return;
  }
  if (answer == "S") {
    const std::string symbol = SymbolMenu(p);
    if (!symbol.empty()) {
      s.ShowAll = kOff;
      s.ShowJustFilter = symbol;
    }
  } else {
    // Only L, M and W hide the other stations. The filter is the answer behind "Do", so W gives
    // "DoW", whereas a chosen symbol is stored as it is.
    if (answer == "L" || answer == "M" || answer == "W") s.ShowAll = kOff;
    s.ShowJustFilter = "Do" + answer;
    if (answer == "L") p.core.FadeOn = kOn;
  }
  // The prefix test also takes in page names that go on after POSITS. On other pages the map is
  // drawn directly, because ShowMap would clear the filter just set.
  if (p.core.DisplayPage.starts_with("POSITS"))
    ShowPositsJust(p, s.ShowJustFilter);
  else
    DrawMapNow(p);
}

// ---- Screen commands

void ShowMap(Program& p) {
  ScreensState& s = p.screens;
  // Anything that changed what the map shows needs the map drawn again.
  if (!IsOn(s.ShowAll) || !s.ShowJustFilter.empty() || IsOn(p.drawing.BorderMode) ||
      IsOn(p.drawing.HierarchyFill) || p.plot.KeptMapStale)
    MarkMapForRedraw(p);
  // These resets must follow the test above, which reads the old values to learn whether the map
  // on the kept page was drawn with a filter or a special mode.
  s.ShowAll = kOn;
  s.ShowJustFilter.clear();
  p.drawing.BorderMode = kOff;
  p.drawing.HierarchyFill = kOff;
  PlotModesOff(p);
  // The kept page can be used only if a second page is switched on and exists, a map has been
  // loaded at least once, and no redraw is due. Flipping to it saves the whole drawing.
  const bool kept = IsOn(p.core.SecondPage) && p.io.screen.page_count() > 1 &&
                    p.maps.MapLoadedOnce && !s.MapRedrawDue;
  if (kept) {
    p.io.screen.SetPages(MapPage(p), MapPage(p));
    p.core.DisplayPage = "MAP";
    RefreshMessageArea(p);
    return;
  }
  DrawMapNow(p);
  RefreshMessageArea(p);
}

void SwitchTextRows(Program& p) {
  // F7 goes back and forth: 25 rows become 43 if the display can do that, and anything else
  // becomes 25. Where that changes nothing, or the screen refuses, the function returns with the
  // state untouched.
  CoreState& c = p.core;
  // Without a 43-row display (a CGA screen may not even know its rows) it stays at 25.
  const int rows = c.ScreenRows == 25 && c.MaxScreenRows == 43 ? 43 : 25;
  if (rows == c.ScreenRows || !p.io.screen.SetTextRows(rows)) return;
  c.ScreenRows = rows;
  // The height follows the rows and the vertical scale: at a scale of 1.5, 43 rows give 12 and 25
  // rows give 21. HelpFrame sizes its title box by it, so it must change together with ScreenRows.
  c.CharHeight = static_cast<int>(std::lround((rows == 43 ? 8 : 14) * c.VertScale));
  c.DisplayPage = "OTHR";
  PrintText(p, 15, 10,
            rows == 25 ? "LOW res 25 line mode.  Hit any VANTRO command to continue..."
                       : "HIGH RESOLUTION 43 LINE MODE.  Hit any VANTRO command to continue...");
  MarkMapForRedraw(p);
}

void DosShell(Program& p) {
  CoreState& c = p.core;
  platform::Surface& s = p.io.screen;
  s.SetTextRows(25);
  c.ScreenRows = 25;
  c.CharHeight = static_cast<int>(std::lround(14 * c.VertScale));
  PrintText(p, 25, 1,
            "A shell runs in the terminal VANTRO was started from: type exit there to return");
  // The message has to be brought to the window before Run, which does not return until the shell
  // has ended.
  p.io.host.Present();
  // The shell steps the window aside while it runs and brings it back afterwards.
  const int status = p.io.shell.Run();
  // Setting the current mode again prepares the screen afresh, so the status lines are redrawn and
  // the map is marked. Page OTHR makes AfterKey drop the hook and the map modes.
  s.SetGraphicsMode(s.mode());
  c.DisplayPage = "OTHR";
  DrawTopStatus(p);
  DrawStatusLine1(p);
  MarkMapForRedraw(p);
  // Only a negative status means that no shell started; an exit code of 0 or more brings no
  // notice. The notice comes last so that the redrawing above cannot cover it.
  if (status < 0) PromptNotice(p, "No command shell could be started here.");
}

void QuitCommand(Program& p) {
  QuitSequence(p);
}

}  // namespace vantro
