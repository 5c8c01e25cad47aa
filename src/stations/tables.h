// The station tables: positions, latest beacons with digipeater paths and heard counts, the
// beacon log, the track history, and the shared station indexes.
//
// Every table has fixed capacity and uses slot numbers; slot 0 of the position and latest
// lists is the operator's own station, live entries occupy slots 1..count.  A full list never
// refuses an entry: the oldest one is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "stations/record.h"

namespace vantro {

struct Program;

constexpr int kListSlots = 80;     // slots 0..79 of PositsList, LatestList, DigiList, BeaconLog
constexpr int kMaxEntries = 78;    // live entries 1..78; slot 79 is never written
constexpr int kHeardColumns = 26;  // HeardCounts columns 0..25
constexpr int kMaxHeard = 99;
constexpr int kTrackSlots = 200;  // TrackHistory slots 0..199
constexpr int kNone = -1;

// Whether AddLatest is making an ordinary entry or one for a DX-cluster user.
enum class LatestKind { Station, DxClusterUser };

struct StationTables {
  StationTables();

  std::array<PositRecord, kListSlots> PositsList;
  int PositsCount = 0;
  std::array<float, kListSlots> PositsMark{};          // -1 marked for special display
  std::array<float, kListSlots> PositsSendTime{};      // own objects: next due time
  std::array<float, kListSlots> PositsSendInterval{};  // own objects: repeat interval

  std::array<LatestRecord, kListSlots> LatestList;
  int LatestCount = 0;
  std::array<PositRecord, kListSlots> DigiList;  // one per LatestList slot
  // [column][LatestList slot]; row slot 0 holds the clock hour each column was opened.
  std::array<std::array<int16_t, kListSlots>, kHeardColumns> HeardCounts{};
  int HeardColumn = 0;

  std::array<LatestRecord, kListSlots> BeaconLog;
  int BeaconLogCount = 0;
  int BeaconLogSaveDue = 0;  // raised when the full log rolls over; the main loop saves it

  std::array<PositRecord, kTrackSlots> TrackHistory;
  int TrackHistoryCount = 0;

  // Shared indexes into PositsList (LatestIndex into LatestList), -1 when unset.
  int PositsIndex = kNone;
  int LatestIndex = kNone;
  int HookedIndex = kNone;
  int TrackedIndex = kNone;
  int AlarmIndex = kNone;
  int OwnGpsIndex = kNone;
};

// The own position record of a station that has none yet.
PositRecord DefaultOwnRecord(std::string_view call);

// Lookups compare the 10-character call field; slot 0 (the own station) takes part.
void FindPosits(Program& p, std::string_view call);  // sets PositsIndex
void FindLatest(Program& p, std::string_view call);  // sets LatestIndex

// Appends a fresh entry (the oldest goes when the list is full) and makes it current.
void AddPosits(Program& p, std::string_view call);
void AddLatest(Program& p, std::string_view call, LatestKind kind = LatestKind::Station);

// Removes a slot and closes the gap.  An object the operator is uplinking ("+") is not
// deleted: the operator must kill it so other stations drop it too.  (A full list drops its
// oldest entry in AddPosits, uplinked or not.)
void DeletePosits(Program& p, int n);
void DeleteLatest(Program& p, int n);

void AppendBeaconLog(Program& p, std::string_view line);

// Empties the lists (the own position record stays) and selects the latest list.
void ZeroMemory(Program& p);

// Copies PositsList slot `slot` into the track history, saving a full history first.
void AddTrackHistory(Program& p, int slot);

}  // namespace vantro
