// Backup files: the text of a small evening, a save and a replace-mode load that reproduce the
// tables, add mode, the caps on every table, names for frequencies, and the save and load
// dialogs with their files.
#include "persistence/backup.h"
#include "stations/tables.h"

#include "core/errors.h"
#include "core/filing.h"
#include "core/timestamp.h"
#include "fixture.h"

namespace vantro {
namespace {

using testing::CrLfLines;
using testing::JoinCrLf;
using Station = testing::FilingStation;

// The own records, which stand at index 0 of their lists. Evening and SameOwnStation store the
// same text, so a replace-mode load can match the backup's own line and leave it out of the count.
constexpr const char* kOwnPosit = "N0CALL    201200 @201200/3859.11N/07629.54W-Home";
constexpr const char* kOwnBeacon = "N0CALL    201200 @201200/VANTRO 6.6 on line.";

// A small evening: three stations heard over two hours, one of them an object the operator is
// uplinking, four beacon log lines.
void Evening(Program& p) {
  MakeTimeStamp(p);
  StationTables& t = p.tables;
  t.PositsList[0].Assign(kOwnPosit);
  t.LatestList[0].Assign(kOwnBeacon);
  const char* latest[] = {"W3ADO-1   201150 >Net control tonight",
                          "KB3XYZ-9  201155 >Mobile on I-97", "N3BAY     201158 >Bay weather"};
  const char* posits[] = {"W3ADO-1   201150 @201150/3858.00N/07630.00W-",
                          "KB3XYZ-9  201155 !******/3901.20N/07633.10W>090/045",
                          "FIELDDAY  201158 +201158/3900.00N/07628.00W/Field day site"};
  // Index 0 is the own station, so the three heard ones take slots 1 to 3, with one station in the
  // same slot of the latest, header and position lists. The counts below leave the own record out.
  for (int i = 0; i < 3; ++i) {
    t.LatestList[i + 1].Assign(latest[i]);
    t.DigiList[i + 1].Assign("*W3ADO-1>APRS,WIDE2-1:");
    t.PositsList[i + 1].Assign(posits[i]);
  }
  t.LatestCount = t.PositsCount = 3;
  for (int i = 1; i <= 4; ++i)
    t.BeaconLog[i].Assign("KB3XYZ-9  2011" + std::to_string(50 + i) + " >beacon " +
                          std::to_string(i));
  t.BeaconLogCount = 4;
  // HeardCounts is indexed by column first, then by station; station 0 holds the hours themselves,
  // 11 and 12. HeardColumn is the last column in use.
  t.HeardColumn = 2;
  t.HeardCounts[1][0] = 11;
  t.HeardCounts[2][0] = 12;
  const int16_t counts[3][2] = {{3, 12}, {0, 7}, {99, 1}};
  for (int s = 1; s <= 3; ++s) {
    t.HeardCounts[1][s] = counts[s - 1][0];
    t.HeardCounts[2][s] = counts[s - 1][1];
  }
  p.view.MapCenterLat = 38.98f;
  p.view.MapCenterLon = 76.49f;
  p.view.ViewRange = 32;
}

// Another station's program with the same own records, before a load.
void SameOwnStation(Program& p) {
  MakeTimeStamp(p);
  p.tables.PositsList[0].Assign(kOwnPosit);
  p.tables.LatestList[0].Assign(kOwnBeacon);
}

std::vector<std::string> Expected() {
  // The order of a backup: the map view, latest list (l), positions (p), beacon log (a), traffic
  // (r) and heard counts (h). The own record is written among the l lines but not among the p
  // lines, which start with the first heard station.
  std::vector<std::string> lines = {"c, 38.98 , 76.49 , 32 ",
                                    std::string("l,") + kOwnBeacon,
                                    "l,W3ADO-1   201150 >Net control tonight",
                                    "l,KB3XYZ-9  201155 >Mobile on I-97",
                                    "l,N3BAY     201158 >Bay weather",
                                    "p,W3ADO-1   201150 @201150/3858.00N/07630.00W-",
                                    "p,KB3XYZ-9  201155 !******/3901.20N/07633.10W>090/045",
                                    "p,FIELDDAY  201158 +201158/3900.00N/07628.00W/Field day site",
                                    "a,KB3XYZ-9  201151 >beacon 1",
                                    "a,KB3XYZ-9  201152 >beacon 2",
                                    "a,KB3XYZ-9  201153 >beacon 3",
                                    "a,KB3XYZ-9  201154 >beacon 4"};
  for (int i = 0; i < 23; ++i) lines.push_back("r,");  // the empty traffic ring
  // A heard line has the call in ten columns, a number for each column in use, and 999 as its end
  // mark. The TIME line carries the hours from station 0.
  lines.push_back("h,TIME      , 11  12 , 999");
  lines.push_back("h,W3ADO-1   , 3  12 , 999");
  lines.push_back("h,KB3XYZ-9  , 0  7 , 999");
  lines.push_back("h,N3BAY     , 99  1 , 999");
  return lines;
}

TEST(BackupFile, SmallEveningIsWrittenLineByLine) {
  Station st;
  Evening(st.p);
  EXPECT_EQ(CrLfLines(BackupText(st.p)), Expected());
  EXPECT_TRUE(BackupText(st.p).ends_with("999\r\n"));
}

TEST(BackupFile, ReplaceModeLoadReproducesTheTables) {
  Station a;
  Evening(a.p);
  const std::string text = BackupText(a.p);
  Station b;
  SameOwnStation(b.p);
  // Whatever the station held before goes.
  b.p.tables.LatestCount = 1;
  b.p.tables.LatestList[1].Assign("OLD       200000 >gone");
  // The old slot 1 is gone after the load, so a tracked index left at 1 would point at W3ADO-1
  // instead; it has to fall back to kNone.
  b.p.tables.TrackedIndex = 1;
  ReadBackupText(b.p, text, true);

  const StationTables& t = b.p.tables;
  EXPECT_EQ(t.LatestCount, 3) << "the own record is recognised and not added";
  EXPECT_EQ(t.PositsCount, 3);
  EXPECT_EQ(t.BeaconLogCount, 4);
  EXPECT_EQ(t.HeardColumn, 2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(t.LatestList[i], a.p.tables.LatestList[i]) << i;
    EXPECT_EQ(t.DigiList[i].Trimmed(), "") << "the headers are not in a backup";
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(t.HeardCounts[c][i], a.p.tables.HeardCounts[c][i]);
  }
  EXPECT_EQ(t.HeardCounts[1][0], 11);
  EXPECT_EQ(t.HeardCounts[2][0], 12);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.BeaconLog[i], a.p.tables.BeaconLog[i]);
  EXPECT_EQ(t.PositsList[1], a.p.tables.PositsList[1]);
  EXPECT_EQ(t.PositsList[3].at(kColType), '*') << "an uplinked own object comes back as an object";
  EXPECT_EQ(t.TrackedIndex, kNone);
  EXPECT_FLOAT_EQ(b.p.view.MapCenterLat, 38.98f);
  EXPECT_FLOAT_EQ(b.p.view.ViewRange, 32);

  // Saved again, it is the same backup but for the object's type.
  std::vector<std::string> again = Expected();
  again[7][19] = '*';
  EXPECT_EQ(CrLfLines(BackupText(b.p)), again);
}

TEST(BackupFile, AddModeAppendsTheListsAndSkipsTheRest) {
  Station a;
  Evening(a.p);
  const std::string text = BackupText(a.p);
  Station b;
  SameOwnStation(b.p);
  StationTables& t = b.p.tables;
  t.LatestList[1].Assign("K3HOME    201100 >Already here");
  t.PositsList[1].Assign("K3HOME    201100 @201100/3850.00N/07620.00W-");
  t.LatestCount = t.PositsCount = 1;
  t.HeardColumn = 1;
  t.HeardCounts[1][1] = 5;
  ReadBackupText(b.p, text, false);

  // One entry was there and the backup has four l lines, 1 + 4 = 5. The own record is not singled
  // out in this mode, so the backup's last station moves from slot 3 to slot 5. Positions give 1 +
  // 3 = 4, since the backup has no own p line.
  EXPECT_EQ(t.LatestCount, 5) << "one kept, the backup's own record and its three stations";
  EXPECT_EQ(t.LatestList[1].Trimmed(), "K3HOME    201100 >Already here");
  EXPECT_EQ(t.LatestList[2].Trimmed(), kOwnBeacon) << "an ordinary entry in add mode";
  EXPECT_EQ(t.LatestList[5], a.p.tables.LatestList[3]);
  EXPECT_EQ(t.PositsCount, 4);
  EXPECT_EQ(t.BeaconLogCount, 4);
  EXPECT_EQ(t.HeardColumn, 1) << "the heard log is not loaded in add mode";
  EXPECT_EQ(t.HeardCounts[1][1], 5);
}

TEST(BackupFile, EmptyFileInReplaceModeEmptiesTheLists) {
  Station st;
  Evening(st.p);
  ReadBackupText(st.p, "", true);
  EXPECT_EQ(st.p.tables.LatestCount, 0);
  EXPECT_EQ(st.p.tables.PositsCount, 0);
  EXPECT_EQ(st.p.tables.BeaconLogCount, 0);
  EXPECT_EQ(st.p.tables.HeardColumn, 0);
  EXPECT_EQ(st.p.tables.PositsList[0].Trimmed(), kOwnPosit) << "the own station stays";
}

TEST(BackupFile, OverfullBackupFillsEachTableToItsCapAndDropsTheRest) {
  // The first three lines have no known type and are skipped without ending the load; the fourth
  // is accepted in spite of its blanks and takes slot 1.
  std::vector<std::string> lines = {"x,an unknown line type", "garbage without a comma", "",
                                    "   l,OWNLESS   201200 >leading blanks before the type"};
  // With OWNLESS there are 101 l lines for 78 slots: L0 to L76 go into 2 to 78, and from L77 on
  // each line overwrites slot 78, which ends with L99.
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    lines.push_back("l,L" + n + std::string(9 - n.size(), ' ') + "201200 >" +
                    std::string(200, 'x'));
    lines.push_back("p,P" + n + std::string(9 - n.size(), ' ') +
                    "201200 @201200/0000.00N/00000.00W-");
    lines.push_back("a,A" + n);
    lines.push_back("r,R" + n);
  }
  // A heard line of 30 counts and no end mark, and one of 3 counts with the end mark.
  std::string heard = "h,TIME      ,";
  for (int c = 0; c < 30; ++c) heard += " 5 ";
  lines.push_back(heard);
  lines.push_back("h,L0        , 1  2  3 , 999");
  Station st;
  SameOwnStation(st.p);
  ReadBackupText(st.p, JoinCrLf(lines), true);

  const StationTables& t = st.p.tables;
  EXPECT_EQ(t.LatestCount, 78);
  EXPECT_EQ(t.LatestList[1].Trimmed().substr(0, 8), "OWNLESS ");
  EXPECT_EQ(t.LatestList[78].Trimmed().substr(0, 3), "L99")
      << "the last slot takes every later line";
  EXPECT_EQ(t.LatestList[78].view().size(), 120u);
  EXPECT_EQ(t.PositsCount, 78);
  EXPECT_EQ(t.PositsList[78].Trimmed().substr(0, 3), "P99");
  EXPECT_EQ(t.PositsList[79].Trimmed(), "") << "slot 79 is never written";
  EXPECT_EQ(t.BeaconLogCount, 48);
  EXPECT_EQ(t.BeaconLog[48].Trimmed(), "A99");
  EXPECT_EQ(t.HeardCounts[25][0], 5) << "25 numbers read from the long line";
  // The column comes from the second heard line, which has its end mark after three numbers. Its
  // counts go to station 1 by the line's place in the file: slot 1 holds OWNLESS although the line
  // says L0.
  EXPECT_EQ(t.HeardColumn, 3);
  EXPECT_EQ(t.HeardCounts[3][1], 3);
}

// A station sized for 2,000 stations saves every one of them with its heard counts and its
// beacon log, and a load gives all of them back in their order.
TEST(BackupFile, LargeStationSavesAndLoadsEveryStationWhole) {
  Station a;
  // The capacity is set before the tables are filled, and on b before the load: a station left at
  // the default size keeps 78 stations and 48 beacon lines, as c shows at the end.
  SetStationCapacity(a.p.tables, 2000);
  SameOwnStation(a.p);
  StationTables& t = a.p.tables;
  t.HeardColumn = 1;
  t.HeardCounts[1][0] = 12;
  for (int i = 1; i <= 2000; ++i) {
    const std::string n = std::to_string(i);
    const std::string call = "S" + n + std::string(9 - n.size(), ' ');
    t.LatestList[i].Assign(call + "201200 >status " + n);
    t.PositsList[i].Assign(call + "201200 !******/4237.14N/07120.83W-" + n);
    t.BeaconLog[i].Assign(call + "201200 >status " + n);
    // Runs through 1 to 99 and starts again (98 gives 99, 99 gives 1), so neighbouring stations
    // differ and a count shifted by one slot is noticed.
    t.HeardCounts[1][i] = static_cast<int16_t>(i % 99 + 1);
  }
  t.LatestCount = t.PositsCount = t.BeaconLogCount = 2000;
  const std::string text = BackupText(a.p);

  Station b;
  SetStationCapacity(b.p.tables, 2000);
  SameOwnStation(b.p);
  ReadBackupText(b.p, text, true);
  const StationTables& u = b.p.tables;
  ASSERT_EQ(u.LatestCount, 2000);
  ASSERT_EQ(u.PositsCount, 2000);
  ASSERT_EQ(u.BeaconLogCount, 2000);
  EXPECT_EQ(u.HeardColumn, 1);
  for (int i = 1; i <= 2000; ++i) {
    ASSERT_EQ(u.LatestList[i], t.LatestList[i]) << i;
    ASSERT_EQ(u.PositsList[i], t.PositsList[i]) << i;
    ASSERT_EQ(u.BeaconLog[i], t.BeaconLog[i]) << i;
    ASSERT_EQ(u.HeardCounts[1][i], t.HeardCounts[1][i]) << i;
  }
  EXPECT_EQ(BackupText(b.p), text);

  // The same backup loaded by a station of the default size fills its lists to their cap.
  Station c;
  SameOwnStation(c.p);
  ReadBackupText(c.p, text, true);
  EXPECT_EQ(c.p.tables.LatestCount, 78);
  EXPECT_EQ(c.p.tables.BeaconLogCount, 48);
}

TEST(BackupFile, HeardLinesReadAtMost25NumbersAndAtMost22Columns) {
  std::string heard = "h,TIME      ,";
  // Twenty-five numbers use up all that the reader takes, so the 999 after them is not seen and
  // the column stays 0. In the second text the mark comes after 23 numbers and is seen, but 23
  // columns are cut to 22.
  for (int c = 0; c < 25; ++c) heard += " " + std::to_string(c % 24) + " ";
  Station st;
  ReadBackupText(st.p, heard + ", 999\r\n", true);
  EXPECT_EQ(st.p.tables.HeardColumn, 0) << "the end mark came after the 25 numbers read";
  heard = "h,TIME      ,";
  for (int c = 0; c < 23; ++c) heard += " " + std::to_string(c) + " ";
  ReadBackupText(st.p, heard + ", 999\r\n", true);
  EXPECT_EQ(st.p.tables.HeardColumn, 22);
}

TEST(BackupNames, LoadAnswersAndFrequencies) {
  struct Case {
    const char* answer;
    bool hf;
    const char* name;
  };
  // Digits alone become a frequency name: four of them give FREQ, and four or six give HF when hf
  // is set. Five without hf, or seven with it, are an ordinary name. A point inside the name keeps
  // the extension as typed, while the leading one in .x does not count.
  const Case cases[] = {
      {"1479", false, "FREQ1479.BK"},  {"1479", true, "HF1479.BK"},
      {"14790", false, "14790.BK"},    {"145790", true, "HF145790.BK"},
      {"1457900", true, "1457900.BK"}, {"b", false, "BACKUP.BK"},
      {"field", false, "FIELD.BK"},    {"field.day", false, "FIELD.DAY"},
      {"c:old", false, "C:OLD.BK"},    {".x", false, ".X.BK"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BackupLoadName(c.answer, c.hf), c.name) << c.answer << (c.hf ? " on HF" : "");
}

TEST(BackupNames, SaveAnswersAndTheFolderRule) {
  EXPECT_EQ(BackupSaveName("", "BK201200.BK"), "BK201200.BK");
  EXPECT_EQ(BackupSaveName("none", "BACKUP.BK"), "NONE.BK");
  EXPECT_EQ(BackupSaveName("freq1479", "BACKUP.BK"), "FREQ1479.BK");
  EXPECT_EQ(BackupSaveName("a.b", "BACKUP.BK"), "A.B.BK") << "a point only from the third on";
  // A bare name gets the folder. One that brings its own drive or path, by a colon, a leading
  // backslash or "..", is left alone. In these literals a doubled backslash stands for one.
  EXPECT_EQ(InFolder("BAKS", "FREQ1479.BK"), "BAKS\\FREQ1479.BK");
  EXPECT_EQ(InFolder("BAKS", "C:OLD.BK"), "C:OLD.BK");
  EXPECT_EQ(InFolder("BAKS", "\\ROOT.BK"), "\\ROOT.BK");
  EXPECT_EQ(InFolder("HSTS", "..\\X.HST"), "..\\X.HST");
}

TEST(BackupSave, NoneSavesNothing) {
  Station st;
  Evening(st.p);
  // One track record is there to be written, so an empty HSTS shows that the save was skipped and
  // not that there was nothing to save.
  st.p.tables.TrackHistoryCount = 1;
  st.keys.Answer("NONE");
  SaveBackup(st.p, "BACKUP.BK");
  EXPECT_EQ(st.keys.asked.at(0), "Enter NONE or filename if other than (BACKUP.BK)");
  EXPECT_TRUE(st.tp.files.List("BAKS\\*.*").empty());
  EXPECT_TRUE(st.tp.files.List("HSTS\\*.*").empty());
  EXPECT_TRUE(st.tp.files.List("LOGS\\*.*").empty());
  EXPECT_EQ(st.tp.screen.TextRow(25).find("SAVING"), std::string::npos);
}

TEST(BackupSave, OwnNameAlsoWritesTheTrackHistoryAndTheBeaconLog) {
  Station st;
  Evening(st.p);
  // Logging is off, yet the beacon log must be written: the save forces it through ForceLogFiles,
  // which is expected to be off again afterwards.
  st.p.core.LogOn = kOff;
  st.p.tables.TrackHistory[1] = st.p.tables.PositsList[2];
  st.p.tables.TrackHistoryCount = 1;
  st.keys.Answer("fieldday");
  SaveBackup(st.p, "BK201200.BK");

  EXPECT_EQ(CrLfLines(st.ReadFile("BAKS/FIELDDAY.BK")), Expected());
  EXPECT_EQ(st.ReadFile("HSTS/TK201200.HST"),
            "KB3XYZ-9  201155 !******/3901.20N/07633.10W>090/045\r\n");
  EXPECT_EQ(CrLfLines(st.ReadFile("LOGS/BL201200.LOG")).size(), 4u);
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.tp.screen.TextRow(25)),
            "SAVING BACKUP=FIELDDAY.BK | TRACK-HISTORY=TK201200.HST | BEACON-LOG=BL201200.LOG");
  EXPECT_EQ(st.p.persist.ForceLogFiles, kOff) << "each log save takes the force back";
  // The status rows are outlined in yellow once the backup is safe.
  const int top = (23 - 1) * 14;
  EXPECT_EQ(st.tp.screen.Point(0, top), 14);
  EXPECT_EQ(st.tp.screen.Point(639, top + 20), 14);
  testing::SaveScreen(st.tp.screen, "backup_saved");
}

TEST(BackupSave, BackupNameWritesNoHistoryOrLog) {
  Station st;
  Evening(st.p);
  st.p.tables.TrackHistoryCount = 1;
  // An empty answer accepts the offered name. Under BACKUP.BK just the tables are written, while
  // the named save above adds the history and the log.
  st.keys.Answer("");
  SaveBackup(st.p, "BACKUP.BK");
  EXPECT_TRUE(st.Exists("BAKS/BACKUP.BK"));
  EXPECT_TRUE(st.tp.files.List("HSTS\\*.*").empty());
  EXPECT_TRUE(st.tp.files.List("LOGS\\*.*").empty());
}

TEST(BackupSave, MissingFolderIsReportedAndStopsTheSave) {
  Station st;
  Evening(st.p);
  std::filesystem::remove(st.tp.dir / "BAKS");
  // A name of one's own would bring the beacon log with it, so an empty LOGS proves that the save
  // stopped at the missing folder.
  st.keys.Answer("fieldday");
  SaveBackup(st.p, "BACKUP.BK");
  EXPECT_EQ(st.p.core.ErrorFlag, kErrPathNotFound);
  EXPECT_NE(st.tp.screen.TextRow(1).find("ERROR! Check your VANTRO"), std::string::npos);
  EXPECT_TRUE(st.tp.files.List("LOGS\\*.*").empty());
}

TEST(BackupLoad, DigitsLoadTheFrequencyBackupAndBecomeTheSaveDefault) {
  Station a;
  Evening(a.p);
  Station st;
  SameOwnStation(st.p);
  st.WriteFile("BAKS/FREQ1479.BK", BackupText(a.p));
  st.WriteFile("BAKS/BACKUP.BK", "");
  st.keys.Answer("1479");
  // An empty station loads in replace mode whatever was asked.
  LoadBackup(st.p, BackupLoad::Append);

  // The listing has to come from what the keyboard noted at the question, since the load has put
  // the latest list on the screen by now.
  const std::string listing = st.keys.ScreenRow(0, 6);
  EXPECT_NE(listing.find("BACKUP.BK"), std::string::npos) << listing;
  EXPECT_NE(listing.find("FREQ1479.BK"), std::string::npos) << listing;
  EXPECT_EQ(st.keys.ScreenRow(0, 2).substr(0, 41), "The following backup files are available.");
  EXPECT_EQ(st.keys.asked.at(0), "Enter file for reload (B for BACKUP or CR for none):");
  // Three and not four: in add mode the backup's own record would have been counted as well, so
  // the number shows that replace mode was used despite Append.
  EXPECT_EQ(st.p.tables.LatestCount, 3);
  EXPECT_EQ(st.p.core.LastKey, "L");
  EXPECT_EQ(st.p.persist.LastFrequencyFile, "FREQ1479.BK");
  EXPECT_EQ(st.p.core.FadeOn, kOff) << "fades would hide what was just loaded";
  EXPECT_EQ(st.p.core.DisplayPage, "LSL") << "the latest list is shown";

  st.keys.Answer("NONE");
  FileSaveBackup(st.p);
  EXPECT_EQ(st.keys.asked.at(1), "Enter NONE or filename if other than (FREQ1479.BK)");
}

TEST(BackupLoad, MissingFileLeavesTheListsAsTheyWere) {
  Station st;
  Evening(st.p);
  st.keys.Answer("nope");
  // Replace would empty the lists, so the file has to be found first; the three stations are still
  // there because the load gives up before touching them.
  LoadBackup(st.p, BackupLoad::Replace);
  EXPECT_EQ(st.p.core.ErrorFlag, kErrFileNotFound);
  EXPECT_NE(st.tp.screen.TextRow(1).find("BAKS\\NOPE.BK-NotFound"), std::string::npos);
  EXPECT_EQ(st.p.tables.LatestCount, 3);
  EXPECT_EQ(st.p.tables.PositsCount, 3);
}

TEST(BackupLoad, EmptyAnswerLoadsNothing) {
  Station st;
  Evening(st.p);
  for (const char* name :
       {"BACKUP.BK", "FREQ1479.BK", "HF14105.BK", "FIELDDAY.BK", "BK201200.BK", "BK191530.BK"})
    st.WriteFile(std::string("BAKS/") + name, "");
  st.keys.Answer("");
  LoadBackup(st.p, BackupLoad::Replace);
  EXPECT_EQ(st.p.tables.LatestCount, 3);
  EXPECT_NE(st.tp.screen.TextRow(23).find("load aborted..."), std::string::npos);
  EXPECT_EQ(st.p.core.PendingInput, " ") << "back to the map";
  testing::SaveScreen(st.tp.screen, "backup_load_aborted");
}

TEST(BackupLoad, ListingShowsBackupsOnly) {
  Station st;
  st.WriteFile("BAKS/.keep", "");
  st.WriteFile("BAKS/FREQ1479.BK", "");
  st.keys.Answer("");
  LoadBackup(st.p, BackupLoad::Append);
  const std::string listing = st.keys.ScreenRow(0, 6);
  EXPECT_EQ(testing::NotingKeyboard::Trim(listing), "FREQ1479.BK");
}

TEST(BackupLoad, QuitBackupKeepsFades) {
  Station a;
  Evening(a.p);
  Station st;
  SameOwnStation(st.p);
  st.WriteFile("BAKS/BACKUP.BK", BackupText(a.p));
  // The letter b means BACKUP.BK. Unlike a frequency file it leaves the fades on and is not
  // remembered as the name offered for the next save.
  st.keys.Answer("b");
  LoadBackup(st.p, BackupLoad::Append);
  EXPECT_EQ(st.p.tables.PositsCount, 3);
  EXPECT_EQ(st.p.core.FadeOn, kOn);
  EXPECT_EQ(st.p.persist.LastFrequencyFile, "");
}

}  // namespace
}  // namespace vantro
