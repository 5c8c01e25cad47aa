// The TNC and device questions of the set-up, and SETUP Links.
#include "app/setup_links.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/setup.h"
#include "core/display.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/screen_text.h"
#include "core/waits.h"
#include "platform/link/settings.h"
#include "platform/serial.h"
#include "screens/status.h"
#include "tnc/ports.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

constexpr std::string_view kPortsFile = "ports.cfg";
constexpr std::string_view kDireWolfSpec = "kiss-tcp:localhost";
constexpr std::string_view kGpsdSpec = "gpsd:";
constexpr std::string_view kDefaultServer = "rotate.aprs2.net";
constexpr std::string_view kFallbackDevice = "/dev/ttyUSB0";
// The TNC's port when the set-up chooses it; the device takes the first one free after it.
constexpr int kLinkTncPort = 1;
constexpr int kDevicePortOrder[] = {2, 1, 4, 3};
constexpr size_t kMostListedDevices = 9;
constexpr std::string_view kLinksMenuText = "LINKS:  Both,  Device (GPS, weather),  TNC";
constexpr std::string_view kClassicTncTypeQuestion =
    "Type of TNC (AEA, KAM or TAPR; TAPR for Dire Wolf, KISS, APRS-IS) [TAPR]";

char FirstUpper(std::string_view text) {
  return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(RightTrimmed(text.substr(first)));
}

// A port answer's number, as the classic VAL reads it ("3" -> 3, "None" -> 0).
int PortNumber(std::string_view answer) {
  const float v = ValueOf(answer);
  return std::isfinite(v) && std::fabs(v) < 1000 ? static_cast<int>(v) : 0;
}

// "COM2:" -> 2; 0 for "NONE" or anything else.
int ComNumberOf(std::string_view name) {
  if (name.size() != 5 || !name.starts_with("COM") || name[4] != ':') return 0;
  return name[3] >= '1' && name[3] <= '4' ? name[3] - '0' : 0;
}

std::string ComName(int n) {
  return "COM" + std::to_string(n) + ":";
}

std::string ComKey(int n) {
  return "COM" + std::to_string(n);
}

// An answer that names one of the four ports: the classic questions follow.
bool IsPortNumberAnswer(std::string_view answer) {
  return answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4';
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A device path typed by the operator: a name under /dev, with nothing a port spec could
// take as a command or a way out of /dev.
bool PlainDevicePath(std::string_view path) {
  if (!path.starts_with("/dev/") || path.size() > 128 || path.find("..") != path.npos) return false;
  return std::all_of(path.begin(), path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' ||
           c == '.' || c == ':';
  });
}

// A server name or address for the APRS-IS spec: letters, digits, dots, dashes, an IPv6
// address in brackets and a ":PORT".
bool PlainServerName(std::string_view name) {
  if (name.empty() || name.size() > 253) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
           c == '[' || c == ']';
  });
}

// A note on the menu row, under the question it belongs to.
void MenuRowNote(Program& p, std::string_view text) {
  BlankRow(p, MenuRow(p));
  PrintText(p, MenuRow(p), 1, text.substr(0, std::min<size_t>(text.size(), 79)));
}

// A notice on the prompt line that the operator must see: beep, a second, beep, three more.
void PortNotice(Program& p, std::string_view text) {
  PromptNotice(p, text);
  Beep(p);
  Wait(p, 1);
  Beep(p);
  Wait(p, 3);
}

// What a link is: the question, with the choice whose service answers on this machine as its
// default (and the menu row saying whether it answers), else none.
struct KindQuestion {
  int service_port;
  std::string_view answering;
  std::string_view silent;
  std::string_view question;
  std::string_view answering_default;
};

std::string AskKind(Program& p, const KindQuestion& q) {
  const bool answers = p.io.ports.LocalServiceAnswers(q.service_port);
  MenuRowNote(p, answers ? q.answering : q.silent);
  const std::string fallback = answers ? std::string(q.answering_default) : "N";
  const std::string answer = Trimmed(AskLine(p, std::string(q.question) + " [" + fallback + "]"));
  BlankRow(p, MenuRow(p));
  return answer.empty() ? fallback : answer;
}

// Lists the serial devices present on the menu row and asks which one `what` is on: a number
// of the list or a device path.
std::string AskSerialDevice(Program& p, std::string_view what) {
  const std::vector<std::string> devices = p.io.ports.SerialDevices();
  std::string listed = devices.empty() ? "No serial devices found here" : "Serial devices here:";
  for (size_t i = 0; i < std::min(devices.size(), kMostListedDevices); ++i)
    listed += "  " + std::to_string(i + 1) + " " + devices[i];
  MenuRowNote(p, listed);
  const std::string fallback = devices.empty() ? std::string(kFallbackDevice) : devices[0];
  const std::string answer =
      Trimmed(AskLine(p, std::string(what) + " on which device (number or path) [" +
                             (devices.empty() ? fallback : "1") + "]"));
  BlankRow(p, MenuRow(p));
  if (answer.empty()) return fallback;
  if (AllDigits(answer) && answer.size() <= 2) {
    const size_t n = static_cast<size_t>(std::stoi(answer));
    if (n >= 1 && n <= std::min(devices.size(), kMostListedDevices)) return devices[n - 1];
  }
  if (PlainDevicePath(answer)) return answer;
  PortNotice(p, "Not a serial device: " + fallback + " is taken instead");
  return fallback;
}

// HF or VHF; a path of "NONE" from an earlier HF answer goes with it.
void AskBand(Program& p) {
  CoreState& c = p.core;
  c.HfMode = kOff;
  if (FirstUpper(AskLine(p, "Band HF or VHF (VHF)")) == 'H') {
    c.HfMode = kOn;
    c.UnprotoPath = "NONE";
  } else if (c.UnprotoPath == "NONE") {
    c.UnprotoPath = kNewStationPath;
  }
}

void AskTncType(Program& p, std::string_view question) {
  std::string answer = AskLine(p, question);
  if (answer.empty()) answer = "TAPR";
  const char type = FirstUpper(answer);
  p.core.TncIsAea = type == 'A' ? kOn : kOff;
  p.core.TncIsKam = type == 'K' ? kOn : kOff;
}

void AskTncBaud(Program& p, std::string_view question) {
  if (std::string baud = Trimmed(AskLine(p, question)); AllDigits(baud)) p.core.TncBaud = baud;
}

// The TNC on the set-up's own port, reached through `spec`.
void UseTncLink(Program& p, PortsFileChanges& changes, const std::string& spec) {
  CoreState& c = p.core;
  c.TncEnabled = kOn;
  c.TransmitOn = kOn;
  c.TncPortName = ComName(kLinkTncPort);
  c.TncIsAea = c.TncIsKam = kOff;
  changes.emplace_back(ComKey(kLinkTncPort), spec);
}

void NoTnc(Program& p) {
  CoreState& c = p.core;
  c.TncEnabled = kOff;
  c.TncPortName = "NONE";
  c.TransmitOn = kOff;
}

// The classic questions for a TNC on a port named by its number; ports.cfg says what it is.
int AskClassicTnc(Program& p, const std::string& port) {
  CoreState& c = p.core;
  c.TncEnabled = kOn;
  c.TncPortName = "COM" + port + ":";
  if (std::string baud = AskLine(p, "TNC baud rate (9600)"); !baud.empty()) c.TncBaud = baud;
  AskBand(p);
  AskTncType(p, kClassicTncTypeQuestion);
  return PortNumber(port);
}

// The APRS-IS server, the passcode (ports.cfg only, never shown) and the filter range.
void AskAprsIs(Program& p, PortsFileChanges& changes) {
  std::string server = Trimmed(AskLine(p, "APRS-IS server (" + std::string(kDefaultServer) + ")"));
  if (!PlainServerName(server)) server = kDefaultServer;
  const std::string passcode =
      Trimmed(AskSecret(p, "APRS-IS passcode (kept in ports.cfg only; Enter keeps it; -1 none)"));
  if (platform::link::ValidPasscode(passcode)) {
    changes.emplace_back("APRSIS_PASSCODE", passcode);
  } else if (!passcode.empty()) {
    PortNotice(p, "A passcode is a number from 0 to 32767 (or -1): ports.cfg keeps its own");
  }
  const std::string range = Trimmed(AskLine(p, "Filter range in km around your position (100)"));
  if (AllDigits(range) && range.size() <= 5 && std::stoi(range) > 0)
    changes.emplace_back("APRSIS_RANGE", range);
  p.core.HfMode = kOff;
  UseTncLink(p, changes, "aprs-is:" + server);
}

void UseGps(Program& p, const std::string& baud) {
  CoreState& c = p.core;
  c.GpsMode = kOn;
  c.DeviceTxPeriod = 300;
  c.DeviceBaud = baud.empty() ? "4800" : baud;
}

void UseWeatherStation(Program& p) {
  CoreState& c = p.core;
  c.WxMode = kOn;
  c.DeviceBaud = "2400";
  c.DeviceRefreshPeriod = 20;
  const double gauge = ValueOf(AskLine(p, "RainGuage in 100ths, 10ths or none (100,10, or 0)"));
  p.weather.RainCalibration = gauge == 100 || gauge == 10 ? gauge : 0;
}

// The kind of device on a port named by its number, and what goes with it.
void AskClassicDeviceType(Program& p) {
  CoreState& c = p.core;
  const char kind = FirstUpper(
      AskLine(p, "Type of device on " + c.DevicePortName + " (Wx, Df, Gps, Loran, Mouse)"));
  switch (kind) {
    case 'W':
      UseWeatherStation(p);
      break;
    case 'D':
      c.DfMode = kOn;
      c.DeviceBaud = "2400";
      c.DeviceRefreshPeriod = 10;
      if (FirstUpper(AskLine(p, "(D)oppler Systems or DFKIT design")) == 'D') {
        c.DeviceBaud = "300";
        c.DfMode = 99;
      }
      break;
    case 'G':
    case 'L':
      UseGps(p, AskLine(p, " NMEA-0183 baudrate (4800)"));
      break;
    case 'M':
      c.DeviceBaud = "1200";
      c.MouseMode = kOn;
      break;
    default:
      c.DevicePortName = "NONE";
      break;
  }
}

// The classic device questions for a port named by its number, unless it conflicts with the
// TNC's; the notices of a conflict and of the ports that share interrupts.
void AskClassicDevice(Program& p, const std::string& port, int tnc_number) {
  CoreState& c = p.core;
  c.DevicePortName = "COM" + port + ":";
  const int device_number = PortNumber(port);
  const bool conflict = PortsConflict(c.DevicePortName, device_number, c.TncPortName, tnc_number);
  if (!conflict) {
    AskClassicDeviceType(p);
    if (!IsOn(c.MouseMode)) DeviceRatesDialog(p);
  }
  if (conflict) PortNotice(p, "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
  if (device_number > 2 || tnc_number > 2)
    PortNotice(p, "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!");
}

// The first port the device can take beside the TNC's.
int DevicePortBeside(const Program& p, int tnc_number) {
  for (int n : kDevicePortOrder) {
    if (!PortsConflict(ComName(n), n, p.core.TncPortName, tnc_number)) return n;
  }
  return kDevicePortOrder[0];
}

}  // namespace

bool PortsConflict(std::string_view device_name, int device, std::string_view tnc_name, int tnc) {
  if (device_name == tnc_name) return true;
  return (device == 3 && tnc == 1) || (device == 1 && tnc == 3) || (device == 4 && tnc == 2) ||
         (device == 2 && tnc == 4);
}

int AskTncLink(Program& p, PortsFileChanges& changes) {
  const std::string answer =
      AskKind(p, {kDireWolfKissPort, "Dire Wolf answers on this machine (KISS port 8001)",
                  "Dire Wolf is not running on this machine (no answer on port 8001)",
                  "Your TNC: Dire Wolf here, KISS, TNC-2, APRS-IS, None or COM 1-4", "D"});
  if (IsPortNumberAnswer(answer)) return AskClassicTnc(p, answer);
  switch (FirstUpper(answer)) {
    case 'D':
      UseTncLink(p, changes, std::string(kDireWolfSpec));
      AskBand(p);
      break;
    case 'K': {
      const std::string device = AskSerialDevice(p, "KISS radio or TNC");
      AskTncBaud(p, "Speed of the KISS device in baud (9600)");
      UseTncLink(p, changes, "kiss:" + device);
      AskBand(p);
      break;
    }
    case 'T': {
      const std::string device = AskSerialDevice(p, "TNC-2");
      AskTncBaud(p, "TNC baud rate (9600)");
      UseTncLink(p, changes, device);
      AskBand(p);
      AskTncType(p, "Type of TNC (AEA, KAM or TAPR) [TAPR]");
      break;
    }
    case 'A':
      AskAprsIs(p, changes);
      break;
    default:
      NoTnc(p);
      return 0;
  }
  return kLinkTncPort;
}

void AskDeviceLink(Program& p, int tnc_number, PortsFileChanges& changes) {
  CoreState& c = p.core;
  // The answers decide the device; nothing a partly read configuration left stays on.
  c.GpsMode = c.WxMode = c.DfMode = c.MouseMode = kOff;
  const std::string answer =
      AskKind(p, {kGpsdPort, "gpsd answers on this machine (port 2947)",
                  "gpsd is not running on this machine (no answer on port 2947)",
                  "Device: GPS via gpsd, Serial GPS, Weather station, None or COM 1-4", "G"});
  if (IsPortNumberAnswer(answer)) return AskClassicDevice(p, answer, tnc_number);
  const int port = DevicePortBeside(p, tnc_number);
  const char kind = FirstUpper(answer);
  if (kind == 'G') {
    changes.emplace_back(ComKey(port), kGpsdSpec);
    UseGps(p, "");
  } else if (kind == 'S') {
    changes.emplace_back(ComKey(port), AskSerialDevice(p, "The GPS"));
    UseGps(p, AskLine(p, " NMEA-0183 baudrate (4800)"));
  } else if (kind == 'W') {
    changes.emplace_back(ComKey(port), AskSerialDevice(p, "The weather station"));
    UseWeatherStation(p);
  } else {
    c.DevicePortName = "NONE";
    return;
  }
  c.DevicePortName = ComName(port);
  DeviceRatesDialog(p);
}

void WritePortsChanges(Program& p, const PortsFileChanges& changes) {
  if (changes.empty()) return;
  const std::string old = p.io.files.ReadAll(kPortsFile).value_or("");
  const std::string text = platform::PortsFileWith(old, changes);
  // The passcode is the operator's secret: a file that holds one is theirs alone to read.
  const bool secret = text.find("APRSIS_PASSCODE") != std::string::npos;
  std::string why;
  if (!p.io.files.WriteAtomic(kPortsFile, text, secret)) {
    HoldReport(p, " ports.cfg: cannot be written; the ports stay as they were");
  } else if (!p.io.ports.ReloadPortsFile(&why)) {
    HoldReport(p, " " + why);
  }
}

void ChangeLinks(Program& p) {
  const std::string which = Menu(p, kLinksMenuText);
  const bool tnc = which == "B" || which == "T";
  const bool device = which == "B" || which == "D";
  if (!tnc && !device) return;
  PortsFileChanges changes;
  int tnc_number = ComNumberOf(p.core.TncPortName);
  if (tnc) tnc_number = AskTncLink(p, changes);
  if (device) AskDeviceLink(p, tnc_number, changes);
  ClearPromptLine(p);
  WritePortsChanges(p, changes);
  if (tnc) ReopenTnc(p);
  if (device) ReopenDevice(p);
}

}  // namespace vantro
