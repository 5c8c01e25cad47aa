// The receive path's framing: the lines of the TNC port, the replies of a command exchange and
// the heard lines kept meanwhile.
#include "tnc/receive.h"
#include "platform/text.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/channels.h"
#include "core/program.h"
#include "core/waits.h"

namespace vantro {

namespace {

// The smallest sleep asked of the host while waiting for a line end, so that every pass
// moves the single-precision clock on.
constexpr double kMinIdle = 0.01;
// The longest sleep while a line or a reply is awaited: a port that cannot wake the host (no
// descriptor) is still read often enough that its buffer does not fill.
constexpr double kMaxIdle = 0.05;

// HeldLines is bounded as the text kept is.
constexpr size_t kMostHeldLines = 50000;

std::vector<int> TncDescriptors(const Program& p) {
  if (p.ports.tnc && p.ports.tnc->PollFd() >= 0) return {p.ports.tnc->PollFd()};
  return {};
}

// Adds characters from the TNC port to the framer, which keeps each line within its cap.
void TakeTncText(Program& p, std::string_view text) {
  ReceiveState& rx = p.rx;
  if (text.empty()) return;
  if (!rx.TncLines.HasText()) rx.PendingSince = Clock(p);
  rx.TncLines.Take(text);
}

// The one place the TNC port's text is taken: what waits there, as far as the kept text's cap
// allows.  False when nothing was taken.
bool TakeWaiting(Program& p) {
  platform::LineFramer& lines = p.rx.TncLines;
  // Line feeds alone end nothing and are let go rather than block the port.
  if (lines.Room() == 0 && !lines.HasText()) lines.Clear();
  const int waiting = Waiting(p, kTncChannel);
  const int room = static_cast<int>(std::min<size_t>(lines.Room(), kMostPendingChars));
  if (waiting <= 0 || room == 0) return false;
  TakeTncText(p, ReadChars(p, kTncChannel, std::min(waiting, room)));
  return true;
}

// A monitored packet with an information field: "SOURCE>DEST...:text".
bool IsPacketLine(const std::string& line) {
  const size_t gt = line.find('>');
  return gt != std::string::npos && line.find(':', gt) != std::string::npos;
}

// Leading control characters (the line feed after a CR) are not part of a line.
void DropLeadingControls(std::string& line) {
  size_t skip = 0;
  while (skip < line.size() && static_cast<unsigned char>(line[skip]) < ' ') ++skip;
  line.erase(0, skip);
}

// Takes the next complete line from the framer.  A line end inside a packet's text (a CR or a
// lone LF) is followed at once by the rest of that text; the TNC's own line ends close what it
// wrote.  So the line after such an end is never a notice of the TNC's own.
bool TakeLine(ReceiveState& rx, std::string& line) {
  bool text_follows = false;
  if (!rx.TncLines.Next(line, &text_follows)) return false;
  rx.InsidePacketText = rx.TextFollows;
  rx.TextFollows = text_follows && IsPacketLine(line);
  DropLeadingControls(line);
  return true;
}

}  // namespace

bool IsConnectNotice(const ReceiveState& rx, std::string_view line) {
  return Left(line, 8) == "*** CONN" && !rx.InsidePacketText;
}

namespace {

// Takes the next line from the framer: a complete line, or the partial line once it has
// waited `timeout` seconds since `since`.  False when `budget` seconds have passed since
// `turn_start` first.  Ages, not clock differences: the clock starts again at midnight.
bool NextTncLine(Program& p, double since, double timeout, double turn_start, double budget,
                 std::string& line) {
  ReceiveState& rx = p.rx;
  for (;;) {
    if (TakeLine(rx, line)) {
      rx.PendingSince = Clock(p);
      return true;
    }
    if (Age(p, since) >= timeout) {
      line = rx.TncLines.TakeAll();
      rx.InsidePacketText = std::exchange(rx.TextFollows, false);
      break;
    }
    if (Age(p, turn_start) >= budget) return false;
    if (Waiting(p, kTncChannel) > 0) p.io.host.CheckEnd();
    if (!TakeWaiting(p)) {
      const double left = std::min(timeout - Age(p, since), budget - Age(p, turn_start));
      p.io.host.Idle(std::clamp(left, kMinIdle, kMaxIdle), TncDescriptors(p));
    }
  }
  DropLeadingControls(line);
  return true;
}

// The partial line has waited its second and is due as a line of its own.
bool PartialLineDue(const Program& p) {
  return p.rx.TncLines.HasText() && Age(p, p.rx.PendingSince) >= kLineTimeout;
}

// The length of the TNC prompts ("cmd:", "pms:") at the start of a line; an empty command
// gives a second prompt right after the first.
size_t PromptLength(std::string_view line) {
  size_t n = 0;
  while (line.substr(n, 4) == "cmd:" || line.substr(n, 4) == "pms:") n += 4;
  return n;
}

// What the receive path must see rather than a command exchange: packets and the TNC's
// connection notices.
bool IsHeardLine(std::string_view line) {
  return IsMonitoredLine(line) || Left(line, 8) == "*** CONN";
}

// The beginning of a monitored line that is still arriving: a call of up to 10 characters and
// perhaps ">" and a path, with no blank and no ":" yet.
bool MayBeHeardLineStart(std::string_view text) {
  if (text.empty() || text.find(' ') != std::string_view::npos) return false;
  if (text.find(':') != std::string_view::npos) return false;
  return text.substr(0, text.find('>')).size() <= 10;
}

void Hold(Program& p, std::string line) {
  std::deque<std::string>& held = p.rx.HeldLines;
  if (held.size() >= kMostHeldLines) {
    held.pop_front();
    ++p.rx.DroppedHeldLines;
  }
  held.push_back(std::move(line));
}

// A heard line read in a command exchange goes to the held lines; returns the reply that is
// left (the prompt in front of it), or nothing when the whole line was heard.  A connection
// notice inside a heard packet's text is neither: it is dropped.
std::optional<std::string> SetAsideHeard(Program& p, std::string line) {
  const size_t prompt = PromptLength(line);
  const std::string_view rest = std::string_view(line).substr(prompt);
  if (Left(rest, 8) == "*** CONN" && !IsConnectNotice(p.rx, rest)) return std::nullopt;
  if (!IsHeardLine(rest)) return line;
  Hold(p, std::string(rest));
  if (prompt > 0) return line.substr(prompt - 4, 4);
  return std::nullopt;
}

}  // namespace

namespace {

// What waits on the TNC port goes into the framer; with nothing there, a short sleep (never
// past `left` seconds by much) until something arrives.  Right after heard lines were set
// aside (`gather`) the port is left to gather for the longest sleep instead: a busy feed then
// wakes the wait twenty times a second, not once a line, and a reply that comes meanwhile is
// still read within that sleep.
void TakeInOrIdle(Program& p, double left, bool gather) {
  if (Waiting(p, kTncChannel) > 0) p.io.host.CheckEnd();
  if (TakeWaiting(p)) return;
  if (gather) {
    p.io.host.Idle(std::clamp(left, kMinIdle, kMaxIdle), {});
  } else {
    p.io.host.Idle(std::clamp(left, kMinIdle, kMaxIdle), TncDescriptors(p));
  }
}

}  // namespace

bool IsMonitoredLine(std::string_view line) {
  const size_t gt = line.find('>');
  if (gt == 0 || gt == std::string_view::npos || gt > 10) return false;
  const size_t colon = line.find(':');
  return colon != std::string_view::npos && colon > gt + 1 &&
         line.substr(0, colon).find(' ') == std::string_view::npos;
}

std::string ReadTncLine(Program& p, double timeout) {
  const double start = Clock(p);
  std::string line;
  NextTncLine(p, start, timeout, start, timeout + 1, line);
  return line;
}

namespace {

// Leading control characters of what is kept are not part of a line.
void DropLeadingControls(platform::LineFramer& lines) {
  const std::string_view kept = lines.Pending();
  size_t skip = 0;
  while (skip < kept.size() && static_cast<unsigned char>(kept[skip]) < ' ') ++skip;
  lines.DropFront(skip);
}

}  // namespace

std::string ReadTncReply(Program& p, double timeout) {
  platform::LineFramer& lines = p.rx.TncLines;
  const double start = Clock(p);
  bool heard = false;  // heard lines were set aside since the last sleep
  for (;;) {
    // The time is looked at before each line: a flood of heard lines cannot hold the wait.
    const bool late = Age(p, start) >= timeout;
    std::string line;
    if (!late && TakeLine(p.rx, line)) {
      if (std::optional<std::string> reply = SetAsideHeard(p, std::move(line))) return *reply;
      heard = true;
      continue;
    }
    if (late) {
      // Whole lines still waiting are the receive path's; no reply came in time.
      if (lines.HasLine()) return {};
      DropLeadingControls(lines);
      const size_t prompt = PromptLength(lines.Pending());
      if (!MayBeHeardLineStart(lines.Pending().substr(prompt))) return lines.TakeAll();
      if (prompt == 0) return {};
      std::string reply(lines.Pending().substr(prompt - 4, 4));
      lines.DropFront(prompt);
      return reply;
    }
    TakeInOrIdle(p, timeout - Age(p, start), std::exchange(heard, false));
  }
}

void KeepHeardChars(Program& p) {
  if (p.ports.tnc) TakeWaiting(p);
}

void HoldHeardLines(Program& p) {
  platform::LineFramer& lines = p.rx.TncLines;
  TakeWaiting(p);
  for (std::string line; TakeLine(p.rx, line);) SetAsideHeard(p, std::move(line));
  lines.Clear();
}

void KeepHeardAfterSetUp(Program& p) {
  platform::LineFramer& lines = p.rx.TncLines;
  TakeWaiting(p);
  for (std::string line; TakeLine(p.rx, line);) SetAsideHeard(p, std::move(line));
  // A packet still arriving stays for the receive path to finish; a prompt before it goes.
  DropLeadingControls(lines);
  lines.DropFront(PromptLength(lines.Pending()));
  if (!MayBeHeardLineStart(lines.Pending())) lines.Clear();
}

bool HeardLineWaiting(Program& p) {
  return !p.rx.HeldLines.empty() || p.rx.TncLines.HasLine() || PartialLineDue(p) ||
         Waiting(p, kTncChannel) > 0;
}

bool NextHeardLine(Program& p, double turn_start, std::string& line) {
  ReceiveState& rx = p.rx;
  if (!rx.HeldLines.empty()) {
    line = std::move(rx.HeldLines.front());
    rx.HeldLines.pop_front();
    rx.InsidePacketText = false;  // a notice inside a packet's text was never held
    return true;
  }
  TakeWaiting(p);
  const double since = rx.TncLines.HasText() ? rx.PendingSince : Clock(p);
  return NextTncLine(p, since, kLineTimeout, turn_start, kMostSecondsPerTurn, line);
}

bool LinesHeldBack(const Program& p) {
  return !p.rx.HeldLines.empty() || p.rx.TncLines.HasLine() || PartialLineDue(p);
}

}  // namespace vantro
