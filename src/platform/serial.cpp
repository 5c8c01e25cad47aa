// The receive buffer shared by every transport, the COM port map and the opener of the
// program's ports.
#include "platform/serial.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/link/open.h"
#include "platform/options.h"
#include "platform/serial_transports.h"

namespace vantro::platform {

int SerialChannel::Waiting() {
  if (!closed_) Pump();
  return static_cast<int>(Buffered());
}

std::string SerialChannel::Read(int n) {
  size_t count = n > 0 ? std::min(static_cast<size_t>(n), Buffered()) : 0;
  std::string out = buffer_.substr(head_, count);
  head_ += count;
  // What was read is let go when the buffer empties, or in one move once it is the larger part.
  if (head_ == buffer_.size()) {
    buffer_.clear();
    head_ = 0;
  } else if (head_ > buffer_.size() / 2) {
    buffer_.erase(0, head_);
    head_ = 0;
  }
  if (Buffered() < buffer_size_) dropping_ = false;
  return out;
}

void SerialChannel::Write(std::string_view text) {
  if (closed_ || text.empty()) return;
  Send(text);
}

bool SerialChannel::TakeOverflow() {
  return std::exchange(overflow_, false);
}

std::string SerialChannel::TakeError() {
  return std::exchange(error_, std::string());
}

bool SerialChannel::TakeIoError() {
  return std::exchange(io_error_, false);
}

void SerialChannel::ReportIoError(const std::string& text) {
  io_error_ = true;
  ReportError(text);
}

void SerialChannel::Deliver(std::string_view bytes) {
  size_t room = buffer_size_ > Buffered() ? buffer_size_ - Buffered() : 0;
  size_t take = std::min(room, bytes.size());
  buffer_.append(bytes.substr(0, take));
  if (take < bytes.size()) {
    // One report per filling: later drops before the reader makes room say nothing new.
    if (!dropping_) overflow_ = true;
    dropping_ = true;
  }
}

void SerialChannel::ReportError(const std::string& text) {
  if (error_.empty()) error_ = text;
}

void SerialChannel::MarkClosed(const std::string& why) {
  if (closed_) return;
  closed_ = true;
  ReportError(why);
}

std::unique_ptr<SerialChannel> OpenChannel(const std::string& spec, int baud, size_t buffer_size,
                                           const Clock& clock, std::string* error,
                                           const link::LinkSettings& links) {
  std::string why;
  std::unique_ptr<SerialChannel> channel;
  auto starts = [&](std::string_view prefix) { return spec.rfind(prefix, 0) == 0; };
  // A serial port brings a few hundred characters a second; a network link, a program or a
  // recording can bring a full APRS-IS feed, and gets a buffer for that.  gpsd brings a GPS's
  // sentences, of which only the newest matter: it keeps the device's buffer.
  const bool stream = starts("exec:") || starts("tcp:") || starts("replay:") ||
                      (link::IsLinkSpec(spec) && !starts("gpsd:"));
  if (stream) buffer_size = std::max(buffer_size, kStreamBufferSize);
  if (spec.empty()) {
    why = "no port given";
  } else if (starts("exec:")) {
    channel = OpenExecChannel(spec.substr(5), buffer_size, &why);
  } else if (starts("tcp:")) {
    channel = OpenTcpChannel(spec.substr(4), buffer_size, &why);
  } else if (starts("replay:")) {
    channel = OpenReplayChannel(spec.substr(7), buffer_size, clock, &why);
  } else if (link::IsLinkSpec(spec)) {
    channel = link::OpenLinkChannel(spec, baud, buffer_size, links, &why);
  } else {
    channel = OpenDeviceChannel(spec, baud, buffer_size, &why, true);
  }
  if (!channel && error) *error = spec + ": " + why;
  return channel;
}

namespace {

// "COM1:", "COM1", "com2" -> 1, 2; 0 when the name is not one of the four ports.
int ComNumber(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() != 4) return 0;
  if (std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(name[2])) != 'M')
    return 0;
  if (name[3] < '1' || name[3] > '4') return 0;
  return name[3] - '0';
}

}  // namespace

PortMap::PortMap() {
  for (int n = 1; n <= 4; ++n) specs_[n] = "/dev/ttyS" + std::to_string(n - 1);
}

bool PortMap::SetFromOption(std::string_view option) {
  size_t eq = option.find('=');
  if (eq == std::string_view::npos) return false;
  int number = ComNumber(Trim(option.substr(0, eq)));
  std::string_view spec = Trim(option.substr(eq + 1));
  if (number == 0 || spec.empty()) return false;
  specs_[number] = std::string(spec);
  return true;
}

namespace {

// A ports file is a few dozen lines; anything near this size is not one.
constexpr std::uintmax_t kMostPortsFileBytes = 64 * 1024;

// The name a setting line begins with (a letter, then letters, digits, "_"), never what
// follows it; empty when the line does not begin with a letter.
std::string SettingName(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
  size_t n = 0;
  while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_'))
    ++n;
  return std::string(text.substr(0, n));
}

// Whole days, 0 to ten years.
constexpr int kMostLogDays = 3650;

bool ParseLogDays(std::string_view text, int* days) {
  if (text.empty() || text.size() > 4) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > kMostLogDays) return false;
  *days = n;
  return true;
}

// A line of a setting that is one number ("NAME=N"): nothing when the line is not that
// setting; else whether `parse` took its value into *value.
std::optional<bool> NumberSetting(std::string_view text, std::string_view name,
                                  bool (*parse)(std::string_view, int*), int* value) {
  const size_t eq = text.find('=');
  if (Upper(Trim(text.substr(0, eq))) != name) return std::nullopt;
  return eq != std::string_view::npos && parse(Trim(text.substr(eq + 1)), value);
}

}  // namespace

bool PortMap::Override(std::string_view option) {
  if (!SetFromOption(option)) return false;
  overrides_.emplace_back(option);
  return true;
}

bool PortMap::Reload(std::string* error) {
  PortMap fresh;
  if (!fresh.LoadFile(path_, error)) return false;
  for (const std::string& option : overrides_) fresh.Override(option);
  *this = std::move(fresh);
  return true;
}

bool PortMap::LoadFile(const std::string& path, std::string* error) {
  path_ = path;
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return true;  // no ports file: the defaults stand
  if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMostPortsFileBytes) {
    return fail("too large for a ports file (more than " + std::to_string(kMostPortsFileBytes) +
                " bytes)");
  }
  std::ifstream in(path);
  if (!in) return fail("cannot be read");
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    std::string setting_error;  // never repeats the value: it may be the passcode
    if (links_.Take(text, &setting_error) || web_.Take(text, &setting_error)) {
      if (setting_error.empty()) continue;
      if (error) *error = path + " line " + std::to_string(line_number) + ": " + setting_error;
      return false;
    }
    if (const auto taken =
            NumberSetting(text, "STATIONS", ParseStationCapacity, &station_capacity_)) {
      if (*taken) continue;
      if (error)
        *error = path + " line " + std::to_string(line_number) +
                 ": STATIONS must be a number from " + std::to_string(kFewestStations) + " to " +
                 std::to_string(kMostStations);
      return false;
    }
    if (const auto taken = NumberSetting(text, "LOG_DAYS", ParseLogDays, &log_days_)) {
      if (*taken) continue;
      if (error)
        *error = path + " line " + std::to_string(line_number) +
                 ": LOG_DAYS must be a number of days from 0 (keep every file) to " +
                 std::to_string(kMostLogDays);
      return false;
    }
    if (!SetFromOption(text)) {
      // Only the setting's name is quoted: the rest of a mistyped line may be a secret.
      if (error) {
        const std::string name = SettingName(text);
        *error = path + " line " + std::to_string(line_number) + ": expected COMn=PORT";
        if (!name.empty()) *error += ", found \"" + name + "\"";
        if (text.find('=') == std::string_view::npos) *error += " without \"=\"";
      }
      return false;
    }
  }
  return true;
}

std::string PortMap::SpecFor(std::string_view port_name) const {
  int number = ComNumber(Trim(port_name));
  if (number == 0) return {};
  auto it = specs_.find(number);
  return it == specs_.end() ? std::string() : it->second;
}

std::unique_ptr<SerialChannel> SystemPorts::Open(const std::string& port_name, int baud,
                                                 size_t buffer_size, std::string* error) {
  std::string spec = map_.SpecFor(port_name);
  int number = ComNumber(Trim(port_name));
  if (spec.empty() || number == 0) {
    if (error) *error = port_name + ": not a port name (COM1: to COM4:)";
    return nullptr;
  }
  std::string why;
  auto channel = OpenChannel(spec, baud, buffer_size, clock_, &why, map_.link_settings());
  if (!channel && error) *error = "COM" + std::to_string(number) + ": " + why;
  return channel;
}

std::unique_ptr<SerialChannel> SystemPorts::OpenInternetLink(size_t buffer_size,
                                                             std::string* error) {
  const link::LinkSettings& links = map_.link_settings();
  if (links.InternetLink.empty()) return nullptr;
  std::string why;
  auto channel = OpenChannel(links.InternetLink, 0, buffer_size, clock_, &why, links);
  if (!channel && error) *error = "APRSIS: " + why;
  return channel;
}

namespace {

// The name of a ports-file line's setting, upper case ("com1:=..." -> "COM1"); empty for a
// comment or a blank line.
std::string LineKey(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() == '#') return {};
  return Upper(SettingName(text));
}

constexpr std::string_view kPortsFileHeader =
    "# COMn=SPEC, one a line; blank lines and lines starting with # are skipped\n";

}  // namespace

std::string PortsFileWith(std::string_view text,
                          const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string out = text.empty() ? std::string(kPortsFileHeader) : std::string();
  std::vector<bool> written(settings.size(), false);
  auto line_for = [&](size_t i) { return settings[i].first + "=" + settings[i].second + "\n"; };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    const std::string key = LineKey(line);
    size_t i = 0;
    while (i < settings.size() && (key.empty() || Upper(settings[i].first) != key)) ++i;
    if (i == settings.size()) {
      out += line;
      if (!line.empty() && line.back() != '\n') out += '\n';
      continue;
    }
    // The first line of a key takes the new value; repeats of it go.
    if (!written[i] && !settings[i].second.empty()) out += line_for(i);
    written[i] = true;
  }
  for (size_t i = 0; i < settings.size(); ++i) {
    if (!written[i] && !settings[i].second.empty()) out += line_for(i);
  }
  return out;
}

std::vector<std::string> SerialDevicesPresent() {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    const bool adapter = name.starts_with("ttyUSB") || name.starts_with("ttyACM") ||
                         name.starts_with("rfcomm") || name.starts_with("ttyAMA");
    // Every PC lists ttyS0 to ttyS3 whether a UART is there or not; the kernel knows which.
    bool uart = false;
    if (name.starts_with("ttyS")) {
      std::ifstream type("/sys/class/tty/" + name + "/type");
      int kind = 0;
      uart = (type >> kind) && kind != 0;
    }
    if (adapter || uart) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool SystemPorts::LocalServiceAnswers(int port) {
  // A service on this machine answers (or refuses) at once; a short wait is plenty.
  constexpr int kLocalAnswerMs = 300;
  return TcpServiceAnswers("localhost", port, kLocalAnswerMs);
}

}  // namespace vantro::platform
