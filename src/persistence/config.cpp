// The configuration file: its 66 lines in one list that both the writer and the reader walk,
// so the two cannot drift apart; the start-up load and the SETUP SAVE.
#include "persistence/config.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/display.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "screens/status.h"

namespace vantro {

namespace {

// No line the program writes comes near this; a longer one is not a configuration line.
constexpr size_t kLongestLine = 255;
constexpr int kReservedNumberLines = 4;  // lines 32 to 35
constexpr int kPrintZone = 14;           // line 46: numbers start in columns 1, 15, 29, ...
constexpr std::string_view kMaxPeriodNote = ", Maximum time period between packets";
constexpr std::string_view kMapListPrefix = "MAPLIST";
constexpr std::string_view kCrLf = "\r\n";
// The quick-recall views the file keeps (entry 1, the USA, is built in).
constexpr int kFileViews[] = {3, 5, 7, 9};

// Reads a number as the file has it: leading blanks skipped, the number ending at a blank, a
// comma or the end.  `pos` moves past it.  Nothing when the text there is not a number; an
// empty rest of the line reads as 0.
std::optional<double> TakeNumber(std::string_view line, size_t& pos) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  size_t end = pos;
  while (end < line.size() && line[end] != ' ' && line[end] != ',') ++end;
  const std::string_view token = line.substr(pos, end - pos);
  pos = end;
  if (token.empty()) return 0.0;
  return NumberFrom(token);
}

// A flag: any non-zero value counts as on, so one that is not a whole number is on.
int FlagValue(double v) {
  if (v == 0) return kOff;
  if (!(std::fabs(v) < std::numeric_limits<int>::max())) return kOn;
  const int n = static_cast<int>(v);
  return n == 0 ? kOn : n;
}

// A whole-number setting such as the screen rows or the DF kind.
int IntValue(double v) {
  constexpr double kLimit = std::numeric_limits<int>::max();
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::fmax(-kLimit, std::fmin(kLimit, v)));
}

// Line 46 holds the weather settings in this order.
AlarmSettings AlarmSettingsOf(const WeatherState& w) {
  return {
      w.HighTempLimit, w.LowTempLimit, w.RainLimit, w.WindLimit, static_cast<double>(w.MetricWx),
      w.AlarmRange};
}
void SetAlarmSettings(WeatherState& w, const AlarmSettings& a) {
  w.HighTempLimit = a[0];
  w.LowTempLimit = a[1];
  w.RainLimit = a[2];
  w.WindLimit = a[3];
  w.MetricWx = FlagValue(a[4]);
  w.AlarmRange = a[5];
}

// The text of line 46: each number but the last padded to the next print zone.
std::string ZonedNumbers(const AlarmSettings& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    line += NumText(values[i]);
    if (i + 1 < values.size()) {
      const size_t zone_end = (line.size() + kPrintZone - 1) / kPrintZone * kPrintZone;
      line.resize(zone_end, ' ');
    }
  }
  return line;
}

// Writes each line in the file's form.
class ConfigWriter {
 public:
  template <int W>
  void Record(FixedRecord<W>& rec) {
    Line(rec.Trimmed());
  }
  void Field(std::string& text) { Line(text); }
  void WholeLine(std::string& text) { Line(text); }
  template <class T>
  void Number(T& value, std::string_view note = {}) {
    Line(NumText(value) + std::string(note));
  }
  void Flag(int& value) { Line(NumText(value)); }
  void Int(int& value) { Line(NumText(value)); }
  void ReservedField() { Line(""); }
  void ReservedNumber() { Line(NumText(0)); }
  void Zones(AlarmSettings& values) { Line(ZonedNumbers(values)); }
  void View(ViewPoint& v) { Line(NumText(v.Lat) + NumText(v.Lon) + NumText(v.Range)); }
  bool Took() const { return false; }

  std::string text;

 private:
  void Line(std::string_view line) {
    text += line;
    text += kCrLf;
  }
};

// Reads each line by its rule.  A line that cannot be read (text where a number belongs, a line
// longer than any the program writes) leaves its setting as it was and the reading goes on, so
// one bad line costs one setting; the first such line is remembered for the report.  A file
// that ends early stops the reading: the missing lines leave their settings as they were.
class ConfigReader {
 public:
  explicit ConfigReader(std::string_view text) : lines_(TextLines(text)) {}

  template <int W>
  void Record(FixedRecord<W>& rec) {
    if (auto line = Next()) rec.Assign(*line);
  }
  // Up to the first comma, leading blanks skipped.
  void Field(std::string& text) {
    if (auto line = Next()) text = FieldOf(*line);
  }
  void WholeLine(std::string& text) {
    if (auto line = Next()) text = *line;
  }
  template <class T>
  void Number(T& value, std::string_view = {}) {
    if (auto v = NumberLine()) value = static_cast<T>(SingleValue(*v));
  }
  void Flag(int& value) {
    if (auto v = NumberLine()) value = FlagValue(*v);
  }
  void Int(int& value) {
    if (auto v = NumberLine()) value = IntValue(*v);
  }
  void ReservedField() { Next(); }
  void ReservedNumber() { NumberLine(); }
  void Zones(AlarmSettings& values) {
    AlarmSettings read{};
    if (Numbers(read.data(), read.size())) {
      for (size_t i = 0; i < read.size(); ++i) values[i] = SingleValue(read[i]);
    }
  }
  void View(ViewPoint& v) {
    double read[3];
    if (Numbers(read, 3)) {
      v.Lat = SingleValue(read[0]);
      v.Lon = SingleValue(read[1]);
      v.Range = SingleValue(read[2]);
    }
  }
  // Whether the last line asked for was read.
  bool Took() const { return took_; }
  // 62 when the text ended early, else 2 when a line could not be read, else 0.
  int error() const { return past_end_ ? kErrPastEnd : first_bad_line_ != 0 ? kErrSyntax : 0; }
  int first_bad_line() const { return first_bad_line_; }

 private:
  static std::string FieldOf(std::string_view line) {
    size_t start = 0;
    while (start < line.size() && line[start] == ' ') ++start;
    line.remove_prefix(start);
    return std::string(line.substr(0, line.find(',')));
  }

  std::optional<std::string_view> Next() {
    took_ = false;
    if (next_ >= lines_.size()) {
      past_end_ = true;
      return std::nullopt;
    }
    const std::string_view line = lines_[next_++];
    if (line.size() > kLongestLine) {
      NoteBadLine();
      return std::nullopt;
    }
    took_ = true;
    return line;
  }

  // The line just taken could not be read.
  void NoteBadLine() {
    if (first_bad_line_ == 0) first_bad_line_ = static_cast<int>(next_);
  }

  std::optional<double> NumberLine() {
    double v = 0;
    return Numbers(&v, 1) ? std::optional<double>(v) : std::nullopt;
  }

  // `count` numbers from one line; the rest of the line after them is passed over.
  bool Numbers(double* out, size_t count) {
    const std::optional<std::string_view> line = Next();
    if (!line) return false;
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 && pos < line->size() && (*line)[pos] == ',') ++pos;
      const std::optional<double> v = TakeNumber(*line, pos);
      if (!v) {
        took_ = false;
        NoteBadLine();
        return false;
      }
      out[i] = *v;
    }
    return true;
  }

  std::vector<std::string_view> lines_;
  size_t next_ = 0;
  bool took_ = false;
  bool past_end_ = false;
  int first_bad_line_ = 0;
};

// The 66 lines in their order, each by its rule; the reader's fix-ups follow the lines they
// belong to.
template <class Io>
void ConfigLines(Program& p, Io& io) {
  CoreState& c = p.core;
  MapView& v = p.view;

  // Lines 1 and 2: the own position and beacon records.  The position record is stamped with
  // the time of this run, and it names the station.
  PositRecord& own = p.tables.PositsList[0];
  io.Record(own);
  if (io.Took()) {
    PutField(own, kColTime, kColTimeEnd, p.stamps.StationTime);
    c.MyCall = std::string(Field(own, kColCall, kColCall + 8));
  }
  io.Record(p.tables.LatestList[0]);

  // Lines 3 to 10: the map list and the TNC.  The map list is always a "MAPLIST" file.
  io.Field(c.MapListName);
  if (io.Took() && !c.MapListName.starts_with(kMapListPrefix)) c.MapListName = "MAPLIST.VNT";
  io.Field(c.TncPortName);
  io.Field(c.TncMode);
  io.Flag(c.TncIsAea);
  io.Flag(c.TncIsKam);
  io.Flag(c.TncEnabled);
  io.Field(c.TncBaud);
  io.Flag(c.LoranMode);

  // Lines 11 to 16: the view, the longest packet spacing, the path, a reserved line.
  io.Number(v.MapCenterLat);
  io.Number(v.MapCenterLon);
  io.Number(v.ViewRange);
  io.Number(c.MaxPacketPeriod, kMaxPeriodNote);
  io.WholeLine(c.UnprotoPath);
  io.ReservedField();

  // Lines 17 to 35: band, the device and its port, five reserved numbers.
  io.Flag(c.HfMode);
  io.Flag(c.GpsMode);
  io.Field(c.DevicePortName);
  io.Flag(c.SinglePortMode);
  io.Flag(c.HspMode);
  io.Field(c.DeviceBaud);
  io.Flag(c.WxMode);
  io.Number(p.weather.RainCalibration);
  io.Int(c.DfMode);
  io.Flag(c.StreetsMode);
  io.Number(c.DeviceRefreshPeriod);
  io.Number(c.DeviceTxPeriod);
  io.Flag(c.DgpsMode);
  io.Flag(c.ArnavMode);
  // Line 31: the minutes an unanswered message is repeated, 0 for the default (older files
  // hold 0 there).
  MessagingState& m = p.messaging;
  double give_up = m.MsgGiveUpMinutes == kDefaultMsgGiveUpMinutes ? 0 : m.MsgGiveUpMinutes;
  io.Number(give_up);
  if (io.Took()) m.MsgGiveUpMinutes = give_up > 0 ? give_up : kDefaultMsgGiveUpMinutes;
  for (int i = 0; i < kReservedNumberLines; ++i) io.ReservedNumber();

  // Lines 36 to 49: clock, packet and sound modes, the weather alarms, alias, screen, mouse.
  io.Number(c.TimeZone);
  io.Flag(c.ClockIsZulu);
  int only_aprs = IsOn(c.OtherPkts) ? kOff : kOn;  // the file keeps the inverse of OtherPkts
  io.Flag(only_aprs);
  if (io.Took()) c.OtherPkts = IsOn(only_aprs) ? kOff : kOn;
  io.Flag(c.BeepsOff);
  io.Flag(c.ScreenSaverOn);
  io.Flag(c.DxClusterMode);
  io.Number(c.CwSpeed);
  io.Flag(p.screens.CwDxFreqs);
  io.Int(p.dx.DxFilter);
  io.Flag(p.transmit.AmtorMode);
  AlarmSettings alarms = AlarmSettingsOf(p.weather);
  io.Zones(alarms);
  SetAlarmSettings(p.weather, alarms);
  io.Field(c.MyAlias);
  io.Int(c.MaxScreenRows);
  io.Flag(c.MouseMode);

  // Lines 50 to 62: the saved digipeater paths; 63 to 66: the quick-recall views.
  for (DigipathRecord& path : p.link.SavedDigipaths) io.Record(path);
  for (int n : kFileViews) io.View(v.SavedViews[static_cast<size_t>(n)]);
}

}  // namespace

std::string ConfigText(Program& p) {
  ConfigWriter writer;
  ConfigLines(p, writer);
  return writer.text;
}

int ReadConfigText(Program& p, std::string_view text, int* first_bad_line) {
  ConfigReader reader(text);
  ConfigLines(p, reader);
  if (first_bad_line) *first_bad_line = reader.first_bad_line();
  return reader.error();
}

void LoadConfig(Program& p) {
  const std::string name = p.core.ConfigFileName;
  const std::optional<std::string> text = ReadTextFile(p, name);
  if (!text) return;
  int bad_line = 0;
  const int error = ReadConfigText(p, *text, &bad_line);
  if (bad_line != 0) FileError(p, name + " line " + std::to_string(bad_line), kErrSyntax);
  if (error == kErrPastEnd) {
    FileError(p, name, kErrPastEnd);
  } else {
    // Read to its end: every good line counted, so the station keeps its settings and no
    // questions are asked.
    p.core.ErrorFlag = 0;
    // A file with a bad line holds other settings than these: the quit offers to save them.
    if (bad_line == 0) p.persist.SavedSettings = SettingsText(p);
  }
}

std::string SettingsText(Program& p) {
  constexpr size_t kOwnRecordLines = 2, kFirstViewLine = 11, kLastViewLine = 13;
  const std::string text = ConfigText(p);
  std::string settings;
  size_t line = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view entry(text.data() + start, end - start);
    start = end + 1;
    ++line;
    if (line >= kFirstViewLine && line <= kLastViewLine) continue;
    if (line <= kOwnRecordLines) {
      // The call, then the position or status text: the time stamps between change by themselves.
      settings += std::string(entry.substr(0, std::min<size_t>(entry.size(), kColCallEnd)));
      if (entry.size() >= kColZone) settings += std::string(entry.substr(kColZone));
    } else {
      settings += std::string(entry);
    }
    settings += '\n';
  }
  return settings;
}

bool SettingsChangedSinceSave(Program& p) {
  return p.persist.SavedSettings != SettingsText(p);
}

void WriteConfig(Program& p) {
  PrintText(p, p.core.ScreenRows - 2, 1, " Saving Config to " + p.core.ConfigFileName + "...");
  p.io.host.Present();
  if (WriteTextFile(p, p.core.ConfigFileName, ConfigText(p)))
    p.persist.SavedSettings = SettingsText(p);
}

std::string ConfigNameForAnswer(std::string_view old_name, std::string_view answer) {
  std::string extension(answer.empty() ? "VNT" : answer);
  if (extension.starts_with('/')) extension.erase(0, 1);
  extension.resize(3, ' ');
  const size_t dot = old_name.find('.');
  const std::string stem = dot == std::string_view::npos ? std::string(old_name) + "."
                                                         : std::string(old_name, 0, dot + 1);
  return stem + extension;
}

void SaveConfig(Program& p) {
  const int rows = p.core.ScreenRows;
  PrintText(p, rows - 1, 1,
            " You may specify a 3 char extension to your CFIG filename so that when you  ");
  PrintText(p, rows, 1,
            " start VANTRO from the command line, a /XXX switch chooses your CFIG file.");
  const std::string answer =
      AskLine(p, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VNT)");
  std::string& name = p.core.ConfigFileName;
  name = ConfigNameForAnswer(name, answer);
  ClearPromptLine(p);
  // The explanation is done with: its rows go back to the status line and the message row.
  BlankRow(p, rows - 1);
  BlankRow(p, rows);
  WriteConfig(p);
  p.view.StartupView = {p.view.MapCenterLat, p.view.MapCenterLon, p.view.ViewRange};
  DrawStatusLine1(p);
}

}  // namespace vantro
