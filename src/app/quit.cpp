// The quit sequence.
#include "app/quit.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/waits.h"
#include "persistence/backup.h"
#include "persistence/config.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

constexpr std::string_view kRestoreFile = "RESTORE.TNC";
constexpr int kExplainColour = 10;
constexpr int kBeaconBoxColour = 14;
constexpr int kRestoreColour = 12;
constexpr int kBeaconAnswerColumn = 74;
constexpr int kBeaconAnswerLength = 5;
constexpr int kBeaconTextColour = 0;
constexpr std::string_view kSaveSettingsQuestion =
    "Settings changed since the last SETUP SAVE.  Save them now (Y/n)";
// RESTORE.TNC holds a TNC's settings: a few dozen short command lines.  More lines, longer
// ones, or a restore running longer than this would only keep the quit from ending.
constexpr int kMostRestoreLines = 200;
constexpr size_t kMostRestoreLineLength = 128;
constexpr double kMostRestoreSeconds = 10;
// The end status when the operator chose to quit without the stations saved.
constexpr int kNotSavedStatus = 3;
constexpr std::string_view kFailedSaveChoice =
    "Q: try again   N: quit WITHOUT saving   any other key: back to the program";

// A line a TNC can take as a command: printable characters only, and not too long.
bool IsTncCommandLine(std::string_view line) {
  if (line.empty() || line.size() > kMostRestoreLineLength) return false;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if (u < ' ' || u > '~') return false;
  }
  return true;
}

int RowAt(const Program& p, double share) {
  return static_cast<int>(std::lround(share * p.core.ScreenRows));
}

void ShowQuitQuestion(Program& p) {
  static constexpr std::string_view kText[] = {
      "",
      " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
      " command.  To also save a Track History and Beacon log, you must give a name",
      " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
      " and HST files are saved.  Filenames include the date/time as follows:",
      "",
      "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST"};
  int row = 1;
  for (std::string_view line : kText) PrintText(p, row++, 1, line);
  p.io.screen.Box(0, 0, 639, static_cast<int>(117 * p.core.VertScale), kExplainColour, false);
  PrintText(p, RowAt(p, 0.4), 1, " Hit RETURN to go back to program.  Hit Q to quit..");
}

// The hardware TNC's beacon after the program: every 20 minutes unless the operator says
// (without `ask`, the default).
void TncBeacon(Program& p, bool ask) {
  CoreState& c = p.core;
  platform::Surface& s = p.io.screen;
  const double vs = c.VertScale;
  s.Box(0, static_cast<int>(140 * vs), 639, static_cast<int>(198 * vs), kBeaconBoxColour, true);
  // The texts sit on the box, in dark letters on its colour.  79 characters: from column 2 so
  // that the last one does not wrap onto the next row.
  s.Colour(kBeaconTextColour, kBeaconBoxColour);
  s.PrintAt(RowAt(p, 0.48), 2,
            "VANTRO has enabled your TNC BEACON (with your position) every 20 mins (B E 120)");
  s.PrintAt(RowAt(p, 0.52), 2,
            " To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)           ");
  s.Colour(c.TextColour, c.BackColour);
  std::string every;
  if (ask) {
    every = InputLine(p, "", kBeaconAnswerColumn, kBeaconAnswerLength).value_or("");
    ClearPromptLine(p);
  }
  if (every.empty()) every = "120";
  TncCommand(p, "B E " + every);
}

// Settings changed since the last SETUP SAVE are asked about once; Enter (or no answer) saves.
void OfferSettingsSave(Program& p) {
  if (!SettingsChangedSinceSave(p)) return;
  const std::string answer = Menu(p, kSaveSettingsQuestion);
  if (answer != "N") WriteConfig(p);
}

// The TNC back in command mode and its beacon set.  Without `ask` the beacon keeps the
// question's default.
void PrepareTncForRestore(Program& p, bool ask) {
  CoreState& c = p.core;
  PrintText(p, RowAt(p, 0.4), 1, std::string(80, ' '));
  SendCtrlC(p);
  Beep(p);
  // A TNC of its own keeps the beacon after the program ends; the links' emulated TNC ends
  // with the program, so there is no beacon to speak of.
  if (!p.ports.tnc || !p.ports.tnc->EmulatedTnc()) TncBeacon(p, ask);
  if (c.UnprotoPath.find("GATE") != std::string::npos) {
    TncCommand(p, "UN " + DestinationAndPath(kNewStationPath));
  }
}

// The TNC's own settings back from the file (its first line is a comment).  Lines that are
// no TNC command are skipped, and the restore stops after a bounded number of lines or time.
void RestoreTnc(Program& p, const std::optional<std::string>& restore) {
  CoreState& c = p.core;
  platform::Surface& s = p.io.screen;
  static constexpr std::string_view kRestoring[] = {
      // Without its outer blanks the first line fits the 80 columns.
      "VANTRO  has modified the following TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW",
      " HEADERLINE, LFADD, SCRN, and  AUTOLF.   It will restore these to your settings ",
      " as set in the  RESTORE.TNC file.   Use an EDITOR  to modify them  as you like. ",
      " If you have an AEA TNC,  use the N command to see what AEA commands were used. "};
  int row = c.ScreenRows - 8;
  for (std::string_view line : kRestoring) PrintText(p, row++, 1, line);
  int skipped = 0;
  bool cut = false;
  if (restore) {
    const std::vector<std::string_view> lines = TextLines(*restore);
    const double start = Clock(p);
    int sent = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
      if (sent >= kMostRestoreLines || Age(p, start) >= kMostRestoreSeconds) {
        cut = true;
        break;
      }
      if (!IsTncCommandLine(lines[i])) {
        if (!lines[i].empty()) ++skipped;
        continue;
      }
      TncCommand(p, lines[i]);
      ++sent;
    }
  }
  TncCommand(p, IsOn(c.TncIsAea) ? "ALFD ON" : "AUTOLF ON");
  if (skipped > 0 || cut) {
    std::string note =
        "RESTORE.TNC: " + std::to_string(skipped) + " lines skipped (not TNC commands)";
    if (cut) note += ", the rest not sent (too long)";
    PrintText(p, c.ScreenRows - 3, 2, note);
  }
  s.Box(0, static_cast<int>(15.3 * c.CharHeight), 639, 21 * c.CharHeight, kRestoreColour, false);
  p.io.host.Present();
}

// Waits for the answer to the quit question: true for Q.  Closing the window once more while
// the question is up counts as Q, so a window can always be closed without losing the backup.
bool QuitAnswered(Program& p) {
  p.io.host.Present();
  for (;;) {
    if (p.io.host.TakeCloseRequest()) return true;
    const std::string key = p.io.keyboard.ReadKey();
    if (!key.empty()) return UpperKey(key) == "Q";
    p.io.host.Idle(0.5, {});
  }
}

// What the operator does when the quit backup could not be written.
enum class AfterFailedSave { TryAgain, Back, QuitUnsaved };

// Says in words why the backup was not written and asks what next: the program does not end
// with the stations unsaved unless the operator says so.
AfterFailedSave AskAfterFailedSave(Program& p, const std::string& why) {
  const int row = RowAt(p, 0.6);
  auto line = [&p](int at, std::string text) {
    text.resize(80, ' ');
    PrintText(p, at, 1, text);
  };
  line(row, " THE STATIONS ARE NOT SAVED: BACKUP.BK could not be written in");
  line(row + 1, " " + why);
  line(row + 2, " Free some room (or make the folder writable) and try again, or go back.");
  FrameTextRows(p, row, row + 2, kRestoreColour);
  Beep(p);
  const std::string answer = Menu(p, kFailedSaveChoice);
  for (int r = row; r <= row + 2; ++r) line(r, "");
  if (answer == "Q") return AfterFailedSave::TryAgain;
  if (answer == "N") return AfterFailedSave::QuitUnsaved;
  return AfterFailedSave::Back;
}

// Back to the program from a quit that did not end: the TNC, already told to leave converse
// mode for the restore, is set up again.
void BackFromQuit(Program& p) {
  if (IsOn(p.core.TncEnabled) && p.ports.tnc) InitTnc(p);
  p.core.PendingInput = " ";  // back to the map
}

}  // namespace

void QuitSequence(Program& p) {
  CoreState& c = p.core;
  const std::optional<std::string> restore = p.io.files.ReadAll(kRestoreFile);
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(c.TextColour, c.BackColour);
  s.Cls(c.BackColour);
  c.DisplayPage = "OTHR";
  ShowQuitQuestion(p);
  // Shown after the screen is cleared, so that the operator sees it.
  if (!restore) PrintText(p, c.ScreenRows - 3, 2, "File RESTORE.TNC not found!...");
  if (!QuitAnswered(p)) {
    c.PendingInput = " ";  // back to the map
    return;
  }
  OfferSettingsSave(p);
  // The backup is written before the TNC's settings go back, so that nothing the restore
  // does (a slow TNC, a long file) can cost the stations.
  if (IsOn(c.TncEnabled)) PrepareTncForRestore(p, true);
  std::string why;
  while (!SaveBackup(p, "BACKUP.BK")) {
    why = WriteFailureText(p, kBackupFolder);
    const AfterFailedSave next = AskAfterFailedSave(p, why);
    if (next == AfterFailedSave::Back) return BackFromQuit(p);
    if (next == AfterFailedSave::QuitUnsaved) break;
    why.clear();
  }
  if (IsOn(c.TncEnabled)) RestoreTnc(p, restore);
  // The COM3 and COM4 ports need no undoing here: they are opened by name, not redirected.
  if (!why.empty()) ProgramEnd(p, kNotSavedStatus, "the stations were not saved: " + why);
  ProgramEnd(p);
}

void EndWithoutQuestions(Program& p) {
  const std::optional<std::string> restore = p.io.files.ReadAll(kRestoreFile);
  const bool tnc = IsOn(p.core.TncEnabled) && p.ports.tnc;
  // The stations first: a busy TNC (a flood of heard lines) cannot hold them up.
  const std::string why = SaveQuitBackup(p) ? "" : WriteFailureText(p, kBackupFolder);
  if (tnc) {
    PrepareTncForRestore(p, false);
    RestoreTnc(p, restore);
  }
  if (!why.empty()) ProgramEnd(p, kNotSavedStatus, "the stations were not saved: " + why);
  ProgramEnd(p);
}

}  // namespace vantro
