// The position update and the position-change filter.
#include "stations/store.h"

#include <cmath>

#include "core/program.h"
#include "nav/streets.h"
#include "stations/tables.h"
#include "weather/alarms.h"

namespace vantro {

namespace {

// Latitude DDMM.mm (columns 26-32) and longitude DDDMM.mm (35-42) as the numbers they read,
// so the filter limit is in minutes.
constexpr int kColLatitudeDigitsEnd = 32;
constexpr int kColLongitudeDigitsEnd = 42;

}  // namespace

bool MarkedNotAPosition(const PositRecord& record) {
  for (char c : Field(record, kColType, kColLongitudeEnd)) {
    if (c == '%' || c == '&') return true;
  }
  return false;
}

bool PositionChanged(Program& p, const PositRecord& candidate, const PositRecord& stored,
                     int slot) {
  const bool filter = IsOn(p.core.PosFilter);
  // A latitude going from 4903.50 to 4903.53 differs by 0.03, which counts as a move with the
  // filter on but not with it off.
  const float limit = filter ? 0.005f : 0.04f;
  const char symbol = candidate.at(kColSymbol);
  const float dlat = ValueOf(Field(candidate, kColLatitude, kColLatitudeDigitsEnd)) -
                     ValueOf(Field(stored, kColLatitude, kColLatitudeDigitsEnd));
  const float dlon = ValueOf(Field(candidate, kColLongitude, kColLongitudeDigitsEnd)) -
                     ValueOf(Field(stored, kColLongitude, kColLongitudeDigitsEnd));
  // Trailing blanks are trimmed from both texts, so a difference in padding alone is not a change.
  const bool changed =
      (filter && (symbol == '_' || symbol == '\\')) || std::fabs(dlat) > limit ||
      std::fabs(dlon) > limit ||
      RightTrimmed(FieldFrom(candidate, kColSymbol)) != RightTrimmed(FieldFrom(stored, kColSymbol));
  // This runs while the update is still being prepared, before ApplyPositionUpdate writes the
  // candidate into the slot.
  if (changed && slot == p.tables.AlarmIndex) RaiseAlarm(p);
  return changed;
}

PositionUpdate PreparePositionUpdate(Program& p, const PositRecord& candidate) {
  StationTables& t = p.tables;
  PositionUpdate u;
  // PositsIndex must already name the candidate's station, as FindPosits or AddPosits leaves it;
  // slot 0, the own station, is accepted.
  u.slot = t.PositsIndex;
  // Returning early leaves store false, which turns ApplyPositionUpdate into a no-op.
  if (u.slot < 0 || u.slot >= p.tables.Slots()) return u;
  if (MarkedNotAPosition(candidate)) return u;
  u.store = true;
  u.changed = PositionChanged(p, candidate, t.PositsList[u.slot], u.slot);
  return u;
}

void ApplyPositionUpdate(Program& p, const PositionUpdate& update, const PositRecord& candidate) {
  if (!update.store) return;
  // ReplacePositsRecord keeps the call index in step with the slot. It must come before
  // AddTrackHistory, which copies the record out of PositsList.
  ReplacePositsRecord(p.tables, update.slot, candidate);
  if (update.changed) AddTrackHistory(p, update.slot);
  if (IsOn(p.core.StreetsMode)) WriteStreetsFile(p);
}

}  // namespace vantro
