// One-key menus, the prompt line and typed answers.
#include "core/menu.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/channels.h"
#include "core/display.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "platform/keyboard.h"

namespace vantro {

namespace {

constexpr int kColumns = 80;
constexpr int kPromptColour = 14;
constexpr char kEnter = '\r';
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr char kDelete = 127;  // some terminals send it for Backspace
// The least sleep asked of the host, so a wait makes progress even when the time left rounds
// to nothing on the single-precision clock.
constexpr double kMinSleep = 0.005;
// A reader with no time limit still wakes now and then, as the host may return only on keys.
constexpr double kKeySlice = 0.5;

// The device port's descriptor while a serial mouse may answer a menu.
std::vector<int> MenuFds(Program& p) {
  if (IsOn(p.core.MouseMode) && p.ports.device && p.ports.device->PollFd() >= 0)
    return {p.ports.device->PollFd()};
  return {};
}

}  // namespace

int PromptRow(const Program& p) {
  return p.core.ScreenRows - 2;
}
int MenuRow(const Program& p) {
  return p.core.ScreenRows;
}

void FrameTextRows(Program& p, int first, int last, int colour, int x1, int x2) {
  p.io.screen.Box(x1, RowTop(p, first), x2, RowBottom(p, last), colour, false);
}

void PrintText(Program& p, int row, int col, std::string_view text) {
  p.io.screen.Colour(p.core.TextColour, p.core.BackColour);
  // Texts from the air may hold line ends; shown, they would move the rest elsewhere.
  std::string shown(text);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  p.io.screen.PrintAt(row, col, shown);
}

std::string UpperKey(std::string_view key) {
  std::string upper(key);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string ReadMenuKey(Program& p) {
  std::string answer;
  const double start = Clock(p);
  for (;;) {
    answer = UpperKey(p.io.keyboard.ReadKey());
    if (!answer.empty()) ReportSeen(p);
    const FloorDuties& duties = p.duties;
    if (answer.empty() && duties.SerialMouseKey && IsOn(p.core.MouseMode) &&
        Waiting(p, kDeviceChannel) > 2)
      answer = UpperKey(duties.SerialMouseKey(p));
    if (answer.empty() && duties.DesktopMouseKey && p.io.mouse)
      answer = UpperKey(duties.DesktopMouseKey(p, *p.io.mouse));
    if (!answer.empty()) break;
    const double age = Age(p, start);
    if (age >= kMenuTimeout) break;
    p.io.host.Idle(std::max(kMenuTimeout - age, kMinSleep), MenuFds(p));
  }
  if (answer == platform::ExtendedKey(platform::scan::kHome)) answer = "S";
  if (answer == std::string(1, kEnter)) answer.clear();
  p.core.LastKey = answer;
  return answer;
}

std::string Menu(Program& p, std::string_view text) {
  const int row = MenuRow(p);
  std::string line = " " + std::string(text) + " ? _" + std::string(40, ' ');
  line.resize(std::min<size_t>(line.size(), kColumns));
  PrintText(p, row, 1, line);
  FrameTextRows(p, row, row, kPromptColour);
  p.io.host.Present();
  std::string answer = ReadMenuKey(p);
  BlankRow(p, row);
  return answer;
}

void PromptLine(Program& p) {
  const int row = PromptRow(p);
  PrintText(p, row, 1, std::string(kColumns - 1, ' '));
  FrameTextRows(p, row, row, kPromptColour);
  p.io.screen.Locate(row, 2);
}

void ClearPromptLine(Program& p) {
  const int row = PromptRow(p);
  PrintText(p, row, 1, std::string(kColumns, ' '));
  FrameTextRows(p, row, row, p.core.BackColour);
}

void PromptNotice(Program& p, std::string_view text) {
  PromptLine(p);
  PrintText(p, PromptRow(p), 2, text.substr(0, std::min<size_t>(text.size(), kColumns - 2)));
  p.io.host.Present();
}

namespace {

// Reads a typed answer on the prompt line from column `first`, with room for `room` characters.
std::optional<std::string> ReadAnswer(Program& p, int first, int room, bool hidden = false) {
  const int row = PromptRow(p);
  first = std::clamp(first, 1, kColumns);
  room = std::clamp(room, 0, kColumns - first);
  std::string answer;
  // The answer and the typing mark; column 80 stays free for the mark.
  auto show = [&](bool mark) {
    std::string text = (hidden ? std::string(answer.size(), '*') : answer) + (mark ? "_" : "");
    text.resize(static_cast<size_t>(room + 1), ' ');
    PrintText(p, row, first, text);
  };
  show(true);
  for (;;) {
    const std::string key = p.io.keyboard.ReadKey();
    if (!key.empty()) ReportSeen(p);
    if (key.empty()) {
      if (p.io.host.TakeCloseRequest()) return std::nullopt;
      p.io.host.Idle(kKeySlice, {});
      continue;
    }
    if (key.size() != 1) continue;  // extended keys do not edit the answer
    const char c = key[0];
    if (c == kEnter) break;
    if (c == kEsc) {
      answer.clear();
      show(false);
      return std::nullopt;
    }
    if (c == kBackspace || c == kDelete) {
      if (!answer.empty()) answer.pop_back();
    } else if (static_cast<unsigned char>(c) >= ' ' && static_cast<int>(answer.size()) < room) {
      answer += c;
    }
    show(true);
  }
  // The typing mark goes; the answer stays in view until the caller clears the line.
  show(false);
  return answer;
}

}  // namespace

std::optional<std::string> InputLine(Program& p, std::string_view prompt, int answer_col,
                                     int max_length) {
  PromptLine(p);
  std::string shown(prompt.substr(0, std::min<size_t>(prompt.size(), kColumns - 3)));
  if (!shown.empty() && shown.back() != ' ') shown += ' ';
  PrintText(p, PromptRow(p), 2, shown);
  const int first = answer_col > 0 ? answer_col : 2 + static_cast<int>(shown.size());
  return ReadAnswer(p, first, max_length);
}

std::optional<std::string> ReadAnswerHere(Program& p, int max_length) {
  return ReadAnswer(p, p.io.screen.cursor_col() + 1, max_length);
}

std::string AskLine(Program& p, std::string_view prompt, int answer_col) {
  return InputLine(p, prompt, answer_col).value_or("");
}

std::string AskSecret(Program& p, std::string_view prompt) {
  PromptLine(p);
  std::string shown(prompt.substr(0, std::min<size_t>(prompt.size(), kColumns - 3)));
  if (!shown.empty() && shown.back() != ' ') shown += ' ';
  PrintText(p, PromptRow(p), 2, shown);
  std::string answer =
      ReadAnswer(p, 2 + static_cast<int>(shown.size()), kColumns, true).value_or("");
  // The typed stars go too: the line shows nothing of the secret once it is read.
  ClearPromptLine(p);
  return answer;
}

std::optional<double> AskNumber(Program& p, std::string_view prompt, int answer_col) {
  std::string answer = AskLine(p, prompt, answer_col);
  if (RightTrimmed(answer).empty()) return std::nullopt;
  return ValueOf(answer);
}

std::string WaitForKey(Program& p) {
  p.io.host.Present();
  for (;;) {
    std::string key = p.io.keyboard.ReadKey();
    if (!key.empty()) {
      ReportSeen(p);
      return key;
    }
    if (p.io.host.TakeCloseRequest()) return std::string(1, kEsc);
    p.io.host.Idle(kKeySlice, {});
  }
}

}  // namespace vantro
