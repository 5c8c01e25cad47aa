// The receive loop and the acting step on each heard line's report.
#include "app/heard.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/channels.h"
#include "core/program.h"
#include "core/waits.h"
#include "dxcluster/dxcluster.h"
#include "igate/rules.h"
#include "messaging/messages.h"
#include "morse/morse.h"
#include "nav/arnav.h"
#include "nav/nmea.h"
#include "plot/plot.h"
#include "plot/symbols.h"
#include "screens/lists.h"
#include "stations/decode.h"
#include "stations/store.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/receive.h"
#include "tnc/terminal.h"
#include "tnc/transmit.h"
#include "weather/remote.h"

namespace vantro {

namespace {

// Longer lines are counted and shown, not decoded: APRS-IS sends lines of up to 512 bytes with
// their line end, and a hardware TNC's monitor lines (128 characters at most) are well within.
constexpr int kLongLine = 510;
constexpr int kEchoedLength = 12;  // shorter lines are not echoed on the bottom row

// What one line leaves for the store at the end of its turn: a position to store in the slot
// PositsIndex then names, and a line to handle next.
struct Outcome {
  bool accepted = false;
  PositRecord candidate;
  std::string extra_line;
};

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
bool ScreenGpsSentence(Program& p, std::string& line, std::string& prefix, Outcome& out) {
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
    if (ParseNmea(p, line, start, call, good_fix, p.nav.GpsDataSeen, out.candidate))
      out.accepted = true;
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
      if (ParseNmea(p, line, start, call, good_fix, p.nav.GpsDataSeen, out.candidate))
        out.accepted = true;
    }
    return true;
  }
  return false;
}

// Differential GPS corrections heard on the air: noted on the top row and passed to the GPS.
void DgpsHeard(Program& p, std::string_view line, int colon) {
  const int ch = p.core.CharHeight;
  p.io.screen.PrintAt(1, 60, " DGPS ACTIVE ON FREQ");
  p.io.screen.Box(404, 0, 639, ch, 10, false);
  if (IsOn(p.core.DgpsMode)) WriteLine(p, kDeviceChannel, MidFrom(line, colon + 1));
}

// The header check's results: its code, the time our own packet came back, DGPS.
void ActOnHeader(Program& p, const Header& h, std::string_view line) {
  p.decode.StatusCode = h.status;
  if (h.own) p.decode.OwnEchoTime = Clock(p);
  if (h.dgps) DgpsHeard(p, line, h.colon);
}

// The special information fields; true when the line is finished with.
bool ActOnSpecialInformation(Program& p, const HeardReport& r, Outcome& out) {
  switch (r.kind) {
    case HeardKind::kQuery:
      QueryAnswer(p, r.line, r.colon, 1);
      return true;
    case HeardKind::kWeatherQuery:
      // The own weather report goes out within 10 seconds.
      p.transmit.NextDeviceTxTime = Clock(p) + p.io.random.Next() * 10;
      return true;
    case HeardKind::kPing:
      return true;
    default:
      break;
  }
  if (!r.symbol_table.empty()) SetSsidSymbolTable(p, r.symbol_table);
  if (r.kind != HeardKind::kRemoteWeather) return false;
  if (std::optional<PositRecord> record = RemoteWx(p, r.line, r.colon)) {
    out.candidate = *record;
    out.accepted = true;
  }
  return true;
}

// The sender's latest-list entry, its digipeater header and heard count.
void StationBookkeeping(Program& p, const HeardReport& r) {
  StationTables& t = p.tables;
  const Header& h = r.header;
  FindLatest(p, h.call);
  if (!r.bookkeeping) return;
  if (r.adds_latest) AddLatest(p, h.call);
  const int slot = t.LatestIndex;
  if (!IsOn(p.core.DxClusterMode)) {
    PositRecord& digi = t.DigiList[slot];
    PutField(digi, 2, kPositWidth, r.digi_header);
    if (r.heard_direct) Put(digi, 1, "*");
  }
  if (slot > 0 && t.HeardColumn >= 0 && t.HeardColumn < kHeardColumns) {
    int16_t& count = t.HeardCounts[t.HeardColumn][slot];
    if (count < kMaxHeard) ++count;
  }
}

// A position the report accepted: the station gets a position-list slot, an alarm station is
// marked, and a latest entry that shows the same text gets the time.
void ActOnPosition(Program& p, const HeardReport& r, Outcome& out) {
  StationTables& t = p.tables;
  if (r.kind == HeardKind::kWeather) {
    p.decode.StatusCode = "WX:";
    if (!r.position) return;
    if (r.alarm) t.AlarmIndex = t.PositsIndex;
  } else {
    if (!r.position) return;
    if (!r.grid_morse.empty() && IsOn(p.core.CwEnabled)) SendMorse(p, r.grid_morse);
    p.decode.StatusCode = "Pos:";
    if (t.PositsIndex == kNone) AddPosits(p, r.call);
    if (r.alarm) t.AlarmIndex = t.PositsIndex;
    if (r.refresh_time && t.LatestIndex > 0)
      PutField(t.LatestList[t.LatestIndex], kColTime, kColTimeEnd, p.stamps.StationTime);
  }
  out.candidate = r.record;
  out.accepted = true;
}

// The latest-beacon update: the new text replaces the stored one, and a text not heard before
// goes into the beacon log, in Morse when it is on, with a short tone.
void ActOnLatestBeacon(Program& p, const HeardReport& r) {
  StationTables& t = p.tables;
  const int slot = t.LatestIndex;
  if (slot <= 0 || slot >= t.Slots() || !r.latest_update) return;
  LatestRecord& latest = t.LatestList[slot];
  p.decode.StatusCode = "BCN:";
  latest.Assign(CallField(r.header.call) + p.stamps.StationTime + " " + r.beacon);
  if (r.log_beacon) {
    AppendBeaconLog(p, latest.view());
    if (IsOn(p.core.CwEnabled)) {
      const LatestRecord& logged = t.BeaconLog[t.BeaconLogCount];
      BottomEcho(p, 6, FieldFrom(logged, 6));
      SendMorse(p, "de " + std::string(Left(CallField(r.header.call), 9)) +
                       std::string(RightTrimmed(FieldFrom(logged, 25))));
    }
    p.decode.StatusCode = "New:";
    if (!IsOn(p.core.BeepsOff)) p.io.speaker.Tone(1200, 3);
  }
  if (!r.same_text && p.core.DisplayPage == "LSL") RedrawLatestRow(p, slot);
}

// What the station does with a decoded packet, in its fixed order.
void ActOnPacket(Program& p, const HeardReport& r, Outcome& out) {
  StationBookkeeping(p, r);
  switch (r.kind) {
    case HeardKind::kId:
      p.decode.StatusCode = r.status;
      return;
    case HeardKind::kMessage:
      ReceiveMessage(p, r.line, r.colon, r.call);
      return;
    default:
      break;
  }
  if (r.object) FindPosits(p, r.call);
  if (r.kind == HeardKind::kUnknownKill) {
    p.decode.StatusCode = r.status;
    return;
  }
  if (r.kind == HeardKind::kNmea && !r.invalid) {
    int start = r.colon;
    int good_fix = kOff;
    int data_seen = kOff;
    if (ParseNmea(p, r.line, start, r.call, good_fix, data_seen, out.candidate))
      out.accepted = true;
    return;
  }
  p.decode.StatusCode = "APR:";
  ActOnPosition(p, r, out);
  if (r.dx_line) {
    if (std::optional<PositRecord> record =
            DecodeDxLine(p, r.line, r.colon, MidFrom(r.line, r.colon + 1), r.header.destination)) {
      out.candidate = *record;
      out.accepted = true;
    }
  }
  ActOnLatestBeacon(p, r);
}

// Steps 6 to 16 of the screening; returning is "stop".  `length` follows the line when an
// "APRS DE" line is rewritten.
void Screen(Program& p, std::string& line, int& length, Outcome& out) {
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
  if (ScreenGpsSentence(p, line, prefix, out)) return;
  if (prefix == "APRS DE") length = DecodeAprsDeLine(line);

  HeardReport r = ReadHeardLine(p, line);
  ActOnHeader(p, r.header, line);
  if (!r.header.accepted) return;
  FindPosits(p, r.header.call);
  if (r.arnav) {
    // The unit's report becomes the line, read again from its information field.
    ParseArnav(p, line, r.header.colon, out.extra_line);
    r = ReadHeardLine(p, line, r.header);
  }
  if (ActOnSpecialInformation(p, r, out)) return;
  if (Left(r.header.call, 6) == "SATFAC") p.rx.SatfacHeardTime = Clock(p);
  ActOnPacket(p, r, out);
}

// The line's own steps before the screening: the VIEW page, the echo of the line itself.
Outcome ScreenLine(Program& p, std::string line) {
  Outcome out;
  p.core.TraceText = "In DoRcvPkt";
  p.decode.StatusCode = "Hrd:";
  if (Left(line, 4) == "cmd:" || Left(line, 4) == "pms:") line.erase(0, 4);
  if (p.core.DisplayPage == "VIEW") {
    p.io.screen.PrintAt(p.core.ScreenRows - 1, 2, ShownText(Left(line, 78)));
  }
  int length = static_cast<int>(line.size());
  if (length > kEchoedLength && (ReadMcr(p) & platform::kMcrDtr)) BottomEcho(p, 6, line);

  Screen(p, line, length, out);

  if (length > kEchoedLength) BottomEcho(p, 2, p.decode.StatusCode);
  p.core.TraceText = "Finished RcvPkt";
  return out;
}

// One line from the port and the line it may hand on, each kept for the VIEW page, acted on,
// and its position stored.  A position accepted stays accepted for the line handed on.
void HandleLine(Program& p, std::string line) {
  // A third-party packet is the packet it carries, stored under its own source; its path
  // names the IGate that put it on the air.
  if (std::optional<std::string> inner = igate::ThirdPartyLine(line)) line = std::move(*inner);
  ReceiveState& rx = p.rx;
  StationTables& t = p.tables;
  rx.VtgSeen = kOff;
  p.decode.StatusCode = "Hrd:";
  rx.HeardLine = line;
  bool accepted = false;
  PositRecord candidate;
  for (;;) {
    rx.RecentLines[rx.RecentLineIndex] = line;
    rx.RecentLineIndex = (rx.RecentLineIndex + 1) % kRecentLines;
    rx.PreviousFixSlot = kNone;
    ++p.core.PacketCount;

    Outcome out = ScreenLine(p, line);
    if (out.accepted) {
      accepted = true;
      candidate = out.candidate;
    }

    const int station_slot = t.PositsIndex;
    StoreFixRequests(p);
    if (station_slot > 0 && accepted) {
      t.PositsIndex = station_slot;
      StorePosition(p, candidate);
    }

    if (out.extra_line.empty()) break;
    line = std::move(out.extra_line);
  }
}

}  // namespace

void HandleHeardLine(Program& p, std::string line) {
  HandleLine(p, std::move(line));
}

void RcvPkt(Program& p) {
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
    if (!NextHeardLine(p, turn_start, line)) break;
    HandleLine(p, std::move(line));
  }
}

std::string DoRcvPkt(Program& p, std::string line) {
  return ScreenLine(p, std::move(line)).extra_line;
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
