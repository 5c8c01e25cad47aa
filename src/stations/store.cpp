// StorePosition and the position-change filter.
#include "stations/store.h"

#include <cmath>

#include "core/program.h"
#include "nav/streets.h"
#include "stations/store_hooks.h"
#include "stations/tables.h"
#include "weather/alarms.h"

namespace vantro {

namespace {

// Latitude DDMM.mm (columns 26-32) and longitude DDDMM.mm (35-42) as the numbers they read,
// so the filter limit is in minutes.
constexpr int kColLatitudeDigitsEnd = 32;
constexpr int kColLongitudeDigitsEnd = 42;

// "%" or "&" in the position columns marks a record that holds no position.
bool MarkedNotAPosition(const PositRecord& record) {
  // The scan starts at the record type and stops before the symbol in column 44, so "%" or "&" as
  // a symbol code or in the comment does not refuse a record.
  for (char c : Field(record, kColType, kColLongitudeEnd)) {
    if (c == '%' || c == '&') return true;
  }
  return false;
}

}  // namespace

bool PositionChanged(Program& p, const PositRecord& candidate, const PositRecord& stored,
                     int slot) {
  const bool filter = IsOn(p.core.PosFilter);
  // The fields read as plain numbers: 4903.50 to 4903.53 differs by 0.03, a change with the filter
  // on but not with it off.
  const float limit = filter ? 0.005f : 0.04f;
  const char symbol = candidate.at(kColSymbol);
  const float dlat = ValueOf(Field(candidate, kColLatitude, kColLatitudeDigitsEnd)) -
                     ValueOf(Field(stored, kColLatitude, kColLatitudeDigitsEnd));
  const float dlon = ValueOf(Field(candidate, kColLongitude, kColLongitudeDigitsEnd)) -
                     ValueOf(Field(stored, kColLongitude, kColLongitudeDigitsEnd));
  // Column 44 onward includes course and speed, so a new speed alone counts as a change.
  const bool changed =
      (filter && (symbol == '_' || symbol == '\\')) || std::fabs(dlat) > limit ||
      std::fabs(dlon) > limit ||
      RightTrimmed(FieldFrom(candidate, kColSymbol)) != RightTrimmed(FieldFrom(stored, kColSymbol));
  if (changed && slot == p.tables.AlarmIndex) RaiseAlarm(p);
  return changed;
}

void StorePosition(Program& p, const PositRecord& candidate) {
  StationTables& t = p.tables;
  const int slot = t.PositsIndex;
  // A failed FindPosits leaves -1 here; slot 0, the own station, passes.
  if (slot < 0 || slot >= p.tables.Slots()) return;
  if (MarkedNotAPosition(candidate)) return;

  // Compared before the slot is overwritten below, while it still holds the previous report.
  const bool changed = PositionChanged(p, candidate, t.PositsList[slot], slot);
  const bool map_shown = p.core.DisplayPage == "MAP";
  if (map_shown || IsOn(p.core.SecondPage)) hooks::PlotPreviousPosition(p, t.PositsList[slot]);
  // Stored even when unchanged, so the next report is measured against this one.
  t.PositsList[slot] = candidate;
  // AddTrackHistory copies from the slot, so it must follow the store.
  if (changed) AddTrackHistory(p, slot);
  if (map_shown) hooks::PlotStoredPosition(p, slot);
  if (p.core.DisplayPage == "POSITS") hooks::RefreshPositsRow(p, slot);
  if (IsOn(p.core.StreetsMode)) WriteStreetsFile(p);
}

}  // namespace vantro
