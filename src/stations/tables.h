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
#include <vector>

#include "core/record.h"
#include "stations/state.h"

namespace vantro {

struct Program;

// Whether AddLatest is making an ordinary entry or one for a DX-cluster user.
enum class LatestKind { Station, DxClusterUser };

// Sizes the empty tables for `capacity` stations (kDefaultCapacity to kLargestCapacity); the
// own records stay.  Used at start-up, before anything is heard.
void SetStationCapacity(StationTables& t, int capacity);

// The own position record of a station that has none yet.
PositRecord DefaultOwnRecord(std::string_view call);

// Lookups compare the 10-character call field; slot 0 (the own station) takes part.
void FindPosits(Program& p, std::string_view call);  // sets PositsIndex
void FindLatest(Program& p, std::string_view call);  // sets LatestIndex
// The same lookups as a question: the slot, or kNone; nothing changes.
int PositsSlotOf(const StationTables& t, std::string_view call);
int LatestSlotOf(const StationTables& t, std::string_view call);

// Enters every call of both lists afresh.  A function that fills or reorders a list in bulk
// (a backup loaded, a list sorted) calls it when done.
void RebuildCallIndex(StationTables& t);

// Writes `record` into PositsList slot `slot`, keeping the call index right.
void ReplacePositsRecord(StationTables& t, int slot, const PositRecord& record);

// Appends a fresh entry (the oldest goes when the list is full) and makes it current.
void AddPosits(Program& p, std::string_view call);
void AddLatest(Program& p, std::string_view call, LatestKind kind = LatestKind::Station);

// What a deletion did.
enum class Deletion { Removed, NoSuchSlot, UplinkedObject };

// Removes a slot and closes the gap.  An object the operator is uplinking ("+") is not
// deleted: the operator must kill it so other stations drop it too.  (A full list drops its
// oldest entry in AddPosits, uplinked or not.)  Telling the operator is the caller's step.
Deletion DeletePosits(Program& p, int n);
// Removes a latest-list slot and closes the gap; the list's page is the caller's to clamp.
void DeleteLatest(Program& p, int n);

void AppendBeaconLog(Program& p, std::string_view line);

// Empties the lists (the own position record stays); showing them again is the caller's step.
void ZeroMemory(Program& p);

// Copies PositsList slot `slot` into the track history, saving a full history first.
void AddTrackHistory(Program& p, int slot);

}  // namespace vantro
