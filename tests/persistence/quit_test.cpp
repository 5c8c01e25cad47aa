// The quit sequence: going back, the TNC restored from RESTORE.TNC, the quit backup.
#include "app/quit.h"

#include <functional>
#include <optional>

#include "core/timestamp.h"
#include "fixture.h"
#include "persistence/backup.h"
#include "persistence/config.h"
#include "stations/tables.h"
#include "tnc/ports.h"

namespace vantro {
namespace {

using Station = testing::FilingStation;

constexpr const char* kRestore =
    "This first line is a note for the operator and is never sent.\r\n"
    "ECHO ON\r\n"
    "MCOM OFF\r\n"
    "FLOW ON\r\n";

// A TNC channel whose output outlives it: the program's end closes the channels.
class RecordingChannel : public platform::LoopbackChannel {
 public:
  explicit RecordingChannel(std::string& out) : LoopbackChannel(kTncBufferSize), out_(out) {}

 protected:
  void Send(std::string_view bytes) override { out_ += bytes; }

 private:
  std::string& out_;
};

struct Tnc {
  std::string written;
};

Tnc& AttachTnc(Station& st, Tnc& tnc) {
  st.p.ports.tnc = std::make_unique<RecordingChannel>(tnc.written);
  st.p.core.TncEnabled = kOn;
  return tnc;
}

// A link's channel: the TNC behind it is the program's own emulation.
class EmulatedTncChannel : public RecordingChannel {
 public:
  using RecordingChannel::RecordingChannel;
  bool EmulatedTnc() const override { return true; }
};

// Runs the quit sequence; true when it ended the program.  Unless told otherwise the settings
// are those last saved, so the quit has none to offer.
bool Quit(Station& st, bool settings_saved = true) {
  if (settings_saved) st.p.persist.SavedSettings = SettingsText(st.p);
  try {
    QuitSequence(st.p);
  } catch (const platform::ExitRequest&) {
    return true;
  }
  return false;
}

TEST(Quit, AnyKeyButQGoesBackWithoutSaving) {
  Station st;
  Tnc tnc;
  AttachTnc(st, tnc);
  st.WriteFile("RESTORE.TNC", kRestore);
  st.keys.Key("\r");
  EXPECT_FALSE(Quit(st));
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.keys.ScreenRow(0, 10)),
            "Hit RETURN to go back to program.  Hit Q to quit..");
  EXPECT_EQ(tnc.written, "");
  EXPECT_TRUE(st.tp.files.List("BAKS\\*.*").empty());
  EXPECT_EQ(st.p.core.PendingInput, " ");
}

TEST(Quit, QRestoresTheTncSavesTheBackupAndEnds) {
  Station st;
  MakeTimeStamp(st.p);
  Tnc tnc;
  AttachTnc(st, tnc);
  st.WriteFile("RESTORE.TNC", kRestore);
  st.p.core.UnprotoPath = "WIDE,GATE";
  st.keys.Key("q");
  st.keys.Answer("");  // the beacon stays every 120
  st.keys.Answer("");  // the backup keeps its name
  EXPECT_TRUE(Quit(st));

  EXPECT_EQ(tnc.written,
            "\x03"
            "B E 120\r"
            "UN APZVNT VIA WIDE1-1,WIDE2-1\r"
            "ECHO ON\rMCOM OFF\rFLOW ON\r"
            "AUTOLF ON\r");
  EXPECT_TRUE(st.Exists("BAKS/BACKUP.BK"));
  EXPECT_TRUE(st.tp.files.List("HSTS\\*.*").empty()) << "BACKUP.BK writes no history";
  EXPECT_EQ(st.keys.asked.at(2), "Enter NONE or filename if other than (BACKUP.BK)");
  // The beacon question was on screen, in its yellow box, when the answer was typed.
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.keys.ScreenRow(1, 12)),
            "VANTRO has enabled your TNC BEACON (with your position) every 20 mins (B E 120)");
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.keys.ScreenRow(1, 13)),
            "To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)");
  EXPECT_EQ(st.tp.screen.Point(320, 141), 14) << "the filled beacon box";
  testing::SaveScreen(st.tp.screen, "quit_restored");
}

TEST(Quit, TheBeaconTextsAreWrittenOnTheirBox) {
  Station st;
  Tnc tnc;
  AttachTnc(st, tnc);
  st.keys.Key("q");
  st.keys.Answer("");
  st.keys.Answer("NONE");
  EXPECT_TRUE(Quit(st));
  // The blanks of the texts' cells show the box's colour, not black bands across it.
  const int row12_middle = 11 * 14 + 7, row13_middle = 12 * 14 + 7;
  EXPECT_EQ(st.tp.screen.Point(627, row13_middle), 14);
  EXPECT_EQ(st.tp.screen.Point(4, row12_middle), 14);
  EXPECT_NE(st.tp.screen.Point(20, row12_middle), -1);
}

TEST(Quit, ALinkTncKeepsNoBeaconSoNoneIsClaimed) {
  Station st;
  Tnc tnc;
  st.p.ports.tnc = std::make_unique<EmulatedTncChannel>(tnc.written);
  st.p.core.TncEnabled = kOn;
  st.WriteFile("RESTORE.TNC", kRestore);
  st.keys.Key("q");
  st.keys.Answer("NONE");  // the backup question is the only one
  EXPECT_TRUE(Quit(st));
  EXPECT_EQ(tnc.written,
            "\x03"
            "ECHO ON\rMCOM OFF\rFLOW ON\rAUTOLF ON\r");
  EXPECT_EQ(st.tp.screen.TextDump().find("BEACON"), std::string::npos);
}

TEST(Quit, ChangedSettingsAreOfferedOnceAndEnterSavesThem) {
  Station st;
  st.p.core.MyAlias = "OLD";
  st.p.persist.SavedSettings = SettingsText(st.p);
  st.p.core.MyAlias = "NEW";  // changed since the save
  st.keys.Key("q");
  st.keys.Key("\r");  // the default: yes
  st.keys.Answer("NONE");
  EXPECT_TRUE(Quit(st, false));
  ASSERT_EQ(st.keys.asked.size(), 3u);
  EXPECT_EQ(st.keys.asked.at(1),
            "Settings changed since the last SETUP SAVE.  Save them now (Y/n) ? _");
  ASSERT_TRUE(st.Exists("CFIG65D.VNT"));
  EXPECT_NE(st.ReadFile("CFIG65D.VNT").find("NEW"), std::string::npos);
}

TEST(Quit, ChangedSettingsAnsweredNoAreNotWritten) {
  Station st;  // a new station: its settings were never saved
  st.keys.Key("q");
  st.keys.Key("n");
  st.keys.Answer("NONE");
  EXPECT_TRUE(Quit(st, false));
  EXPECT_FALSE(st.Exists("CFIG65D.VNT"));
}

TEST(Quit, PanningTheMapIsNoChangeOfSettings) {
  Station st;
  st.p.persist.SavedSettings = SettingsText(st.p);
  st.p.view.MapCenterLat += 1;
  st.p.view.ViewRange *= 2;
  st.keys.Key("q");
  st.keys.Answer("NONE");  // nothing else is asked
  EXPECT_TRUE(Quit(st, false));
}

TEST(Quit, BeaconAnswerAndAnAeaTnc) {
  Station st;
  Tnc tnc;
  AttachTnc(st, tnc);
  st.WriteFile("RESTORE.TNC", kRestore);
  st.p.core.TncIsAea = kOn;
  st.keys.Key("Q");
  st.keys.Answer("0");
  st.keys.Answer("NONE");
  EXPECT_TRUE(Quit(st));
  EXPECT_TRUE(
      tnc.written.starts_with("\x03"
                              "B E 0\rECHO ON\r"));
  EXPECT_TRUE(tnc.written.ends_with("ALFD ON\r"));
  EXPECT_TRUE(st.tp.files.List("BAKS\\*.*").empty()) << "NONE saves nothing";
}

TEST(Quit, MissingRestoreFileIsShownAndTheQuitGoesOn) {
  Station st;
  Tnc tnc;
  AttachTnc(st, tnc);
  st.keys.Key("Q");
  st.keys.Answer("");
  st.keys.Answer("");
  EXPECT_TRUE(Quit(st));
  EXPECT_EQ(testing::NotingKeyboard::Trim(st.keys.ScreenRow(0, 22)),
            "File RESTORE.TNC not found!...");
  EXPECT_EQ(tnc.written,
            "\x03"
            "B E 120\rAUTOLF ON\r");
  EXPECT_TRUE(st.Exists("BAKS/BACKUP.BK"));
}

// Garbage in RESTORE.TNC never reaches the TNC as commands; a huge file is cut short, so the
// quit ends within seconds; and the backup is on disk before the first restore line goes.
TEST(Quit, TheRestoreIsBoundedSkipsGarbageAndComesAfterTheBackup) {
  Station st;
  MakeTimeStamp(st.p);
  std::string written;
  bool backup_before_restore = false;
  class Watching : public platform::LoopbackChannel {
   public:
    Watching(std::string& out, std::function<void(std::string_view)> seen)
        : LoopbackChannel(kTncBufferSize), out_(out), seen_(std::move(seen)) {}

   protected:
    void Send(std::string_view bytes) override {
      seen_(bytes);
      out_ += bytes;
    }

   private:
    std::string& out_;
    std::function<void(std::string_view)> seen_;
  };
  st.p.ports.tnc = std::make_unique<Watching>(written, [&](std::string_view bytes) {
    if (bytes.starts_with("ECHO ON")) backup_before_restore = st.Exists("BAKS/BACKUP.BK");
  });
  st.p.core.TncEnabled = kOn;
  std::string restore = "note\r\nECHO ON\r\n\x01\x02junk\r\ncaf\xe9 au lait\r\n\r\nMCOM OFF\r\n" +
                        std::string(300, 'A') + "\r\n";
  for (int i = 0; i < 1000; ++i) restore += "BTEXT line " + std::to_string(i) + "\r\n";
  st.WriteFile("RESTORE.TNC", restore);
  st.keys.Key("Q");
  st.keys.Answer("");
  st.keys.Answer("");
  const double start = st.tp.clock.SecondsSinceMidnight();
  EXPECT_TRUE(Quit(st));
  EXPECT_LT(st.tp.clock.SecondsSinceMidnight() - start, 15) << "the quit stalled";
  EXPECT_TRUE(backup_before_restore);
  EXPECT_NE(written.find("ECHO ON\rMCOM OFF\rBTEXT line 0\r"), std::string::npos) << written;
  EXPECT_EQ(written.find("junk"), std::string::npos);
  EXPECT_EQ(written.find("caf"), std::string::npos);
  EXPECT_EQ(written.find("AAAA"), std::string::npos);
  EXPECT_EQ(written.find("BTEXT line 999"), std::string::npos);
  EXPECT_TRUE(written.ends_with("AUTOLF ON\r"));
}

TEST(Quit, WithoutATncOnlyTheBackupIsSaved) {
  Station st;
  st.WriteFile("RESTORE.TNC", kRestore);
  st.keys.Key("Q");
  st.keys.Answer("");
  EXPECT_TRUE(Quit(st));
  EXPECT_TRUE(st.Exists("BAKS/BACKUP.BK"));
}

// The end the operating system asks for (SIGINT, SIGTERM) saves as the quit does, asking
// nothing: the TNC gets its beacon at the quit's default and its own settings back, and the
// stations go into BACKUP.BK.
TEST(Quit, EndWithoutQuestionsRestoresTheTncAndSavesTheBackup) {
  Station st;
  MakeTimeStamp(st.p);
  Tnc tnc;
  AttachTnc(st, tnc);
  st.WriteFile("RESTORE.TNC", kRestore);
  AddLatest(st.p, "W3ADO-1");
  AddPosits(st.p, "W3ADO-1");
  bool ended = false;
  try {
    EndWithoutQuestions(st.p);
  } catch (const platform::ExitRequest& end) {
    ended = end.code == 0;
  } catch (const testing::OutOfAnswers& e) {
    FAIL() << "it asked: " << e.asked;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(tnc.written,
            "\x03"
            "B E 120\r"
            "ECHO ON\rMCOM OFF\rFLOW ON\r"
            "AUTOLF ON\r");
  ASSERT_TRUE(st.Exists("BAKS/BACKUP.BK"));
  EXPECT_NE(st.ReadFile("BAKS/BACKUP.BK").find("p,W3ADO-1"), std::string::npos);
}

// The backups one station's run leaves for the next.
void CopyBackups(const Station& from, Station& to) {
  std::filesystem::copy(
      from.tp.dir / "BAKS", to.tp.dir / "BAKS",
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Quitting, starting and quitting again without a load loses nothing: the first quit's backup
// is kept as the generation before, and FILE Load offers it.
TEST(Quit, HeardStationsSurviveAQuitStartQuitWithoutALoad) {
  Station first;
  MakeTimeStamp(first.p);
  for (const char* call : {"W3ADO-1", "KB3XYZ-9", "N3BAY"}) {
    AddLatest(first.p, call);
    AddPosits(first.p, call);
  }
  first.keys.Key("Q");
  first.keys.Answer("");
  ASSERT_TRUE(Quit(first));

  Station second;  // started, heard nothing, quit
  CopyBackups(first, second);
  MakeTimeStamp(second.p);
  second.keys.Key("Q");
  second.keys.Answer("");
  ASSERT_TRUE(Quit(second));

  Station third;
  CopyBackups(second, third);
  MakeTimeStamp(third.p);
  third.keys.Answer("BACKUP1");
  LoadBackup(third.p, BackupLoad::Append);
  const std::string listing = third.keys.ScreenRow(0, 6);
  EXPECT_NE(listing.find("BACKUP.BK"), std::string::npos) << listing;
  EXPECT_NE(listing.find("BACKUP1.BK"), std::string::npos) << listing;
  EXPECT_EQ(third.p.tables.LatestCount, 3);
  EXPECT_EQ(third.p.tables.PositsCount, 3);
}

// Each quit backup pushes the older ones one generation back; the tenth goes.
TEST(Quit, QuitBackupsKeepNineGenerations) {
  Station st;
  MakeTimeStamp(st.p);
  st.WriteFile("BAKS/BACKUP.BK", "newest");
  for (int g = 1; g <= 9; ++g)
    st.WriteFile("BAKS/BACKUP" + std::to_string(g) + ".BK", "generation " + std::to_string(g));
  st.keys.Answer("");
  SaveBackup(st.p, "BACKUP.BK");
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP1.BK"), "newest");
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP2.BK"), "generation 1");
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP9.BK"), "generation 8");
  EXPECT_FALSE(st.Exists("BAKS/BACKUP10.BK"));
  EXPECT_TRUE(st.ReadFile("BAKS/BACKUP.BK").starts_with("c,"));
}

// A run of quits, each with stations heard ("S": one station named after the quit) or with
// none ("."), and the quit generations left holding stations ("generation:quit").
struct QuitRun {
  const char* name;
  const char* quits;
  const char* kept;
  friend void PrintTo(const QuitRun& r, std::ostream* os) { *os << r.name; }
};

class QuitGenerations : public ::testing::TestWithParam<QuitRun> {};

// Which quit each generation that holds stations came from.
std::string GenerationsWithStations(const Station& st) {
  std::string kept;
  for (int n = 0; n <= 9; ++n) {
    const std::string name = n == 0 ? "BAKS/BACKUP.BK" : "BAKS/BACKUP" + std::to_string(n) + ".BK";
    if (!st.Exists(name)) continue;
    const std::string text = st.ReadFile(name);
    if (BackupStations(text) == 0) continue;
    const size_t at = text.find("\nl,QUIT");
    const std::string quit = text.substr(at + 7, text.find(' ', at) - at - 7);
    kept += (kept.empty() ? "" : " ") + std::to_string(n) + ":" + quit;
  }
  return kept;
}

// Sessions that heard nothing never push the newest backup that holds stations out of the nine
// generations; a session that heard stations moves everything back as before.
TEST_P(QuitGenerations, KeepTheNewestBackupWithStations) {
  const QuitRun& run = GetParam();
  Station st;
  MakeTimeStamp(st.p);
  const std::string quits = run.quits;
  for (size_t i = 0; i < quits.size(); ++i) {
    st.p.tables.LatestCount = st.p.tables.PositsCount = 0;
    if (quits[i] == 'S') AddLatest(st.p, "QUIT" + std::to_string(i));
    ASSERT_TRUE(SaveQuitBackup(st.p));
  }
  EXPECT_EQ(GenerationsWithStations(st), run.kept);
  EXPECT_FALSE(st.Exists("BAKS/BACKUP10.BK"));
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitGenerations,
    ::testing::Values(QuitRun{"stations_then_five_empty", "S.....", "5:0"},
                      QuitRun{"stations_then_nine_empty", "S.........", "9:0"},
                      QuitRun{"stations_then_ten_empty", "S..........", "9:0"},
                      QuitRun{"stations_then_twelve_empty", "S............", "9:0"},
                      QuitRun{"two_with_stations_then_ten_empty", "SS..........", "9:1"},
                      QuitRun{"older_stations_move_on_while_newer_are_kept", "S...S............",
                              "9:4"},
                      QuitRun{"stations_after_nine_empty_take_over", "S.........S", "0:10"},
                      QuitRun{"stations_between_empty_quits", "..S..", "2:2"},
                      QuitRun{"only_empty_quits", "...........", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// was, under its own name: the generations move only once the new backup is safely written.
TEST(Quit, AQuitBackupThatCannotBeWrittenKeepsTheLastOneInPlace) {
  Station st;
  MakeTimeStamp(st.p);
  st.WriteFile("BAKS/BACKUP.BK", "last good");
  st.WriteFile("BAKS/BACKUP1.BK", "the one before");
  // The new backup's staging file cannot be made: a folder stands in its place.
  std::filesystem::create_directory(st.tp.dir / "BAKS" / "BACKUP.NEW");
  st.keys.Answer("");
  SaveBackup(st.p, "BACKUP.BK");
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP.BK"), "last good");
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP1.BK"), "the one before");
  EXPECT_FALSE(st.Exists("BAKS/BACKUP2.BK"));
}

// How a quit ended: its status and message, or nothing when it went back to the program.
std::optional<platform::ExitRequest> QuitEnd(const std::function<void()>& quit) {
  try {
    quit();
  } catch (const platform::ExitRequest& end) {
    return end;
  }
  return std::nullopt;
}

// The staging file of the quit backup cannot be made: a folder stands in its place.
void BlockTheQuitBackup(Station& st) {
  std::filesystem::create_directory(st.tp.dir / "BAKS" / "BACKUP.NEW");
}

// A quit whose backup cannot be written says so, with the folder, and does not end: the
// operator goes back to the program, makes room and quits again.
TEST(QuitWithoutRoom, SaysWhyAndGoesBackToTheProgram) {
  Station st;
  MakeTimeStamp(st.p);
  st.p.persist.SavedSettings = SettingsText(st.p);
  BlockTheQuitBackup(st);
  st.keys.Key("q");
  st.keys.Answer("");
  st.keys.Key("\r");  // back to the program
  EXPECT_FALSE(QuitEnd([&] { QuitSequence(st.p); }));
  EXPECT_EQ(st.p.core.PendingInput, " ");
  const std::string screen = st.keys.screens.at(2);
  EXPECT_NE(screen.find("THE STATIONS ARE NOT SAVED"), std::string::npos) << screen;
  EXPECT_NE(screen.find((st.tp.dir / "BAKS").string()), std::string::npos) << screen;
  EXPECT_NE(st.keys.asked.at(2).find("N: quit WITHOUT saving"), std::string::npos);
  testing::SaveScreen(st.tp.screen, "quit_not_saved");

  std::filesystem::remove(st.tp.dir / "BAKS" / "BACKUP.NEW");
  st.keys.Key("q");
  st.keys.Answer("");
  const std::optional<platform::ExitRequest> end = QuitEnd([&] { QuitSequence(st.p); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0);
  EXPECT_TRUE(st.ReadFile("BAKS/BACKUP.BK").starts_with("c,"));
}

// Trying again fails again; only the explicit answer ends the program, and then not with 0.
TEST(QuitWithoutRoom, QuitsUnsavedOnlyWhenToldWithAFailingStatus) {
  Station st;
  MakeTimeStamp(st.p);
  st.p.persist.SavedSettings = SettingsText(st.p);
  BlockTheQuitBackup(st);
  st.keys.Key("q");
  st.keys.Answer("");
  st.keys.Key("q");  // try again
  st.keys.Answer("");
  st.keys.Key("n");  // quit without saving
  const std::optional<platform::ExitRequest> end = QuitEnd([&] { QuitSequence(st.p); });
  ASSERT_TRUE(end);
  EXPECT_NE(end->code, 0);
  EXPECT_NE(end->message.find("not saved"), std::string::npos) << end->message;
  EXPECT_NE(end->message.find((st.tp.dir / "BAKS").string()), std::string::npos);
  EXPECT_TRUE(st.keys.done());
}

// Ended by a signal, nobody can be asked: the end status says the stations were not saved.
TEST(QuitWithoutRoom, AnEndBySignalSaysSoInItsStatus) {
  Station st;
  MakeTimeStamp(st.p);
  BlockTheQuitBackup(st);
  const std::optional<platform::ExitRequest> end = QuitEnd([&] { EndWithoutQuestions(st.p); });
  ASSERT_TRUE(end);
  EXPECT_NE(end->code, 0);
  EXPECT_NE(end->message.find("not saved"), std::string::npos) << end->message;
}

// A run killed between the backup generations' moves and the last rename left the new
// backup staged: the next start puts it in its place before anything is written.
TEST(StagedBackup, ACompleteOneIsPutInPlaceAtStartUp) {
  Station st;
  MakeTimeStamp(st.p);
  const std::string complete = BackupText(st.p);
  st.WriteFile("BAKS/BACKUP.NEW", complete);
  st.WriteFile("BAKS/BACKUP1.BK", "the quit before");
  RecoverStagedBackup(st.p);
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP.BK"), complete);
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP1.BK"), "the quit before");
  EXPECT_FALSE(st.Exists("BAKS/BACKUP.NEW"));

  // Killed before the generations moved: they move now, as the quit would have moved them.
  st.WriteFile("BAKS/BACKUP.NEW", complete);
  RecoverStagedBackup(st.p);
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP.BK"), complete);
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP1.BK"), complete);
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP2.BK"), "the quit before");

  // A part of one is no backup: it is left alone.
  st.WriteFile("BAKS/BACKUP.NEW", complete.substr(0, complete.size() / 2));
  RecoverStagedBackup(st.p);
  EXPECT_TRUE(st.Exists("BAKS/BACKUP.NEW"));
  EXPECT_EQ(st.ReadFile("BAKS/BACKUP.BK"), complete);
}

}  // namespace
}  // namespace vantro
