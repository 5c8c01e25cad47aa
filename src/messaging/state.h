// State of messaging: received and outgoing messages, the traffic ring, the bulletins.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/record.h"

namespace vantro {

constexpr int kInMsgSlots = 22;    // received messages, slots 1..22
constexpr int kOutMsgSlots = 10;   // outgoing messages, slots 1..10
constexpr int kTrafficSlots = 23;  // the traffic ring, slots 1..23
// Own message numbers run 1..1295, written in base 36 ("1" .. "9", "A" .. "ZZ"), and go on
// from one run to the next (kept in the quit backup).
constexpr int kMaxMsgNumber = 36 * 36 - 1;
constexpr int kMaxMsgIdLength = 5;
constexpr int kAddresseeWidth = 9;
constexpr int kMsgTextWidth = 67;
constexpr std::string_view kAckMark = "*ACK* ";  // put in at character 10 once acked
// Put in at character 10 of a message the addressee never acknowledged: it is kept in the
// list, no longer sent.
constexpr std::string_view kUnansweredMark = "*NO ACK* ";
// Minutes of repeats before an unanswered message is given up (configuration line 31).
constexpr double kDefaultMsgGiveUpMinutes = 30;

// Seconds before the first repeat of a new message; each repeat interval is the one before
// times 1.5 plus 2 (14, 23, 36.5 ... seconds), up to MaxPacketPeriod.
constexpr double kFirstMsgInterval = 8;

struct MessagingState {
  // Received messages: the sender's call cut to 9 characters, then the field from its ":" on
  // (text and number suffix).  InMsgDupCount counts the repeats heard of each.
  std::array<std::string, kInMsgSlots + 1> InMsgTexts;
  std::array<int, kInMsgSlots + 1> InMsgDupCount{};
  int InMsgCount = 0;

  // Outgoing messages in the order composed: addressee (9), ":", text, "{" and the number.
  // When due, when next, and the current repeat interval (seconds since midnight, seconds).
  std::array<std::string, kOutMsgSlots + 1> OutMsgTexts;
  std::array<double, kOutMsgSlots + 1> OutMsgNextTime{};
  std::array<double, kOutMsgSlots + 1> OutMsgInterval{};
  // When each was first sent (seconds since midnight), -1 while not yet sent.
  std::array<double, kOutMsgSlots + 1> OutMsgFirstSent{};
  double MsgGiveUpMinutes = kDefaultMsgGiveUpMinutes;
  int OutMsgCount = 0;
  int MsgNumber = 0;  // the last own message number used

  double NextMsgCheck = 0;  // the next send pass worth waiting for (the "M" countdown)
  int MsgsPending = 0;      // -1 while an outgoing message is unacknowledged

  // Traffic between other stations: slots 1..23 form a ring, TrafficIndex the slot written
  // last (0 none).
  std::array<PositRecord, kTrafficSlots + 2> TrafficList;
  int TrafficIndex = 0;

  // The message area is on screen, and how many rows it took when drawn last.
  int MsgAreaShown = 0;
  int MsgAreaRows = 0;

  // Bulletins (bulletins.h): slots 1..BulletinCount in text order.
  std::array<PositRecord, 25> BulletinList;
  int BulletinCount = 0;
  int NewBulletin = 0;            // a bulletin not seen before is waiting for the B-page
  double LastBulletinNotice = 0;  // when the notice was shown last
  int BulletinGapLines = 0;       // empty lines the last B-page drawing put between groups
};

}  // namespace vantro
