// Track-history and beacon-log files, and the choice of a replay file.
#include "persistence/logs.h"

#include <algorithm>

#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"

namespace vantro {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool LoggingFiles(const Program& p) {
  return IsOn(p.core.LogOn) || IsOn(p.persist.ForceLogFiles);
}

// A file already there (another session's, one of the same minute last month, or this
// session's own before the clock was set back) is added to, never replaced.
bool PutLogFile(Program& p, const std::string& path, std::string_view lines, bool again) {
  if (again || p.io.files.Exists(DiskName(path))) return AppendTextFile(p, path, lines);
  return WriteTextFile(p, path, lines);
}

template <class Records>
std::string RecordLines(const Records& records, int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    text += records[static_cast<size_t>(i)].Trimmed();
    text += kCrLf;
  }
  return text;
}

}  // namespace

void SaveTrackHistory(Program& p) {
  StationTables& t = p.tables;
  if (t.TrackHistoryCount < 1) return;
  if (LoggingFiles(p)) {
    const std::string name = "TK" + p.stamps.StationTime + ".HST";
    SaveNote(p, " | TRACK-HISTORY=" + name, true);
    p.persist.ForceLogFiles = kOff;
    const int last = std::min(t.TrackHistoryCount, t.TrackSlots() - 1);
    // Within the same minute the name is the same: the history goes on in that file.
    const std::string path = InFolder(kHistoryFolder, name);
    const std::string lines = RecordLines(t.TrackHistory, 1, last);
    if (!PutLogFile(p, path, lines, name == p.persist.LastHistoryFile)) return;
    p.persist.LastHistoryFile = name;
  }
  // Every new history starts with where every known station is.
  const int count = std::min(t.PositsCount, t.TrackSlots() - 1);
  for (int i = 1; i <= count; ++i)
    t.TrackHistory[static_cast<size_t>(i)] = t.PositsList[static_cast<size_t>(i)];
  t.TrackHistoryCount = count;
  Beep(p);
}

void SaveBeaconLog(Program& p) {
  StationTables& t = p.tables;
  if (t.BeaconLogCount < 1) return;
  if (LoggingFiles(p)) {
    const std::string name =
        (IsOn(p.core.DxClusterMode) ? "DX" : "BL") + p.stamps.StationTime + ".LOG";
    SaveNote(p, " | BEACON-LOG=" + name, true);
    p.persist.ForceLogFiles = kOff;
    const int last = std::min(t.BeaconLogCount, t.Slots() - 1);
    // A full log is saved after every new line.  Within the same minute the name is the same:
    // the file takes just the lines that came since the last save, instead of the whole log
    // again for each one (at APRS-IS rates the log would otherwise be rewritten many times a
    // second, and lines pushed out between two saves would be lost from the files).
    const std::string path = InFolder(kLogFolder, name);
    const bool again = name == p.persist.LastBeaconLogFile;
    if (again && t.BeaconLogUnsaved == 0) {
      Beep(p);
      return;
    }
    const int first = again ? std::max(1, last - t.BeaconLogUnsaved + 1) : 1;
    const std::string lines = RecordLines(t.BeaconLog, first, last);
    if (!PutLogFile(p, path, lines, again)) return;
    p.persist.LastBeaconLogFile = name;
    t.BeaconLogUnsaved = 0;
    // The blank line marks where this save ended; it moves up as new lines push old ones out.
    if (last > 1) t.BeaconLog[static_cast<size_t>(last - 1)].Clear();
  }
  Beep(p);
}

std::optional<std::string> ChooseReplayFile(Program& p) {
  platform::Surface& s = p.io.screen;
  s.Colour(p.core.TextColour, p.core.BackColour);
  s.Cls(p.core.BackColour);
  static constexpr std::string_view kText[] = {
      "Track history files are automatically saved when ever a system save (ctrl-S)",
      "is performed, or periodically whenever 100 position reports have been logged.",
      "Track history files are named TKddhhmm.HST where ddhhmm is the day, hour and",
      "minute that the file was saved. If several files result from one event, they",
      "can be concatenated together using any editor and renamed for easy recall.",
      "",
      "The following TRACK HISTORY files are in this directory:",
      ""};
  int row = 1;
  for (std::string_view line : kText) PrintText(p, row++, 1, line);
  ShowListing(p, std::string(kHistoryFolder) + "\\*.*", row, PromptRow(p) - 2);
  std::string name = AskLine(p, "Enter Filename desired");
  if (InStr(2, name, ".") == 0) name += ".HST";
  name = InFolder(kHistoryFolder, name);
  p.core.DisplayPage = "none";
  if (!p.io.files.ReadAll(DiskName(name))) {
    PromptNotice(p, "FILE ERROR!");
    return std::nullopt;
  }
  ClearPromptLine(p);
  return name;
}

}  // namespace vantro
