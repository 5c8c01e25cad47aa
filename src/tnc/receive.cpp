// The receive path: line framing, the ring of recent lines, the fixed screening order of each
// line, the store requests, and the bottom-row echo.
#include "tnc/receive.h"
#include "dxcluster/dxcluster.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "core/channels.h"
#include "core/program.h"
#include "core/waits.h"
#include "nav/arnav.h"
#include "nav/nmea.h"
#include "plot/symbols.h"
#include "stations/decode.h"
#include "stations/store.h"
#include "stations/tables.h"
#include "tnc/terminal.h"
#include "tnc/transmit.h"
#include "weather/remote.h"

namespace vantro {

namespace {

constexpr int kLongLine = 128;     // longer lines are counted and shown, not decoded
constexpr int kEchoedLength = 12;  // shorter lines are not echoed on the bottom row
constexpr char kStx = '\x02';

// The smallest sleep asked of the host while waiting for a line end, so that every pass
// moves the single-precision clock on.
constexpr double kMinIdle = 0.01;
// The longest sleep while a line or a reply is awaited: a port that cannot wake the host (no
// descriptor) is still read often enough that its buffer does not fill.
constexpr double kMaxIdle = 0.05;

// TncPending and HeldLines are bounded, so a peer that floods faster than the station decodes
// cannot make the program's memory grow: beyond these the channel's own buffer fills and its
// overflow is reported as on a serial port.
constexpr size_t kMostPendingChars = 4 << 20;
constexpr size_t kMostHeldLines = 50000;

std::vector<int> TncDescriptors(const Program& p) {
  if (p.ports.tnc && p.ports.tnc->PollFd() >= 0) return {p.ports.tnc->PollFd()};
  return {};
}

// A turn of the receive path gives the keyboard back after this long, whatever keeps coming.
constexpr double kMostSecondsPerTurn = 0.25;

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Where the first line of `pending` ends, or npos.  A line feed at the very front is the tail
// of a CR LF pair (or a blank line) and ends nothing.
size_t LineEndIn(const std::string& pending) {
  const size_t start = pending.find_first_not_of('\n');
  if (start == std::string::npos) return std::string::npos;
  // The first CR, then a LF only before it (a search for either at each character is slow).
  const size_t cr = pending.find('\r', start);
  const size_t lf = std::string_view(pending).substr(0, cr).find('\n', start);
  return lf != std::string::npos ? lf : cr;
}

bool HasLineEnd(const std::string& pending) {
  return LineEndIn(pending) != std::string::npos;
}

// More than the line feeds left over from a CR LF pair.
bool HasText(const std::string& pending) {
  return pending.find_first_not_of('\n') != std::string::npos;
}

// Adds characters from the TNC port to TncPending, keeping each line within the cap: the rest
// of an over-long line is dropped (and counted) up to its end.
void TakeTncText(Program& p, std::string_view text) {
  ReceiveState& rx = p.rx;
  if (text.empty()) return;
  if (!HasText(rx.TncPending)) rx.PendingSince = Clock(p);
  const size_t last_end = rx.TncPending.find_last_of("\r\n");
  size_t tail =
      last_end == std::string::npos ? rx.TncPending.size() : rx.TncPending.size() - last_end - 1;
  constexpr size_t kMost = kMostTncLineLength;
  for (size_t i = 0; i < text.size();) {
    if (IsLineEnd(text[i])) {
      rx.DroppingLine = false;
      rx.TncPending += text[i++];
      tail = 0;
      continue;
    }
    // The text up to the next line end: kept up to the cap, the rest of the line dropped.
    size_t end = i;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const size_t run = end - i;
    if (!rx.DroppingLine) {
      const size_t kept = std::min(run, kMost - std::min(tail, kMost));
      rx.TncPending.append(text.substr(i, kept));
      tail += kept;
      if (kept < run) {
        rx.DroppingLine = true;
        ++rx.CutLines;
      }
      rx.DroppedCharacters += static_cast<long>(run - kept);
    } else {
      rx.DroppedCharacters += static_cast<long>(run);
    }
    i = end;
  }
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

// Takes the first line of `pending`, which ends at `end`.  A line end inside a packet's text
// (a CR or a lone LF) is followed at once by the rest of that text; the TNC's own line ends
// close what it wrote.  So the line after such an end is never a notice of the TNC's own.
std::string TakeLine(ReceiveState& rx, std::string& pending, size_t end) {
  std::string line(pending, 0, end);
  rx.InsidePacketText = rx.TextFollows;
  rx.TextFollows = end + 1 < pending.size() && !IsLineEnd(pending[end + 1]) && IsPacketLine(line);
  pending.erase(0, end + 1);
  DropLeadingControls(line);
  return line;
}

// A connection notice, believed only on a line the TNC itself began.
bool IsConnectNotice(const ReceiveState& rx, std::string_view line) {
  return Left(line, 8) == "*** CONN" && !rx.InsidePacketText;
}

// Takes the next line from TncPending: a complete line, or the partial line once it has
// waited `timeout` seconds since `since`.  False when `budget` seconds have passed since
// `turn_start` first.  Ages, not clock differences: the clock starts again at midnight.
bool NextTncLine(Program& p, double since, double timeout, double turn_start, double budget,
                 std::string& line) {
  ReceiveState& rx = p.rx;
  std::string& pending = rx.TncPending;
  for (;;) {
    const size_t end = LineEndIn(pending);
    if (end != std::string::npos) {
      line = TakeLine(rx, pending, end);
      rx.PendingSince = Clock(p);
      return true;
    }
    if (Age(p, since) >= timeout) {
      line = std::exchange(pending, std::string());
      rx.InsidePacketText = std::exchange(rx.TextFollows, false);
      break;
    }
    if (Age(p, turn_start) >= budget) return false;
    const int waiting = Waiting(p, kTncChannel);
    if (waiting > 0) {
      p.io.host.CheckEnd();
      TakeTncText(p, ReadChars(p, kTncChannel, waiting));
    } else {
      const double left = std::min(timeout - Age(p, since), budget - Age(p, turn_start));
      p.io.host.Idle(std::clamp(left, kMinIdle, kMaxIdle), TncDescriptors(p));
    }
  }
  DropLeadingControls(line);
  return true;
}

// The partial line has waited its second and is due as a line of its own.
bool PartialLineDue(const Program& p) {
  return HasText(p.rx.TncPending) && Age(p, p.rx.PendingSince) >= kLineTimeout;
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

// Received text shown on the screen: a line feed would move the text cursor and scroll the
// page, so it is shown as a blank like the other cell-less control codes the TNC may pass.
std::string ShownText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// The GPS sentence steps of the screening, for a line that begins "$".  Returns true when the
// line is finished with; `prefix` is what the later prefix tests see.
bool ScreenGpsSentence(Program& p, std::string& line, std::string& prefix) {
  StationTables& t = p.tables;
  if (IsOn(p.core.SinglePortMode) && At(line, 1) == '$' && At(line, 7) == ',') {
    // The own GPS shares the TNC's stream.
    if (p.nav.LastFixTime == 0) {
      t.PositsIndex = 0;
      p.nav.GpsDataSeen = kOff;
    }
    int start = 0;
    int good_fix = kOff;
    const std::string call(Field(t.PositsList[0], kColCall, kColCallEnd));
    ParseNmea(p, line, start, call, good_fix, p.nav.GpsDataSeen, p.decode.CandidateRecord);
    prefix.clear();  // goes on to the header check, which refuses it
    return false;
  }
  if (prefix == "$GPVTG,") {
    // Course and speed for the fix that is waiting; once that fix has been stored there is
    // no station to give them to.
    p.decode.StatusCode = "LN2:";
    t.PositsIndex = t.OwnGpsIndex;
    if (t.OwnGpsIndex >= 0 && t.OwnGpsIndex < t.Slots()) {
      int start = 0;
      int good_fix = kOff;
      const std::string call(Field(t.PositsList[t.OwnGpsIndex], kColCall, kColCallEnd));
      ParseNmea(p, line, start, call, good_fix, p.nav.GpsDataSeen, p.decode.CandidateRecord);
    }
    return true;
  }
  return false;
}

// The special information fields taken before the packet decoder.  Returns true when the line
// is finished with.
bool ScreenInformation(Program& p, const std::string& line, int colon) {
  const std::string_view info = MidFrom(line, colon + 1);
  if (Upper(Left(info, 6)) == "?APRS?") {
    QueryAnswer(p, line, colon, 1);
    return true;
  }
  if (Left(info, 4) == "?WX?") {
    // The own weather report goes out within 10 seconds.
    p.transmit.NextDeviceTxTime = Clock(p) + p.io.random.Next() * 10;
    return true;
  }
  if (Left(info, 6) == "Ping! ") return true;
  if (info.size() == 24 && Left(info, 7) == "!APRS1<") {
    SetSsidSymbolTable(p, MidFrom(info, 8));
  }
  if (At(info, 1) == '#' || (At(info, 1) == '*' && info.size() == 14)) {
    RemoteWx(p, line, colon, p.decode.CandidateRecord);
    return true;
  }
  return false;
}

// Steps 6 to 16 of the screening; returning is "stop".  `length` follows the line when an
// "APRS DE" line is rewritten.
void Screen(Program& p, std::string& line, int& length) {
  if (IsConnectNotice(p.rx, line)) {
    TncTerminal(p, "T", line);
    return;
  }
  if (length > kLongLine) {
    p.decode.StatusCode = "Long";
    return;
  }
  if (Mid(line, 46, 2) == "Z " && StoreDxMail(p, line, 0)) return;

  std::string prefix(Left(line, 7));
  if (ScreenGpsSentence(p, line, prefix)) return;
  if (prefix == "APRS DE") length = DecodeAprsDeLine(line);

  Header header = HeaderCheck(p, line);
  if (!header.accepted) return;
  FindPosits(p, header.call);
  if (At(line, header.colon + 1) == kStx) {
    ParseArnav(p, line, header.colon, p.rx.ExtraLine);
  }
  if (ScreenInformation(p, line, header.colon)) return;

  if (Left(header.call, 6) == "SATFAC") p.rx.SatfacHeardTime = Clock(p);
  DecodePacket(p, line, header);
}

}  // namespace

namespace {

// What waits on the TNC port goes into TncPending; with nothing there, a short sleep (never
// past `left` seconds by much) until something arrives.  Right after heard lines were set
// aside (`gather`) the port is left to gather for the longest sleep instead: a busy feed then
// wakes the wait twenty times a second, not once a line, and a reply that comes meanwhile is
// still read within that sleep.
void TakeInOrIdle(Program& p, double left, bool gather) {
  const int waiting = Waiting(p, kTncChannel);
  if (waiting > 0) {
    p.io.host.CheckEnd();
    TakeTncText(p, ReadChars(p, kTncChannel, waiting));
  } else if (gather) {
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

std::string ReadTncReply(Program& p, double timeout) {
  std::string& pending = p.rx.TncPending;
  const double start = Clock(p);
  bool heard = false;  // heard lines were set aside since the last sleep
  for (;;) {
    // The time is looked at before each line: a flood of heard lines cannot hold the wait.
    const bool late = Age(p, start) >= timeout;
    const size_t cr = LineEndIn(pending);
    if (cr != std::string::npos && !late) {
      std::string line = TakeLine(p.rx, pending, cr);
      if (std::optional<std::string> reply = SetAsideHeard(p, std::move(line))) return *reply;
      heard = true;
      continue;
    }
    if (late) {
      // Whole lines still waiting are the receive path's; no reply came in time.
      if (cr != std::string::npos) return {};
      DropLeadingControls(pending);
      const size_t prompt = PromptLength(pending);
      if (!MayBeHeardLineStart(std::string_view(pending).substr(prompt)))
        return std::exchange(pending, std::string());
      if (prompt == 0) return {};
      std::string reply = pending.substr(prompt - 4, 4);
      pending.erase(0, prompt);
      return reply;
    }
    TakeInOrIdle(p, timeout - Age(p, start), std::exchange(heard, false));
  }
}

void KeepHeardChars(Program& p) {
  if (!p.ports.tnc || p.rx.TncPending.size() >= kMostPendingChars) return;
  const int waiting = Waiting(p, kTncChannel);
  if (waiting > 0) TakeTncText(p, ReadChars(p, kTncChannel, waiting));
}

void HoldHeardLines(Program& p) {
  std::string& pending = p.rx.TncPending;
  if (const int waiting = Waiting(p, kTncChannel); waiting > 0)
    TakeTncText(p, ReadChars(p, kTncChannel, waiting));
  for (size_t cr = LineEndIn(pending); cr != std::string::npos; cr = LineEndIn(pending))
    SetAsideHeard(p, TakeLine(p.rx, pending, cr));
  pending.clear();
}

bool HeardLineWaiting(Program& p) {
  return !p.rx.HeldLines.empty() || HasLineEnd(p.rx.TncPending) || PartialLineDue(p) ||
         Waiting(p, kTncChannel) > 0;
}

void RcvPkt(Program& p) {
  ReceiveState& rx = p.rx;
  DecodeState& d = p.decode;
  StationTables& t = p.tables;
  // Lines that arrived together are handled before the keyboard is looked at again, up to a
  // bound, so that a feed that never pauses cannot shut the operator out.
  // A partial line waits for its end across turns, and no turn waits longer than a fraction
  // of a second for it.
  constexpr int kMostLinesPerTurn = 40;
  const double turn_start = Clock(p);
  for (int handled = 0; handled < kMostLinesPerTurn && HeardLineWaiting(p) &&
                        Age(p, turn_start) < kMostSecondsPerTurn;
       ++handled) {
    std::string line;
    if (!rx.HeldLines.empty()) {
      line = std::move(rx.HeldLines.front());
      rx.HeldLines.pop_front();
      rx.InsidePacketText = false;  // a notice inside a packet's text was never held
    } else {
      if (Waiting(p, kTncChannel) > 0)
        TakeTncText(p, ReadChars(p, kTncChannel, Waiting(p, kTncChannel)));
      const double since = HasText(rx.TncPending) ? rx.PendingSince : Clock(p);
      if (!NextTncLine(p, since, kLineTimeout, turn_start, kMostSecondsPerTurn, line)) break;
    }
    d.PosAccepted = kOff;
    rx.VtgSeen = kOff;
    d.LatestUpdate = kOff;
    d.StatusCode = "Hrd:";
    p.core.PendingInput = line;
    for (;;) {
      rx.RecentLines[rx.RecentLineIndex] = line;
      rx.RecentLineIndex = (rx.RecentLineIndex + 1) % kRecentLines;
      rx.PreviousFixSlot = kNone;
      ++p.core.PacketCount;

      DoRcvPkt(p, line);

      const int station_slot = t.PositsIndex;
      StoreFixRequests(p);
      if (station_slot > 0 && IsOn(d.PosAccepted)) {
        t.PositsIndex = station_slot;
        StorePosition(p, d.CandidateRecord);
      }

      if (rx.ExtraLine.empty()) break;
      line = std::exchange(rx.ExtraLine, std::string());
    }
  }
}

bool LinesHeldBack(const Program& p) {
  return !p.rx.HeldLines.empty() || HasLineEnd(p.rx.TncPending) || PartialLineDue(p);
}

void DoRcvPkt(Program& p, std::string line) {
  p.core.TraceText = "In DoRcvPkt";
  p.decode.StatusCode = "Hrd:";
  if (Left(line, 4) == "cmd:" || Left(line, 4) == "pms:") line.erase(0, 4);
  if (p.core.DisplayPage == "VIEW") {
    p.io.screen.PrintAt(p.core.ScreenRows - 1, 2, ShownText(Left(line, 78)));
  }
  int length = static_cast<int>(line.size());
  if (length > kEchoedLength && (ReadMcr(p) & platform::kMcrDtr)) BottomEcho(p, 6, line);

  Screen(p, line, length);

  if (length > kEchoedLength) BottomEcho(p, 2, p.decode.StatusCode);
  p.core.TraceText = "Finished RcvPkt";
}

void BottomEcho(Program& p, int column, std::string_view text) {
  if (p.tables.HookedIndex >= 0 || p.core.DisplayPage == "VIEW" || IsOn(p.drawing.BorderMode)) {
    return;
  }
  if (column < 1 || column > 80) return;
  const std::string_view cut = Left(text, 80 - column);
  // Built in place, as ShownText shows received text: line ends become blanks.
  std::array<char, 80> row;
  auto shown_at = [&](size_t at) {
    for (size_t i = 0; i < cut.size(); ++i)
      row[at + i] = cut[i] == '\n' || cut[i] == '\r' ? ' ' : cut[i];
  };
  if (column > 2) {
    // The whole row is blanked and the text written in one pass.
    row.fill(' ');
    shown_at(static_cast<size_t>(column - 1));
    p.io.screen.PrintAt(p.core.ScreenRows, 1, std::string_view(row.data(), row.size()));
  } else {
    shown_at(0);
    p.io.screen.PrintAt(p.core.ScreenRows, column, std::string_view(row.data(), cut.size()));
  }
}

}  // namespace vantro
