// Messages: the station's two-way text traffic over the packet channel.
//
// A message to the station is acknowledged at once (repeats too) and shown in the message
// area at the bottom of the screen; the operator's own messages wait in a small queue and are
// sent again and again, with a growing interval, until the addressee acknowledges them.
// Messages between other stations go into the traffic ring that the MAIL page shows.
//
// On the air a message is ":ADDRESSEE:text{id" (the addressee blank-padded to 9 characters)
// and an acknowledgement ":ADDRESSEE:ackid".  The older form without the leading ":" is
// still heard from old stations and taken the same way.  Inside the program every message is
// kept in the older form (addressee, ":", text, "{" and the number), which is also what a
// backup file holds; the leading ":" is added when a message goes out.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "messaging/state.h"

namespace vantro {

struct Program;

// Without anything due, the send pass looks again after this long.
constexpr double kMsgCheckPeriod = 750;

// How the send pass sends: what is due (Normal); everything pending once without changing an
// interval (TransmitAll, the transmit-now key); or everything pending once while the message
// area is on screen (Traffic, the T key).
enum class SendMode { Normal, TransmitAll, Traffic };

// ---- Message texts

// An own message number as it goes on the air: base 36, "1" to "ZZ".
std::string OwnMessageId(int number);
// The number of an own message id, 0 when it is none.
int OwnMessageNumber(std::string_view id);

// The number a message carries: the text after its last "{", up to a "}" (a reply-ack
// follows it), at most 5 characters; empty when there is none.
std::string MessageNumber(std::string_view field);
// The field without its "{" number suffix.
std::string_view MessageBody(std::string_view field);
// True when the information field of `line` (header ending at `colon`) is a message, in the
// standard form (":" at info positions 1 and 11) or the older one (":" at info position 10).
bool IsMessageField(std::string_view line, int colon);
// The addressee of a message field in the older form, in upper case and up to its first blank.
std::string MessageAddressee(std::string_view field);
// The information field as the message code reads it: the older form, the ":" after the
// addressee at position 10.
std::string_view MessageField(std::string_view line, int colon);
// An acknowledgement (":ack" after the addressee), in either form.
bool IsAckField(std::string_view line, int colon);

// ---- Receiving

// A line whose information field is a message: for the station it is acknowledged and shown,
// a bulletin is filed, anything else is traffic.
void ReceiveMessage(Program& p, std::string_view line, int colon, std::string_view call);
// Traffic between other stations: `field` is the message from the ":" after the addressee on.
void StoreTraffic(Program& p, std::string_view field, std::string_view call,
                  std::string_view addressee);
// The hourly tick record in the traffic ring.
void TrafficTick(Program& p);
// ZeroMem: the traffic ring emptied.
void ClearTrafficList(Program& p);

// ---- Sending

// The Send command: asks for the addressee and the text and queues the message.
void ComposeMessage(Program& p);
// Queues a message (the end of the Send dialogue); false when the queue has no room.
bool QueueMessage(Program& p, std::string_view addressee, std::string_view text);
void SendPass(Program& p, SendMode mode);
// The E command (and the purge before composing, `during_send`, which only removes an
// acknowledged message); true when a message was removed.
bool EraseOutgoing(Program& p, bool during_send);
// The K command without a hooked station: the oldest received message goes.
void KillIncoming(Program& p);
// At midnight every outgoing message's due time becomes its interval.
void RebaseMessageDueTimes(Program& p);
// After a heard query: every outgoing message i due later than `base` becomes due at
// base + i x step.
void PullMessagesForward(Program& p, double base, double step);

// ---- Screens

// The message area: outgoing then received messages on the rows above the bottom line, over
// the map, a list or the MSGS page (the VIEW, bulletins and MAIL pages are left as they are).
void ShowMessages(Program& p);
// Shows the message area again when there is anything in it.
void RefreshMessageArea(Program& p);
// The screen was cleared or covered: the message area is no longer there.
void MessageAreaOff(Program& p);
// Rows the message area takes while it is on screen, 0 otherwise.
int MessageRowsShown(const Program& p);
// The T key: the message area, and every pending message sent once now.
void ShowAndSendMessages(Program& p);
// The MAIL page: the traffic ring, oldest first.
void ShowTrafficPage(Program& p);

// ---- Backups

// The messages and the traffic ring as a backup file holds them.
struct MessageStores {
  std::vector<std::string> Sent;                       // outgoing texts, oldest first
  std::vector<std::string> Received;                   // received texts, oldest first
  std::array<PositRecord, kTrafficSlots + 1> Traffic;  // slots 1..23 of the ring
  int TrafficIndex = 0;                                // the slot written last, 0 none
};
MessageStores TakeMessages(const Program& p);
// A loaded backup's stores replace the program's; outgoing messages not yet acknowledged are
// due again at once.
void RestoreMessages(Program& p, const MessageStores& stores);

}  // namespace vantro
