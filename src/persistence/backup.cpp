// Backup files: writing the snapshot, reading it back in replace or add mode, the FILE-Save
// and FILE-Load dialogs.
#include "persistence/backup.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/channels.h"
#include "core/display.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/waits.h"
#include "messaging/messages.h"
#include "persistence/logs.h"
#include "screens/lists.h"
#include "stations/tables.h"

namespace vantro {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kQuitBackup = "BACKUP.BK";
constexpr std::string_view kHeardEnd = ", 999";
constexpr int kHeardEndValue = 990;  // a heard-log number this high ends its line
constexpr int kMaxHeardColumnsLoaded = 22;
constexpr int kMaxHeardNumbers = 25;     // numbers read from one heard-log line
constexpr int kMaxBeaconLogLoaded = 48;  // with the default capacity
constexpr size_t kMaxSentLoaded = 8;
constexpr size_t kMaxReceivedLoaded = 22;
constexpr int kNoticeColour = 11;
constexpr int kSavedColour = 14;

// ---- Writing

void Line(std::string& text, std::string_view type, std::string_view rest) {
  text += type;
  text += ',';
  text += rest;
  text += kCrLf;
}

// The heard counts of one latest-list slot (0: the hour of each column) for columns
// 1..HeardColumn, then the end mark.
std::string HeardNumbers(const StationTables& t, int slot) {
  std::string text;
  const int last = std::min(t.HeardColumn, kHeardColumns - 1);
  for (int c = 1; c <= last; ++c) text += NumText(t.HeardCounts[c][slot]);
  return text + std::string(kHeardEnd);
}

// ---- Reading

// The next number of a heard-log line, passing over blanks and commas; nothing at the end of
// the line or at text that is not a number.
std::optional<double> NextNumber(std::string_view line, size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == ',')) ++pos;
  size_t end = pos;
  while (end < line.size() && line[end] != ' ' && line[end] != ',') ++end;
  const std::optional<double> v = NumberFrom(line.substr(pos, end - pos));
  pos = end;
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// What a load goes through line by line.
struct LoadState {
  bool replace = false;
  bool began_with_own = false;  // the backup's first latest record was the own station's
  int heard_row = 0;            // the HeardCounts slot the next "h" line fills
  MessageStores messages;
};

// The next slot of a list whose count is `count`; a full list keeps overwriting its last slot.
int NextSlot(int& count, int last) {
  count = std::min(count + 1, last);
  return count;
}

// How many beacon-log lines a load keeps: 48 with the default capacity, a whole log of a
// larger station.
int BeaconLogLoaded(const StationTables& t) {
  return t.Capacity > kDefaultCapacity ? t.Capacity : kMaxBeaconLogLoaded;
}

void ReadView(Program& p, std::string_view rest) {
  size_t pos = 0;
  double v[3];
  for (double& n : v) {
    const std::optional<double> x = NextNumber(rest, pos);
    if (!x) return;
    n = *x;
  }
  p.view.MapCenterLat = SingleValue(v[0]);
  p.view.MapCenterLon = SingleValue(v[1]);
  p.view.ViewRange = SingleValue(v[2]);
}

void ReadLatest(Program& p, LoadState& s, std::string_view rest) {
  StationTables& t = p.tables;
  const int slot = NextSlot(t.LatestCount, t.Capacity);
  t.LatestList[slot].Assign(rest);
  t.DigiList[slot].Clear();
  if (t.LatestCount == 1 && Field(t.LatestList[1], kColCall, kColCall + 8) ==
                                Field(t.LatestList[0], kColCall, kColCall + 8)) {
    t.LatestCount = 0;
    s.began_with_own = true;
  }
}

void ReadPosit(Program& p, std::string_view rest) {
  StationTables& t = p.tables;
  const int slot = NextSlot(t.PositsCount, t.Capacity);
  PositRecord& rec = t.PositsList[slot];
  rec.Assign(rest);
  // An object the operator was uplinking is an ordinary object once reloaded.
  if (rec.at(kColType) == '+') Put(rec, kColType, "*");
  // A fresh entry: no mark, no own send schedule.
  t.PositsMark[slot] = 0;
  t.PositsSendTime[slot] = 0;
  t.PositsSendInterval[slot] = 8;
}

void ReadHeard(Program& p, LoadState& s, std::string_view rest) {
  StationTables& t = p.tables;
  const int row = std::min(s.heard_row++, t.Capacity);
  // The call field is 10 characters and a comma (a call may hold a comma); a shorter one ends
  // at its comma.
  size_t pos = kColCallEnd + 1;
  if (rest.size() <= static_cast<size_t>(kColCallEnd) || rest[kColCallEnd] != ',') {
    pos = rest.find(',');
    if (pos == std::string_view::npos) return;
    ++pos;
  }
  for (int column = 1; column <= kMaxHeardNumbers; ++column) {
    const std::optional<double> v = NextNumber(rest, pos);
    if (!v) return;
    if (*v >= kHeardEndValue) {
      t.HeardColumn = std::min(column - 1, kMaxHeardColumnsLoaded);
      return;
    }
    t.HeardCounts[column][row] = static_cast<int16_t>(std::clamp(*v, 0.0, double{kMaxHeard}));
  }
}

void StoreText(std::vector<std::string>& texts, size_t cap, std::string_view text) {
  if (texts.size() < cap) {
    texts.emplace_back(text);
  } else {
    texts.back() = std::string(text);
  }
}

void ReadLine(Program& p, LoadState& s, std::string_view line) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return;
  line.remove_prefix(start);
  const size_t comma = line.find(',');
  const std::string_view type = line.substr(0, comma);
  const std::string_view rest = comma == std::string_view::npos ? "" : line.substr(comma + 1);
  StationTables& t = p.tables;
  MessageStores& m = s.messages;
  if (type == "c") {
    ReadView(p, rest);
  } else if (type == "l") {
    ReadLatest(p, s, rest);
  } else if (type == "p") {
    ReadPosit(p, rest);
  } else if (type == "a") {
    t.BeaconLog[NextSlot(t.BeaconLogCount, BeaconLogLoaded(t))].Assign(rest);
    ++t.BeaconLogUnsaved;  // not in this minute's log file yet
  } else if (type == "r" && s.replace) {
    m.Traffic[NextSlot(m.TrafficIndex, kTrafficSlots)].Assign(rest);
  } else if (type == "s" && s.replace && s.began_with_own) {
    StoreText(m.Sent, kMaxSentLoaded, rest);
  } else if (type == "t" && s.replace && s.began_with_own) {
    StoreText(m.Received, kMaxReceivedLoaded, rest);
  } else if (type == "h" && s.replace) {
    ReadHeard(p, s, rest);
  } else if (type == "n") {
    ContinueMessageNumbers(p, rest);
  }
  // Any other line is passed over.
}

// Replace mode starts from empty lists (the own records stay).
void EmptyTables(Program& p) {
  StationTables& t = p.tables;
  for (int i = 1; i <= t.LatestCount; ++i) t.DigiList[i].Clear();
  t.LatestCount = t.PositsCount = t.BeaconLogCount = t.BeaconLogUnsaved = 0;
  t.HeardColumn = 0;
  p.screens.DxMailCount = 0;
  // The indexes would point at other stations once the lists are refilled.
  t.HookedIndex = t.TrackedIndex = t.AlarmIndex = t.OwnGpsIndex = kNone;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string BackupText(const Program& p) {
  const StationTables& t = p.tables;
  const MessageStores m = TakeMessages(p);
  std::string text;
  Line(text, "c",
       NumText(p.view.MapCenterLat) + "," + NumText(p.view.MapCenterLon) + "," +
           NumText(p.view.ViewRange));
  for (int i = 0; i <= t.LatestCount; ++i) Line(text, "l", t.LatestList[i].Trimmed());
  for (const std::string& sent : m.Sent) Line(text, "s", sent);
  for (const std::string& received : m.Received) Line(text, "t", received);
  // The last own message number, so that the numbers go on after a restart.
  if (p.messaging.MsgNumber > 0) Line(text, "n", NumText(p.messaging.MsgNumber));
  for (int i = 1; i <= t.PositsCount; ++i) Line(text, "p", t.PositsList[i].Trimmed());
  for (int i = 1; i <= t.BeaconLogCount; ++i) Line(text, "a", t.BeaconLog[i].Trimmed());
  // The ring oldest first: the slot after the one written last, round to that one.
  const int current = std::clamp(m.TrafficIndex, 0, kTrafficSlots);
  for (int k = 1; k <= kTrafficSlots; ++k) {
    const int slot = (current + k - 1) % kTrafficSlots + 1;
    Line(text, "r", m.Traffic[static_cast<size_t>(slot)].Trimmed());
  }
  Line(text, "h", "TIME      ," + HeardNumbers(t, 0));
  for (int i = 1; i <= t.LatestCount; ++i)
    Line(text, "h",
         std::string(Field(t.LatestList[i], kColCall, kColCallEnd)) + "," + HeardNumbers(t, i));
  return text;
}

void ReadBackupText(Program& p, std::string_view text, bool replace) {
  LoadState s;
  s.replace = replace;
  if (replace) EmptyTables(p);
  for (std::string_view line : TextLines(text)) ReadLine(p, s, line);
  RebuildCallIndex(p.tables);
  if (replace) RestoreMessages(p, s.messages);
}

void ContinueMessageNumbers(Program& p, std::string_view number) {
  const std::optional<double> n = NumberFrom(Trim(number));
  if (!n || *n < 1 || *n > kMaxMsgNumber) return;
  p.messaging.MsgNumber = std::max(p.messaging.MsgNumber, static_cast<int>(*n));
}

void ContinueMessageNumbersFromQuitBackup(Program& p) {
  const std::optional<std::string> text = p.io.files.ReadAll(InFolder(kBackupFolder, kQuitBackup));
  if (!text) return;
  for (std::string_view line : TextLines(*text)) {
    if (line.starts_with("n,")) ContinueMessageNumbers(p, line.substr(2));
  }
}

std::string BackupLoadName(std::string_view answer, bool hf_mode) {
  std::string name = UpperKey(answer);
  if (name == "B") return std::string(kQuitBackup);
  if (AllDigits(name) && name.size() < 5 && !hf_mode) {
    name = "FREQ" + name;
  } else if (AllDigits(name) && name.size() < 7 && hf_mode) {
    name = "HF" + name;
  }
  if (InStr(2, name, ".") == 0) name += ".BK";
  return name;
}

std::string BackupSaveName(std::string_view answer, std::string_view default_name) {
  std::string name = answer.empty() ? std::string(default_name) : UpperKey(answer);
  if (InStr(3, name, ".") == 0) name += ".BK";
  return name;
}

int BackupStations(std::string_view text) {
  int latest = 0;
  for (std::string_view line : TextLines(text)) {
    const size_t start = line.find_first_not_of(' ');
    if (start != std::string_view::npos && line.substr(start).starts_with("l,")) ++latest;
  }
  return std::max(latest - 1, 0);
}

namespace {

// Quit backups older than the newest are kept as BACKUP1.BK (the quit before) to
// BACKUP9.BK, so that quitting twice without a load in between loses no station.
constexpr int kQuitGenerations = 9;

// The file name of quit generation `n`: 0 is BACKUP.BK itself.
std::string QuitGenerationName(int n) {
  return n == 0 ? std::string(kQuitBackup) : "BACKUP" + std::to_string(n) + ".BK";
}

std::string QuitGeneration(int n) {
  return InFolder(kBackupFolder, QuitGenerationName(n));
}

// The stations quit generation `n` holds (0 when it is missing or unreadable).
int GenerationStations(const platform::Files& files, int n) {
  const std::optional<std::string> text = files.ReadAll(QuitGeneration(n));
  return text ? BackupStations(*text) : 0;
}

// The youngest quit generation that holds stations, or nothing.
std::optional<int> NewestGenerationWithStations(const platform::Files& files) {
  for (int n = 0; n <= kQuitGenerations; ++n) {
    if (GenerationStations(files, n) > 0) return n;
  }
  return std::nullopt;
}

// Moves the quit backups one generation back before a new BACKUP.BK (holding stations or not,
// as `incoming_holds_stations` says) takes the place of `newest`.  Normally the oldest,
// BACKUP9.BK, goes.  When BACKUP9.BK is the only generation that holds stations and the new
// backup holds none, BACKUP8.BK (which holds none either) goes instead: sessions that heard
// nothing never push the last stations out of the nine generations.
void KeepQuitGenerations(Program& p, const std::string& newest, bool incoming_holds_stations) {
  const platform::Files& files = p.io.files;
  if (!files.Exists(newest)) return;
  int oldest_moved = kQuitGenerations - 1;
  if (!incoming_holds_stations && NewestGenerationWithStations(files) == kQuitGenerations)
    oldest_moved = kQuitGenerations - 2;
  for (int n = oldest_moved; n >= 1; --n) {
    if (files.Exists(QuitGeneration(n))) files.Replace(QuitGeneration(n), QuitGeneration(n + 1));
  }
  files.Replace(newest, QuitGeneration(1));
}

// Writes the backup `name` (as BackupSaveName gives it) and what goes with it; false when the
// backup could not be written.
bool WriteBackup(Program& p, const std::string& name);

// The quit backup is written whole as this first, then put in its place.
std::string StagedQuitBackup() {
  return InFolder(kBackupFolder, "BACKUP.NEW");
}

// A backup as BackupText writes it, to its last line: it begins with the map centre and
// ends with the heard numbers, the first of them the "TIME" line.
bool IsCompleteBackup(std::string_view text) {
  return text.starts_with("c,") && text.find("\nh,TIME") != std::string_view::npos &&
         text.ends_with("\r\n");
}

}  // namespace

bool SaveBackup(Program& p, std::string_view default_name) {
  BlankRow(p, MenuRow(p));
  PrintText(p, 2, 1,
            "Consider using the format FREQxxxx or HFxxxxx for saving stations on this freq");
  FrameTextRows(p, 2, 2, kNoticeColour);
  const std::string answer =
      AskLine(p, "Enter NONE or filename if other than (" + std::string(default_name) + ")");
  const std::string name = BackupSaveName(answer, default_name);
  ClearPromptLine(p);
  return WriteBackup(p, name);
}

bool SaveQuitBackup(Program& p) {
  return WriteBackup(p, std::string(kQuitBackup));
}

void RecoverStagedBackup(Program& p) {
  const platform::Files& files = p.io.files;
  const std::string staged = StagedQuitBackup();
  if (!files.Exists(staged)) return;
  const std::optional<std::string> text = files.ReadAll(staged);
  if (!text || !IsCompleteBackup(*text)) return;
  const std::string path = InFolder(kBackupFolder, kQuitBackup);
  KeepQuitGenerations(p, path, BackupStations(*text) > 0);
  files.Replace(staged, path);
}

namespace {

bool WriteBackup(Program& p, const std::string& name) {
  BlankRow(p, MenuRow(p));
  if (name != "NONE.BK") SaveNote(p, "SAVING BACKUP=" + name, false);
  const std::string path = InFolder(kBackupFolder, name);
  if (path == std::string(kBackupFolder) + "\\NONE.BK") return true;
  if (path == std::string(kBackupFolder) + "\\" + std::string(kQuitBackup)) {
    // The new quit backup is written whole first; only then do the older ones move down a
    // generation, so that a backup that cannot be written (a full disk) leaves the last
    // good one in place under its own name.
    const std::string staged = StagedQuitBackup();
    const std::string text = BackupText(p);
    if (!WriteTextFile(p, staged, text)) return false;
    KeepQuitGenerations(p, path, BackupStations(text) > 0);
    if (!p.io.files.Replace(staged, path)) return false;
  } else if (!WriteTextFile(p, path, BackupText(p))) {
    return false;
  }
  Beep(p);
  const int rows = p.core.ScreenRows;
  FrameTextRows(p, rows - 2, rows - 1, kSavedColour);
  if (path.ends_with(kQuitBackup)) return true;
  // A backup under its own name keeps this evening's tracks and beacons with it.
  p.persist.ForceLogFiles = kOn;
  SaveTrackHistory(p);
  p.persist.ForceLogFiles = kOn;
  SaveBeaconLog(p);
  return true;
}

}  // namespace

std::optional<HeldBackup> NewestBackupWithStations(const Program& p) {
  const platform::Files& files = p.io.files;
  for (int n = 0; n <= kQuitGenerations; ++n) {
    const int stations = GenerationStations(files, n);
    if (stations > 0)
      return HeldBackup{QuitGenerationName(n), stations, files.ModifiedAt(QuitGeneration(n))};
  }
  return std::nullopt;
}

bool ReadBackupFile(Program& p, std::string_view name, bool replace) {
  const std::string path = InFolder(kBackupFolder, name);
  const std::optional<std::string> text = ReadTextFile(p, path);
  if (!text) return false;
  if (name != kQuitBackup) {
    // Fades would hide the stations just loaded; they come back on an hour later.
    p.core.FadeOn = kOff;
    p.loop.FadeOffTime = Clock(p);
  }
  ReadBackupText(p, *text, replace);
  return true;
}

void FileSaveBackup(Program& p) {
  const std::string& last = p.persist.LastFrequencyFile;
  SaveBackup(p, last.empty() ? "BK" + p.stamps.StationTime + ".BK" : last);
}

void LoadBackup(Program& p, BackupLoad mode) {
  CoreState& c = p.core;
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(c.TextColour, c.BackColour);
  s.Cls(c.BackColour);
  c.DisplayPage = "OTHR";
  static constexpr std::string_view kText[] = {
      "", "The following backup files are available.  Typically you save files for special",
      "events and for each frequency you monitor.  To facilitate reloading frequency ",
      "files, you only need to type the numeric digits (for the band you are on).", ""};
  int row = 1;
  for (std::string_view line : kText) PrintText(p, row++, 1, line);
  ShowListing(p, std::string(kBackupFolder) + "\\*.*", row, PromptRow(p) - 2);
  const std::string answer = AskLine(p, "Enter file for reload (B for BACKUP or CR for none):");
  if (answer.empty()) {
    PromptNotice(p, "load aborted... ");
    c.PendingInput = " ";  // back to the map
    return;
  }
  const std::string name = BackupLoadName(answer, IsOn(c.HfMode));
  if (name.starts_with("FREQ") || name.starts_with("HF")) p.persist.LastFrequencyFile = name;
  // Lists with nothing in them are replaced whatever was asked; the last key then reads as the
  // Load command's, as if that had been asked.
  const bool empty = p.tables.PositsCount < 1 || p.tables.LatestCount < 1;
  const bool replace = empty || mode == BackupLoad::Replace;
  if (!ReadBackupFile(p, name, replace)) return;
  c.LastKey = replace ? "L" : "A";
  ClearPromptLine(p);
  MarkMapForRedraw(p);
  ShowLatest(p);
  RefreshMessageArea(p);
  c.LastKeyTime = Clock(p);
  c.ErrorFlag = 0;
}

}  // namespace vantro
