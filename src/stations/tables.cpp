// The list operations on the station tables: lookups, appends that drop the oldest entry,
// deletions, the beacon log, ZeroMem and the track history.
#include "stations/tables.h"

#include <algorithm>
#include <cstring>

#include "core/program.h"
#include "messaging/messages.h"
#include "persistence/logs.h"

namespace vantro {

namespace {

constexpr std::string_view kNewEntryTemplate = "@******/0000.00N/00000.00W/000/000";

bool CallAt(const auto& list, int slot, const std::string& field) {
  static_assert(kColCall == 1 && kColCallEnd == 10);
  // The call field is the first ten characters: compared in place, as one 10-byte block.
  return std::memcmp(list[static_cast<size_t>(slot)].view().data(), field.data(), 10) == 0;
}

CallKey KeyOf(std::string_view record) {
  CallKey key;
  key.fill(' ');
  std::copy_n(record.data(), std::min(record.size(), key.size()), key.begin());
  return key;
}

// Enters slot `slot` of `list` under its call, unless the call has a lower slot already (a
// lookup finds the first slot that holds a call).
void Enter(CallIndex& index, const auto& list, int slot) {
  index.slots.try_emplace(KeyOf(list[static_cast<size_t>(slot)].view()), slot + index.drops);
}

// Takes slot `slot` of `list` out of the index, when the index names that slot for its call.
void Leave(CallIndex& index, const auto& list, int slot) {
  const auto it = index.slots.find(KeyOf(list[static_cast<size_t>(slot)].view()));
  if (it != index.slots.end() && it->second == slot + index.drops) index.slots.erase(it);
}

// Slots from+1..last of `list` have just moved down to from..last-1: their entries follow.
void FollowMoveDown(CallIndex& index, const auto& list, int from, int last) {
  for (int slot = from; slot < last; ++slot) {
    const auto it = index.slots.find(KeyOf(list[static_cast<size_t>(slot)].view()));
    if (it != index.slots.end() && it->second == slot + 1 + index.drops) --it->second;
  }
}

void Rebuild(CallIndex& index, const auto& list, int count) {
  index.slots.clear();
  index.drops = 0;
  const int last = std::min(count, static_cast<int>(list.size()) - 1);
  index.slots.reserve(static_cast<size_t>(list.size()));
  for (int slot = 1; slot <= last; ++slot) Enter(index, list, slot);
}

// The slot of `call` in `list`: the own station in slot 0, else what the index names.
int FindCall(std::string_view call, const auto& list, int count, const CallIndex& index) {
  const std::string field = CallField(call);
  if (CallAt(list, 0, field)) return 0;
  const auto it = index.slots.find(KeyOf(field));
  if (it == index.slots.end()) return kNone;
  const int64_t at = it->second - index.drops;
  const int last = std::min(count, static_cast<int>(list.size()) - 1);
  return at >= 1 && at <= last ? static_cast<int>(at) : kNone;
}

// Moves slots from..from+n-1 of a table down to to..to+n-1 (to below from) in one block.
template <class Table>
void ShiftDown(Table& table, int from, int to, int n) {
  if (n <= 0) return;
  std::copy(table.begin() + from, table.begin() + from + n, table.begin() + to);
}

// Moves n LatestList slots from `from` down to `to` with their digipeater records (unless the DX
// cluster uses those records) and its heard counts of columns 0..HeardColumn: in the first
// hour after midnight the counts are in column 0.
void MoveLatestSlots(Program& p, int from, int to, int n) {
  StationTables& t = p.tables;
  ShiftDown(t.LatestList, from, to, n);
  if (!IsOn(p.core.DxClusterMode)) ShiftDown(t.DigiList, from, to, n);
  const int last_column = std::min(t.HeardColumn, kHeardColumns - 1);
  for (int c = 0; c <= last_column; ++c) ShiftDown(t.HeardCounts[c], from, to, n);
}

// Removes slot n and closes the gap, keeping the indexes on their stations.
void RemovePosits(Program& p, int n);

}  // namespace

StationTables::StationTables(int capacity) {
  SetStationCapacity(*this, capacity);
  PositsList[0] = DefaultOwnRecord("NOCALL");
}

void SetStationCapacity(StationTables& t, int capacity) {
  t.Capacity = std::clamp(capacity, kDefaultCapacity, kLargestCapacity);
  const size_t slots = static_cast<size_t>(t.Slots());
  t.PositsList.resize(slots);
  t.PositsMark.resize(slots);
  t.PositsSendTime.resize(slots);
  t.PositsSendInterval.resize(slots);
  t.LatestList.resize(slots);
  t.DigiList.resize(slots);
  for (auto& column : t.HeardCounts) column.resize(slots);
  t.BeaconLog.resize(slots);
  t.TrackHistory.resize(static_cast<size_t>(t.TrackSlots()));
  RebuildCallIndex(t);
}

PositRecord DefaultOwnRecord(std::string_view call) {
  return PositRecord(CallField(call) + "000000 @000000/0000.00N/00000.00W/Default Posit");
}

void RebuildCallIndex(StationTables& t) {
  Rebuild(t.PositsCalls, t.PositsList, t.PositsCount);
  Rebuild(t.LatestCalls, t.LatestList, t.LatestCount);
}

void FindPosits(Program& p, std::string_view call) {
  p.tables.PositsIndex = PositsSlotOf(p.tables, call);
}

int PositsSlotOf(const StationTables& t, std::string_view call) {
  return FindCall(call, t.PositsList, t.PositsCount, t.PositsCalls);
}

int LatestSlotOf(const StationTables& t, std::string_view call) {
  return FindCall(call, t.LatestList, t.LatestCount, t.LatestCalls);
}

void FindLatest(Program& p, std::string_view call) {
  p.tables.LatestIndex = LatestSlotOf(p.tables, call);
}

void ReplacePositsRecord(StationTables& t, int slot, const PositRecord& record) {
  if (slot < 1 || slot > t.PositsCount) {
    t.PositsList[static_cast<size_t>(slot)] = record;
    return;
  }
  Leave(t.PositsCalls, t.PositsList, slot);
  t.PositsList[static_cast<size_t>(slot)] = record;
  Enter(t.PositsCalls, t.PositsList, slot);
}

void AddPosits(Program& p, std::string_view call) {
  StationTables& t = p.tables;
  ++t.PositsCount;
  if (t.PositsCount >= t.Capacity + 1) {
    t.PositsCount = t.Capacity + 1;
    RemovePosits(p, 1);  // the oldest goes, even an uplinked object
  }
  const int slot = t.PositsCount;
  t.PositsList[slot] =
      PositRecord(CallField(call) + p.stamps.StationStamp + std::string(kNewEntryTemplate));
  t.PositsIndex = slot;
  Enter(t.PositsCalls, t.PositsList, slot);
  t.PositsSendTime[slot] = 0;
  t.PositsSendInterval[slot] = 8;
  // A slot freed by a deletion keeps its old mark; a new station starts unmarked.
  t.PositsMark[slot] = 0;
  p.decode.StatusCode = "Add:";
}

void AddLatest(Program& p, std::string_view call, LatestKind kind) {
  StationTables& t = p.tables;
  ++t.LatestCount;
  if (t.LatestCount >= t.Capacity + 1) {
    t.LatestCount = t.Capacity;
    Leave(t.LatestCalls, t.LatestList, 1);
    MoveLatestSlots(p, 2, 1, t.Capacity);
    ++t.LatestCalls.drops;
  }
  const int slot = t.LatestCount;
  const bool dx_user = kind == LatestKind::DxClusterUser;
  t.LatestList[slot] =
      LatestRecord(CallField(call) + p.stamps.StationStamp + (dx_user ? "DXcluster user" : "NEW"));
  t.DigiList[slot].Clear();
  // A slot freed by a deletion keeps the counts of the station that left it; a new station
  // starts unheard.
  for (auto& column : t.HeardCounts) column[slot] = 0;
  t.LatestIndex = slot;
  Enter(t.LatestCalls, t.LatestList, slot);
  if (!dx_user) p.decode.StatusCode = "Add:";
}

Deletion DeletePosits(Program& p, int n) {
  StationTables& t = p.tables;
  if (n < 1 || n > t.PositsCount) return Deletion::NoSuchSlot;
  if (t.PositsList[n].at(kColType) == '+') return Deletion::UplinkedObject;
  RemovePosits(p, n);
  return Deletion::Removed;
}

namespace {

void RemovePosits(Program& p, int n) {
  StationTables& t = p.tables;
  Leave(t.PositsCalls, t.PositsList, n);
  --t.PositsCount;
  const int moved = t.PositsCount - n + 1;
  ShiftDown(t.PositsList, n + 1, n, moved);
  if (n == 1) {
    ++t.PositsCalls.drops;  // every station after it moved up a slot
  } else {
    FollowMoveDown(t.PositsCalls, t.PositsList, n, n + moved);
  }
  ShiftDown(t.PositsSendInterval, n + 1, n, moved);
  ShiftDown(t.PositsSendTime, n + 1, n, moved);
  ShiftDown(t.PositsMark, n + 1, n, moved);
  auto follow = [n](int& index) {
    if (index == n) {
      index = kNone;
    } else if (index > n) {
      --index;
    }
  };
  follow(t.TrackedIndex);
  follow(t.AlarmIndex);
  // A pending GPS fix of the deleted station has no home any more; it must not be stored
  // into the station that moved up into the slot.
  const bool own_gps_moved = t.OwnGpsIndex > n;
  follow(t.OwnGpsIndex);
  if (own_gps_moved && t.OwnGpsIndex == 0) t.OwnGpsIndex = kNone;
  t.HookedIndex = kNone;
}

}  // namespace

void DeleteLatest(Program& p, int n) {
  StationTables& t = p.tables;
  if (n < 1 || n > t.LatestCount) return;
  Leave(t.LatestCalls, t.LatestList, n);
  --t.LatestCount;
  const int moved = t.LatestCount - n + 1;
  MoveLatestSlots(p, n + 1, n, moved);
  if (n == 1) {
    ++t.LatestCalls.drops;
  } else {
    FollowMoveDown(t.LatestCalls, t.LatestList, n, n + moved);
  }
}

void AppendBeaconLog(Program& p, std::string_view line) {
  StationTables& t = p.tables;
  ++t.BeaconLogCount;
  if (t.BeaconLogCount >= t.Capacity + 1) {
    t.BeaconLogSaveDue = kOn;
    t.BeaconLogCount = t.Capacity;
    ShiftDown(t.BeaconLog, 2, 1, t.Capacity - 1);
  }
  t.BeaconLog[t.BeaconLogCount].Assign(line);
  ++t.BeaconLogUnsaved;
}

void ZeroMemory(Program& p) {
  StationTables& t = p.tables;
  const int last_column = std::min(t.HeardColumn, kHeardColumns - 1);
  for (int i = 1; i <= t.LatestCount; ++i) {
    t.LatestList[i].Clear();
    for (int c = 1; c <= last_column; ++c) t.HeardCounts[c][i] = 0;
  }
  for (int i = 1; i <= t.PositsCount; ++i) {
    t.PositsList[i].Clear();
    t.PositsMark[i] = 0;
  }
  ClearTrafficList(p);
  t.LatestCount = 0;
  t.PositsCount = 0;
  RebuildCallIndex(t);
  t.BeaconLogCount = 0;
  t.BeaconLogUnsaved = 0;
  t.HeardColumn = 0;
  t.AlarmIndex = kNone;
  t.TrackedIndex = kNone;
  // No index may point into the emptied lists: a hooked station or a GPS fix still to be stored
  // would land on whichever station next takes that slot.
  t.HookedIndex = kNone;
  t.OwnGpsIndex = kNone;
}

void AddTrackHistory(Program& p, int slot) {
  StationTables& t = p.tables;
  if (slot < 0 || slot >= t.Slots()) return;
  const int slots = t.TrackSlots();
  if (t.TrackHistoryCount >= slots - 2) SaveTrackHistory(p);
  // When the history could not be written (no HSTS folder, say) it is still full: the oldest
  // record makes room so the table never runs past its last slot.
  if (t.TrackHistoryCount >= slots - 1) {
    for (int i = 1; i < slots - 1; ++i) t.TrackHistory[i] = t.TrackHistory[i + 1];
    t.TrackHistoryCount = slots - 2;
    // What went may be a station the files were counted on to get: the next history begins
    // with every station again.
    p.persist.FiledPositions.clear();
  }
  ++t.TrackHistoryCount;
  t.TrackHistory[t.TrackHistoryCount] = t.PositsList[slot];
}

}  // namespace vantro
