// The telemetry definitions, the frame reader and the telemetry screen.
#include "telemetry/telemetry.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/display.h"
#include "core/menu.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/record.h"
#include "messaging/messages.h"
#include "platform/text.h"
#include "stations/tables.h"

namespace vantro {

namespace {

// The order must match TlmDefinition and kDefaults, because TakeDefinition uses the index of the
// matching name as the slot it writes.
constexpr std::array<std::string_view, kTlmDefinitionKinds> kKindNames = {"PARM", "UNIT", "EQNS",
                                                                          "BITS"};
// In the order of kKindNames. Gathering starts from these, so the table has headings even when no
// definition is found, and 0,1,0 leaves a reading unscaled.
constexpr std::array<std::string_view, kTlmDefinitionKinds> kDefaults = {
    "Analog1,Analog2,Anlog3,Anlog4,Reltv4,Digtl1,Digtl2,Digtl3,Dig4,Dig5",
    "units1,units2,units3,units4,unts5,off,off,off,off,off",
    "0,1,0,0,1,0,0,1,0,0,1,0,0,1,0",
    "11111,DEFAULT TITLE",
};
// The analogue widths add up to 39 and the bit widths to 31; with the 9 characters before them a
// row is 79 long, the length NextPage blanks.
constexpr std::array<int, kTlmColumns> kWidths = {9, 9, 7, 7, 7, 7, 7, 7, 5, 5};
constexpr int kTitleColour = 13;
constexpr int kHeaderRow = 4;
constexpr int kFirstFrameRow = 7;
constexpr int kRowsPerPage = 16;
constexpr int kMaxSerialLength = 3;
constexpr int kMaxBits = 8;
constexpr std::string_view kMorePrompt = ">MORE.  Hit ENTER to continue";
constexpr std::string_view kRule =
    "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----";
constexpr std::string_view kInactiveBit = "...    ";
// Beacon-log columns of a frame: the time received (hours and minutes) and the packet text.
constexpr int kColHourMinute = 13;
constexpr int kColHourMinuteEnd = 16;

using Definitions = std::array<std::string, kTlmDefinitionKinds>;

// The text padded with 9 blanks and cut to `width`.
std::string Cell(std::string_view text, int width) {
  std::string cell(text);
  // Nine blanks cover widths up to 9 even for an empty text; with a larger width resize would fill
  // the rest with NUL characters.
  cell.append(9, ' ');
  cell.resize(static_cast<size_t>(width));
  return cell;
}

bool IsBinary(std::string_view text) {
  return !text.empty() && text.find_first_not_of("01") == std::string_view::npos;
}

// A whole number text: optional sign, digits with at most one point, nothing else.
std::optional<double> Reading(std::string_view text) {
  const std::string_view t = Trim(text);
  if (t.empty() || t.size() > 16) return std::nullopt;
  // One sign is stepped over, so "-1.5" passes, while "--1" and "1e5" are refused in the loop.
  size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  int digits = 0, points = 0;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      ++digits;
    } else if (t[i] == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  // strtod needs a terminating NUL, which a string_view does not promise, hence the copy.
  return std::strtod(std::string(t).c_str(), nullptr);
}

bool ValidSerial(std::string_view serial) {
  if (serial == "MIC") return true;
  if (serial.empty() || serial.size() > kMaxSerialLength) return false;
  for (char c : serial) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    // With no comma left the count is npos, which takes the rest. There is at least one field: ""
    // gives one empty field, "a," gives "a" and an empty one.
    fields.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) return fields;
    from = comma + 1;
  }
}

// A definition message's text ("PARM.list{id") into `defs`; false when it is none.
bool TakeDefinition(std::string_view message_text, Definitions& defs) {
  if (At(message_text, 5) != '.') return false;
  for (int k = 0; k < kTlmDefinitionKinds; ++k) {
    if (Left(message_text, 4) == kKindNames[static_cast<size_t>(k)]) {
      defs[static_cast<size_t>(k)] =
          std::string(RightTrimmed(MessageBody(MidFrom(message_text, 6))));
      return true;
    }
  }
  return false;
}

// Non-empty definitions of `from` replace those of `into`.
void Overlay(Definitions& into, const Definitions& from) {
  for (size_t k = 0; k < into.size(); ++k) {
    if (!from[k].empty()) into[k] = from[k];
  }
}

// The cell of an analogue reading: a blank and the value's numeric text (no trailing blank).
std::string ValueCell(std::optional<double> x, const std::array<double, 3>& coef, int width) {
  if (!x) return Cell("", width);
  // With coefficients 0, 2, 10 a reading of 100 becomes 0 + 200 + 10 = 210.
  const double value = coef[0] * *x * *x + coef[1] * *x + coef[2];
  std::string text = NumText(value);
  text.pop_back();
  // The leading blank parts the columns and uses one place, so a width of 7 leaves six characters
  // for the number and longer text is cut.
  return Cell(" " + text, width);
}

std::string FrameRow(const TelemetryState& t, const TelemetryFrame& f, std::string_view time) {
  std::string serial = f.serial;
  if (serial.size() < kMaxSerialLength) serial.insert(0, kMaxSerialLength - serial.size(), ' ');
  std::string row = serial + " " + std::string(time);
  for (int c = 0; c < kTlmAnalog; ++c) {
    // In the four-channel form the last column takes the reading at index 3, but keeps its own
    // equation and width, those at index 4.
    const int channel = c == kTlmAnalog - 1 && f.four_channels ? c - 1 : c;
    row += ValueCell(f.analog[static_cast<size_t>(channel)], t.TlmCoef[static_cast<size_t>(c)],
                     kWidths[static_cast<size_t>(c)]);
  }
  // Serial, blank and four-character time make 8 characters, one less than the heading's 9.
  // Analogue cells make that up with their own leading blank; bit cells have none, so it is added
  // here.
  row += ' ';
  for (int b = 0; b < kTlmBits; ++b) {
    const int width = kWidths[static_cast<size_t>(kTlmAnalog + b)];
    const char bit = static_cast<size_t>(b) < f.bits.size() ? f.bits[static_cast<size_t>(b)] : ' ';
    if (bit == ' ') {
      row += Cell("", width);  // not sent
    } else if (bit - '0' == t.TlmSense[static_cast<size_t>(b)]) {
      // For a bit column the UNIT entry is the label of the active state: with sense 0, a "0"
      // shows the label and a "1" shows the dots.
      row += Cell(t.TlmUnits[static_cast<size_t>(kTlmAnalog + b)], width);
    } else {
      row += Cell(kInactiveBit, width);
    }
  }
  return row;
}

void DrawHeader(Program& p) {
  const TelemetryState& t = p.telemetry;
  ClearTextPage(p);
  MessageAreaOff(p);
  p.core.DisplayPage = "TLM";
  p.io.screen.Box(0, 0, 639, 2 * p.core.CharHeight, kTitleColour, true);
  PrintText(p, 2, 3, " APRS TELEMETRY FOR " + t.TlmTitle);
  std::string names = "SER TIME ";
  std::string units(9, ' ');
  for (int c = 0; c < kTlmColumns; ++c) {
    const int width = kWidths[static_cast<size_t>(c)];
    names += Cell(t.TlmNames[static_cast<size_t>(c)], width);
    units +=
        Cell(c < kTlmAnalog ? std::string_view(t.TlmUnits[static_cast<size_t>(c)]) : "BIT", width);
  }
  PrintText(p, kHeaderRow, 1, names);
  PrintText(p, kHeaderRow + 1, 1, units);
  PrintText(p, kHeaderRow + 2, 1, kRule);
}

// Between pages: false when the operator ends the listing with Esc.
bool NextPage(Program& p) {
  p.io.host.Present();
  const std::optional<std::string> answer = InputLine(p, kMorePrompt, 0, 0);
  ClearPromptLine(p);
  if (!answer) return false;
  // Only the frame rows, 7 to 22, are blanked: the heading stays, and a short last page keeps no
  // rows of the page before.
  for (int row = kFirstFrameRow; row < kFirstFrameRow + kRowsPerPage; ++row)
    PrintText(p, row, 1, std::string(79, ' '));
  return true;
}

}  // namespace

std::optional<TelemetryFrame> ParseTelemetryFrame(std::string_view text) {
  if (!text.starts_with("T#")) return std::nullopt;
  text.remove_prefix(2);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos || !ValidSerial(text.substr(0, comma))) return std::nullopt;
  TelemetryFrame f;
  f.serial = std::string(text.substr(0, comma));
  const std::vector<std::string_view> fields = SplitCommas(text.substr(comma + 1));
  // Four readings and then five or more bits is the older form; anything else is read as
  // five readings and eight bits, the bits running up to the comment.
  f.four_channels = fields.size() == 5 && fields[4].size() >= kTlmBits && IsBinary(fields[4]);
  // This is also the index of the bit field. "T#012,1,2,3,4,10110" has its bits at index 4; in
  // "T#012,1,2,3,4,5" the last field is too short for bits and becomes the fifth reading.
  const size_t readings = f.four_channels ? 4 : kTlmAnalog;
  for (size_t i = 0; i < readings && i < fields.size(); ++i) f.analog[i] = Reading(fields[i]);
  if (readings < fields.size()) {
    const std::string_view bits = fields[readings];
    // When nothing but bits is found the search gives npos, which the minimum turns into 8, and
    // substr stops at the text's end: "101" stays "101".
    const size_t n = std::min<size_t>(bits.find_first_not_of("01"), kMaxBits);
    f.bits = std::string(bits.substr(0, n));
  }
  return f;
}

std::string NextListField(std::string_view list, int& position) {
  const int length = static_cast<int>(list.size());
  // For "A,B{7" the length is 5 and the end 3, so the last field is "B".
  const int end = Right(list, 3).find('{') != std::string_view::npos ? length - 2 : length;
  const int comma = InStr(position, list, ",");
  if (comma > 0) {
    std::string field(Mid(list, position, comma - position));
    position = comma + 1;
    return field;
  }
  // A list that ends in a comma leaves `position` past its end, so its missing fields are empty,
  // not repeats.
  if (position > end) return {};
  return std::string(Mid(list, position, end - position + 1));
}

void NoteTelemetryDefinition(Program& p, std::string_view message_text) {
  TakeDefinition(message_text, p.telemetry.HeardDefinitions);
}

void NoteOwnTelemetryDefinition(Program& p, std::string_view message_text) {
  TakeDefinition(message_text, p.telemetry.OwnDefinitions);
}

// Later sources overwrite earlier ones, each kind by itself, so the names may come from one
// message and the equations from another.
void GatherTelemetryDefinitions(Program& p) {
  TelemetryState& t = p.telemetry;
  const MessagingState& m = p.messaging;
  Definitions defs;
  for (size_t k = 0; k < defs.size(); ++k) defs[k] = std::string(kDefaults[k]);
  // The traffic ring oldest first, so that a newer definition wins (the ring keeps its texts
  // from column 11, after the "FROM>TO" head and the ":").
  for (int k = 1; k <= kTrafficSlots; ++k) {
    // Slots count from 1. With TrafficIndex 3 the walk starts at slot 4, wraps to 1 after the last
    // slot and ends at slot 3.
    const int slot = (m.TrafficIndex + k - 1) % kTrafficSlots + 1;
    TakeDefinition(RightTrimmed(FieldFrom(m.TrafficList[slot], 11)), defs);
  }
  Overlay(defs, t.HeardDefinitions);
  // The operator's queued messages (addressee, ":", text), then the newest of the own.
  for (int i = 1; i <= m.OutMsgCount; ++i)
    TakeDefinition(MidFrom(m.OutMsgTexts[static_cast<size_t>(i)], kAddresseeWidth + 2), defs);
  Overlay(defs, t.OwnDefinitions);

  std::string& bits = defs[static_cast<size_t>(TlmDefinition::Bits)];
  // NextListField cuts the message number off the other lists, but BITS is not read through it:
  // "11111,TITLE{5" becomes "11111,TITLE" here. The size test keeps the unsigned subtraction from
  // wrapping.
  if (bits.size() >= 2 && bits[bits.size() - 2] == '{') bits.resize(bits.size() - 2);

  int at = 1;
  for (std::string& name : t.TlmNames)
    name = NextListField(defs[static_cast<size_t>(TlmDefinition::Parm)], at);
  at = 1;
  for (std::string& unit : t.TlmUnits)
    unit = NextListField(defs[static_cast<size_t>(TlmDefinition::Unit)], at);
  at = 1;
  // EQNS is one run of 15 values, three to a channel, so the fourth value is the second channel's
  // a.
  for (std::array<double, 3>& coef : t.TlmCoef) {
    for (double& v : coef)
      v = ValueOf(NextListField(defs[static_cast<size_t>(TlmDefinition::Eqns)], at));
  }
  for (size_t b = 0; b < t.TlmSense.size(); ++b)
    t.TlmSense[b] = static_cast<int>(ValueOf(Mid(bits, static_cast<int>(b) + 1, 1)));
  // The title follows the sense digits and their comma (five digits in the older form, eight
  // today).
  const size_t comma = bits.find(',');
  t.TlmTitle = comma == std::string::npos ? std::string(MidFrom(bits, 7)) : bits.substr(comma + 1);
}

void ShowTelemetry(Program& p) {
  // This must come first, as DrawHeader and FrameRow read the working arrays it fills.
  GatherTelemetryDefinitions(p);
  DrawHeader(p);
  const StationTables& tables = p.tables;
  int row = kFirstFrameRow;
  int shown = 0;
  for (int i = 1; i <= tables.BeaconLogCount; ++i) {
    const LatestRecord& line = tables.BeaconLog[static_cast<size_t>(i)];
    const std::optional<TelemetryFrame> frame =
        ParseTelemetryFrame(RightTrimmed(FieldFrom(line, kColBeaconText)));
    if (!frame) continue;
    // The prompt waits for a 17th frame, so a log with exactly 16 ends without it. That frame then
    // counts as the first of the new page.
    if (++shown == kRowsPerPage + 1) {
      if (!NextPage(p)) break;
      row = kFirstFrameRow;
      shown = 1;
    }
    PrintText(p, row++, 1,
              FrameRow(p.telemetry, *frame, Field(line, kColHourMinute, kColHourMinuteEnd)));
  }
  // Shows the last page, which no NextPage call has presented; it is also reached after Esc.
  p.io.host.Present();
}

}  // namespace vantro
