// Track-history and beacon-log files, and the choice of a replay file.
#include "persistence/logs.h"

#include <chrono>
#include <fstream>
#include <set>

#include "core/errors.h"
#include "core/timestamp.h"
#include "fixture.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::CrLfLines;
using Station = testing::FilingStation;

void TwoStations(Program& p) {
  MakeTimeStamp(p);
  StationTables& t = p.tables;
  t.PositsList[1].Assign("W3ADO-1   201150 @201150/3858.00N/07630.00W-");
  t.PositsList[2].Assign("KB3XYZ-9  201155 !******/3901.20N/07633.10W>090/045");
  t.PositsCount = 2;
}

TEST(TrackHistory, WrittenWhileLoggingThenStartedAgainFromEveryKnownPosition) {
  Station st;
  TwoStations(st.p);
  StationTables& t = st.p.tables;
  for (int i = 1; i <= 3; ++i)
    t.TrackHistory[i].Assign("KB3XYZ-9  2011" + std::to_string(50 + i) + " !track " +
                             std::to_string(i));
  t.TrackHistoryCount = 3;
  SaveTrackHistory(st.p);

  EXPECT_EQ(CrLfLines(st.ReadFile("HSTS/TK201200.HST")),
            (std::vector<std::string>{"KB3XYZ-9  201151 !track 1", "KB3XYZ-9  201152 !track 2",
                                      "KB3XYZ-9  201153 !track 3"}));
  EXPECT_EQ(t.TrackHistoryCount, 2);
  EXPECT_EQ(t.TrackHistory[1], t.PositsList[1]);
  EXPECT_EQ(t.TrackHistory[2], t.PositsList[2]);
  EXPECT_EQ(st.tp.speaker.tones.size(), 1u) << "a beep";
  EXPECT_NE(st.tp.screen.TextRow(25).find(" | TRACK-HISTORY=TK201200.HST"), std::string::npos);
}

// An APRS-IS feed fills the history several times a minute: each save within the same minute
// goes on in that minute's file, so no position is lost; the next minute starts a new file,
// and a file of the same name left by another run is added to.
TEST(TrackHistory, SavesWithinOneMinuteAreKeptInThatMinutesFile) {
  Station st;
  TwoStations(st.p);
  st.p.core.LogOn = kOn;
  st.WriteFile("HSTS/TK201201.HST", "an old run's history\r\n");
  const int moves = 3 * st.p.tables.TrackSlots();
  for (int i = 0; i < moves; ++i) {
    Put(st.p.tables.PositsList[2], kColComment, "run " + std::to_string(1000 + i));
    AddTrackHistory(st.p, 2);
  }
  const std::vector<std::string> lines = CrLfLines(st.ReadFile("HSTS/TK201200.HST"));
  std::set<std::string> runs;  // the moves in the file or still held
  auto note = [&runs](std::string_view line) {
    if (const size_t at = line.find(">run "); at != std::string_view::npos)
      runs.insert(std::string(line.substr(at)));
  };
  for (const std::string& line : lines) note(line);
  const StationTables& t = st.p.tables;
  for (int i = 1; i <= t.TrackHistoryCount; ++i) note(t.TrackHistory[i].Trimmed());
  EXPECT_EQ(runs.size(), static_cast<size_t>(moves)) << "no move is lost";
  const int still_held = t.TrackHistoryCount;
  EXPECT_NE(lines[197].find("run 1197"), std::string::npos);
  EXPECT_NE(lines.back().find("run "), std::string::npos);

  st.tp.clock.Advance(60);
  MakeTimeStamp(st.p);
  SaveTrackHistory(st.p);
  const std::vector<std::string> next = CrLfLines(st.ReadFile("HSTS/TK201201.HST"));
  ASSERT_EQ(next.size(), static_cast<size_t>(still_held + 1));
  EXPECT_EQ(next.front(), "an old run's history");
}

// A restart within the same minute, the same minute a month on, or a clock set back: the file
// of that name is another session's, and the save goes on after what it holds.
TEST(SavedFiles, AFileLeftByAnotherSessionIsAddedToNeverReplaced) {
  Station st;
  TwoStations(st.p);
  st.p.core.LogOn = kOn;
  st.WriteFile("HSTS/TK201200.HST", "earlier session\r\n");
  st.WriteFile("LOGS/BL201200.LOG", "earlier log\r\n");
  StationTables& t = st.p.tables;
  t.TrackHistory[1].Assign("KB3XYZ-9  201159 !track 1");
  t.TrackHistoryCount = 1;
  SaveTrackHistory(st.p);
  t.BeaconLog[1].Assign("LINE 1");
  t.BeaconLogCount = 1;
  SaveBeaconLog(st.p);
  EXPECT_EQ(st.ReadFile("HSTS/TK201200.HST"), "earlier session\r\nKB3XYZ-9  201159 !track 1\r\n");
  EXPECT_EQ(st.ReadFile("LOGS/BL201200.LOG"), "earlier log\r\nLINE 1\r\n");

  // The clock set back to a minute this session wrote before.
  st.tp.clock.Advance(60);
  MakeTimeStamp(st.p);
  t.TrackHistoryCount = 1;
  SaveTrackHistory(st.p);
  st.tp.clock.Advance(-60);
  MakeTimeStamp(st.p);
  t.TrackHistory[1].Assign("KB3XYZ-9  201200 !after the step");
  t.TrackHistoryCount = 1;
  SaveTrackHistory(st.p);
  const std::vector<std::string> lines = CrLfLines(st.ReadFile("HSTS/TK201200.HST"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "earlier session");
  EXPECT_EQ(lines.back(), "KB3XYZ-9  201200 !after the step");
}

// A station that keeps moving fills the history; the full history goes to its file and the
// history starts again, so nothing is dropped.
TEST(TrackHistory, FullHistoryFromTheStoreIsWrittenToItsFile) {
  Station st;
  TwoStations(st.p);
  st.p.core.LogOn = kOn;
  for (int i = 0; i < st.p.tables.TrackSlots(); ++i) {
    Put(st.p.tables.PositsList[2], kColComment, "run " + std::to_string(i));
    AddTrackHistory(st.p, 2);
  }
  const std::vector<std::string> lines = CrLfLines(st.ReadFile("HSTS/TK201200.HST"));
  ASSERT_EQ(lines.size(), static_cast<size_t>(st.p.tables.TrackSlots() - 2));
  EXPECT_NE(lines.back().find("run 197"), std::string::npos);
  EXPECT_LT(st.p.tables.TrackHistoryCount, 10);
}

// A busy feed fills the history many times an hour.  Each new history begins only with the
// stations whose record the files do not hold yet, so that a station heard again where it was
// is not written into every file.
TEST(TrackHistory, ANewHistoryBeginsOnlyWithWhatChangedSinceTheLastFile) {
  Station st;
  TwoStations(st.p);
  st.p.core.LogOn = kOn;
  StationTables& t = st.p.tables;
  t.TrackHistory[1] = t.PositsList[2];  // the mobile's move, as the store logs it
  t.TrackHistoryCount = 1;
  SaveTrackHistory(st.p);
  ASSERT_EQ(t.TrackHistoryCount, 1) << "the first file lacks only the fixed station";
  EXPECT_EQ(t.TrackHistory[1], t.PositsList[1]);

  SaveTrackHistory(st.p);
  EXPECT_EQ(t.TrackHistoryCount, 0) << "both are in the files now";

  // Heard again at the same place: only the time of reception differs.  The mobile's comment
  // changed.
  Put(t.PositsList[1], kColTime, "201158");
  Put(t.PositsList[2], kColComment, "180/010");
  t.TrackHistory[1].Assign("KB3XYZ-9  201156 !a move");
  t.TrackHistoryCount = 1;
  SaveTrackHistory(st.p);
  ASSERT_EQ(t.TrackHistoryCount, 1);
  EXPECT_EQ(t.TrackHistory[1], t.PositsList[2]);
  EXPECT_EQ(CrLfLines(st.ReadFile("HSTS/TK201200.HST")),
            (std::vector<std::string>{"KB3XYZ-9  201155 !******/3901.20N/07633.10W>090/045",
                                      "W3ADO-1   201150 @201150/3858.00N/07630.00W-",
                                      "KB3XYZ-9  201156 !a move"}))
      << "each station's place once, then the moves";
}

TEST(TrackHistory, NotWrittenWithLoggingOffButStillStartedAgain) {
  Station st;
  TwoStations(st.p);
  st.p.core.LogOn = kOff;
  st.p.tables.TrackHistoryCount = 5;
  SaveTrackHistory(st.p);
  EXPECT_TRUE(st.tp.files.List("HSTS\\*.*").empty());
  EXPECT_EQ(st.p.tables.TrackHistoryCount, 2);
}

TEST(TrackHistory, EmptyHistoryDoesNothing) {
  Station st;
  TwoStations(st.p);
  SaveTrackHistory(st.p);
  EXPECT_TRUE(st.tp.files.List("HSTS\\*.*").empty());
  EXPECT_EQ(st.p.tables.TrackHistoryCount, 0);
  EXPECT_TRUE(st.tp.speaker.tones.empty());
}

TEST(BeaconLog, WrittenAndMarkedWithABlankLineBeforeTheLast) {
  Station st;
  MakeTimeStamp(st.p);
  StationTables& t = st.p.tables;
  for (int i = 1; i <= 4; ++i) t.BeaconLog[i].Assign("LINE " + std::to_string(i));
  t.BeaconLogCount = 4;
  SaveBeaconLog(st.p);
  EXPECT_EQ(st.ReadFile("LOGS/BL201200.LOG"), "LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\n");
  EXPECT_EQ(t.BeaconLog[3].Trimmed(), "") << "the mark of the save";
  EXPECT_EQ(t.BeaconLog[4].Trimmed(), "LINE 4");
  EXPECT_EQ(t.BeaconLogCount, 4);
}

// A full log is saved after each new line, as the main loop does.  Within one minute the
// minute's file goes on with just the new lines: every line from the first save on is in the
// file once, and the log is not written whole again for each line.  (The first save comes when
// the log rolls over, after its oldest line has gone.)  The next minute's file goes on with
// the new lines too.
TEST(BeaconLog, SavesOfAFullLogWithinOneMinuteAddOnlyTheNewLines) {
  Station st;
  MakeTimeStamp(st.p);
  st.p.core.LogOn = kOn;
  StationTables& t = st.p.tables;
  const int extra = 3 * t.Capacity;
  for (int i = 0; i < t.Capacity + extra; ++i) {
    AppendBeaconLog(st.p, "LINE " + std::to_string(1000 + i));
    if (IsOn(t.BeaconLogSaveDue)) {
      t.BeaconLogSaveDue = kOff;
      SaveBeaconLog(st.p);
    }
  }
  const std::vector<std::string> lines = CrLfLines(st.ReadFile("LOGS/BL201200.LOG"));
  std::set<std::string> heard(lines.begin(), lines.end());
  for (int i = 1; i < t.Capacity + extra; ++i)
    EXPECT_TRUE(heard.contains("LINE " + std::to_string(1000 + i))) << i;
  EXPECT_EQ(lines.size(), static_cast<size_t>(t.Capacity + extra - 1)) << "each line once";
  EXPECT_EQ(lines.back(), "LINE " + std::to_string(1000 + t.Capacity + extra - 1));

  // A save with nothing new adds nothing and blanks no line.
  const std::string before(t.BeaconLog[t.BeaconLogCount - 1].Trimmed());
  SaveBeaconLog(st.p);
  EXPECT_EQ(CrLfLines(st.ReadFile("LOGS/BL201200.LOG")).size(), lines.size());
  EXPECT_EQ(t.BeaconLog[t.BeaconLogCount - 1].Trimmed(), before);

  st.tp.clock.Advance(60);
  MakeTimeStamp(st.p);
  AppendBeaconLog(st.p, "NEXT MINUTE");
  SaveBeaconLog(st.p);
  EXPECT_EQ(CrLfLines(st.ReadFile("LOGS/BL201201.LOG")), std::vector<std::string>{"NEXT MINUTE"})
      << "the next minute's file takes only what the files do not hold yet";
}

TEST(BeaconLog, DxClusterLogAndForcedLogWithLoggingOff) {
  Station st;
  MakeTimeStamp(st.p);
  st.p.core.DxClusterMode = kOn;
  st.p.core.LogOn = kOff;
  st.p.tables.BeaconLog[1].Assign("DX de K3LR: 14025.0 JA1ABC");
  st.p.tables.BeaconLogCount = 1;
  SaveBeaconLog(st.p);
  EXPECT_TRUE(st.tp.files.List("LOGS\\*.*").empty()) << "logging is off";
  st.p.persist.ForceLogFiles = kOn;
  SaveBeaconLog(st.p);
  EXPECT_EQ(st.ReadFile("LOGS/DX201200.LOG"), "DX de K3LR: 14025.0 JA1ABC\r\n");
  EXPECT_EQ(st.p.persist.ForceLogFiles, kOff);
}

TEST(BeaconLog, MissingFolderIsReportedAndLeavesTheLog) {
  Station st;
  MakeTimeStamp(st.p);
  std::filesystem::remove(st.tp.dir / "LOGS");
  StationTables& t = st.p.tables;
  t.BeaconLog[1].Assign("LINE 1");
  t.BeaconLog[2].Assign("LINE 2");
  t.BeaconLogCount = 2;
  SaveBeaconLog(st.p);
  EXPECT_EQ(st.p.core.ErrorFlag, kErrPathNotFound);
  EXPECT_EQ(t.BeaconLog[1].Trimmed(), "LINE 1");
}

// Files by age and name: only the program's own history and beacon-log files older than the
// setting go.
struct AgedFile {
  const char* name;
  int days_old;
  bool removed;
};

class LogRetention : public ::testing::TestWithParam<AgedFile> {};

TEST_P(LogRetention, OldFilesOfTheProgramsOwnNamesGoAtStartUp) {
  const AgedFile& file = GetParam();
  Station st;
  st.p.persist.LogKeepDays = 30;
  st.WriteFile(file.name, "R\r\n");
  const auto path = st.tp.dir / file.name;
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * file.days_old));
  EXPECT_EQ(RemoveExpiredLogFiles(st.p), file.removed ? 1 : 0);
  EXPECT_EQ(std::filesystem::exists(path), !file.removed);
}

INSTANTIATE_TEST_SUITE_P(ByNameAndAge, LogRetention,
                         ::testing::Values(AgedFile{"HSTS/TK201200.HST", 31, true},
                                           AgedFile{"HSTS/TK201200.HST", 29, false},
                                           AgedFile{"LOGS/BL010000.LOG", 40, true},
                                           AgedFile{"LOGS/dx311259.log", 40, true},
                                           AgedFile{"HSTS/FIELDDAY.HST", 400, false},
                                           AgedFile{"HSTS/TK2012.HST", 400, false},
                                           AgedFile{"LOGS/TK201200.HST", 400, false},
                                           AgedFile{"HSTS/BL201200.LOG", 400, false},
                                           AgedFile{"BAKS/BL201200.LOG", 400, false},
                                           AgedFile{"LOGS/BL20120X.LOG", 400, false}),
                         [](const ::testing::TestParamInfo<AgedFile>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             name += std::isalnum(c) ? c : '_';
                           return name + "_" + std::to_string(info.param.days_old) + "_days";
                         });

// A link in the folder, or the folder itself a link, leads out of the working directory: what
// it points at is never removed.
TEST(LogRetentionLinks, ALinkIsNeverFollowed) {
  Station st;
  platform::TestPlatform other;  // a folder outside the working directory
  const std::filesystem::path outside_dir = other.dir;
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 90);
  const auto target = outside_dir / "TK201200.HST";
  std::ofstream(target) << "someone else's\n";
  std::filesystem::last_write_time(target, old);
  std::filesystem::create_symlink(target, st.tp.dir / "HSTS" / "TK201201.HST");
  std::filesystem::remove_all(st.tp.dir / "LOGS");
  std::filesystem::create_directory_symlink(outside_dir, st.tp.dir / "LOGS");
  std::ofstream(outside_dir / "BL201200.LOG") << "someone else's\n";
  std::filesystem::last_write_time(outside_dir / "BL201200.LOG", old);
  EXPECT_EQ(RemoveExpiredLogFiles(st.p), 0);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::exists(outside_dir / "BL201200.LOG"));
  EXPECT_TRUE(std::filesystem::is_symlink(st.tp.dir / "HSTS" / "TK201201.HST"));
}

// At start-up and then once a day, at the first housekeeping pass after midnight; a setting of
// 0 keeps every file.
TEST(LogRetentionDaily, RunsWhenTheDayChanges) {
  Station st;
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 31);
  auto old_file = [&](const char* name) {
    st.WriteFile(name, "R\r\n");
    std::filesystem::last_write_time(st.tp.dir / name, old);
  };
  st.p.persist.LogKeepDays = 0;
  old_file("HSTS/TK010000.HST");
  EXPECT_EQ(RemoveExpiredLogFiles(st.p), 0) << "kept: the setting is 0";
  st.p.persist.LogKeepDays = 30;
  ExpireLogFilesOnNewDay(st.p);
  EXPECT_TRUE(st.Exists("HSTS/TK010000.HST")) << "the same day: not again";
  const platform::CivilTime now = st.tp.clock.Now();
  st.tp.clock.Advance(86400 - (now.hour * 3600 + now.minute * 60 + now.second) + 1);
  ExpireLogFilesOnNewDay(st.p);
  EXPECT_FALSE(st.Exists("HSTS/TK010000.HST")) << "after midnight";
  old_file("LOGS/BL010000.LOG");
  ExpireLogFilesOnNewDay(st.p);
  EXPECT_TRUE(st.Exists("LOGS/BL010000.LOG")) << "once a day";
}

TEST(ReplayFile, ListsTheHistoriesAndGivesTheChosenOne) {
  Station st;
  st.WriteFile("HSTS/TK191530.HST", "W3ADO-1   191530 @191530/3858.00N/07630.00W-\r\n");
  st.WriteFile("HSTS/FIELDDAY.HST", "");
  st.keys.Answer("tk191530");
  const std::optional<std::string> file = ChooseReplayFile(st.p);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, "HSTS\\tk191530.HST");
  EXPECT_EQ(st.p.io.files.ReadAll(*file)->substr(0, 7), "W3ADO-1");
  EXPECT_EQ(st.keys.asked.at(0), "Enter Filename desired");
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.keys.ScreenRow(0, 7)),
            "The following TRACK HISTORY files are in this directory:");
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.keys.ScreenRow(0, 9)), "FIELDDAY.HST    TK191530.HST");
  EXPECT_EQ(st.p.core.DisplayPage, "none");
}

TEST(ReplayFile, MissingFileIsAFileError) {
  Station st;
  st.keys.Answer("TK000000.HST");
  EXPECT_FALSE(ChooseReplayFile(st.p));
  EXPECT_NE(st.tp.screen.TextRow(23).find("FILE ERROR!"), std::string::npos);
}

}  // namespace
}  // namespace vantro
