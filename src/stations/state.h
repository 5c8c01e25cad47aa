// State of the stations: the station tables and what the decoder keeps of the line just read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/record.h"

namespace vantro {

// How many stations the position list, the latest list and the beacon log hold.  An RF channel
// needs no more than the default; an APRS-IS feed brings hundreds of stations and thousands
// with a wide filter.
constexpr int kDefaultCapacity = 78;
constexpr int kLargestCapacity = 20000;
constexpr int kHeardColumns = 26;  // HeardCounts columns 0..25
constexpr int kMaxHeard = 99;
constexpr int kNone = -1;

// The tables are sized once, before the station starts; every list has Capacity live entries
// in slots 1..Capacity, slot 0 for the own station and one slot past the end that is never
// written.
// The 10-character call field of a record, as a hash key.
using CallKey = std::array<char, 10>;
struct CallKeyHash {
  size_t operator()(const CallKey& key) const {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<size_t>(hash);
  }
};
// Call field to slot, for one list; `drops` counts the list's front drops.
struct CallIndex {
  std::unordered_map<CallKey, int64_t, CallKeyHash> slots;
  int64_t drops = 0;
};

struct StationTables {
  explicit StationTables(int capacity = kDefaultCapacity);

  int Capacity = kDefaultCapacity;
  // Slots 0..Slots()-1 of PositsList, LatestList, DigiList, BeaconLog and the companions.
  int Slots() const { return Capacity + 2; }
  // The track history holds a snapshot of every station and as many moves again (200 slots,
  // 0..199, for the default list).
  int TrackSlots() const { return 2 * Capacity + 44; }
  // How full the track history is, in whole percent of its slots.
  int TrackMemoryPercent() const { return TrackHistoryCount * 100 / TrackSlots(); }

  std::vector<PositRecord> PositsList;
  int PositsCount = 0;
  std::vector<float> PositsMark;          // -1 marked for special display
  std::vector<float> PositsSendTime;      // own objects: next due time
  std::vector<float> PositsSendInterval;  // own objects: repeat interval

  std::vector<LatestRecord> LatestList;
  int LatestCount = 0;
  std::vector<PositRecord> DigiList;  // one per LatestList slot
  // [column][LatestList slot]; row slot 0 holds the clock hour each column was opened.
  std::array<std::vector<int16_t>, kHeardColumns> HeardCounts;
  int HeardColumn = 0;

  std::vector<LatestRecord> BeaconLog;
  int BeaconLogCount = 0;
  int BeaconLogSaveDue = 0;  // raised when the full log rolls over; the main loop saves it
  // Lines appended since the log was last written to its file; a save within the same minute
  // adds just these to that minute's file.
  int BeaconLogUnsaved = 0;

  std::vector<PositRecord> TrackHistory;
  int TrackHistoryCount = 0;

  // Shared indexes into PositsList (LatestIndex into LatestList), -1 when unset.
  int PositsIndex = kNone;
  int LatestIndex = kNone;
  int HookedIndex = kNone;
  int TrackedIndex = kNone;
  int AlarmIndex = kNone;
  int OwnGpsIndex = kNone;

  // The slot of every call in PositsList and LatestList (slots 1..count; the own station in
  // slot 0 is compared directly), kept by the list functions in tables.h: a lookup is one
  // hash probe, a call not in the list one probe too.  A slot is stored as the slot plus the
  // list's count of front drops when it was written, so dropping slot 1, which moves every
  // later station up a slot, leaves the index right without touching it.
  CallIndex PositsCalls;
  CallIndex LatestCalls;
};

struct DecodeState {
  // The 4-character code of the last line's result, echoed on the bottom row beside the line:
  // "Hrd:" heard, "To?" header being checked, "No>:" no usable source call, "My:" own packet
  // heard back, "Hdr?" header colon missing or misplaced, "ID: " ID beacon ignored, "Kld:"
  // kill of an unknown object, "APR:" being decoded, "Pos:" position accepted, "Add:" station
  // added, "BCN:" beacon text replaced, "New:" new beacon text logged, "Long" over-long line.
  std::string StatusCode = "Hrd:";
  double OwnEchoTime = 0;  // when our own packet was last heard back (status line)
};

}  // namespace vantro
