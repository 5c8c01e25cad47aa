// Track-history and beacon-log files, and the choice of a replay file.
#include "persistence/logs.h"

#include <algorithm>
#include <unordered_set>

#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "platform/text.h"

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

// A position record as the history files compare it: a hash of the record without the time
// it was heard (which changes each time a fixed station is heard again).  Two records that
// differ share a hash once in billions of billions; the cost would be one station missing from
// one snapshot.
size_t FiledKey(const PositRecord& record) {
  std::string key(Field(record, kColCall, kColCallEnd));
  key += RightTrimmed(FieldFrom(record, kColTimeEnd + 1));
  return std::hash<std::string>{}(key);
}

// A new history begins with where the known stations are: after a history file, only those
// whose record changed since the files last held it (the file just written, or the history
// before it); with no file, every one.
void StartHistoryAgain(Program& p, int written, bool filed) {
  StationTables& t = p.tables;
  std::unordered_set<size_t>& before = p.persist.FiledPositions;
  std::unordered_set<size_t> just_written;
  if (filed) {
    for (int i = 1; i <= written; ++i)
      just_written.insert(FiledKey(t.TrackHistory[static_cast<size_t>(i)]));
  }
  std::unordered_set<size_t> now;
  const int count = std::min(t.PositsCount, t.TrackSlots() - 1);
  int held = 0;
  for (int i = 1; i <= count; ++i) {
    const PositRecord& record = t.PositsList[static_cast<size_t>(i)];
    const size_t key = FiledKey(record);
    const bool known = filed && (before.contains(key) || just_written.contains(key));
    if (!known) t.TrackHistory[static_cast<size_t>(++held)] = record;
    now.insert(key);
  }
  t.TrackHistoryCount = held;
  before = std::move(now);
}

// The names the saves give: two letters, the six digits of the day, hour and minute, and the
// extension ("TK201200.HST", "BL201200.LOG", "DX201200.LOG"), in any case.
bool SavedName(std::string_view name, std::string_view first, std::string_view second,
               std::string_view extension) {
  if (name.size() != 12 || Upper(name.substr(8)) != extension) return false;
  const std::string head = Upper(name.substr(0, 2));
  if (head != first && head != second) return false;
  return std::all_of(name.begin() + 2, name.begin() + 8,
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool HistoryFileName(std::string_view name) {
  return SavedName(name, "TK", "TK", ".HST");
}

bool BeaconLogFileName(std::string_view name) {
  return SavedName(name, "BL", "DX", ".LOG");
}

}  // namespace

void SaveTrackHistory(Program& p) {
  StationTables& t = p.tables;
  if (t.TrackHistoryCount < 1) return;
  const int last = std::min(t.TrackHistoryCount, t.TrackSlots() - 1);
  bool filed = false;
  if (LoggingFiles(p)) {
    const std::string name = "TK" + p.stamps.StationTime + ".HST";
    SaveNote(p, " | TRACK-HISTORY=" + name, true);
    p.persist.ForceLogFiles = kOff;
    // Within the same minute the name is the same: the history goes on in that file.
    const std::string path = InFolder(kHistoryFolder, name);
    const std::string lines = RecordLines(t.TrackHistory, 1, last);
    if (!PutLogFile(p, path, lines, name == p.persist.LastHistoryFile)) return;
    p.persist.LastHistoryFile = name;
    filed = true;
  }
  StartHistoryAgain(p, last, filed);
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
    // A full log is saved after every new line.  Once this session has written a log file, a
    // save takes just the lines that came since the last one, into this minute's file (new or
    // not), instead of the whole log again: at APRS-IS rates the log would otherwise be
    // written out whole every minute and rewritten many times a second, and lines pushed out
    // between two saves would be lost from the files.
    const std::string path = InFolder(kLogFolder, name);
    const bool before = !p.persist.LastBeaconLogFile.empty();
    if (before && t.BeaconLogUnsaved == 0) {
      Beep(p);
      return;
    }
    const int first = before ? std::max(1, last - t.BeaconLogUnsaved + 1) : 1;
    const std::string lines = RecordLines(t.BeaconLog, first, last);
    if (!PutLogFile(p, path, lines, name == p.persist.LastBeaconLogFile)) return;
    p.persist.LastBeaconLogFile = name;
    t.BeaconLogUnsaved = 0;
    // The blank line marks where this save ended; it moves up as new lines push old ones out.
    if (last > 1) t.BeaconLog[static_cast<size_t>(last - 1)].Clear();
  }
  Beep(p);
}

int RemoveExpiredLogFiles(Program& p) {
  p.persist.RetentionDay = p.io.clock.Now().day;
  if (p.persist.LogKeepDays <= 0) return 0;
  const double seconds = p.persist.LogKeepDays * 86400.0;
  return p.io.files.RemoveOlderThan(kHistoryFolder, HistoryFileName, seconds) +
         p.io.files.RemoveOlderThan(kLogFolder, BeaconLogFileName, seconds);
}

void ExpireLogFilesOnNewDay(Program& p) {
  if (p.io.clock.Now().day != p.persist.RetentionDay) RemoveExpiredLogFiles(p);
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

void AddTrackHistory(Program& p, int slot) {
  StationTables& t = p.tables;
  if (slot < 0 || slot >= t.Slots()) return;
  const int slots = t.TrackSlots();
  if (t.TrackHistoryCount >= slots - 2) SaveTrackHistory(p);
  // When the history could not be written (no HSTS folder, say) it is still full: the oldest
  // record makes room so the table never runs past its last slot.
  if (t.TrackHistoryCount >= slots - 1) {
    for (int i = 1; i < slots - 1; ++i) t.TrackHistory[i] = t.TrackHistory[i + 1];
    t.TrackHistoryCount = slots - 2;
    // What went may be a station the files were counted on to get: the next history begins
    // with every station again.
    p.persist.FiledPositions.clear();
  }
  ++t.TrackHistoryCount;
  t.TrackHistory[t.TrackHistoryCount] = t.PositsList[slot];
}

}  // namespace vantro
