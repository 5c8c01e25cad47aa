// The list operations on the station tables: lookups, appends that drop the oldest entry,
// deletions, the beacon log, ZeroMem and the track history.
#include "stations/tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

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

constexpr int64_t kNoHint = std::numeric_limits<int64_t>::min() / 2;
constexpr size_t kHintWays = 4;  // cells a call may be remembered in

// The first of the four hint cells of a call field: FNV-1a over its ten characters.
size_t HintBucket(const std::vector<int64_t>& hints, const std::string& field) {
  uint32_t hash = 2166136261u;
  for (char c : field) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return (hash & (hints.size() / kHintWays - 1)) * kHintWays;
}

// Remembers `slot` for `field`: in a cell that has it already, else one that points nowhere
// useful (past the list, or at a station whose call belongs to other cells), else in front of
// the others, the least recently written one going.
void Remember(std::vector<int64_t>& hints, int64_t drops, const std::string& field, int slot,
              const auto& list, int last) {
  const size_t bucket = HintBucket(hints, field);
  const int64_t value = slot + drops;
  size_t free = kHintWays;
  for (size_t w = 0; w < kHintWays; ++w) {
    const int64_t cell = hints[bucket + w];
    if (cell == value) return;
    const int64_t at = cell - drops;
    if (free == kHintWays &&
        (at < 0 || at > last ||
         HintBucket(hints, std::string(list[static_cast<size_t>(at)].view().substr(0, 10))) !=
             bucket)) {
      free = w;
    }
  }
  if (free == kHintWays) {
    std::copy_backward(hints.begin() + static_cast<std::ptrdiff_t>(bucket),
                       hints.begin() + static_cast<std::ptrdiff_t>(bucket + kHintWays - 1),
                       hints.begin() + static_cast<std::ptrdiff_t>(bucket + kHintWays));
    free = 0;
  }
  hints[bucket + free] = value;
}

// The slot of `call` in `list`, through the hints; a slot found by the search is remembered
// in `learn` when given (the hints themselves, or nothing for a lookup that changes nothing).
int FindCall(std::string_view call, const auto& list, int count, const std::vector<int64_t>& hints,
             int64_t drops, std::vector<int64_t>* learn) {
  const std::string field = CallField(call);
  const int last = std::min(count, static_cast<int>(list.size()) - 1);
  const size_t bucket = HintBucket(hints, field);
  for (size_t w = 0; w < kHintWays; ++w) {
    const int64_t at = hints[bucket + w] - drops;
    if (at >= 0 && at <= last && CallAt(list, static_cast<int>(at), field))
      return static_cast<int>(at);
  }
  for (int i = 0; i <= last; ++i) {
    if (!CallAt(list, i, field)) continue;
    if (learn) Remember(*learn, drops, field, i, list, last);
    return i;
  }
  return kNone;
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
  // Four hint cells for each slot, in groups of four: more than four calls that share a group
  // are rare.
  const size_t cells = std::bit_ceil(kHintWays * slots);
  t.PositsHints.assign(cells, kNoHint);
  t.LatestHints.assign(cells, kNoHint);
  t.PositsFrontDrops = t.LatestFrontDrops = 0;
}

PositRecord DefaultOwnRecord(std::string_view call) {
  return PositRecord(CallField(call) + "000000 @000000/0000.00N/00000.00W/Default Posit");
}

void FindPosits(Program& p, std::string_view call) {
  StationTables& t = p.tables;
  t.PositsIndex = FindCall(call, t.PositsList, t.PositsCount, t.PositsHints, t.PositsFrontDrops,
                           &t.PositsHints);
}

int PositsSlotOf(const StationTables& t, std::string_view call) {
  return FindCall(call, t.PositsList, t.PositsCount, t.PositsHints, t.PositsFrontDrops, nullptr);
}

int LatestSlotOf(const StationTables& t, std::string_view call) {
  return FindCall(call, t.LatestList, t.LatestCount, t.LatestHints, t.LatestFrontDrops, nullptr);
}

void FindLatest(Program& p, std::string_view call) {
  StationTables& t = p.tables;
  t.LatestIndex = FindCall(call, t.LatestList, t.LatestCount, t.LatestHints, t.LatestFrontDrops,
                           &t.LatestHints);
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
  Remember(t.PositsHints, t.PositsFrontDrops, CallField(call), slot, t.PositsList, slot);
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
    MoveLatestSlots(p, 2, 1, t.Capacity);
    ++t.LatestFrontDrops;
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
  Remember(t.LatestHints, t.LatestFrontDrops, CallField(call), slot, t.LatestList, slot);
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
  if (n == 1) ++t.PositsFrontDrops;  // every station after it moves up a slot
  --t.PositsCount;
  const int moved = t.PositsCount - n + 1;
  ShiftDown(t.PositsList, n + 1, n, moved);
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
  --t.LatestCount;
  MoveLatestSlots(p, n + 1, n, t.LatestCount - n + 1);
  if (n == 1) ++t.LatestFrontDrops;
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
  std::fill(t.PositsHints.begin(), t.PositsHints.end(), kNoHint);
  std::fill(t.LatestHints.begin(), t.LatestHints.end(), kNoHint);
  t.PositsFrontDrops = t.LatestFrontDrops = 0;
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
