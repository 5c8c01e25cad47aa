// The station tables: capacities, lookups, appends that drop the oldest entry, deletions with
// their index upkeep, the beacon log, ZeroMem and the track history.
#include <gtest/gtest.h>

#include "app/maintenance.h"
#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// Gives each station a call that tells its order of arrival, so a test can work out which one
// belongs in a slot after the list has shifted: after one drop, slot n holds ST(n+1).
std::string Numbered(const char* stem, int i) {
  return stem + std::to_string(i);
}

TEST(PositsList, NewEntryReadsTheTemplate) {
  TestStation s;
  AddPosits(s.p, "K1ABC");
  EXPECT_EQ(s.p.tables.PositsIndex, 1);
  // view() includes the padding: 51 characters of text and 29 blanks make the full 80-column
  // record. The position stays at zero until a report is stored over it.
  EXPECT_EQ(s.p.tables.PositsList[1].view(),
            "K1ABC     201200 @******/0000.00N/00000.00W/000/000" + std::string(29, ' '));
  EXPECT_EQ(s.p.tables.PositsSendInterval[1], 8);
  EXPECT_EQ(s.p.decode.StatusCode, "Add:");
}

// With 78 slots full, adding one more drops slot 1 and moves the rest down by one. Indexes held
// elsewhere must move too: the tracked station goes from 10 to 9, while the alarm on the dropped
// ST1 is cleared, since slot 1 now belongs to ST2.
TEST(PositsList, SeventyNinthStationPushesOutTheOldest) {
  TestStation s;
  for (int i = 1; i <= kDefaultCapacity; ++i) AddPosits(s.p, Numbered("ST", i));
  s.p.tables.TrackedIndex = 10;  // ST10
  s.p.tables.AlarmIndex = 1;     // ST1, the one that goes
  AddPosits(s.p, "NEWEST");
  const StationTables& t = s.p.tables;
  EXPECT_EQ(t.PositsCount, kDefaultCapacity);
  EXPECT_EQ(t.PositsIndex, kDefaultCapacity);
  EXPECT_EQ(TestStation::Call(t.PositsList[1]), "ST2");
  EXPECT_EQ(TestStation::Call(t.PositsList[77]), "ST78");
  EXPECT_EQ(TestStation::Call(t.PositsList[78]), "NEWEST");
  EXPECT_EQ(t.PositsList[79], PositRecord()) << "slot 79 is never written";
  EXPECT_EQ(t.TrackedIndex, 9) << "still ST10";
  EXPECT_EQ(t.AlarmIndex, kNone);
}

TEST(PositsList, FullListDropsEvenAnUplinkedObjectInSlot1) {
  TestStation s;
  for (int i = 1; i <= kDefaultCapacity; ++i) AddPosits(s.p, Numbered("ST", i));
  // The + in the type column makes the oldest entry an uplinked object, the kind that DeletePosits
  // refuses. Making room must not go through that refusal, or a full list could take no new
  // station.
  Put(s.p.tables.PositsList[1], kColType, "+");
  AddPosits(s.p, "NEWEST");
  EXPECT_EQ(TestStation::Call(s.p.tables.PositsList[1]), "ST2");
}

// The operator's Delete refuses an uplinked object in any slot, the first included: only the
// automatic drop of a full list may remove it.
class UplinkedObjectDeleteTest : public ::testing::TestWithParam<int> {};

TEST_P(UplinkedObjectDeleteTest, IsKilledNotDeleted) {
  TestStation s;
  AddPosits(s.p, "K1ABC");
  AddPosits(s.p, "OBJECT1");
  const int slot = GetParam();
  Put(s.p.tables.PositsList[slot], kColType, "+");
  const double before = s.tp.clock.SecondsSinceMidnight();
  DeleteStation(s.p, slot);
  EXPECT_EQ(s.p.tables.PositsCount, 2);
  EXPECT_EQ(s.BottomRow(),
            "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!  ");
  EXPECT_FALSE(s.tp.speaker.tones.empty());
  EXPECT_GE(s.tp.clock.SecondsSinceMidnight() - before, 3.0);
}

// Slot 1 is tried as well as slot 2 because the automatic drop works on slot 1 without looking at
// the type, and the operator's delete must not share that exception.
INSTANTIATE_TEST_SUITE_P(Slots, UplinkedObjectDeleteTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "slot_" + std::to_string(info.param); });

TEST(PositsList, DeleteKeepsIndexesOnTheirStations) {
  TestStation s;
  for (int i = 1; i <= 6; ++i) AddPosits(s.p, Numbered("ST", i));
  StationTables& t = s.p.tables;
  // Mark and send interval sit in arrays of their own, parallel to the records, so a deletion has
  // to shift them by the same step. Values unlike those of a new entry make a missed shift
  // visible.
  t.PositsMark[4] = -1;
  t.PositsSendInterval[4] = 20;
  t.TrackedIndex = 4;
  t.AlarmIndex = 2;
  t.OwnGpsIndex = 5;
  t.HookedIndex = 3;
  // Removing ST2 moves ST3 to ST6 down one slot. Tracking follows ST4 from 4 to 3 and the pending
  // fix follows ST5 from 5 to 4. The hook is treated differently: it is cleared even though ST3 is
  // still in the list, now at slot 2.
  DeletePosits(s.p, 2);
  EXPECT_EQ(s.PositsCalls(), (std::vector<std::string>{"ST1", "ST3", "ST4", "ST5", "ST6"}));
  EXPECT_EQ(t.TrackedIndex, 3);
  EXPECT_EQ(t.PositsMark[3], -1);
  EXPECT_EQ(t.PositsSendInterval[3], 20);
  EXPECT_EQ(t.AlarmIndex, kNone);
  EXPECT_EQ(t.OwnGpsIndex, 4);
  EXPECT_EQ(t.HookedIndex, kNone);

  DeletePosits(s.p, 4);  // ST5, whose GPS fix is pending
  EXPECT_EQ(t.OwnGpsIndex, kNone) << "the fix must not land on ST6";
  // Slot 0 is the station's own record and 9 lies past the four entries left, so both calls must
  // leave the count and the records alone.
  DeletePosits(s.p, 0);
  DeletePosits(s.p, 9);
  EXPECT_EQ(t.PositsCount, 4) << "slot 0 and slots past the count are not deleted";
}

TEST(PositsList, FreedSlotDoesNotPassItsMarkToANewStation) {
  TestStation s;
  AddPosits(s.p, "ST1");
  AddPosits(s.p, "ST2");
  s.p.tables.PositsMark[2] = -1;
  // ST2 and its mark move into slot 1, and ST3 then takes slot 2, where the old mark had been.
  // Adding a station must therefore start from a zero mark, whatever the slot held earlier.
  DeletePosits(s.p, 1);
  AddPosits(s.p, "ST3");
  EXPECT_EQ(s.p.tables.PositsMark[2], 0);
  EXPECT_EQ(s.p.tables.PositsMark[1], -1) << "ST2 kept its mark";
}

// The expected slot is kNone for a call that is not found. Zero cannot serve for that, because
// slot 0 is a real hit: the own station.
struct FindCase {
  const char* name;
  const char* call;
  int slot;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class FindPositsTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindPositsTest, ComparesTheTenCharacterCallField) {
  TestStation s;
  AddPosits(s.p, "K1ABC-15");
  // This call fills all ten columns, so a longer search text is cut to the same ten characters and
  // matches it. A shorter one is padded with blanks, which is why K1ABC finds neither entry.
  // Letter case counts.
  AddPosits(s.p, "K1ABCDEFGH");
  FindPosits(s.p, GetParam().call);
  EXPECT_EQ(s.p.tables.PositsIndex, GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(Calls, FindPositsTest,
                         ::testing::Values(FindCase{"own_call", "N0CALL", 0},
                                           FindCase{"padded", "K1ABC-15", 1},
                                           FindCase{"already_padded", "K1ABC-15  ", 1},
                                           FindCase{"case_as_received", "k1abc-15", kNone},
                                           FindCase{"prefix_is_not_enough", "K1ABC", kNone},
                                           FindCase{"first_ten_only", "K1ABCDEFGHIJ", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lookups remember where a call was; whatever moves the stations afterwards (the oldest
// pushed out, a deletion, a record written in place, ZeroMem) still finds each one where it is.
TEST(PositsList, LookupsFollowStationsThatMove) {
  TestStation s;
  StationTables& t = s.p.tables;
  for (int i = 1; i <= kDefaultCapacity; ++i) AddPosits(s.p, Numbered("ST", i));
  for (int i = 1; i <= kDefaultCapacity; ++i) FindPosits(s.p, Numbered("ST", i));
  AddPosits(s.p, "NEWEST");  // ST1 goes, all move down a slot
  FindPosits(s.p, "ST40");
  EXPECT_EQ(t.PositsIndex, 39);
  FindPosits(s.p, "ST1");
  EXPECT_EQ(t.PositsIndex, kNone);
  DeletePosits(s.p, 10);  // ST11
  FindPosits(s.p, "ST40");
  EXPECT_EQ(t.PositsIndex, 38);
  FindPosits(s.p, "ST11");
  EXPECT_EQ(t.PositsIndex, kNone);
  ReplacePositsRecord(t, 5, PositRecord(CallField("OTHER") + "201200 @"));  // ST6 overwritten
  FindPosits(s.p, "ST6");
  EXPECT_EQ(t.PositsIndex, kNone);
  FindPosits(s.p, "OTHER");
  EXPECT_EQ(t.PositsIndex, 5);
  FindPosits(s.p, "NEWEST");
  EXPECT_EQ(t.PositsIndex, 77);
  ZeroMemory(s.p);
  FindPosits(s.p, "ST40");
  EXPECT_EQ(t.PositsIndex, kNone);
  AddPosits(s.p, "ST40");
  FindPosits(s.p, "ST40");
  EXPECT_EQ(t.PositsIndex, 1);

  for (int i = 1; i <= kDefaultCapacity + 5; ++i) AddLatest(s.p, Numbered("LT", i));
  FindLatest(s.p, "LT6");
  EXPECT_EQ(t.LatestIndex, 1);
  FindLatest(s.p, "LT5");
  EXPECT_EQ(t.LatestIndex, kNone);
  DeleteLatest(s.p, 1);
  FindLatest(s.p, "LT83");
  EXPECT_EQ(t.LatestIndex, kDefaultCapacity - 1);
}

// The slot a plain search of slots 0..count finds, to hold the index against.
int SearchedSlot(const auto& list, int count, const std::string& call) {
  for (int slot = 0; slot <= count; ++slot)
    if (list[static_cast<size_t>(slot)].view().substr(0, 10) == CallField(call)) return slot;
  return kNone;
}

struct ChurnCase {
  const char* name;
  int capacity;
  int calls;         // distinct calls that come and go
  int delete_every;  // every n-th line deletes a station in the middle (0: never)
};

class CallIndexChurnTest : public ::testing::TestWithParam<ChurnCase> {};

// Stations come and go through the list functions (adds past the capacity, deletions in the
// middle, a sort of both lists): every call, held or gone, is found where a search finds it.
TEST_P(CallIndexChurnTest, FindsWhatASearchFinds) {
  const ChurnCase& c = GetParam();
  TestStation s;
  SetStationCapacity(s.p.tables, c.capacity);
  const StationTables& t = s.p.tables;
  auto check = [&](const char* when) {
    for (int i = 0; i < c.calls; ++i) {
      const std::string call = Numbered("C", i);
      ASSERT_EQ(PositsSlotOf(t, call), SearchedSlot(t.PositsList, t.PositsCount, call))
          << call << " " << when;
      ASSERT_EQ(LatestSlotOf(t, call), SearchedSlot(t.LatestList, t.LatestCount, call))
          << call << " " << when;
    }
  };
  uint32_t seed = 12345;
  for (int line = 1; line <= 6 * c.capacity; ++line) {
    seed = seed * 1103515245u + 12345u;
    const std::string call = Numbered("C", static_cast<int>(seed >> 8) % c.calls);
    FindPosits(s.p, call);
    if (t.PositsIndex == kNone) AddPosits(s.p, call);
    FindLatest(s.p, call);
    if (t.LatestIndex == kNone) AddLatest(s.p, call);
    if (c.delete_every > 0 && line % c.delete_every == 0 && t.PositsCount > 2) {
      DeletePosits(s.p, t.PositsCount / 2);
      DeleteLatest(s.p, t.LatestCount / 3 + 1);
    }
  }
  check("after the churn");
  OrderLists(s.p);
  check("after the sort");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CallIndexChurnTest,
    ::testing::Values(ChurnCase{"DefaultListFewCalls", kDefaultCapacity, 60, 0},
                      ChurnCase{"DefaultListManyCalls", kDefaultCapacity, 400, 0},
                      ChurnCase{"DefaultListWithDeletes", kDefaultCapacity, 200, 7},
                      ChurnCase{"LargeListWithDeletes", 400, 1200, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LatestList, FullListShiftsRecordsDigisAndHeardCounts) {
  TestStation s;
  StationTables& t = s.p.tables;
  t.HeardColumn = 2;
  for (int i = 1; i <= kDefaultCapacity; ++i) {
    AddLatest(s.p, Numbered("ST", i));
    // Text goes in from column 2, leaving column 1 blank. The blank is still there after the shift
    // because Trimmed() cuts blanks on the right.
    Put(t.DigiList[i], 2, Numbered("ST", i) + ">APRS:");
    // Two columns are filled although column 2 is the current one: the counts of other hours
    // belong to the same stations and must shift as well. Once ST1 is dropped, slot 77 holds ST78,
    // so its count in column 2 is 100 + 78 = 178.
    t.HeardCounts[1][i] = static_cast<int16_t>(i);
    t.HeardCounts[2][i] = static_cast<int16_t>(100 + i);
  }
  AddLatest(s.p, "NEWEST");
  EXPECT_EQ(t.LatestCount, kDefaultCapacity);
  EXPECT_EQ(t.LatestIndex, kDefaultCapacity);
  EXPECT_EQ(TestStation::Call(t.LatestList[1]), "ST2");
  EXPECT_EQ(t.DigiList[1].Trimmed(), " ST2>APRS:");
  EXPECT_EQ(t.HeardCounts[1][1], 2);
  EXPECT_EQ(t.HeardCounts[2][77], 178);
  EXPECT_EQ(t.LatestList[78].Trimmed(), "NEWEST    201200 NEW");
  EXPECT_EQ(t.DigiList[78], PositRecord());
}

TEST(LatestList, DxClusterUsersGetTheirOwnTextAndNoCode) {
  TestStation s;
  // A code set beforehand shows whether AddLatest touches it; for this kind of entry the caller's
  // code must survive.
  s.p.decode.StatusCode = "DX";
  AddLatest(s.p, "K1NODE", LatestKind::DxClusterUser);
  EXPECT_EQ(s.p.tables.LatestList[1].Trimmed(), "K1NODE    201200 DXcluster user");
  EXPECT_EQ(s.p.decode.StatusCode, "DX");
}

TEST(LatestList, DeleteMovesDigisAndHeardCountsWithTheirStations) {
  TestStation s;
  StationTables& t = s.p.tables;
  t.HeardColumn = 1;
  for (int i = 1; i <= 4; ++i) {
    AddLatest(s.p, Numbered("ST", i));
    Put(t.DigiList[i], 1, Numbered("*ST", i));
    t.HeardCounts[1][i] = static_cast<int16_t>(10 * i);
  }
  // ST3 and ST4 move to slots 2 and 3 with their digipeater records and their counts of 30 and 40.
  // Three separate tables have to shift alike, or a station would show the path or count of its
  // neighbour.
  DeleteLatest(s.p, 2);
  EXPECT_EQ(s.LatestCalls(), (std::vector<std::string>{"ST1", "ST3", "ST4"}));
  EXPECT_EQ(t.DigiList[2].Trimmed(), "*ST3");
  EXPECT_EQ(t.HeardCounts[1][2], 30);
  EXPECT_EQ(t.HeardCounts[1][3], 40);
}

// Heard counts follow their stations through a deletion, in the first hour after midnight
// (column 0) as in any other, and a new station starts from nothing in the slot it takes.
class HeardCountsAfterDeleteTest : public ::testing::TestWithParam<int> {};

TEST_P(HeardCountsAfterDeleteTest, StayWithTheirStations) {
  TestStation s;
  StationTables& t = s.p.tables;
  t.HeardColumn = GetParam();
  // Counts are built up by the receive path rather than written into the table, so the slot found
  // for each packet is tested along with the shift.
  auto hear = [&](const char* call, int times) {
    for (int i = 0; i < times; ++i) s.Hear(std::string(call) + ">APRS:>status");
  };
  hear("ST1", 2);
  hear("ST2", 6);
  hear("ST3", 1);
  // Counts of 2, 6 and 1 become 6 and 1. ST4 then takes slot 3, where ST3's count of 1 had been;
  // if that were left in place, one packet would bring the new station to 2.
  DeleteLatest(s.p, 1);
  hear("ST4", 1);
  EXPECT_EQ(s.LatestCalls(), (std::vector<std::string>{"ST2", "ST3", "ST4"}));
  const int col = t.HeardColumn;
  EXPECT_EQ(t.HeardCounts[col][1], 6);
  EXPECT_EQ(t.HeardCounts[col][2], 1);
  EXPECT_EQ(t.HeardCounts[col][3], 1) << "heard once, not the counts of the station before it";
}

INSTANTIATE_TEST_SUITE_P(Columns, HeardCountsAfterDeleteTest, ::testing::Values(0, 1, 5),
                         [](const auto& info) { return "column_" + std::to_string(info.param); });

TEST(BeaconLog, RollsOverAtItsCapacityAndAsksForASave) {
  TestStation s;
  StationTables& t = s.p.tables;
  for (int i = 1; i <= kDefaultCapacity; ++i) AppendBeaconLog(s.p, Numbered("line ", i));
  EXPECT_EQ(t.BeaconLogSaveDue, 0);
  AppendBeaconLog(s.p, "line 79");
  EXPECT_EQ(t.BeaconLogSaveDue, kOn);
  EXPECT_EQ(t.BeaconLogCount, kDefaultCapacity);
  EXPECT_EQ(t.BeaconLog[1].Trimmed(), "line 2");
  EXPECT_EQ(t.BeaconLog[78].Trimmed(), "line 79");
  EXPECT_EQ(t.BeaconLog[79], LatestRecord());
}

TEST(ZeroMemory, EmptiesTheListsAndKeepsTheOwnRecord) {
  TestStation s;
  s.Hear("K1ABC>APRS:!4237.14N/07120.83W-Home");
  s.Hear("K1DEF>APRS:>status");
  StationTables& t = s.p.tables;
  const PositRecord own = t.PositsList[0];
  // These values are set by hand so that each reset can be seen; a field that was already zero or
  // kNone would pass without being cleared.
  t.HeardColumn = 2;
  t.HeardCounts[2][1] = 5;
  t.PositsMark[1] = -1;
  t.TrackedIndex = 1;
  t.AlarmIndex = 1;
  t.HookedIndex = 1;
  t.OwnGpsIndex = 1;
  ZeroMemory(s.p);
  EXPECT_EQ(t.PositsCount, 0);
  EXPECT_EQ(t.LatestCount, 0);
  EXPECT_EQ(t.BeaconLogCount, 0);
  EXPECT_EQ(t.HeardColumn, 0);
  EXPECT_EQ(t.HeardCounts[2][1], 0);
  EXPECT_EQ(t.PositsList[1], PositRecord());
  EXPECT_EQ(t.LatestList[1], LatestRecord());
  EXPECT_EQ(t.PositsMark[1], 0);
  EXPECT_EQ(t.TrackedIndex, kNone);
  EXPECT_EQ(t.AlarmIndex, kNone);
  EXPECT_EQ(t.HookedIndex, kNone);
  EXPECT_EQ(t.OwnGpsIndex, kNone);
  EXPECT_EQ(t.PositsList[0], own);

  // The emptied lists must take stations again: K1DEF gets a fresh entry, and K1ABC does not come
  // back.
  s.Hear("K1DEF>APRS:>status");
  EXPECT_EQ(s.LatestCalls(), (std::vector<std::string>{"K1DEF"}));
}

// A station sized for an APRS-IS feed keeps every station it hears up to its capacity, with
// the heard counts and digipeater records of each; only the next one after that pushes out the
// oldest.
TEST(StationCapacity, LargeListsKeepEveryStationHeardUpToTheirCapacity) {
  TestStation s;
  // The fixture has already written the own record to slot 0, so resizing must carry it over.
  SetStationCapacity(s.p.tables, 2000);
  const StationTables& t = s.p.tables;
  EXPECT_EQ(t.Capacity, 2000);
  EXPECT_EQ(TestStation::Call(t.PositsList[0]), "N0CALL") << "the own record stays";
  s.p.tables.HeardColumn = 1;
  auto hear = [&](int i) {
    const std::string call = Numbered("ST", i);
    s.Hear(call + ">APRS,WIDE2-1:!4237.14N/07120.83W-" + call);
  };
  for (int i = 1; i <= 2000; ++i) hear(i);
  // A repeat from a known station raises its count to 2 and takes no new slot, so the list is
  // exactly full before station 2001 arrives.
  hear(1000);  // heard twice
  ASSERT_EQ(t.PositsCount, 2000);
  ASSERT_EQ(t.LatestCount, 2000);
  EXPECT_EQ(TestStation::Call(t.PositsList[2000]), "ST2000");
  EXPECT_EQ(TestStation::Call(t.LatestList[1000]), "ST1000");
  EXPECT_EQ(t.HeardCounts[1][1000], 2);
  EXPECT_EQ(t.HeardCounts[1][2000], 1);
  EXPECT_EQ(t.DigiList[2000].Trimmed(), "*ST2000>APRS,WIDE2-1:");

  hear(2001);
  EXPECT_EQ(t.PositsCount, 2000);
  EXPECT_EQ(t.LatestCount, 2000);
  EXPECT_EQ(TestStation::Call(t.PositsList[1]), "ST2");
  EXPECT_EQ(TestStation::Call(t.LatestList[999]), "ST1000");
  EXPECT_EQ(t.HeardCounts[1][999], 2) << "the heard counts move with their station";
  EXPECT_EQ(t.DigiList[1999].Trimmed(), "*ST2000>APRS,WIDE2-1:");
  EXPECT_EQ(TestStation::Call(t.LatestList[2000]), "ST2001");
  EXPECT_EQ(t.PositsList[2001], PositRecord()) << "the slot past the end is never written";
}

// Thousands of calls share the lookup hints, and past a full list every new station drops the
// oldest and moves all the others up a slot: each station is still found at its own slot (the
// first lookup of most comes after hundreds of such drops and a deletion in the middle), the
// own station at 0, and one that was dropped nowhere.
TEST(StationCapacity, LookupsInAFullLargeListFindEveryStationWhereItIs) {
  TestStation s;
  StationTables& t = s.p.tables;
  SetStationCapacity(t, 2000);
  // 2600 stations in 2000 slots means 600 drops, so slot n holds number 600 + n. Slot 700 is then
  // P1300 and L1300, the pair deleted next. That leaves one slot free, so P9999 and L9999 go in
  // without another drop and slot 1 keeps number 601.
  for (int i = 1; i <= 2600; ++i) {
    AddPosits(s.p, Numbered("P", i));
    AddLatest(s.p, Numbered("L", i));
  }
  DeletePosits(s.p, 700);
  DeleteLatest(s.p, 700);
  AddPosits(s.p, "P9999");
  AddLatest(s.p, "L9999");
  ASSERT_EQ(t.PositsCount, 2000);
  ASSERT_EQ(t.LatestCount, 2000);
  // Starts at 0 to include the own record; the latest list below has its entries from slot 1. An
  // ASSERT ends the test at the first wrong slot instead of reporting thousands.
  for (int slot = 0; slot <= t.PositsCount; ++slot) {
    const std::string call(RightTrimmed(Field(t.PositsList[slot], kColCall, kColCallEnd)));
    FindPosits(s.p, call);
    ASSERT_EQ(t.PositsIndex, slot) << call;
  }
  for (int slot = 1; slot <= t.LatestCount; ++slot) {
    const std::string call(RightTrimmed(Field(t.LatestList[slot], kColCall, kColCallEnd)));
    FindLatest(s.p, call);
    ASSERT_EQ(t.LatestIndex, slot) << call;
  }
  EXPECT_EQ(TestStation::Call(t.PositsList[1]), "P601");
  EXPECT_EQ(TestStation::Call(t.PositsList[700]), "P1301") << "P1300 was deleted";
  FindPosits(s.p, "P600");
  EXPECT_EQ(t.PositsIndex, kNone);
  FindPosits(s.p, "P1300");
  EXPECT_EQ(t.PositsIndex, kNone);
  FindLatest(s.p, "L601");
  EXPECT_EQ(t.LatestIndex, 1);
}

TEST(StationCapacity, BeaconLogAndTrackHistoryGrowWithTheLists) {
  TestStation s;
  SetStationCapacity(s.p.tables, 500);
  StationTables& t = s.p.tables;
  for (int i = 1; i <= 500; ++i) AppendBeaconLog(s.p, Numbered("line ", i));
  EXPECT_EQ(t.BeaconLogSaveDue, 0);
  AppendBeaconLog(s.p, "line 501");
  EXPECT_EQ(t.BeaconLogCount, 500);
  EXPECT_EQ(t.BeaconLog[1].Trimmed(), "line 2");
  // Room for a snapshot of every station and as many moves again.
  EXPECT_EQ(t.TrackSlots(), 1044);
  // Both sizes fit twice the capacity plus 44: 2 * 500 + 44 = 1044, and 2 * 78 + 44 = 200 for the
  // default.
  EXPECT_EQ(StationTables().TrackSlots(), 200);
}

TEST(StationCapacity, StaysWithinItsRange) {
  StationTables t;
  // A request below the default is raised to it, giving 80 records: slot 0, slots 1 to 78, and one
  // spare at the end. A request above the upper limit is lowered to that limit.
  SetStationCapacity(t, 10);
  EXPECT_EQ(t.Capacity, kDefaultCapacity);
  EXPECT_EQ(t.PositsList.size(), 80u);
  SetStationCapacity(t, 1000000);
  EXPECT_EQ(t.Capacity, kLargestCapacity);
}

TEST(TrackHistory, StaysWithinItsTwoHundredSlots) {
  TestStation s;
  AddPosits(s.p, "K1ABC");
  for (int i = 0; i < 450; ++i) {
    // Numbers each snapshot in its comment, so the record left at the end of the history shows
    // which one it is. The last pass writes 449, three digits, which is why three columns are read
    // back.
    Put(s.p.tables.PositsList[1], kColComment, std::to_string(i));
    AddTrackHistory(s.p, 1);
    // Checked on every pass because 450 records go through 200 slots and the count must stay at
    // 199 or less each time room is made, not just at the end.
    ASSERT_LE(s.p.tables.TrackHistoryCount, s.p.tables.TrackSlots() - 1);
  }
  // Without the track-history file the newest records are kept.
  const StationTables& t = s.p.tables;
  EXPECT_EQ(Field(t.TrackHistory[t.TrackHistoryCount], kColComment, kColComment + 2), "449");
  EXPECT_EQ(t.TrackHistory[0], PositRecord());
}

}  // namespace
}  // namespace vantro
