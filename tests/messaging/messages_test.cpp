// Messages heard through the real receive path, the acknowledgements the station sends back,
// the outgoing queue and its repeats, the traffic ring, the Send dialogue and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/keys.h"
#include "common/screen_output.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "messaging/bulletins.h"
#include "messaging/message_fixture.h"
#include "messaging/messages.h"
#include "persistence/backup.h"
#include "screens/lists.h"
#include "tnc/transmit.h"

namespace vantro {
namespace {

using testing::MessageStation;

// Looks through the tones sounded so far, earlier ones included, for an exact (frequency, ticks)
// pair. The comparison is on exact doubles, which holds because the tests pass the same whole
// numbers the station sounds.
bool HasTone(const MessageStation& s, double frequency, double ticks) {
  const auto& tones = s.tp.speaker.tones;
  return std::find(tones.begin(), tones.end(), std::make_pair(frequency, ticks)) != tones.end();
}

// ---- Receiving

struct HeardCase {
  // Becomes part of the test's name through the generator at the end of the suite, so it must be
  // unique and made of letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* line;
  // Written without the carriage return, which Sent() strips. The addressee is filled to nine
  // columns: K1ABC takes four blanks before the colon, VE3ABC-12 takes none.
  const char* reply;   // what the station sends back
  // Keeps the sender in the same nine columns, then the text with its number still attached,
  // closing brace included.
  const char* stored;  // the received message as kept
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const HeardCase& c, std::ostream* os) { *os << c.name; }
};

class HeardMessageTest : public ::testing::TestWithParam<HeardCase> {};

// Comparing with a one-element list also proves that nothing besides the acknowledgement went out.
// The message lists count from 1, so the first message kept is InMsgTexts[1].
TEST_P(HeardMessageTest, IsKeptAndAcknowledgedWithItsWholeNumber) {
  const HeardCase& c = GetParam();
  MessageStation s;
  s.Hear(c.line);
  EXPECT_EQ(s.p.decode.StatusCode, "Msg:");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{c.reply});
  ASSERT_EQ(s.m().InMsgCount, 1);
  EXPECT_EQ(s.m().InMsgTexts[1], c.stored);
  EXPECT_TRUE(HasTone(s, 1000, 3));
}

// For the reply-ack form "{MM}" the number is MM: the answer drops the closing brace while the
// stored text keeps it. The older form has one colon before the addressee instead of two.
// "Acknowledged{4" must be stored as a message although its first three letters spell "ack" when
// case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Forms, HeardMessageTest,
    ::testing::Values(HeardCase{"standard_one_digit", "K1ABC>APRS,WIDE1-1::N0CALL   :Hello there{1",
                                ":K1ABC    :ack1", "K1ABC    :Hello there{1"},
                      HeardCase{"three_characters", "K1ABC>APDW16,WIDE2-1::N0CALL   :Meet at 8{001",
                                ":K1ABC    :ack001", "K1ABC    :Meet at 8{001"},
                      HeardCase{"letters_and_digits", "K1ABC>APRS::N0CALL   :Roger{AB12",
                                ":K1ABC    :ackAB12", "K1ABC    :Roger{AB12"},
                      HeardCase{"reply_ack_form", "K1ABC>APRS::N0CALL   :Yes I can{MM}",
                                ":K1ABC    :ackMM", "K1ABC    :Yes I can{MM}"},
                      HeardCase{"older_form", "K1ABC>APRS:N0CALL   :Old style{3", ":K1ABC    :ack3",
                                "K1ABC    :Old style{3"},
                      HeardCase{"addressee_in_lower_case", "K1ABC>APRS::n0call   :quiet{7",
                                ":K1ABC    :ack7", "K1ABC    :quiet{7"},
                      HeardCase{"sender_with_ssid", "K1ABC-9>APRS::N0CALL   :From the car{12",
                                ":K1ABC-9  :ack12", "K1ABC-9  :From the car{12"},
                      HeardCase{"nine_character_sender", "VE3ABC-12>APRS::N0CALL   :Long call{5",
                                ":VE3ABC-12:ack5", "VE3ABC-12:Long call{5"},
                      HeardCase{"text_that_starts_with_ack", "K1ABC>APRS::N0CALL   :Acknowledged{4",
                                ":K1ABC    :ack4", "K1ABC    :Acknowledged{4"}),
    [](const ::testing::TestParamInfo<HeardCase>& info) { return std::string(info.param.name); });

// A number that is not 1 to 5 letters and digits is never answered: the acknowledgement would
// carry it to the TNC, where a Ctrl-C in it starts command mode and the rest runs as commands.
struct BadNumberCase {
  const char* name;
  // Goes directly behind the "{" of the message. A hex escape in a C++ string runs on while hex
  // digits follow, so a new case must not put 0-9 or a-f straight after one: "\x03UN X" works
  // because U is not a hex digit.
  const char* number;
};

class BadMessageNumber : public ::testing::TestWithParam<BadNumberCase> {};

// A refused number costs the sender the answer but not the message, which still counts as
// received. The empty case is a line that ends in a bare "{".
TEST_P(BadMessageNumber, TheMessageIsKeptButNeverAcknowledged) {
  MessageStation s;
  s.Hear(std::string("K1MSG>APRS::N0CALL   :hello there{") + GetParam().number);
  EXPECT_TRUE(s.Sent().empty());
  EXPECT_EQ(s.m().InMsgCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Numbers, BadMessageNumber,
                         ::testing::Values(BadNumberCase{"ctrl_c_and_a_command", "\x03UN X"},
                                           BadNumberCase{"escape_sequence", "\x1b[2J"},
                                           BadNumberCase{"punctuation", "ab-1"},
                                           BadNumberCase{"blank_inside", "1 2"},
                                           BadNumberCase{"delete_character", "12\x7f"},
                                           BadNumberCase{"empty", ""},
                                           BadNumberCase{"six_characters", "ABC123"}),
                         [](const ::testing::TestParamInfo<BadNumberCase>& info) {
                           return std::string(info.param.name);
                         });

// The SSID is part of the address, so N0CALL-5 is another station to N0CALL. A traffic entry
// shortens both calls to their last four characters: K1ABC to W1XYZ-9 becomes "1ABC>YZ-9".
TEST(HeardMessage, ForAnotherStationIsTrafficAndNotAcknowledged) {
  MessageStation s;
  s.Hear("K1ABC>APRS::W1XYZ-9  :Lunch at noon{5");
  s.Hear("K1ABC>APRS::N0CALL-5 :Not our SSID{6");
  EXPECT_TRUE(s.Sent().empty());
  EXPECT_EQ(s.m().InMsgCount, 0);
  EXPECT_EQ(s.m().TrafficList[1].Trimmed(), "1ABC>YZ-9:Lunch at noon{5");
  EXPECT_EQ(s.m().TrafficList[2].Trimmed(), "1ABC>LL-5:Not our SSID{6");
  EXPECT_EQ(s.m().TrafficIndex, 2);
}

// The first hearing stores the message and the next four count as repeats, so five hearings give
// five acknowledgements, one stored message and a repeat count of 4. The log also stays at one
// entry, so a sender that keeps repeating does not fill it.
TEST(HeardMessage, RepeatsAreAcknowledgedAgainAndWarnAboutThePathAfterThree) {
  MessageStation s;
  const std::string line = "K1ABC>APRS,K1RPT*::N0CALL   :Are you there?{3";
  for (int i = 0; i < 5; ++i) s.Hear(line);
  EXPECT_EQ(s.Sent(), std::vector<std::string>(5, ":K1ABC    :ack3"));
  EXPECT_EQ(s.m().InMsgCount, 1);
  EXPECT_EQ(s.m().InMsgDupCount[1], 4);
  EXPECT_EQ(s.p.decode.StatusCode, "DUPE[4] " + line);
  EXPECT_EQ(s.BottomRow().substr(1, 12), "DUPE[4] K1AB");
  EXPECT_EQ(s.Row(s.p.core.ScreenRows - 1),
            "Your ACKS to K1ABC     may not be routed correctly.  Check your digipeater path");
  EXPECT_EQ(s.p.tables.BeaconLogCount, 1);
  EXPECT_EQ(s.p.tables.BeaconLog[1].Trimmed(), "K1ABC     :Are you there?");
}

// The twenty messages differ in both text and number, so none is taken for a repeat of another.
// The second call of Sent() throws away their acknowledgements, which leaves the rejection as the
// one line to compare. The refused message is answered with its own number, "rej21", and the store
// stays at 20.
TEST(HeardMessage, WhenTheStoreIsFullItIsRejected) {
  MessageStation s;
  s.Queue("W1XYZ", "Waiting one");
  s.Queue("W1XYZ", "Waiting two");
  s.Sent();
  for (int i = 1; i <= 20; ++i)
    s.Hear("K1ABC>APRS::N0CALL   :Message number " + std::to_string(i) + "{" + std::to_string(i));
  EXPECT_EQ(s.m().InMsgCount, 20);
  s.Sent();
  s.Hear("K1ABC>APRS::N0CALL   :One too many{21");
  EXPECT_EQ(s.m().InMsgCount, 20);
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":K1ABC    :rej21"});
}

// Both times start 600 seconds away, so finding them about 4 seconds ahead shows that the query
// pulled them forward. The acknowledgement does not wait for that: it has gone out by the time
// Hear returns.
TEST(HeardMessage, ADirectedQueryIsAnsweredSoonAndAcknowledged) {
  MessageStation s;
  s.p.transmit.NextBeaconTime = s.p.transmit.NextDeviceTxTime = Clock(s.p) + 600;
  s.Hear("K1ABC>APRS::N0CALL   :?APRS?{4");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":K1ABC    :ack4"});
  EXPECT_NEAR(s.p.transmit.NextBeaconTime, Clock(s.p) + 4, 1);
  EXPECT_NEAR(s.p.transmit.NextDeviceTxTime, Clock(s.p) + 4, 1);
}

// One ack arrives in the two-colon form and one in the older form. The mark is inserted between
// the nine-column addressee and the colon, so it is read as six characters from position 10,
// counting from 1. The ordinary message at the end must leave the received list empty.
TEST(HeardMessage, InIgnoreModeAcksInBothFormsStillGetThrough) {
  MessageStation s;
  s.p.core.IgnoreMode = kOn;
  s.Queue("K1ABC", "First");
  s.Queue("W1XYZ", "Second");
  s.Hear("K1ABC>APRS::N0CALL   :ack1");
  s.Hear("W1XYZ>APRS:N0CALL   :ack2");
  s.Hear("K1DEF>APRS::N0CALL   :A message is refused{9");
  EXPECT_EQ(Mid(s.m().OutMsgTexts[1], 10, 6), kAckMark);
  EXPECT_EQ(Mid(s.m().OutMsgTexts[2], 10, 6), kAckMark);
  EXPECT_EQ(s.m().InMsgCount, 0);
}

// ---- Acknowledgements of our messages

TEST(OwnMessages, AnAckMarksOneMessageAndSendsTheNextToThatStationAtOnce) {
  // Numbers are given when a message is queued, not when it is sent. The second message to K1ABC
  // waits with number 2, so the one to W1XYZ goes out first with number 3. The short text "First"
  // gains four blanks before its number, while "Second one" gains none.
  MessageStation s;
  s.Queue("K1ABC", "First");
  s.Queue("k1abc", "Second one");
  s.Queue("W1XYZ", "Other station");
  // Only the oldest message to each station goes.
  EXPECT_EQ(s.Sent(),
            (std::vector<std::string>{":K1ABC    :First    {1", ":W1XYZ    :Other station{3"}));
  EXPECT_EQ(s.m().MsgsPending, kOn);

  // An ack has to match both the number and the station it comes from. Each of these two lines
  // gets one half wrong, and neither may mark a message or release the waiting one.
  s.Hear("K1ABC>APRS::N0CALL   :ack9");  // not a number of ours
  s.Hear("W1XYZ>APRS::N0CALL   :ack1");  // our number, another station
  EXPECT_TRUE(s.Sent().empty());
  EXPECT_EQ(s.m().OutMsgTexts[1], "K1ABC    :First    {1");

  s.Hear("K1ABC>APRS,WIDE1-1*::N0CALL   :ack1");
  EXPECT_EQ(s.m().OutMsgTexts[1], "K1ABC    *ACK* :First    {1");
  EXPECT_TRUE(HasTone(s, 500, 2));
  // No send pass is run here: hearing the ack is itself enough to release the next message to
  // K1ABC.
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":K1ABC    :Second one{2"});

  // The same ack again changes nothing; the older form of an ack is taken too.
  s.Hear("K1ABC>APRS::N0CALL   :ack1");
  EXPECT_TRUE(s.Sent().empty());
  s.Hear("K1ABC>APRS:N0CALL   :ack2");
  EXPECT_EQ(s.m().OutMsgTexts[2], "K1ABC    *ACK* :Second one{2");
  // The closing brace after the number is tolerated, so "ack3}" still matches message 3.
  s.Hear("W1XYZ>APRS::N0CALL   :ack3}");
  EXPECT_EQ(Mid(s.m().OutMsgTexts[3], 10, 6), kAckMark);
  // By now the three messages are marked, so a normal pass finds nothing to send and the pending
  // flag is off after it.
  SendPass(s.p, SendMode::Normal);
  EXPECT_EQ(s.m().MsgsPending, kOff);
  EXPECT_TRUE(s.Sent().empty());
}

// In "{AB}1" the part before the brace is the sender's own number and the part after it
// acknowledges our message 1. One line therefore does two jobs: the station answers with "ackAB"
// and marks its own message as acknowledged.
TEST(OwnMessages, AReplyAckInAMessageAcknowledgesOurs) {
  MessageStation s;
  s.Queue("K1ABC", "Coming tonight?");
  s.Sent();
  s.Hear("K1ABC>APRS::N0CALL   :Yes see you{AB}1");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":K1ABC    :ackAB"});
  EXPECT_EQ(Left(s.m().OutMsgTexts[1], 15), "K1ABC    *ACK* ");
}

// The transmission pass every 5.1 seconds for `seconds`; the times at which a line starting
// with `head` went out.
std::vector<double> SendTimes(MessageStation& s, std::string_view head, double seconds) {
  // The beacon and the position report stay out of the way.
  s.p.transmit.NextBeaconTime = s.p.transmit.NextDeviceTxTime = 1e9;
  // Sent() is emptied on each pass, so lines with another head are dropped and a caller cannot
  // read them afterwards. Lines still unread from before the call are counted at the first pass,
  // which is why callers that measure gaps take them first.
  std::vector<double> times;
  const double end = Clock(s.p) + seconds;
  while (Clock(s.p) < end) {
    // The time is taken before the pass runs. The wait at the end of the loop subtracts whatever
    // the clock moved meanwhile, so passes start 5.1 seconds apart; one that took longer is
    // followed at once, since the wait is never negative.
    const double pass = Clock(s.p);
    MakeTimeStamp(s.p);
    TransmitPass(s.p);
    for (const std::string& line : s.Sent())
      if (line.starts_with(head)) times.push_back(pass);
    s.tp.clock.Advance(std::max(0.0, pass + 5.1 - Clock(s.p)));
  }
  return times;
}

TEST(OwnMessages, AreResentWithGrowingGapsUntilAcknowledged) {
  MessageStation s;
  double last = Clock(s.p);
  s.Queue("K1ABC", "Are you there?");
  ASSERT_EQ(s.Sent(), std::vector<std::string>{":K1ABC    :Are you there?{1"});
  const std::vector<double> times = SendTimes(s, ":K1ABC", 150);
  // Each gap is one and a half times the one before plus 2 seconds: 14 * 1.5 + 2 = 23, 23 * 1.5 +
  // 2 = 36.5, 36.5 * 1.5 + 2 = 56.75. Together they make 130.25 seconds, which leaves the 150
  // played some room for waiting on passes.
  const std::vector<double> gaps = {14, 23, 36.5, 56.75};
  ASSERT_GE(times.size(), gaps.size());
  for (size_t i = 0; i < gaps.size(); ++i) {
    // Measured from the moment the last copy really went out, so the delay of waiting for a pass
    // does not add up from one gap to the next.
    const double gap = times[i] - last;
    EXPECT_GE(gap, gaps[i]) << i;
    EXPECT_LT(gap, gaps[i] + 5.1 + 1) << i;  // the next pass after the due time
    last = times[i];
  }
  // With a single message waiting, the next check is due exactly when that message is.
  EXPECT_EQ(s.m().NextMsgCheck, s.m().OutMsgNextTime[1]);
  s.Hear("K1ABC>APRS::N0CALL   :ack1");
  EXPECT_TRUE(SendTimes(s, ":K1ABC", 600).empty());
  EXPECT_EQ(s.m().MsgsPending, kOff);
}

// The growth 14, 23, 36.5, 56.75, 87.125 would go on to about 132.7, which the limit of 100 cuts
// off. The stored interval is then exactly 100, while the sending times can be off by a pass,
// hence the tolerance of 5.2. The 900 seconds stay well short of the time after which repeats are
// given up.
TEST(OwnMessages, TheIntervalStopsGrowingAtTheLongestPeriod) {
  MessageStation s;
  s.p.core.MaxPacketPeriod = 100;
  s.Queue("K1ABC", "Patience");
  const std::vector<double> times = SendTimes(s, ":K1ABC", 900);
  ASSERT_GE(times.size(), 6u);
  EXPECT_EQ(s.m().OutMsgInterval[1], 100);
  EXPECT_NEAR(times.back() - times[times.size() - 2], 100, 5.2);
}

TEST(OwnMessages, ARejectionSoundsThreeTonesAndTheMessageGoesOnBeingSent) {
  MessageStation s;
  s.Queue("K1ABC", "Can you take this");
  s.Sent();
  // The rejection is compared with the whole list of tones, so tones from before it must be
  // cleared.
  s.tp.speaker.tones.clear();
  s.Hear("K1ABC>APRS::N0CALL   :rej1");
  EXPECT_EQ(s.tp.speaker.tones,
            (std::vector<std::pair<double, double>>{{800, 2}, {1900, 2}, {500, 2}}));
  // A rejection does not mark the message as answered: the first repeat, due after 14 seconds,
  // still falls within the 30 played.
  EXPECT_FALSE(SendTimes(s, ":K1ABC", 30).empty());
}

TEST(OwnMessages, WithTransmitOffOnlyTheTransmitNowKeySendsThemOnce) {
  MessageStation s;
  s.p.core.TransmitOn = kOff;
  s.Queue("K1ABC", "Held back");
  EXPECT_TRUE(s.Sent().empty());
  EXPECT_TRUE(SendTimes(s, ":K1ABC", 60).empty());
  TransmitPass(s.p, Sending::Now);
  std::vector<std::string> sent = s.Sent();
  // Searched for rather than compared as a whole, because a pass forced by the key may send other
  // lines as well.
  EXPECT_NE(std::find(sent.begin(), sent.end(), ":K1ABC    :Held back{1"), sent.end());
  // A copy sent by the key does not count as a repeat, so the interval keeps its first value and
  // has not started to grow.
  EXPECT_EQ(s.m().OutMsgInterval[1], kFirstMsgInterval);
}

TEST(OwnMessages, MidnightRebasesAndAQueryPullsTheRepeatsForward) {
  MessageStation s;
  s.Queue("K1ABC", "One");
  s.Queue("W1XYZ", "Two");
  MessagingState& m = s.p.messaging;
  m.OutMsgNextTime[1] = m.OutMsgNextTime[2] = Clock(s.p) + 500;
  // Message i is moved to the given time plus i times the spacing: 10 + 1 * 2 = 12 and 10 + 2 * 2
  // = 14 seconds from now. The spacing keeps the repeats from all falling due together.
  PullMessagesForward(s.p, Clock(s.p) + 10, 2);
  EXPECT_DOUBLE_EQ(m.OutMsgNextTime[1], Clock(s.p) + 12);
  EXPECT_DOUBLE_EQ(m.OutMsgNextTime[2], Clock(s.p) + 14);
  m.OutMsgInterval[1] = 23;
  // Times are seconds of the day and the test clock stands around noon, so a last pass at 86000
  // lies ahead of it and is read as yesterday's. The due time is then counted anew from midnight:
  // 0 + 23. Transmitting is off so that the pass does not send the message and set another due
  // time.
  s.p.transmit.LastPassTime = 86000;  // the last pass ran before midnight
  s.p.core.TransmitOn = kOff;
  TransmitPass(s.p);
  EXPECT_DOUBLE_EQ(m.OutMsgNextTime[1], 23);
}

// ---- Traffic

TEST(Traffic, KeepsEachTextOnceLeavesOutAcksAndWraps) {
  MessageStation s;
  s.Hear("K1ABC>APRS::W1XYZ    :Lunch at noon{5");
  s.Hear("K1DEF>APRS::W1XYZ    :Lunch at noon{5");  // the same text from someone else
  s.Hear("W1XYZ>APRS::K1ABC    :ack5");
  EXPECT_EQ(s.m().TrafficIndex, 1);
  // Together with the first entry these make 24, one more than the 23 slots. The last one,
  // "Traffic 22", therefore overwrites slot 1 and the index is back at 1, while slot 2 still holds
  // "Traffic 0".
  for (int i = 0; i < 23; ++i) s.Hear("K1ABC>APRS::W1XYZ    :Traffic " + std::to_string(i) + "{1");
  EXPECT_EQ(s.m().TrafficIndex, 1);
  EXPECT_EQ(s.m().TrafficList[1].Trimmed(), "1ABC>1XYZ:Traffic 22{1");
  EXPECT_EQ(s.m().TrafficList[2].Trimmed(), "1ABC>1XYZ:Traffic 0{1");
}

// A tick that directly follows another tick replaces it, except that the first one stays: 12:00
// remains in slot 1, and 14:00 takes the place of 13:00 in slot 2. Once a message has been heard
// in slot 3, the next tick gets a slot of its own, so the index ends at 4.
TEST(Traffic, HourlyTicksDoNotFillTheRing) {
  MessageStation s;
  TrafficTick(s.p);
  s.Advance(3600);
  TrafficTick(s.p);
  s.Advance(3600);
  TrafficTick(s.p);
  EXPECT_EQ(s.m().TrafficIndex, 2);
  EXPECT_EQ(s.m().TrafficList[1].Trimmed(), "TIME*TICK:12:00:00 12-20-2026");
  EXPECT_EQ(s.m().TrafficList[2].Trimmed(), "TIME*TICK:14:00:00 12-20-2026");
  s.Hear("K1ABC>APRS::W1XYZ    :After the ticks{1");
  TrafficTick(s.p);
  EXPECT_EQ(s.m().TrafficIndex, 4);
}

TEST(Traffic, TheMailPageListsTheRingOldestFirst) {
  MessageStation s;
  // Two more than the ring holds, so notes 1 and 2 are overwritten and the page has to begin at
  // note 3, in the middle of the ring.
  for (int i = 1; i <= 25; ++i) s.Hear("K1ABC>APRS::W1XYZ    :Note " + std::to_string(i) + "{1");
  RunKey(s.p, "R");
  EXPECT_EQ(s.p.core.DisplayPage, "MAIL");
  EXPECT_EQ(s.Row(1), "1ABC>1XYZ:Note 3{1");
  EXPECT_EQ(s.Row(23), "1ABC>1XYZ:Note 25{1");
  EXPECT_EQ(s.Row(25), "          READING THE MAIL ...    (APRS processing continues)");
  s.Hear("K1DEF>APRS::W1XYZ    :Heard while reading{2");
  EXPECT_EQ(s.Row(24), "1DEF>1XYZ:Heard while reading{2");
  // A message for the station does not cover the page.
  s.Hear("K1DEF>APRS::N0CALL   :For you{3");
  EXPECT_EQ(s.Row(23), "1ABC>1XYZ:Note 25{1");
  EXPECT_EQ(s.m().InMsgCount, 1);
  EXPECT_EQ(MessageRowsShown(s.p), 0);
}

// ---- The Send dialogue and the keys

TEST(SendDialogue, QueuesTheMessageWithTheTypedAddresseeInUpperCase) {
  MessageStation s;
  // The keys must be waiting before RunKey, because the dialogue reads them while it runs. Each
  // "\r" ends one field: first the addressee, whose leading blank is dropped, then the text.
  s.tp.keyboard.PushText(" k1abc\rHello Bob\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgTexts[1], "K1ABC    :Hello Bob{1");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":K1ABC    :Hello Bob{1"});
  EXPECT_EQ(s.p.tables.BeaconLog[s.p.tables.BeaconLogCount].Trimmed(), ">K1ABC    :Hello Bob{1");
  // The next message goes to the same station unless another is typed; short texts are
  // padded, and the characters that end a text early are left out.
  s.tp.keyboard.PushText("\rOk|{~\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgTexts[2], "K1ABC    :Ok    {2");
}

// A bare "\r" at the addressee accepts the proposed station, so the stored text shows which one
// was proposed. A hooked station comes before the newest sender, and sending to it releases the
// hook, so the proposal is good for one message.
TEST(SendDialogue, ProposesTheNewestSenderThenTheHookedStation) {
  MessageStation s;
  s.Hear("W1XYZ>APRS::N0CALL   :Call me{1");
  s.tp.keyboard.PushText("\x1b");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgCount, 0);  // Esc at the addressee cancels
  s.tp.keyboard.PushText("\rSure{\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgTexts[1], "W1XYZ    :Sure    {1");
  s.p.tables.PositsList[1].Assign("K9HOOK    201200 !******/4237.14N/07120.83W-Hooked");
  s.p.tables.PositsCount = 1;
  s.p.tables.HookedIndex = 1;
  s.tp.keyboard.PushText("\rHello hooked\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgTexts[2], "K9HOOK   :Hello hooked{2");
  EXPECT_EQ(s.p.tables.HookedIndex, kNone);
}

// A bulletin takes no number and leaves the counter at 0, so the next ordinary message would still
// be number 1. The station's own bulletin also goes into the bulletin list, with its call as the
// sender.
TEST(SendDialogue, BulletinsGoWithoutNumberAndTheNextOneIsProposed) {
  MessageStation s;
  s.tp.keyboard.PushText("bln1\rNet tonight at 8\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":BLN1     :Net tonight at 8"});
  EXPECT_EQ(s.m().BulletinCount, 1);
  EXPECT_EQ(s.m().BulletinList[1].Trimmed(), "N0CALL>BLN1:Net tonight at 8");
  EXPECT_EQ(s.m().MsgNumber, 0);
  // The next Send proposes the next bulletin.
  s.tp.keyboard.PushText("\rNet moved to 9\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgTexts[2], "BLN2     :Net moved to 9");
}

// LOG as the addressee writes the text to the log and neither queues nor sends it. With an empty
// text the dialogue ends without a trace, so the log's last entry is still the one from before.
TEST(SendDialogue, LogAndAnEmptyTextQueueNothing) {
  MessageStation s;
  s.tp.keyboard.PushText("log\rWorked the net\r");
  RunKey(s.p, "S");
  s.tp.keyboard.PushText("K1ABC\r\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgCount, 0);
  EXPECT_TRUE(s.Sent().empty());
  EXPECT_EQ(s.p.tables.BeaconLog[s.p.tables.BeaconLogCount].Trimmed(), ">LOG      :Worked the net");
}

TEST(SendDialogue, NineUnacknowledgedMessagesFillTheQueue) {
  MessageStation s;
  for (int i = 1; i <= 9; ++i) s.Queue("K" + std::to_string(i) + "ABC", "Message");
  // No keys are pushed here: with nine messages waiting, the dialogue is refused before it asks
  // for anything.
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgCount, 9);
  EXPECT_EQ(s.Row(s.p.core.ScreenRows - 1), "*** Outgoing MSG buffer full!");
  // Once one is acknowledged the purge makes room for the new one.
  s.Hear("K3ABC>APRS::N0CALL   :ack3");
  // Acknowledging message 3 alone does not shorten the list; opening the dialogue does. The
  // remaining eight close up and the new message becomes the ninth, while its number goes on to
  // the tenth.
  s.tp.keyboard.PushText("K1ABC\rOne more\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.m().OutMsgCount, 9);
  // The tenth number is "A": the numbers no longer start again after 9.
  EXPECT_EQ(s.m().OutMsgTexts[9], "K1ABC    :One more{A");
}

TEST(EraseKey, RemovesAcknowledgedFirstThenMessagesThenBulletins) {
  MessageStation s;
  s.Queue("BLN1", "Bulletin one");
  s.Queue("BLN2", "Bulletin two");
  s.Queue("K1ABC", "To be acked");
  s.Queue("W1XYZ", "Not acked");
  // Bulletins take no number, so the first message to a station has number 1 although it is third
  // in the queue.
  s.Hear("K1ABC>APRS::N0CALL   :ack1");
  auto heads = [&] {
    std::vector<std::string> h;
    for (int i = 1; i <= s.m().OutMsgCount; ++i) h.emplace_back(Left(s.m().OutMsgTexts[i], 5));
    return h;
  };
  RunKey(s.p, "E");
  EXPECT_EQ(heads(), (std::vector<std::string>{"BLN1 ", "BLN2 ", "W1XYZ"}));
  RunKey(s.p, "E");
  EXPECT_EQ(heads(), (std::vector<std::string>{"BLN1 ", "BLN2 "}));
  // Clears what went out before, so that the next key press is seen to send the remaining bulletin
  // at once.
  s.Sent();
  RunKey(s.p, "E");
  EXPECT_EQ(heads(), std::vector<std::string>{"BLN2 "});
  EXPECT_EQ(s.Sent(), std::vector<std::string>{":BLN2     :Bulletin two"});
  RunKey(s.p, "E");
  // The press before this one removes the last bulletin. This one meets an empty queue and must
  // leave the count at 0.
  RunKey(s.p, "E");
  EXPECT_EQ(s.m().OutMsgCount, 0);
}

TEST(KillKey, RemovesTheOldestReceivedMessageWhileTheAreaIsShown) {
  MessageStation s;
  s.Hear("K1ABC>APRS::N0CALL   :First{1");
  s.Hear("K1ABC>APRS::N0CALL   :Second{2");
  // While the area is covered the K key must not delete, since the user could not see what goes. T
  // brings the area back, and then the same key removes the oldest message and moves the other
  // down to slot 1.
  ShowLatest(s.p);  // the list screen covers the area
  RunKey(s.p, "K");
  EXPECT_EQ(s.m().InMsgCount, 2);
  RunKey(s.p, "T");
  RunKey(s.p, "K");
  ASSERT_EQ(s.m().InMsgCount, 1);
  EXPECT_EQ(s.m().InMsgTexts[1], "K1ABC    :Second{2");
  const int rows = s.p.core.ScreenRows;
  EXPECT_EQ(s.Row(rows - 1), "Fm K1ABC    :Second");
  EXPECT_EQ(s.Row(rows - 2), "");  // the freed row
}

TEST(TrafficKey, ShowsTheAreaAndSendsEveryPendingMessageOnce) {
  MessageStation s;
  s.Queue("K1ABC", "First");
  s.Queue("K1ABC", "Second");
  s.Queue("W1XYZ", "Third");
  s.Sent();
  // The key sends an extra copy of the oldest message to each station, so "Second" stays back
  // behind "First". The interval must come out unchanged, or pressing the key would stretch the
  // gaps between the regular repeats.
  const double interval = s.m().OutMsgInterval[1];
  RunKey(s.p, "T");
  EXPECT_EQ(s.Sent(),
            (std::vector<std::string>{":K1ABC    :First    {1", ":W1XYZ    :Third    {3"}));
  EXPECT_EQ(s.m().OutMsgInterval[1], interval);
  const int rows = s.p.core.ScreenRows;
  EXPECT_EQ(s.Row(rows - 3), "To K1ABC    :First");
  EXPECT_EQ(s.Row(rows - 1), "To W1XYZ    :Third");
}

// ---- The message area

TEST(MessageArea, ShowsOutgoingAboveReceivedInAFrameAboveTheBottomLine) {
  MessageStation s;
  ShowLatest(s.p);
  s.Queue("K1ABC", "Are you coming to the net tonight?");
  s.Queue("BLN1", "Net tonight at 8 on 146.52");
  s.Hear("K1ABC>APRS,WIDE1-1*::N0CALL   :Yes, see you there{12");
  s.Hear("K1ABC>APRS::N0CALL   :ack1");
  s.Hear("W1XYZ-9>APRS::N0CALL   :QSL via the bureau{AB}");
  const int rows = s.p.core.ScreenRows;
  EXPECT_EQ(s.Row(rows - 4), "To K1ABC    *ACK* :Are you coming to the net tonight?");
  EXPECT_EQ(s.Row(rows - 3), "To BLN1     :Net tonight at 8 on 146.52");
  EXPECT_EQ(s.Row(rows - 2), "Fm K1ABC    :Yes, see you there");
  EXPECT_EQ(s.Row(rows - 1), "Fm W1XYZ-9  :QSL via the bureau");
  EXPECT_EQ(MessageRowsShown(s.p), 4);
  const platform::Frame frame = s.tp.screen.Render();
  const int ch = s.p.core.CharHeight;
  // The picture is 640 pixels wide, so an index is line * 640 + column. Text rows count from 1,
  // which puts the first pixel line of row r at (r - 1) * ch. (rows - 5) * ch is thus the top edge
  // of the first message row, rows - 4, and (rows - 1) * ch the top of the bottom line. Both are
  // probed at column 320, the middle.
  EXPECT_EQ(frame.pixels[static_cast<size_t>((rows - 5) * ch * 640 + 320)], 13);
  EXPECT_EQ(frame.pixels[static_cast<size_t>((rows - 1) * ch * 640 + 320)], 13);
  EXPECT_EQ(frame.pixels[static_cast<size_t>(((rows - 3) * ch + 7) * 640)], 13);  // left side
  testing::SaveScreen(s.tp.screen, "message-area");
}

TEST(MessageArea, ManyMessagesOpenTheMessagesPage) {
  MessageStation s;
  // Fourteen received messages and one outgoing make fifteen rows, from rows - 15 to rows - 1,
  // with the outgoing one on top.
  for (int i = 1; i <= 14; ++i)
    s.Hear("K1ABC>APRS::N0CALL   :Message " + std::to_string(i) + "{" + std::to_string(i));
  s.tp.keyboard.PushText("W1XYZ\rOne more\r");
  RunKey(s.p, "S");
  EXPECT_EQ(s.p.core.DisplayPage, "MSGS");
  const int rows = s.p.core.ScreenRows;
  EXPECT_EQ(s.Row(rows - 15), "To W1XYZ    :One more");
  EXPECT_EQ(s.Row(rows - 1), "Fm K1ABC    :Message 14");
  testing::SaveScreen(s.tp.screen, "messages-page");
}

// ---- Backups

TEST(MessageBackup, SavedMessagesAndTrafficLoadBack) {
  MessageStation s;
  // The second station gets the same entry further down, so that the two backup texts can be
  // compared whole at the end.
  s.p.tables.LatestList[0].Assign("N0CALL    201200 @201200/Testing");
  s.Queue("K1ABC", "Outgoing one");
  s.Queue("BLN1", "A bulletin");
  s.Hear("K1ABC>APRS::N0CALL   :ack1");
  s.Hear("W1XYZ>APRS::N0CALL   :Incoming{7");
  // With the tick this puts 26 entries through 23 slots, so the ring is saved after it has
  // wrapped, with its oldest entry in the middle.
  for (int i = 1; i <= 25; ++i) s.Hear("K1ABC>APRS::W1XYZ    :Chat " + std::to_string(i) + "{2");
  TrafficTick(s.p);
  const std::string text = BackupText(s.p);
  // Outgoing messages are saved on "s," lines and received ones on "t," lines. The mark is part of
  // the saved text, which is how an acknowledged message is still known as such after loading.
  EXPECT_NE(text.find("s,K1ABC    *ACK* :Outgoing one{1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("t,W1XYZ    :Incoming{7\r\n"), std::string::npos) << text;

  MessageStation t;
  t.p.tables.LatestList[0].Assign("N0CALL    201200 @201200/Testing");
  ReadBackupText(t.p, text, true);
  EXPECT_EQ(t.m().OutMsgCount, 2);
  EXPECT_EQ(t.m().OutMsgTexts[1], s.m().OutMsgTexts[1]);
  EXPECT_EQ(t.m().OutMsgTexts[2], "BLN1     :A bulletin");
  EXPECT_EQ(t.m().InMsgCount, 1);
  EXPECT_EQ(t.m().InMsgTexts[1], "W1XYZ    :Incoming{7");
  EXPECT_EQ(t.m().TrafficIndex, kTrafficSlots);
  for (int k = 0; k < kTrafficSlots; ++k) {
    // Loading lays the ring out from slot 1, oldest first. In the saved ring the oldest entry is
    // the one after the index: with the index at 3, k = 0 gives slot 4 and k = 22 gives (3 + 22) %
    // 23 + 1 = 3, the newest.
    const int from = (s.m().TrafficIndex + k) % kTrafficSlots + 1;
    EXPECT_EQ(t.m().TrafficList[k + 1], s.m().TrafficList[from]) << k;
  }
  // The unacknowledged bulletin goes out again at once.
  SendPass(t.p, SendMode::Normal);
  EXPECT_EQ(t.Sent(), std::vector<std::string>{":BLN1     :A bulletin"});
  // Saved again, the backup is the same.
  EXPECT_EQ(BackupText(t.p), text);
}

// ---- Today's rules for the station's own messages

// A message without a number asks for no acknowledgement; it was answered with a bare ":ack".
TEST(HeardMessage, WithoutANumberItIsKeptButNotAcknowledged) {
  MessageStation s;
  s.Hear("K1ABC>APRS::N0CALL   :Hello there");
  EXPECT_EQ(s.Sent(), std::vector<std::string>{});
  ASSERT_EQ(s.m().InMsgCount, 1);
  EXPECT_EQ(s.m().InMsgTexts[1], "K1ABC    :Hello there");
}

// A station that never answers: the repeats stop once they have gone on for the set time (30
// minutes unless set otherwise); the message stays in the list, marked unanswered.  It was
// repeated every 750 s until erased.
TEST(OwnMessages, UnansweredMessagesAreGivenUpAfterTheSetTime) {
  for (double minutes : {30.0, 10.0}) {
    SCOPED_TRACE(minutes);
    MessageStation s;
    s.p.messaging.MsgGiveUpMinutes = minutes;
    const double start = Clock(s.p);
    s.Queue("K1ABC", "Are you there?");
    s.Sent();
    // Three hours run far past either limit, so a repeat sent after the message was given up would
    // show in the times.
    const std::vector<double> times = SendTimes(s, ":K1ABC", 3 * 3600);
    ASSERT_FALSE(times.empty());
    EXPECT_LT(times.back() - start, minutes * 60);
    // The longest gap is the fixture's 750 seconds, with 6 more for waiting on a pass. For 30
    // minutes the last repeat must therefore lie between 1044 and 1800 seconds after the start.
    EXPECT_GT(times.back() - start, minutes * 60 - 750 - 6) << "the repeats ran until then";
    EXPECT_EQ(s.m().OutMsgCount, 1);
    EXPECT_EQ(s.m().OutMsgTexts[1], "K1ABC    *NO ACK* :Are you there?{1");
    EXPECT_EQ(s.m().MsgsPending, kOff);
    ShowMessages(s.p);
    EXPECT_NE(s.Row(s.p.core.ScreenRows - 1).find("To K1ABC    *NO ACK* :Are you there?"),
              std::string::npos)
        << s.Row(s.p.core.ScreenRows - 1);
  }
}

TEST(OwnMessages, NumbersUseTwoBase36DigitsAndWrapAfterZZ) {
  EXPECT_EQ(OwnMessageId(1), "1");
  EXPECT_EQ(OwnMessageId(9), "9");
  EXPECT_EQ(OwnMessageId(10), "A");
  EXPECT_EQ(OwnMessageId(36), "10");
  // The highest number is 35 * 36 + 35 = 1295. Both directions are checked, because an ack heard
  // on the air has to be turned back into the number it stands for.
  EXPECT_EQ(OwnMessageId(kMaxMsgNumber), "ZZ");
  EXPECT_EQ(OwnMessageNumber("ZZ"), kMaxMsgNumber);
  MessageStation s;
  // MsgNumber holds the last number given, so the next message takes ZZ and the one after it
  // starts again at 1, leaving out 0.
  s.p.messaging.MsgNumber = kMaxMsgNumber - 1;
  s.Queue("K1ABC", "Last but one");
  s.Queue("K2ABC", "Wraps now");
  EXPECT_EQ(MessageNumber(s.m().OutMsgTexts[1]), "ZZ");
  EXPECT_EQ(MessageNumber(s.m().OutMsgTexts[2]), "1");
}

// The numbering goes on after a restart: the quit backup keeps the last number and the
// start-up takes it up, so a station that heard our "{1" before does not take the next
// message for a repeat.  Every run started again at 1.
TEST(MessageBackup, OwnNumbersGoOnAcrossARestart) {
  MessageStation s;
  // All five go to one station that does not answer, so most are still waiting to be sent. They
  // have their numbers already, and the saved counter must include them.
  for (int i = 0; i < 5; ++i) s.Queue("K1ABC", "Message number " + std::to_string(i + 1));
  const std::string text = BackupText(s.p);
  EXPECT_NE(text.find("n, 5 \r\n"), std::string::npos) << text;
  MessageStation restarted;
  // The directory is made first, as the quit backup is read from this path. The numbers are taken
  // up before anything is queued; a message queued earlier would get number 1 again.
  ASSERT_TRUE(restarted.tp.files.MakeDir("BAKS"));
  ASSERT_TRUE(restarted.tp.files.WriteAtomic("BAKS\\BACKUP.BK", text));
  ContinueMessageNumbersFromQuitBackup(restarted.p);
  restarted.Queue("K1ABC", "After the restart");
  EXPECT_EQ(MessageNumber(restarted.m().OutMsgTexts[1]), "6");
}

}  // namespace
}  // namespace vantro
