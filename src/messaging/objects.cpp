// Objects and areas: the receive rewrite, adding, moving and killing objects, the NETCON banner.
#include "messaging/objects.h"

#include <cctype>

#include "core/menu.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "maps/maplist.h"
#include "messaging/position_editor.h"
#include "plot/cursor.h"
#include "plot/plot.h"
#include "stations/store.h"
#include "stations/tables.h"

namespace vantro {

namespace {

constexpr int kNameWidth = 9;
constexpr int kInfoSymbolTable = 26;  // info position of the symbol table in the old form
constexpr int kInfoOwner = 59;        // record columns 76-80 once the report is a record
constexpr int kOwnerCallChars = 3;
constexpr int kObjectInterval = 5;  // seconds before a new or moved position is sent again
constexpr int kKillInterval = 8;
constexpr int kBannerColour = 12;
constexpr std::string_view kNetconBanner =
    "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***";
constexpr std::string_view kNamePrompt = "Enter callsign or object name to add";
constexpr std::string_view kNewObjectTail = "/object";  // symbol "/", comment "object"
constexpr std::string_view kPutMeWhere =
    "Put your station at the Cursor, a Typed lat/lon, or the GPS fix (C/T/G) [C]";

// The cursor's position as an 18-character text; the cursor is redrawn only on the map.
std::string CursorPosition(Program& p) {
  if (p.core.DisplayPage == "MAP") return PlotCur(p);
  return LatitudeText(p.view.CursorLat) + "/" + LongitudeText(p.view.CursorLon);
}

// A stored or moved position: due for sending at once, and shown on the map with its records.
void StoreAndSchedule(Program& p, int slot, const PositRecord& rec) {
  StationTables& t = p.tables;
  t.PositsIndex = slot;
  StorePosition(p, rec);
  t.PositsSendInterval[slot] = kObjectInterval;
  t.PositsSendTime[slot] = static_cast<float>(Clock(p));
  // It stays hooked: the screen names it, and the hooked commands (K, D, Ins) act on it.
  t.HookedIndex = slot;
  if (p.core.DisplayPage == "MAP") ShowHooked(p, slot);
}

}  // namespace

bool RewriteObject(std::string& line, int gt, int& colon, std::string& call, bool standard) {
  const char table = At(line, colon + kInfoSymbolTable);
  const bool any_table = standard && kSymbolTableCharacters.find(table) != std::string_view::npos;
  if (table != '/' && !any_table) return false;
  std::string name(Mid(line, colon + 1, kNameWidth));
  name.resize(kNameWidth, ' ');
  name += ' ';

  const std::string owner = "<" + std::string(Right(RightTrimmed(call), kOwnerCallChars)) + ">";
  std::string rewritten = name + std::string(Mid(line, gt + 1, colon - gt)) +
                          std::string(MidFrom(line, colon + kNameWidth + 1)) +
                          std::string(kPositWidth, ' ');
  colon = static_cast<int>(name.size()) + colon - gt;
  rewritten.replace(static_cast<size_t>(colon + kInfoOwner - 1), owner.size(), owner);
  line = std::move(rewritten);
  call = name;
  return true;
}

void AddObject(Program& p) {
  std::string position = CursorPosition(p);
  if (!EnterLatLon(p, position)) return;
  const std::string answer(RightTrimmed(AskLine(p, kNamePrompt)));
  ClearPromptLine(p);
  if (answer.empty()) return;
  // Only nine characters of a name go on the air, so the list keeps no more than that.
  const std::string name = CallField(answer.substr(0, kNameWidth));

  // Stamped now, in UTC as objects go out.
  PositRecord rec(name + p.stamps.StationStamp + "+" + UtcStamp(p.stamps) + position +
                  std::string(kNewObjectTail));
  if (EditPosition(p, rec) != "Y") return;

  // A name already in the list is that entry, which the operator now sends.
  StationTables& t = p.tables;
  FindPosits(p, name);
  if (t.PositsIndex <= 0) AddPosits(p, name);
  StoreAndSchedule(p, t.PositsIndex, rec);
}

namespace {

// The own station's new record stored and its position report sent at once.
void StoreOwnRecord(Program& p, PositRecord& rec) {
  p.transmit.ScheduleReport(Clock(p), kObjectInterval);
  // A new station placed at last: the map drops the prompt that asked for it.
  if (IsOn(p.plot.OwnPositionUnset)) {
    p.plot.OwnPositionUnset = kOff;
    if (p.core.DisplayPage == "MAP") {
      SelectAndDrawMap(p);
      p.screens.MapRedrawDue = false;
    }
  }
  StoreAndSchedule(p, 0, rec);
}

void Move(Program& p, int slot, const std::string& position) {
  StationTables& t = p.tables;
  PositRecord rec = t.PositsList[slot];
  PutField(rec, kColLatitude, kColLongitudeEnd, position);
  if (EditPosition(p, rec) != "Y") return;
  if (slot > 0) {
    Put(rec, kColType, "+");
    StoreAndSchedule(p, slot, rec);
    return;
  }
  StoreOwnRecord(p, rec);
}

char FirstUpper(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return '\0';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[first])));
}

// Where "put me here" puts the station: the cursor, a typed position, or the GPS fix.  False
// when there is no position to take.
bool ChooseOwnPosition(Program& p, std::string& position) {
  position = CursorPosition(p);
  const char where = FirstUpper(AskLine(p, kPutMeWhere));
  if (where == 'T') return EnterLatLon(p, position);
  if (where != 'G') return true;
  if (p.nav.LastFixTime <= 0) {
    PromptNotice(p, "No GPS fix yet: the station stays where it is");
    return false;
  }
  position = std::string(Field(p.nav.PendingFix, kColLatitude, kColLongitudeEnd));
  return ValidPositionText(position);
}

// A symbol typed as its table and code ("/-" a house, "/>" a car, "\\n" an overlay digit).
bool ValidSymbol(std::string_view symbol) {
  if (symbol.size() != 2) return false;
  const char table = symbol[0], code = symbol[1];
  const bool table_ok = table == '/' || table == '\\' ||
                        std::isdigit(static_cast<unsigned char>(table)) ||
                        std::isupper(static_cast<unsigned char>(table));
  return table_ok && code > ' ' && code <= '~';
}

}  // namespace

void PutMeHere(Program& p) {
  std::string position;
  if (!ChooseOwnPosition(p, position)) return;
  PositRecord rec = p.tables.PositsList[0];
  PutField(rec, kColLatitude, kColLongitudeEnd, position);
  // The symbol and the comment, each asked once with the present one as the default.
  const std::string symbol = std::string(Field(rec, kColSymbolTable, kColSymbolTable)) +
                             std::string(Field(rec, kColSymbol, kColSymbol));
  const std::string typed(RightTrimmed(
      AskLine(p, "Your symbol: /- house, /> car, /_ weather, /# digi (" + symbol + ")")));
  const std::string chosen = ValidSymbol(typed) ? typed : symbol;
  Put(rec, kColSymbolTable, chosen.substr(0, 1));
  Put(rec, kColSymbol, chosen.substr(1, 1));
  const std::string comment(RightTrimmed(FieldFrom(rec, kColComment)));
  const std::string answer(RightTrimmed(AskLine(p, "Comment (" + comment.substr(0, 40) + ")")));
  ClearPromptLine(p);
  if (!answer.empty()) PutField(rec, kColComment, kPositWidth, answer);
  StoreOwnRecord(p, rec);
}

namespace {}  // namespace

void MoveStation(Program& p, int slot) {
  if (slot < 0 || slot > p.tables.PositsCount || slot >= p.tables.Slots()) return;
  Move(p, slot, CursorPosition(p));
}

void PlaceOwnStation(Program& p) {
  std::string position = CursorPosition(p);
  if (EnterLatLon(p, position)) Move(p, 0, position);
}

bool KillObject(Program& p, int slot) {
  StationTables& t = p.tables;
  if (slot <= 0 || slot >= p.tables.Slots()) return false;
  PositRecord& rec = t.PositsList[slot];
  if (rec.at(kColType) != '+') return false;
  Put(rec, kColType, "_");
  t.PositsSendInterval[slot] = kKillInterval;
  t.PositsSendTime[slot] = static_cast<float>(Clock(p));
  return true;
}

void KillOwnObject(Program& p) {
  KillObject(p, p.tables.HookedIndex);
  SelectAndDrawMap(p);
  p.screens.MapRedrawDue = false;
}

void NetconBanner(Program& p) {
  const int row = p.core.ScreenRows - 1;
  PrintText(p, row, 1, kNetconBanner);
  FrameTextRows(p, row, row, kBannerColour);
}

}  // namespace vantro
