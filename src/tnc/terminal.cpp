// The TNC terminal, the device terminal and the notice shown when either ends.
#include "tnc/terminal.h"
#include "platform/text.h"

#include <string>
#include <vector>

#include "core/channels.h"
#include "core/display.h"
#include "core/program.h"
#include "core/waits.h"
#include "platform/keyboard.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

constexpr char kEscape = 27;
constexpr char kEnter = '\r';
constexpr char kLineFeed = 10;
constexpr std::string_view kBackspace = "\b";
constexpr char kAltXScan = 0x2D;
constexpr char kCursorMark = 22;
constexpr double kKeyPoll = 0.05;
constexpr double kSecondsPerDay = 86400;
constexpr int kColumns = 80;

constexpr std::string_view kMonitoringOff =
    "****** VANTRO monitoring is disabled.      To return to VANTRO, hit ESCAPE  ******";
constexpr std::string_view kDeviceHint = "[ ***  Hit ESC to return to VANTRO *** ]";
constexpr int kDeviceHintColumn = 41;
constexpr int kDeviceEchoWidth = kDeviceHintColumn - 1;

// Seconds from `since` to now, across midnight too (the clock restarts at 0 there).
double SecondsSince(const Program& p, double since) {
  double elapsed = Clock(p) - since;
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

std::vector<int> ChannelFds(const platform::SerialChannel* channel) {
  if (channel && channel->PollFd() >= 0) return {channel->PollFd()};
  return {};
}

// A text at the bottom row cut to the 80 columns, so that the row never scrolls the screen.
void PrintBottom(Program& p, int col, std::string_view text) {
  const size_t room = static_cast<size_t>(kColumns - col + 1);
  p.io.screen.PrintAt(p.core.ScreenRows, col, text.substr(0, std::min(room, text.size())));
}

// The mark that shows where the TNC's echo of the typed key will appear.  It goes again when
// the TNC answers, so a key whose echo moves the cursor (Enter) leaves no mark behind.
struct CursorMark {
  int row = 0, col = 0;  // 0: not shown

  void Show(platform::Surface& s) {
    row = s.cursor_row();
    col = s.cursor_col();
    if (col > kColumns) return Clear();
    s.Print(std::string(1, kCursorMark));
    s.Locate(row, col);
  }
  void Remove(platform::Surface& s) {
    if (row == 0) return;
    const int r = s.cursor_row(), c = s.cursor_col();
    s.PrintAt(row, col, " ");
    s.Locate(r, c);
    Clear();
  }
  void Clear() { row = col = 0; }
};

void PutTncBack(Program& p) {
  SendCtrlC(p);
  TncWait(p, 0.02);
  TncCommand(p, "Echo OFF");
  TncCommand(p, "FLOW off");
  TncCommand(p, "MCON off");
  WriteLine(p, kTncChannel, "D");
  WriteLine(p, kTncChannel, "CONV");
}

}  // namespace

double TerminalTimeout(const Program& p) {
  return 120 + 120 * p.transmit.HfDelayFactor;
}

void FlowOn(Program& p, std::string_view text) {
  SendCtrlC(p);
  TncWait(p, 0.1);
  p.io.screen.SetPages(0, 0);
  p.io.screen.Cls();
  p.io.screen.Print(text);
  p.io.screen.Print("\n\n");
  p.io.screen.Locate(3, 1);
  TncCommand(p, "FLOW on");
  TncCommand(p, "BK off");
  TncCommand(p, "Echo ON");
  if (StartsWith(text, "*** CONN")) {
    Wait(p, 0.2);
    WriteLine(p, kTncChannel, "K");
  }
  PrintBottom(p, 1, kMonitoringOff);
}

void TncTerminal(Program& p, std::string_view mode, std::string_view text) {
  CoreState& c = p.core;
  c.TraceText = "TNCcomms";
  if (!IsOn(c.TncEnabled)) return;
  const bool gps = mode == "G";
  if (gps) {
    WriteMcr(p, ReadMcr(p) & ~platform::kMcrDtr);  // the shared port now carries the GPS
  } else {
    WriteMcr(p, ReadMcr(p) | platform::kMcrDtr | platform::kMcrRts);
  }
  // The conversation starts at the top, or below the reason when one is shown.
  bool heading = false;
  if (StartsWith(text, "*** CONN")) {
    heading = true;
    if (c.BeepsOff != -1) {
      for (int i = 0; i < 3; ++i) {
        for (double f : {200.0, 700.0, 1500.0}) p.io.speaker.Tone(f, 3);
      }
    }
    FlowOn(p, text);
  } else if (StartsWith(text, "Entering")) {
    heading = true;
    FlowOn(p, text);
  }
  TncWait(p, 0.01);
  p.rx.TncLines.Clear();
  ReadChars(p, kTncChannel, Waiting(p, kTncChannel));

  const bool ega = c.DisplayType == "EGA";
  platform::Surface& s = p.io.screen;
  if (ega) s.Colour(15, 1);
  s.Locate(heading ? 3 : 1, 1);
  const std::string alt_x = platform::ExtendedKey(kAltXScan);
  const std::vector<int> fds = ChannelFds(p.ports.tnc.get());
  double last_key = Clock(p);
  bool abandoned = false;
  bool just_typed = false;
  CursorMark mark;
  for (;;) {
    if (const int n = Waiting(p, kTncChannel); n > 0) {
      const std::string got = ReadChars(p, kTncChannel, n);
      mark.Remove(s);
      if (!(just_typed && got == "\\")) s.Print(got);
      just_typed = false;
      continue;
    }
    const std::string key = p.io.keyboard.ReadKey();
    if (key.empty()) {
      if (SecondsSince(p, last_key) >= TerminalTimeout(p)) break;
      p.io.host.Idle(kKeyPoll, fds);
      continue;
    }
    last_key = Clock(p);
    if (key == alt_x) {
      abandoned = true;
      break;
    }
    if (key[0] == kEscape) break;
    WriteText(p, kTncChannel, key);
    just_typed = true;
    if (key != kBackspace) mark.Show(s);
  }
  if (ega) s.Colour(c.TextColour, c.BackColour);
  if (!abandoned) PutTncBack(p);
  ResumeNotice(p);
  if (gps) WriteMcr(p, ReadMcr(p) | platform::kMcrDtr | platform::kMcrRts);
}

void DeviceTerminal(Program& p) {
  CoreState& c = p.core;
  platform::Surface& s = p.io.screen;
  if (!IsOn(c.GpsMode) && !IsOn(c.WxMode) && !IsOn(c.DfMode)) {
    s.PrintAt(c.ScreenRows - 2, 2, "COMM port not activated for that device...");
    return;
  }
  s.SetPages(0, 0);
  s.Cls();
  const int bottom = c.ScreenRows;
  const int last_output_row = bottom - 2;
  s.PrintAt(bottom, kDeviceHintColumn, kDeviceHint);
  const std::vector<int> fds = ChannelFds(p.ports.device.get());
  int out_row = 1, out_col = 1;  // where the device's next output goes
  std::string echo;              // the line typed so far
  bool new_line = true;
  for (;;) {
    if (const int n = Waiting(p, kDeviceChannel); n > 0) {
      // The device's output fills the rows above the echo rows and starts again at the top.
      s.Locate(out_row, out_col);
      for (char ch : ReadChars(p, kDeviceChannel, n)) {
        if (ch == kLineFeed) continue;
        if (ch == kEnter || out_col > kColumns) {
          out_col = 1;
          if (++out_row > last_output_row) out_row = 1;
          BlankRow(p, out_row);
          s.Locate(out_row, out_col);
          if (ch == kEnter) continue;
        }
        s.Print(std::string(1, ch));
        ++out_col;
      }
      continue;
    }
    const std::string key = p.io.keyboard.ReadKey();
    if (key.empty()) {
      p.io.host.Idle(kKeyPoll, fds);
      continue;
    }
    if (key[0] == kEscape) break;
    WriteText(p, kDeviceChannel, key);
    if (key[0] == kEnter) {
      WriteText(p, kDeviceChannel, std::string(1, kLineFeed));
      // The finished line moves to the row above; the next key starts a new one.
      s.PrintAt(bottom - 1, 1, std::string(kColumns, ' '));
      s.PrintAt(bottom - 1, 1, echo);
      echo.clear();
      new_line = true;
      continue;
    }
    if (new_line || static_cast<int>(echo.size()) >= kDeviceEchoWidth) {
      s.PrintAt(bottom, 1, std::string(kDeviceEchoWidth, ' '));
      echo.clear();
      new_line = false;
    }
    if (key.size() == 1) {
      echo += key;
      s.PrintAt(bottom, 1, echo);
    }
  }
  s.Cls();
  s.Print("Enter next VANTRO command...");
}

void ResumeNotice(Program& p) {
  p.io.screen.Cls();
  p.io.screen.PrintAt(1, 1, "VANTRO HAS RESUMED PROCESSING...");
  p.io.screen.PrintAt(p.core.ScreenRows - 2, 1, "Enter next VANTRO command...");
  p.io.host.Present();
}

}  // namespace vantro
