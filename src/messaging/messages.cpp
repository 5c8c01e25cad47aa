// Messages: receiving and acknowledging, the outgoing queue and its send pass, the traffic
// ring, the message area and the MAIL page.
#include "messaging/messages.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/channels.h"
#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/screen_text.h"
#include "core/waits.h"
#include "messaging/bulletins.h"
#include "platform/text.h"
#include "stations/tables.h"
#include "telemetry/telemetry.h"
#include "tnc/transmit.h"

namespace vantro {

namespace {

constexpr int kAreaColour = 13;
constexpr int kWarningColour = 12;
constexpr int kAreaWidth = 77;
// A received field is kept from its ":" on: the ":", the longest text and a 5-character
// number after its "{".
constexpr int kStoredFieldWidth = 1 + kMsgTextWidth + 1 + kMaxMsgIdLength;
constexpr int kTrafficFieldWidth = 71;
constexpr int kMaxShownMessages = 13;  // more than this and Send shows the MSGS page
constexpr int kMaxMessages = 22;       // received and outgoing together
constexpr std::string_view kTickHead = "TIME*TICK:";
constexpr std::string_view kBufferFull = "*** Outgoing MSG buffer full!   ";
constexpr std::string_view kRagChew =
    " ***  APRS msgs are NOT efficient for RAG CHEWS on a busy freq!  Pse CNCT  *** ";
constexpr std::string_view kMailBanner =
    "          READING THE MAIL ...    (APRS processing continues)                   ";

void Tone(Program& p, double frequency, double ticks) {
  if (!IsOn(p.core.BeepsOff)) p.io.speaker.Tone(frequency, ticks);
}

// `text` blank-padded or cut to `width`.
std::string Fit(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// A warning on the row above the bottom line, where the echo of the next line heard does
// not write over it at once.
void ShowWarning(Program& p, std::string_view text) {
  const int row = p.core.ScreenRows - 1;
  PrintText(p, row, 1, Fit(text, 80));
  FrameTextRows(p, row, row, kWarningColour);
}

// The call as a message carries it: cut or padded to 9 characters.
std::string Addressee9(std::string_view call) {
  return Fit(call, kAddresseeWidth);
}

bool IsAcked(std::string_view slot) {
  return Upper(Mid(slot, 10, 6)) == kAckMark;
}

bool IsUnanswered(std::string_view slot) {
  return Upper(Mid(slot, 10, kUnansweredMark.size())) == kUnansweredMark;
}

bool IsBulletin(std::string_view slot) {
  return Upper(Left(slot, 3)) == "BLN";
}

bool IdChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The number of an acknowledgement or rejection (the text after "ack"), when the text is one:
// at most 5 letters and digits, a "}" and a reply-ack after them allowed.
bool AckId(std::string_view after, std::string& id) {
  std::string_view text = RightTrimmed(after);
  if (size_t brace = text.find('}'); brace != std::string_view::npos) text = text.substr(0, brace);
  if (text.size() > kMaxMsgIdLength || !std::all_of(text.begin(), text.end(), IdChar)) return false;
  id = std::string(text);
  return true;
}

// The text after a message's last "{", up to a "}" (a reply-ack follows it); empty when there
// is no "{".
std::string_view NumberText(std::string_view field) {
  const size_t open = field.rfind('{');
  if (open == std::string_view::npos) return {};
  std::string_view id = field.substr(open + 1);
  if (size_t close = id.find('}'); close != std::string_view::npos) id = id.substr(0, close);
  return RightTrimmed(id);
}

// A "{" followed by anything but a number of 1 to 5 letters and digits: such a number is never
// acknowledged, since the acknowledgement would carry it to the TNC as it was heard.
bool BadNumber(std::string_view field) {
  if (field.rfind('{') == std::string_view::npos) return false;
  const std::string_view id = NumberText(field);
  return id.empty() || id.size() > kMaxMsgIdLength || !std::all_of(id.begin(), id.end(), IdChar);
}

// The reply-ack a message carries after its number ("{MM}AA": AA acknowledges our AA).
std::string ReplyAck(std::string_view field) {
  const size_t open = field.rfind('{');
  if (open == std::string_view::npos) return {};
  const size_t close = field.find('}', open);
  if (close == std::string_view::npos) return {};
  std::string_view ack = RightTrimmed(field.substr(close + 1));
  if (ack.empty() || ack.size() > kMaxMsgIdLength || !std::all_of(ack.begin(), ack.end(), IdChar))
    return {};
  return std::string(ack);
}

// What a message line holds once its header is taken apart: the one place where the sender,
// the addressee and the text of every heard message are known together.
struct HeardMessage {
  std::string sender;      // the call field (10 characters)
  std::string addressee;   // upper case, ending before its first blank
  std::string_view field;  // the older form: addressee (9), ":", text and number
};

HeardMessage TakeApart(std::string_view line, int colon, std::string_view call) {
  HeardMessage m;
  m.sender = std::string(call);
  m.field = MessageField(line, colon);
  m.addressee = MessageAddressee(m.field);
  return m;
}

void SendReply(Program& p, std::string_view call, std::string_view reply) {
  SendPacketLine(p, ":" + Addressee9(call) + std::string(reply));
}

void RemoveOutgoing(MessagingState& m, int slot) {
  for (int i = slot; i < m.OutMsgCount; ++i) {
    m.OutMsgTexts[i] = std::move(m.OutMsgTexts[i + 1]);
    m.OutMsgNextTime[i] = m.OutMsgNextTime[i + 1];
    m.OutMsgInterval[i] = m.OutMsgInterval[i + 1];
    m.OutMsgFirstSent[i] = m.OutMsgFirstSent[i + 1];
  }
  m.OutMsgTexts[m.OutMsgCount].clear();
  m.OutMsgNextTime[m.OutMsgCount] = m.OutMsgInterval[m.OutMsgCount] = 0;
  m.OutMsgFirstSent[m.OutMsgCount] = -1;
  --m.OutMsgCount;
}

void RemoveIncoming(MessagingState& m, int slot) {
  for (int i = slot; i < m.InMsgCount; ++i) {
    m.InMsgTexts[i] = std::move(m.InMsgTexts[i + 1]);
    m.InMsgDupCount[i] = m.InMsgDupCount[i + 1];
  }
  m.InMsgTexts[m.InMsgCount].clear();
  m.InMsgDupCount[m.InMsgCount] = 0;
  --m.InMsgCount;
}

void MakeDue(Program& p, int slot) {
  p.messaging.OutMsgNextTime[slot] = Clock(p) - 1;
  p.messaging.OutMsgInterval[slot] = kFirstMsgInterval;
}

// A message repeated for the set time without an answer is given up: marked, kept in the
// list, no longer sent.  True when it was.
bool GiveUpWhenDue(Program& p, int slot, double now) {
  MessagingState& m = p.messaging;
  const double first = m.OutMsgFirstSent[slot];
  if (first < 0 || IsBulletin(m.OutMsgTexts[slot])) return false;
  double repeating = now - first;
  if (repeating < 0) repeating += 86400;  // first sent before midnight
  if (repeating < m.MsgGiveUpMinutes * 60) return false;
  m.OutMsgTexts[slot].insert(kAddresseeWidth, kUnansweredMark);
  ShowMessages(p);
  return true;
}

// An acknowledgement (or a reply-ack) from `call` of our message numbered `id`: the first
// such message not yet marked is marked, and the next one to the same station goes at once.
void AckReceived(Program& p, std::string_view call, std::string_view id) {
  MessagingState& m = p.messaging;
  const std::string from = Addressee9(call);
  for (int i = 1; i <= m.OutMsgCount; ++i) {
    std::string& slot = m.OutMsgTexts[i];
    if (Left(slot, kAddresseeWidth) != from || MessageNumber(slot) != id || IsAcked(slot)) continue;
    // The mark goes in front of the text, not over its first characters.
    slot.insert(kAddresseeWidth, kAckMark);
    ShowMessages(p);
    Tone(p, 500, 2);
    for (int j = i + 1; j <= m.OutMsgCount; ++j) {
      if (Left(m.OutMsgTexts[j], kAddresseeWidth) == from && !IsAcked(m.OutMsgTexts[j])) {
        MakeDue(p, j);
        break;
      }
    }
    SendPass(p, SendMode::Normal);
    return;
  }
}

// A message for the station: kept (or counted as a repeat), acknowledged at once either way,
// rejected when there is no room for it.  A message whose number is not letters and digits is
// kept but never answered.
void TakeMessage(Program& p, const HeardMessage& heard, std::string_view line) {
  MessagingState& m = p.messaging;
  const std::string sender = Addressee9(heard.sender);
  const std::string stored = sender + std::string(Mid(heard.field, 10, kStoredFieldWidth));
  const std::string number = MessageNumber(heard.field);
  std::string reply = ":ack" + number;

  int repeat = 0;
  for (int i = 1; i <= m.InMsgCount && repeat == 0; ++i) {
    if (m.InMsgTexts[i] == stored) repeat = i;
  }
  if (repeat > 0) {
    const int count = ++m.InMsgDupCount[repeat];
    p.decode.StatusCode = "DUPE[" + std::to_string(count) + "] " + std::string(Left(line, 70));
    if (count > 3) {
      // The sender keeps repeating: our acknowledgements are not getting back to it.
      Tone(p, 500, 2);
      ShowWarning(p, "Your ACKS to " + heard.sender +
                         "may not be routed correctly.  Check your digipeater path");
      Tone(p, 500, 2);
    }
  } else if (m.InMsgCount + 1 <= kMaxMessages - m.OutMsgCount) {
    ++m.InMsgCount;
    m.InMsgTexts[m.InMsgCount] = stored;
    m.InMsgDupCount[m.InMsgCount] = 0;
    ShowMessages(p);
    if (!IsOn(p.core.DxClusterMode))
      AppendBeaconLog(p, sender + " " + std::string(MessageBody(MidFrom(stored, 10))));
    Tone(p, 1000, 3);
  } else {
    reply = ":rej" + number;
    Tone(p, 1000, 3);
  }
  // A message without a number asks for no acknowledgement and gets none.
  if (!number.empty() && !BadNumber(heard.field)) SendReply(p, heard.sender, reply);
  if (const std::string ack = ReplyAck(heard.field); !ack.empty())
    AckReceived(p, heard.sender, ack);
}

// Where a heard message goes: to the bulletins, the traffic ring, or to the station itself.
void RouteMessage(Program& p, const HeardMessage& heard, std::string_view line, int colon) {
  NoteTelemetryDefinition(p, MidFrom(heard.field, kAddresseeWidth + 2));
  const std::string own(RightTrimmed(Field(p.tables.PositsList[0], 1, kAddresseeWidth)));
  if (heard.addressee != own) {
    if (Upper(Left(heard.field, 3)) == "BLN") {
      FileBulletin(p, heard.field, heard.sender, heard.addressee);
    } else {
      StoreTraffic(p, MidFrom(heard.field, 10), heard.sender, heard.addressee);
    }
    if (p.core.DisplayPage == "VIEW")
      FrameTextRows(p, p.core.ScreenRows - 1, p.core.ScreenRows, kAreaColour);
    return;
  }
  const std::string kind = Upper(Mid(heard.field, 11, 3));
  std::string id;
  if (kind == "ACK" && AckId(MidFrom(heard.field, 14), id)) {
    AckReceived(p, heard.sender, id);
    return;
  }
  if (kind == "REJ" && AckId(MidFrom(heard.field, 14), id)) {
    Tone(p, 800, 2);
    Tone(p, 1900, 2);
    Tone(p, 500, 2);
    return;
  }
  // A query sent to the station alone is answered soon, without the random spread.
  if (kind == "?AP") QueryAnswer(p, Left(line, colon), colon, 0);
  TakeMessage(p, heard, line);
}

// The text of an outgoing or received message as the message area shows it.
std::string Shown(std::string_view text) {
  return std::string(MessageBody(text));
}

// The MSGS page: a clear text page that has room for a long message area.
void ShowMessagesPage(Program& p) {
  ClearTextPage(p);
  p.core.DisplayPage = "MSGS";
  p.io.screen.Box(0, 0, 639, static_cast<int>(2.3 * p.core.CharHeight), kAreaColour, true);
  PrintText(p, 2, 3, " MESSAGES ");
  p.messaging.MsgAreaShown = kOff;
  p.messaging.MsgAreaRows = 0;
}

// What the operator typed, as it can go on the air: the characters that would end the text
// early for a receiver ("{" starts the number, "|" and "~" are not allowed) are left out.
std::string AirText(std::string_view typed) {
  std::string text;
  for (char c : typed) {
    if (c != '{' && c != '|' && c != '~') text += c;
  }
  return text;
}

// The Send dialogue's first proposal: the hooked station, the last addressee, or the sender
// of the newest received message; a bulletin addressee moves on to the next bulletin.
std::string DefaultAddressee(Program& p) {
  MessagingState& m = p.messaging;
  StationTables& t = p.tables;
  std::string to;
  if (t.HookedIndex > 0 && t.HookedIndex < t.Slots()) {
    to = std::string(Field(t.PositsList[t.HookedIndex], 1, kAddresseeWidth));
    t.HookedIndex = kNone;
  } else {
    to = Left(m.OutMsgTexts[m.OutMsgCount - 1], kAddresseeWidth);
    if (RightTrimmed(to).empty() && m.InMsgCount > 0)
      to = Left(m.InMsgTexts[m.InMsgCount], kAddresseeWidth);
  }
  if (to.starts_with("BLN") && to.size() >= 4) to[3] = to[3] >= '9' ? '0' : to[3] + 1;
  return Addressee9(to);
}

}  // namespace

// ---- Message texts

std::string OwnMessageId(int number) {
  static constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  number = std::clamp(number, 1, kMaxMsgNumber);
  std::string id;
  for (; number > 0; number /= 36) id.insert(id.begin(), kDigits[static_cast<size_t>(number % 36)]);
  return id;
}

int OwnMessageNumber(std::string_view id) {
  if (id.empty() || id.size() > 2) return 0;
  int number = 0;
  for (char c : id) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'A' && c <= 'Z')                    ? c - 'A' + 10
                                                                  : -1;
    if (digit < 0) return 0;
    number = number * 36 + digit;
  }
  return number;
}

std::string MessageNumber(std::string_view field) {
  return std::string(Left(NumberText(field), kMaxMsgIdLength));
}

std::string_view MessageBody(std::string_view field) {
  const size_t open = field.rfind('{');
  return open == std::string_view::npos ? field : field.substr(0, open);
}

bool IsMessageField(std::string_view line, int colon) {
  // A status report's text may hold a ":" where the older message form keeps its own.
  if (At(line, colon + 1) == '>') return false;
  return (At(line, colon + 1) == ':' && At(line, colon + 11) == ':') || At(line, colon + 10) == ':';
}

std::string_view MessageField(std::string_view line, int colon) {
  const bool standard = At(line, colon + 1) == ':' && At(line, colon + 11) == ':';
  return MidFrom(line, colon + (standard ? 2 : 1));
}

bool IsAckField(std::string_view line, int colon) {
  return IsMessageField(line, colon) && Upper(Mid(MessageField(line, colon), 10, 4)) == ":ACK";
}

// ---- Receiving

std::string MessageAddressee(std::string_view field) {
  std::string addressee = Upper(Left(field, kAddresseeWidth));
  if (size_t blank = addressee.find(' ', 2); blank != std::string::npos) addressee.resize(blank);
  return addressee;
}

void ReceiveMessage(Program& p, std::string_view line, int colon, std::string_view call) {
  p.decode.StatusCode = "Msg:";
  RouteMessage(p, TakeApart(line, colon, call), line, colon);
}

void StoreTraffic(Program& p, std::string_view field, std::string_view call,
                  std::string_view addressee) {
  MessagingState& m = p.messaging;
  if (Upper(Left(field, 4)) == ":ACK") return;
  const std::string text = Fit(field, kTrafficFieldWidth);
  for (int i = 1; i <= kTrafficSlots; ++i) {
    if (FieldFrom(m.TrafficList[i], 10) == text) return;
  }
  m.TrafficIndex = m.TrafficIndex >= kTrafficSlots ? 1 : m.TrafficIndex + 1;
  const std::string head = std::string(Right(RightTrimmed(call), 4)) + ">" +
                           std::string(Right(RightTrimmed(addressee), 4));
  PositRecord& rec = m.TrafficList[m.TrafficIndex];
  rec.Assign(Fit(head, 9) + text);
  if (p.core.DisplayPage == "MAIL") {
    PrintText(p, 24, 1, rec.view());
    ShowMessage(p, kMailBanner, kAreaColour);
  }
}

void TrafficTick(Program& p) {
  MessagingState& m = p.messaging;
  auto is_tick = [&](int slot) { return m.TrafficList[slot].at(5) == '*'; };
  if (m.TrafficIndex == 0) {
    m.TrafficIndex = 1;
  } else {
    const int previous = m.TrafficIndex == 1 ? kTrafficSlots : m.TrafficIndex - 1;
    // Two ticks in a row already: the newest one is written over, so a quiet night does not
    // fill the ring with ticks.
    if (!(is_tick(m.TrafficIndex) && is_tick(previous)))
      m.TrafficIndex = m.TrafficIndex >= kTrafficSlots ? 1 : m.TrafficIndex + 1;
  }
  m.TrafficList[m.TrafficIndex].Assign(std::string(kTickHead) + p.io.clock.TimeText() + " " +
                                       p.io.clock.DateText());
}

void ClearTrafficList(Program& p) {
  MessagingState& m = p.messaging;
  for (int i = 1; i <= kTrafficSlots; ++i) m.TrafficList[i].Clear();
  m.TrafficIndex = 0;
}

// ---- Sending

void ComposeMessage(Program& p) {
  MessagingState& m = p.messaging;
  if (m.OutMsgCount + m.InMsgCount > kMaxShownMessages) ShowMessagesPage(p);
  bool room = true;
  if (m.OutMsgCount >= kOutMsgSlots - 1) room = EraseOutgoing(p, true);
  if (!room || m.OutMsgCount + m.InMsgCount > kMaxMessages - 1) {
    ShowWarning(p, kBufferFull);
    return;
  }
  ++m.OutMsgCount;
  m.OutMsgTexts[m.OutMsgCount].clear();
  // A busy radio frequency is no worry on the APRS-IS network.
  if (!TncIsAprsIs(p)) ShowMessage(p, kRagChew, kWarningColour);
  ShowMessages(p);

  std::string to = DefaultAddressee(p);
  const std::optional<std::string> answer = InputLine(p, "To:" + to, 0, kAddresseeWidth + 1);
  std::optional<std::string> text;
  if (answer) {
    std::string_view typed = *answer;
    if (typed.starts_with(' ')) typed.remove_prefix(1);
    if (!typed.empty()) to = Addressee9(Upper(typed));
    text = InputLine(p, "Entr MsgText:", 0, kMsgTextWidth);
  }
  ClearPromptLine(p);
  --m.OutMsgCount;  // QueueMessage takes the slot for good
  if (to == "LOG      ") {
    // A note for the log, not a message: kept in the beacon log beside the messages.
    if (text && !text->empty() && !IsOn(p.core.DxClusterMode))
      AppendBeaconLog(p, ">" + to + ":" + *text);
    ShowMessages(p);
    return;
  }
  if (!text || text->empty()) {
    ShowMessages(p);
    return;
  }
  QueueMessage(p, to, *text);
}

bool QueueMessage(Program& p, std::string_view addressee, std::string_view typed) {
  MessagingState& m = p.messaging;
  if (m.OutMsgCount >= kOutMsgSlots) return false;
  const std::string to = Addressee9(Upper(addressee));
  std::string text = AirText(typed);
  std::string slot = to + ":";
  if (IsBulletin(to)) {
    // Bulletins are never acknowledged, so they go without a number.
    slot += Left(text, kMsgTextWidth);
  } else {
    // Room for the "*ACK* " mark over the first characters.
    if (text.size() < 6) text += "    ";
    m.MsgNumber = m.MsgNumber >= kMaxMsgNumber ? 1 : m.MsgNumber + 1;
    slot += std::string(Left(text, kMsgTextWidth)) + "{" + OwnMessageId(m.MsgNumber);
  }
  ++m.OutMsgCount;
  m.OutMsgTexts[m.OutMsgCount] = slot;
  m.OutMsgFirstSent[m.OutMsgCount] = -1;
  NoteOwnTelemetryDefinition(p, MidFrom(slot, kAddresseeWidth + 2));
  MakeDue(p, m.OutMsgCount);
  SendPass(p, SendMode::Normal);
  ShowMessages(p);
  if (!IsOn(p.core.DxClusterMode)) AppendBeaconLog(p, ">" + slot);
  return true;
}

void SendPass(Program& p, SendMode mode) {
  MessagingState& m = p.messaging;
  if (!IsOn(p.core.TransmitOn) && mode == SendMode::Normal) return;
  const double now = Clock(p);
  m.NextMsgCheck = now + kMsgCheckPeriod;
  m.MsgsPending = kOff;
  std::vector<std::string> seen;
  for (int i = 1; i <= m.OutMsgCount; ++i) {
    const std::string slot = m.OutMsgTexts[i];
    if (IsAcked(slot) || IsUnanswered(slot)) continue;
    const std::string to(Left(slot, kAddresseeWidth));
    // Only the oldest unacknowledged message to each station is sent.
    if (std::find(seen.begin(), seen.end(), to) != seen.end()) continue;
    seen.push_back(to);
    m.MsgsPending = kOn;
    const double due = m.OutMsgNextTime[i];
    if (due > now && due < m.NextMsgCheck) m.NextMsgCheck = due;
    const bool send = due < now || mode == SendMode::TransmitAll ||
                      (mode == SendMode::Traffic && IsOn(m.MsgAreaShown));
    if (!send) continue;
    if (mode == SendMode::Normal && GiveUpWhenDue(p, i, now)) continue;
    if (m.OutMsgFirstSent[i] < 0) m.OutMsgFirstSent[i] = now;
    SendingNotice(p);
    SendPacketLine(p, ":" + slot);
    if (mode == SendMode::Normal) {
      m.OutMsgInterval[i] = std::min(m.OutMsgInterval[i] * 1.5 + 2, p.core.MaxPacketPeriod);
      m.OutMsgNextTime[i] = Clock(p) + m.OutMsgInterval[i];
      m.NextMsgCheck = std::min(m.NextMsgCheck, m.OutMsgNextTime[i]);
    }
    if (IsBulletin(slot)) FileBulletin(p, slot, p.core.MyCall, Left(slot, 4));
  }
}

bool EraseOutgoing(Program& p, bool during_send) {
  MessagingState& m = p.messaging;
  int removed = 0;
  for (int i = 1; i <= m.OutMsgCount && removed == 0; ++i) {
    if (IsAcked(m.OutMsgTexts[i])) removed = i;
  }
  if (removed == 0 && !during_send) {
    for (int i = 1; i <= m.OutMsgCount && removed == 0; ++i) {
      if (!IsBulletin(m.OutMsgTexts[i])) removed = i;
    }
    if (removed == 0 && m.OutMsgCount > 0) {
      // Only bulletins are left: the oldest goes and the next one is sent at once.
      RemoveOutgoing(m, 1);
      if (m.OutMsgCount > 0) MakeDue(p, 1);
      SendPass(p, SendMode::Normal);
      ShowMessages(p);
      return true;
    }
  }
  if (removed == 0) return false;
  RemoveOutgoing(m, removed);
  ShowMessages(p);
  return true;
}

void KillIncoming(Program& p) {
  MessagingState& m = p.messaging;
  if (!IsOn(m.MsgAreaShown)) return;
  if (m.InMsgCount > 0) RemoveIncoming(m, 1);
  ShowMessages(p);
}

void RebaseMessageDueTimes(Program& p) {
  MessagingState& m = p.messaging;
  for (int i = 1; i <= m.OutMsgCount; ++i) m.OutMsgNextTime[i] = m.OutMsgInterval[i];
}

void PullMessagesForward(Program& p, double base, double step) {
  MessagingState& m = p.messaging;
  for (int i = 1; i <= m.OutMsgCount; ++i) {
    if (m.OutMsgNextTime[i] > base) m.OutMsgNextTime[i] = base + i * step;
  }
}

// ---- Screens

void ShowMessages(Program& p) {
  MessagingState& m = p.messaging;
  // The pages of text that fill the screen (the packets, the bulletins, the mail) would lose
  // their last rows under the area; it waits for the map or a list.
  const std::string& page = p.core.DisplayPage;
  if (page == "VIEW" || page == "BLTNS" || page == "MAIL") return;
  const int bottom = p.core.ScreenRows - 1;
  const int count = std::min(m.OutMsgCount + m.InMsgCount, bottom - 1);
  // Rows the area no longer needs are blanked (a message was erased or killed).
  if (IsOn(m.MsgAreaShown)) {
    for (int row = bottom - m.MsgAreaRows + 1; row <= bottom - count; ++row) BlankRow(p, row);
  }
  m.MsgAreaRows = count;
  m.MsgAreaShown = count > 0 ? kOn : kOff;
  if (count == 0) return;
  int row = bottom - count + 1;
  const int first = row;
  for (int i = 1; i <= m.OutMsgCount && row <= bottom; ++i)
    PrintText(p, row++, 1, Fit("To " + Shown(m.OutMsgTexts[i]), kAreaWidth) + "   ");
  for (int i = 1; i <= m.InMsgCount && row <= bottom; ++i)
    PrintText(p, row++, 1, Fit("Fm " + Shown(m.InMsgTexts[i]), kAreaWidth) + "   ");
  FrameTextRows(p, first, bottom, kAreaColour);
  Tone(p, 1000, 3);
  p.io.host.Present();
}

void RefreshMessageArea(Program& p) {
  if (p.messaging.OutMsgCount + p.messaging.InMsgCount > 0) ShowMessages(p);
}

void MessageAreaOff(Program& p) {
  p.messaging.MsgAreaShown = kOff;
  p.messaging.MsgAreaRows = 0;
}

int MessageRowsShown(const Program& p) {
  return IsOn(p.messaging.MsgAreaShown) ? p.messaging.MsgAreaRows : 0;
}

void ShowAndSendMessages(Program& p) {
  ShowMessages(p);
  SendPass(p, SendMode::Traffic);
}

void ShowTrafficPage(Program& p) {
  MessagingState& m = p.messaging;
  ClearTextPage(p);
  p.core.DisplayPage = "MAIL";
  MessageAreaOff(p);
  for (int k = 1; k <= kTrafficSlots; ++k) {
    const int slot = (m.TrafficIndex + k - 1) % kTrafficSlots + 1;
    PrintText(p, k, 1, m.TrafficList[slot].Trimmed());
  }
  ShowMessage(p, kMailBanner, kAreaColour);
  p.io.host.Present();
}

// ---- Backups

MessageStores TakeMessages(const Program& p) {
  const MessagingState& m = p.messaging;
  MessageStores s;
  for (int i = 1; i <= m.OutMsgCount; ++i) s.Sent.push_back(m.OutMsgTexts[i]);
  for (int i = 1; i <= m.InMsgCount; ++i) s.Received.push_back(m.InMsgTexts[i]);
  for (int i = 1; i <= kTrafficSlots; ++i) s.Traffic[i] = m.TrafficList[i];
  s.TrafficIndex = m.TrafficIndex;
  return s;
}

void RestoreMessages(Program& p, const MessageStores& s) {
  MessagingState& m = p.messaging;
  m.OutMsgCount = std::min<int>(static_cast<int>(s.Sent.size()), kOutMsgSlots);
  for (int i = 1; i <= kOutMsgSlots; ++i) {
    m.OutMsgTexts[i] = i <= m.OutMsgCount ? s.Sent[static_cast<size_t>(i - 1)] : std::string();
    m.OutMsgNextTime[i] = 0;
    m.OutMsgInterval[i] = 0;
    m.OutMsgFirstSent[i] = -1;
    if (i <= m.OutMsgCount) MakeDue(p, i);
  }
  const int room = kMaxMessages - m.OutMsgCount;
  m.InMsgCount = std::min<int>(static_cast<int>(s.Received.size()), std::min(room, kInMsgSlots));
  for (int i = 1; i <= kInMsgSlots; ++i) {
    m.InMsgTexts[i] = i <= m.InMsgCount ? s.Received[static_cast<size_t>(i - 1)] : std::string();
    m.InMsgDupCount[i] = 0;
  }
  for (int i = 1; i <= kTrafficSlots; ++i) m.TrafficList[i] = s.Traffic[i];
  m.TrafficIndex = std::clamp(s.TrafficIndex, 0, kTrafficSlots);
  MessageAreaOff(p);
}

}  // namespace vantro
