// Find by call or grid locator, and what the operations menu does with the result.
#include "app/find.h"
#include "screens/list_cursor.h"

#include <algorithm>
#include <string>

#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "maps/grid.h"
#include "maps/maplist.h"
#include "platform/text.h"
#include "plot/cursor.h"
#include "plot/plot.h"
#include "screens/lists.h"

namespace vantro {

namespace {

constexpr int kNotFoundColour = 12;
constexpr int kFirstLine = 4;
constexpr int kLastLine = 24;
constexpr float kGridNearRange = 64;
constexpr float kGridFarRange = 512;

// The last slot 1..count whose record starts with `answer`, or -1.
template <class Records>
int LastMatch(const Records& records, int count, std::string_view answer) {
  int found = kNone;
  const int last = std::min(count, static_cast<int>(records.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    if (Left(records[static_cast<size_t>(i)].view(), static_cast<int>(answer.size())) == answer)
      found = i;
  }
  return found;
}

// The first slot of the list page that shows `slot`, and the screen row it is on.
int PageTop(int slot) {
  return slot < 1 ? 0 : ((slot - 1) / kPageStep) * kPageStep;
}

int ListLine(int slot, int top) {
  return slot - top + kListFirstRow;
}

// "[FM18": the view moves to the middle of that grid square.
void FindGridSquare(Program& p, const std::string& answer) {
  if (answer.size() <= 3) return;
  std::string position, symbol_comment;
  int range = 0;
  // The locator decoder spreads stations over their square by a key; this one puts the point
  // in the middle of a four-character square.
  constexpr std::string_view kMiddleKey = "OO88";
  if (!parseGdSq(p, answer + "]", 0, kMiddleKey, position, range, symbol_comment)) return;
  PositRecord at;
  Put(at, kColLatitude, Mid(position, 2, 8));
  Put(at, kColLongitude, Mid(position, 11, 9));
  float lat = 0, lon = 0;
  RecordToLatLon(at, lat, lon);
  MapView& v = p.view;
  v.MapCenterLat = v.CursorLat = lat;
  v.MapCenterLon = v.CursorLon = lon;
  if (v.ViewRange < 2 * kGridNearRange) v.ViewRange = kGridNearRange;
  if (v.ViewRange > kGridFarRange) v.ViewRange = kGridFarRange;
}

void NotFound(Program& p, const std::string& answer) {
  PromptLine(p);
  PrintText(p, PromptRow(p), 2, "STATION " + answer + " NOT FOUND!");
  FrameTextRows(p, PromptRow(p), PromptRow(p), kNotFoundColour);
  Beep(p);
}

// A station with only a latest-list entry, on the map's bottom rows.
void ShowLatestOnly(Program& p, int slot) {
  const int rows = p.core.ScreenRows;
  const LatestRecord& latest = p.tables.LatestList[static_cast<size_t>(slot)];
  PrintText(p, rows - 3, 1,
            " CALL:  " + std::string(Field(latest, kColCall, 9)) + std::string(24, ' '));
  const std::string summary = LatestSummary(p, Field(latest, kColCall, kColCallEnd));
  if (!summary.empty()) PrintText(p, rows - 1, 1, summary);
}

}  // namespace

int FindStation(Program& p, int& line) {
  StationTables& t = p.tables;
  const std::string answer = Upper(Trim(AskLine(p, "Enter CALLSIGN or [GridSquare")));
  line = kFirstLine;
  if (answer.empty()) {
    ClearPromptLine(p);
    return kFindNothing;  // nothing asked for
  }
  if (answer.front() == '[') {
    FindGridSquare(p, answer);
    return kFindGridSquare;
  }
  t.LatestIndex = LastMatch(t.LatestList, t.LatestCount, answer);
  t.PositsIndex = LastMatch(t.PositsList, t.PositsCount, answer);

  const std::string& page = p.core.DisplayPage;
  const bool posits_page = StartsWith(page, "POSITS");
  int result = kFindNothing;
  if (posits_page || StartsWith(page, "LS")) {
    if (t.PositsIndex > 0 && (posits_page || t.LatestIndex <= 0)) {
      result = kFindPosits;
      p.screens.PositsTop = PageTop(t.PositsIndex);
      line = ListLine(t.PositsIndex, p.screens.PositsTop);
    } else if (t.LatestIndex > 0) {
      result = page == "LSH" ? kFindHeardLog : page == "LSD" ? kFindDigis : kFindLatest;
      p.screens.LatestTop = PageTop(t.LatestIndex);
      line = ListLine(t.LatestIndex, p.screens.LatestTop);
    }
  } else if (t.PositsIndex > 0) {
    result = kFindOnMap;
  } else if (t.LatestIndex > 0) {
    result = kFindShown;
    ShowLatestOnly(p, t.LatestIndex);
  }
  if (line < kFirstLine || line > kLastLine) line = kFirstLine;
  if (result == kFindNothing) {
    NotFound(p, answer);
  } else {
    ClearPromptLine(p);
  }
  return result;
}

void FindCommand(Program& p) {
  int line = kFirstLine;
  const int result = FindStation(p, line);
  // The list pointer goes to the station's row; the list puts it there when it is drawn.
  if (result >= kFindLatest && result <= kFindPosits)
    p.screens.ListCursorY = (line - 1) * p.core.CharHeight + p.core.CharHeight / 2;
  switch (result) {
    case kFindLatest:
      ShowLatest(p);
      break;
    case kFindHeardLog:
      ShowHeardLog(p);
      break;
    case kFindDigis:
      ShowDigis(p);
      break;
    case kFindPosits:
      ShowPosits(p);
      break;
    case kFindOnMap:
      p.tables.HookedIndex = p.tables.PositsIndex;
      CenterOnHooked(p);
      break;
    case kFindGridSquare:
      SelectAndDrawMap(p);
      GridSquareOverlay(p);
      break;
    default:
      break;
  }
}

}  // namespace vantro
