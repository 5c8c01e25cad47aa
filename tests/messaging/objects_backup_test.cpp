// Objects in a backup file: saved with FILE Save, loaded into a fresh station with FILE Load.
// Heard objects come back as they were, with their owner; an own uplinked object comes back as
// an object no longer sent; an own killed object is still sent killed.
#include <gtest/gtest.h>

#include <filesystem>

#include "messaging/objects.h"
#include "messaging/objects_fixture.h"
#include "persistence/backup.h"

namespace vantro {
namespace {

using testing::ObjectStation;

TEST(ObjectsBackup, SavedAndLoadedBack) {
  ObjectStation a;
  std::filesystem::create_directories(a.tp.dir / "BAKS");
  a.Hear("W3ABC>APRS:;HAMFEST  *201330z3915.50N/07636.25W-Swap meet");
  a.Hear("W3ABC>APRS:;FLOOD    *201330z3916.00N\\07637.00Wl4201020 Flood zone");
  a.Hear("K3XYZ>APRS:)GONE!3917.00N/07638.00W+Aid");
  a.Hear("K3XYZ>APRS:)GONE_3917.00N/07638.00W+Aid");
  StationTables& t = a.p.tables;
  t.PositsList[4].Assign("BALLOON   201200 +201200/3918.00N/07633.00WO090/005/Up");
  t.PositsList[5].Assign("OLDOBJ    201200 +201200/3919.00N/07634.00W/Done");
  t.PositsCount = 5;
  ASSERT_TRUE(KillObject(a.p, 5));

  a.Answer("FIELDDAY");
  SaveBackup(a.p, "BACKUP.BK");
  EXPECT_EQ(a.keys.starved, 0);
  ASSERT_TRUE(std::filesystem::exists(a.tp.dir / "BAKS" / "FIELDDAY.BK"));

  ObjectStation b;
  std::filesystem::copy(a.tp.dir / "BAKS", b.tp.dir / "BAKS");
  b.Answer("FIELDDAY");
  LoadBackup(b.p, BackupLoad::Replace);
  EXPECT_EQ(b.keys.starved, 0);
  const StationTables& u = b.p.tables;
  ASSERT_EQ(u.PositsCount, 5);
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_EQ(u.PositsList[slot], t.PositsList[slot]) << "heard objects come back as heard";
  EXPECT_EQ(b.Posit(3).at(17), '-');
  EXPECT_EQ(b.Posit(3).substr(75), "<XYZ>");
  EXPECT_EQ(b.Posit(4), "BALLOON   201200 *201200/3918.00N/07633.00WO090/005/Up");
  EXPECT_EQ(b.Posit(5).at(17), '_');

  // On the air again: only the killed own object, so that every station drops it.
  b.RunPasses(6, [] {});
  EXPECT_EQ(b.SentObjects(), std::vector<std::string>{";OLDOBJ   _201200/3919.00N/07634.00W/Done"});
}

}  // namespace
}  // namespace vantro
