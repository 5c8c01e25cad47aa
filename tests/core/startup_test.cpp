// Start-up: display probes and their fallbacks, the first screen, the configuration file's
// name and presence.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/screen_output.h"
#include "common/station.h"
#include "core/display.h"
#include "persistence/backup.h"

namespace vantro {
namespace {

using platform::DisplayCaps;
using platform::GraphicsMode;
using testing::SaveScreen;
using testing::Station;

struct Geometry {
  const char* name;
  DisplayCaps caps;
  const char* display_type;
  int mono, max_rows, second_page, center_y;
  double vert_scale;
  int char_height;
  GraphicsMode mode;
  int height;
  friend void PrintTo(const Geometry& g, std::ostream* os) { *os << g.name; }
};

class StartupGeometry : public ::testing::TestWithParam<Geometry> {};

TEST_P(StartupGeometry, ProbesTheDisplayAndFallsBack) {
  const Geometry& g = GetParam();
  // No configuration file, whose saved row count would replace the probed one.
  Station st({.caps = g.caps});
  st.AnswerSetup();
  StartupSequence(st.p, "");

  const CoreState& c = st.p.core;
  EXPECT_EQ(c.DisplayType, g.display_type);
  EXPECT_EQ(c.MonoGraphics, g.mono);
  EXPECT_EQ(c.MaxScreenRows, g.max_rows);
  EXPECT_EQ(c.SecondPage, g.second_page);
  EXPECT_EQ(c.ScreenCenterY, g.center_y);
  EXPECT_DOUBLE_EQ(c.VertScale, g.vert_scale);
  EXPECT_EQ(c.CharHeight, g.char_height);
  EXPECT_EQ(c.ScreenRows, 25);
  EXPECT_EQ(c.ErrorCount, 1) << "the missing file only: a missing mode is a fallback, not an error";

  const platform::Surface& s = st.tp.screen;
  EXPECT_EQ(s.mode(), g.mode);
  EXPECT_EQ(s.height(), g.height);
  EXPECT_EQ(s.text_rows(), 25);
  EXPECT_EQ(s.char_height(), c.CharHeight);

  // The start-up ends with the map of the list's centre drawn in that geometry.
  EXPECT_EQ(c.DisplayPage, "MAP");
  EXPECT_NE(s.TextRow(25).find("Statute Mi"), std::string::npos) << "the scale bar";

  // The map cursor image: 9 x 7 pixels of a small ring.
  ASSERT_EQ(c.CursorImage.width, 9);
  ASSERT_EQ(c.CursorImage.height, 7);
  const auto& ring = c.CursorImage.pixels;
  EXPECT_NE(ring[3 * 9 + 0], 0) << "left of the ring";
  EXPECT_NE(ring[3 * 9 + 8], 0) << "right of the ring";
  EXPECT_EQ(ring[3 * 9 + 4], 0) << "its middle is empty";

  EXPECT_EQ(c.FileName, "COMM");
  SaveScreen(s, std::string("startup_") + g.name);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, StartupGeometry,
    ::testing::Values(
        Geometry{"ega", {}, "EGA", kOff, 43, kOn, 175, 1, 14, GraphicsMode::Ega350, 350},
        Geometry{"ega_25_rows",
                 {.rows43 = false},
                 "EGA",
                 kOff,
                 25,
                 kOn,
                 175,
                 1,
                 14,
                 GraphicsMode::Ega350,
                 350},
        Geometry{"ega_one_page",
                 {.second_page = false},
                 "EGA",
                 kOff,
                 43,
                 kOff,
                 175,
                 1,
                 14,
                 GraphicsMode::Ega350,
                 350},
        Geometry{"cga",
                 {.ega = false},
                 "CGA",
                 kOff,
                 0,
                 kOff,
                 100,
                 0.571429,
                 8,
                 GraphicsMode::Colour200,
                 200},
        Geometry{"cga_mono",
                 {.ega = false, .colour200 = false},
                 "CGA",
                 kOn,
                 0,
                 kOff,
                 100,
                 0.571429,
                 8,
                 GraphicsMode::Mono200,
                 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, MissingConfigurationIsReportedAndTheStationGoesOn) {
  Station st;
  st.AnswerSetup();
  StartupSequence(st.p, "");
  EXPECT_EQ(st.p.core.MyCall, "N0CALL   ");
  // The report at row 1, column 52 is soon covered by the map drawing's own notices.
  const platform::Surface& s = st.tp.screen;
  EXPECT_EQ(st.p.core.ErrorCount, 1);
  EXPECT_EQ(st.p.core.ErrorFlag, 0) << "cleared when the first-time set-up takes over";
  using Tone = std::pair<double, double>;
  EXPECT_EQ(st.tp.speaker.tones, (std::vector<Tone>{{800, 3}, {400, 3}}));
  SaveScreen(s, "startup_no_config");
}

TEST(Startup, PresentConfigurationIsNotReported) {
  Station st;
  st.WriteConfig("CFIG65D.ABC");
  StartupSequence(st.p, "/ABC");
  EXPECT_EQ(st.p.core.ConfigFileName, "\\CFIG65D.ABC");
  EXPECT_EQ(st.p.core.ErrorCount, 0);
  EXPECT_TRUE(st.tp.speaker.tones.empty());
}

TEST(Startup, CommandLineChoosesTheConfigurationFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "\\CFIG65D.VNT"},        {"/ABC", "\\CFIG65D.ABC"}, {"/AB", "\\CFIG65D.AB"},
      {"/GPSX", "\\CFIG65D.GPS"},   {"/", "\\CFIG65D."},       {"x /WX y", "\\CFIG65D.WX "},
      {"/HF/MOB", "\\CFIG65D.HF/"}, {"HF", "\\CFIG65D.VNT"},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(ConfigFileNameFor(line), name) << line;
}

TEST(Startup, SetsTheBuiltInDefaults) {
  Station st;
  st.p.core.MaxPacketPeriod = 100;
  st.AnswerSetup();
  StartupSequence(st.p, "");
  const CoreState& c = st.p.core;
  EXPECT_EQ(c.MaxPacketPeriod, 750);
  EXPECT_EQ(c.TncMode, "TNC");
  EXPECT_EQ(c.UnprotoPath, "WIDE1-1,WIDE2-1");
  EXPECT_EQ(c.ProgramVersion, "6.6");
  EXPECT_EQ(c.MapListName, "MAPLIST.VNT");
  EXPECT_EQ(c.CwSpeed, 15);
  EXPECT_TRUE(IsOn(c.UplinksOn) && IsOn(c.DeadReckoning) && IsOn(c.FadeOn));
  // The first-time set-up turns logging off, and sending too when no TNC port is given.
  EXPECT_FALSE(IsOn(c.LogOn));
  EXPECT_FALSE(IsOn(c.TransmitOn));
  EXPECT_EQ(st.p.transmit.BeaconInterval, 120);
  EXPECT_EQ(st.p.transmit.PositionInterval, 30);
  EXPECT_EQ(st.p.transmit.QueryText, "?APRS?");
  EXPECT_EQ(st.p.tables.HookedIndex, -1);
}

TEST(Startup, MaxPacketPeriodFromTheFileIsKeptLater) {
  // The 750 default applies only to a value below 300 before the configuration is read: a
  // file's 100 is used as read.
  Station st;
  st.p.core.MaxPacketPeriod = 100;
  st.WriteConfig();
  st.p.core.MaxPacketPeriod = 0;
  StartupSequence(st.p, "");
  EXPECT_EQ(st.p.core.MaxPacketPeriod, 100);
}

}  // namespace
}  // namespace vantro

namespace vantro {
namespace {

// A working directory without the folders of the backups, track histories and beacon logs
// gets them at start-up, so that the first save is not lost.
TEST(Startup, MakesTheMissingFoldersOfTheSavedFiles) {
  Station st;
  st.WriteConfig();
  for (const char* folder : {"BAKS", "HSTS", "LOGS"}) {
    std::filesystem::remove_all(st.tp.dir / folder);
  }
  StartupSequence(st.p, "");
  for (const char* folder : {"BAKS", "HSTS", "LOGS"}) {
    EXPECT_TRUE(std::filesystem::is_directory(st.tp.dir / folder)) << folder;
  }
}

}  // namespace
}  // namespace vantro

namespace vantro {
namespace {

constexpr const char* kOwnRecord = "N0CALL-9  191530 >own status";

// A quit backup as the program writes it: the view, the own station's record, then one latest
// record for each station heard.
std::string BackupHolding(std::initializer_list<std::string> calls) {
  std::string text = "c, 38.98 , 76.49 , 32 \r\nl," + std::string(kOwnRecord) + "\r\n";
  for (std::string call : calls) {
    call.resize(10, ' ');
    text += "l," + call + "191530 >heard\r\n";
  }
  return text;
}

// A station with its configuration and these quit backups ("BACKUP.BK", "BACKUP1.BK" ...).
void PrepareBackups(Station& st, const std::vector<std::pair<std::string, std::string>>& files) {
  st.p.tables.LatestList[0].Assign(kOwnRecord);
  st.WriteConfig();
  std::filesystem::create_directory(st.tp.dir / "BAKS");
  for (const auto& [name, text] : files) st.WriteFile("BAKS/" + name, text);
}

struct Offer {
  const char* name;
  std::vector<std::pair<std::string, std::string>> backups;
  std::vector<std::string> keys;  // the answer to the offer (none: it times out)
  const char* said;               // the offer's text, or "" when nothing is offered
  int loaded;                     // the stations in the latest list afterwards
  friend void PrintTo(const Offer& o, std::ostream* os) { *os << o.name; }
};

class StartupOffer : public ::testing::TestWithParam<Offer> {};

// The start-up offers the newest quit backup that holds stations; Enter, Y, a time-out load
// it, N starts with empty lists, and no backup with stations asks nothing.
TEST_P(StartupOffer, OffersTheNewestBackupWithStations) {
  const Offer& o = GetParam();
  Station st;
  PrepareBackups(st, o.backups);
  for (const std::string& key : o.keys) st.keys.Key(key);
  StartupSequence(st.p, "");
  EXPECT_TRUE(st.keys.done());
  if (!o.keys.empty()) {
    // The screen as the answer was typed: what the backup holds above the question.
    const std::string& asked = st.keys.screens.at(0);
    EXPECT_NE(asked.find(std::string(o.said) + ", saved "), std::string::npos) << asked;
    EXPECT_EQ(st.keys.asked.at(0), "Load these stations (Y/n, N starts empty) ? _");
  }
  if (*o.said == 0) {
    EXPECT_EQ(st.keys.starved, 0) << "asked for a key";
  }
  EXPECT_EQ(st.p.tables.LatestCount, o.loaded);
  EXPECT_EQ(st.p.core.DisplayPage, "MAP");
}

// What the offer says (on the prompt line above its question), on the day the backup was saved.
TEST_P(StartupOffer, SaysWhatTheBackupHolds) {
  const Offer& o = GetParam();
  Station st;
  PrepareBackups(st, o.backups);
  const std::optional<HeldBackup> held = NewestBackupWithStations(st.p);
  ASSERT_EQ(held.has_value(), *o.said != 0);
  if (!held) return;
  ASSERT_TRUE(held->saved);
  EXPECT_TRUE(
      BackupOfferText(*held, *held->saved).starts_with(std::string(o.said) + ", saved today at "))
      << BackupOfferText(*held, *held->saved);
}

const std::string kEmptySession = BackupHolding({});

INSTANTIATE_TEST_SUITE_P(
    Backups, StartupOffer,
    ::testing::Values(Offer{"enter_loads_backup_bk",
                            {{"BACKUP.BK", BackupHolding({"W3ADO-1", "KB3XYZ-9"})}},
                            {"\r"},
                            "BACKUP.BK holds 2 stations heard",
                            2},
                      Offer{"newest_with_stations_past_empty_sessions",
                            {{"BACKUP.BK", kEmptySession},
                             {"BACKUP1.BK", kEmptySession},
                             {"BACKUP2.BK", BackupHolding({"W3ADO-1"})},
                             {"BACKUP3.BK", BackupHolding({"KB3XYZ-9", "N3BAY", "W3ADO-1"})}},
                            {"y"},
                            "BACKUP2.BK holds 1 station heard",
                            1},
                      Offer{"no_answer_loads",
                            {{"BACKUP9.BK", BackupHolding({"W3ADO-1", "N3BAY"})}},
                            {},
                            "BACKUP9.BK holds 2 stations heard",
                            2},
                      Offer{"n_starts_empty",
                            {{"BACKUP.BK", BackupHolding({"W3ADO-1"})}},
                            {"n"},
                            "BACKUP.BK holds 1 station heard",
                            0},
                      Offer{"esc_starts_empty",
                            {{"BACKUP.BK", BackupHolding({"W3ADO-1"})}},
                            {"\x1b"},
                            "BACKUP.BK holds 1 station heard",
                            0},
                      Offer{"empty_sessions_only_ask_nothing",
                            {{"BACKUP.BK", kEmptySession}, {"BACKUP1.BK", kEmptySession}},
                            {},
                            "",
                            0},
                      Offer{"no_backups_ask_nothing", {}, {}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The offer's words for when a backup was saved.
TEST(StartupOffer, SavedWhenInWords) {
  const platform::CivilTime now{2026, 12, 20, 12, 0, 0, 0};
  struct Case {
    platform::CivilTime saved;
    const char* words;
  };
  const Case cases[] = {
      {{2026, 12, 20, 8, 5, 0, 0}, "today at 08:05"},
      {{2026, 12, 19, 23, 59, 0, 0}, "yesterday at 23:59"},
      {{2026, 12, 17, 18, 42, 0, 0}, "on 2026-12-17 at 18:42"},
      {{2025, 12, 31, 18, 42, 0, 0}, "on 2025-12-31 at 18:42"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedWhenText(c.saved, now), c.words) << c.words;
}

}  // namespace
}  // namespace vantro
