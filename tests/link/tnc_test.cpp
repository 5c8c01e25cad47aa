// The emulated TNC-2: its commands on their own, and the program's own command sequences,
// path read-back, beacons and receive path running against a link channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/heard.h"
#include "core/channels.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "link/link_fixture.h"
#include "platform/link/ax25.h"
#include "platform/link/kiss.h"
#include "platform/link/tnc2.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace vantro::linktest {
namespace {

using platform::link::Address;
using platform::link::DecodeFrame;
using platform::link::Heard;
using platform::link::HeardOf;
using platform::link::KissDecoder;
using platform::link::KissEncode;
using platform::link::kMaxFrame;
using platform::link::MonitorText;
using platform::link::Tnc2;

// A parse failure is recorded without stopping the test, so the caller still gets whatever
// ParseAddress left in the address.
Address A(std::string_view text) {
  Address a;
  EXPECT_TRUE(platform::link::ParseAddress(text, &a)) << text;
  return a;
}

// What the TNC says to the lines typed in command mode.
std::string Answer(Tnc2& tnc, std::string_view typed) {
  // Output left from earlier input is thrown away first, so the result holds only what these lines
  // produced.
  tnc.TakeOutput();
  tnc.Take(typed);
  return tnc.TakeOutput();
}

// The cases run in order on one TNC and build on each other: a query such as UN shows what an
// earlier case set. UN after the three rejected paths still answers UNPROTO APRS, because a
// refused command leaves the old setting alone.
TEST(Tnc2Test, CommandsAnswerWithOneLineAndThePrompt) {
  Tnc2 tnc;
  struct Case {
    const char* typed;
    const char* answer;
  } cases[] = {
      {"\x03", "\rcmd:"},
      {"\r", "\rcmd:"},
      {"UN APRS VIA WIDE1-1,wide2-1\r", "\rcmd:"},
      {"UN\r", "UNPROTO APRS VIA WIDE1-1,WIDE2-1\rcmd:"},
      {"UNPROTO SPCL V RELAY WIDE\r", "\rcmd:"},
      {"unproto\r", "UNPROTO SPCL VIA RELAY,WIDE\rcmd:"},
      {"UNPROTO APRS\r", "\rcmd:"},
      {"UN\r", "UNPROTO APRS\rcmd:"},
      {"UN APRS VIA A,B,C,D,E,F,G,H,I\r", "?bad\rcmd:"},
      {"UN APRS VIA\r", "?bad\rcmd:"},
      {"UN APRS VIA WIDE*\r", "?bad\rcmd:"},
      {"UN\r", "UNPROTO APRS\rcmd:"},
      {"MYCALL n0call-5\r", "\rcmd:"},
      {"MY\r", "MYCALL N0CALL-5\rcmd:"},
      {"MYCALL N0CALL-99\r", "?bad\rcmd:"},
      {"MYA RELAY\r", "\rcmd:"},
      {"MYALIAS\r", "MYALIAS RELAY\rcmd:"},
      {"ALFP off\r", "?EH\rcmd:"},
      {"~a\r", "?EH\rcmd:"},
      {"PACLen 128\r", "\rcmd:"},
      {"PACLEN 300\r", "?bad\rcmd:"},
      {"DIGi on\r", "\rcmd:"},
      {"DIG\r", "DIGIPEAT ON\rcmd:"},
      {"MON 2\r", "\rcmd:"},
      {"MON\r", "MONITOR ON\rcmd:"},
      {"Echo maybe\r", "?bad\rcmd:"},
      {"B E 0\r", "\rcmd:"},
      {"BT /4903.50N/07201.75W-\r", "\rcmd:"},
      {"BTEXT\r", "BTEXT /4903.50N/07201.75W-\rcmd:"},
      {"D\r", "\rcmd:"},
      {"CONV\r", ""},
  };
  // The Ctrl-C case must come first, since a new TNC starts in converse mode and would take the
  // commands as packet text. CONV comes last and answers nothing, not even a prompt.
  for (const Case& c : cases) EXPECT_EQ(Answer(tnc, c.typed), c.answer) << c.typed;
  EXPECT_TRUE(tnc.converse());
  // Set by "MYCALL n0call-5", turned to capitals, and not disturbed by the refused N0CALL-99.
  EXPECT_EQ(tnc.station_call(), "N0CALL-5");
}

TEST(Tnc2Test, ConverseLinesBecomePacketsAndCtrlCLeaves) {
  Tnc2 tnc;
  EXPECT_EQ(tnc.station_call(), "");  // until the program sets it
  // The empty line and the stray line feed make no packet, and the line feed does not end up in
  // front of the next line either.
  tnc.Take("first\r\r\n");
  // A line may arrive in pieces; the TNC keeps the unfinished part between calls.
  tnc.Take("sec");
  // The backspace removes the "d", so "sec" + "ond" becomes "secon" and then "seconD". The literal
  // is split because a D right after \x08 would be read as another hex digit.
  tnc.Take(
      "ond\x08"
      "D\r");
  // Ctrl-C discards the unfinished line, so "lost" must be missing from the packets below.
  tnc.Take("lost\x03");
  EXPECT_EQ(tnc.TakeOutput(), "\rcmd:");
  EXPECT_FALSE(tnc.converse());
  tnc.Take("PACL 10\rK\r0123456789abc\r");
  std::vector<std::string> infos;
  // Packets are collected only here, so they cover the whole test, in order, across the visit to
  // command mode. With no MYCALL given they carry NOCALL, though station_call() is empty.
  for (const auto& p : tnc.TakePackets()) {
    EXPECT_EQ(AddressText(p.source), "NOCALL");
    EXPECT_EQ(AddressText(p.destination), "APRS");
    infos.push_back(p.info);
  }
  // A line reaching PACLEN goes out at once, as the TNC does.
  EXPECT_EQ(infos, (std::vector<std::string>{"first", "seconD", "0123456789", "abc"}));
}

TEST(Tnc2Test, EchoLineFeedsAndMonitorSettings) {
  Tnc2 tnc;
  const Heard heard{"N0ABC", "APRS", {"WIDE1-1*"}, ">hi"};
  EXPECT_EQ(tnc.MonitorLine(heard), "N0ABC>APRS,WIDE1-1*:>hi\r");
  tnc.Take(
      "\x03"
      "LF ON\rMRPT OFF\rE ON\r");
  // MRPT OFF drops the digipeaters from the line, and LF ON puts a line feed after the carriage
  // return.
  EXPECT_EQ(tnc.MonitorLine(heard), "N0ABC>APRS:>hi\r\n");
  EXPECT_EQ(Answer(tnc, "MY\r"), "MY\r\nMYCALL NOCALL\r\ncmd:");
  // Each backspace is echoed as back, space, back, which wipes the character on a terminal. Two of
  // them leave "M", which the TNC does not accept as a command.
  EXPECT_EQ(Answer(tnc, "MYX\x08\x08\r"), "MYX\b \b\b \b\r\n?EH\r\ncmd:");
  tnc.Take("MON OFF\r");
  EXPECT_EQ(tnc.MonitorLine(heard), "");
}

// The station's bytes to the link decoded back into monitor lines.
std::vector<std::string> SentPackets(const std::string& kiss_bytes) {
  std::vector<std::string> lines;
  KissDecoder d(kMaxFrame);
  // The whole byte string is decoded afresh on each call, so a caller passing a growing buffer
  // gets the earlier packets again. A frame that does not decode becomes "?", which makes a
  // comparison fail where dropping it would hide it.
  d.Feed(kiss_bytes, [&](int, std::string_view frame) {
    auto f = DecodeFrame(frame);
    lines.push_back(f ? MonitorText(HeardOf(*f), true) : "?");
  });
  return lines;
}

std::string HeardFrame(std::string_view source, std::string_view info,
                       uint8_t control = platform::link::kControlUi) {
  std::string frame = platform::link::EncodeUi(A(source), A("APRS"), {A("WIDE1-1")}, info);
  // Each address takes 7 bytes: destination, source, then WIDE1-1. The last byte of the third is
  // at index 20, and its top bit marks the packet as repeated. The control byte follows at 21.
  // Both offsets hold only for a path of exactly one digipeater.
  frame[7 * 3 - 1] = static_cast<char>(frame[7 * 3 - 1] | 0x80);  // repeated by WIDE1-1
  frame[7 * 3] = static_cast<char>(control);
  return KissEncode(0, platform::link::kKissData, frame);
}

// A station whose TNC port is a KISS link on a scripted stream. The port takes ownership of the
// channel, so the plain pointer is saved before the move; link.channel is empty afterwards.
struct KissStation : LinkStation {
  KissStation() : link(platform::link::MakeKissProtocol()) {
    channel = link.channel.get();
    p.ports.tnc = std::move(link.channel);
    MakeTimeStamp(p);
  }
  platform::LoopbackChannel& stream() { return *link.shared.stream; }
  ScriptedLink link;
  platform::link::LinkChannel* channel;
};

TEST(LinkTncTest, InitialisationLeavesTheTncConversingWithTheStationsSettings) {
  KissStation s;
  InitTnc(s.p);
  const Tnc2& tnc = s.channel->tnc();
  EXPECT_TRUE(tnc.converse());
  EXPECT_EQ(tnc.station_call(), "N0CALL-5");
  EXPECT_EQ(AddressText(tnc.destination()), "APZVNT");
  ASSERT_EQ(tnc.path().size(), 2u);
  EXPECT_EQ(AddressText(tnc.path()[1]), "WIDE2-1");
  EXPECT_EQ(tnc.alias(), "RELAY");
  EXPECT_TRUE(tnc.monitoring());
  EXPECT_EQ(tnc.Setting("ECHO"), "OFF");
  EXPECT_EQ(s.stream().written, "");  // commands are not packets

  // The path the operator types is read back from the TNC (ChangeUnprotoPath leaves converse
  // mode, then applies the answer).
  SendCtrlC(s.p);
  // The Ctrl-C before this is needed: the answer is applied with TNC commands, which converse mode
  // would send as packets. The capitals in the stored path come from the TNC's reading of
  // "wide2-2".
  ApplyUnprotoAnswer(s.p, "wide2-2");
  EXPECT_EQ(s.p.core.UnprotoPath, "WIDE2-2");
  SendCtrlC(s.p);
  ApplyUnprotoAnswer(s.p, "NONE");
  EXPECT_EQ(s.p.core.UnprotoPath, "");
  EXPECT_TRUE(s.channel->tnc().converse());

  // With IgnoreMode on, the same set-up must choose SPCL as destination in place of APZVNT.
  s.p.core.IgnoreMode = kOn;
  s.p.core.UnprotoPath = "RELAY";
  InitTnc(s.p);
  EXPECT_EQ(AddressText(s.channel->tnc().destination()), "SPCL");
}

TEST(LinkTncTest, OwnBeaconAndPositionLeaveWithCallDestinationAndPath) {
  KissStation s;
  InitTnc(s.p);
  s.tp.clock.Advance(3);
  MakeTimeStamp(s.p);
  TransmitPass(s.p);
  EXPECT_EQ(SentPackets(s.stream().written),
            (std::vector<std::string>{"N0CALL-5>APZVNT,WIDE1-1,WIDE2-1:>VANTRO link test",
                                      "N0CALL-5>APZVNT,WIDE1-1,WIDE2-1:@201200/4903.50N/07201.75W-"
                                      "Test station"}));
  // The status beacon's probe of command mode found the TNC answering.
  EXPECT_EQ(s.tp.screen.TextRow(2).find("not respondng"), std::string::npos);
}

TEST(LinkTncTest, OwnPositionIntervalsGrowThroughTheLink) {
  KissStation s;
  InitTnc(s.p);
  std::vector<double> sent_at;
  // Counts the packets already looked at, because SentPackets returns everything since the start
  // on every pass.
  size_t seen = 0;
  const double start = Clock(s.p);
  // The housekeeping rhythm: a transmission pass every 5.1 seconds of the fake clock.
  while (Clock(s.p) < start + 1400) {
    const double pass = Clock(s.p);
    MakeTimeStamp(s.p);
    TransmitPass(s.p);
    const std::vector<std::string> sent = SentPackets(s.stream().written);
    for (; seen < sent.size(); ++seen) {
      if (sent[seen].find("/4903.50N/07201.75W-") != std::string::npos) sent_at.push_back(pass);
    }
    // The pass may itself use up fake time, so only the rest of the 5.1 seconds is added, and
    // never a negative amount.
    s.tp.clock.Advance(std::max(0.0, pass + 5.1 - Clock(s.p)));
  }
  // Each interval is twice the one before plus 2: 8, 18, 38 and so on. They add up to 1256
  // seconds; with the 6.1 seconds of slack allowed on each of the seven, 1298.7, which fits in the
  // 1400 simulated above.
  const std::vector<double> intervals = {8, 18, 38, 78, 158, 318, 638};
  // Seven gaps need eight transmissions; stopping here also keeps the indexing below in range.
  ASSERT_GE(sent_at.size(), intervals.size() + 1);
  for (size_t i = 0; i < intervals.size(); ++i) {
    const double gap = sent_at[i + 1] - sent_at[i];
    EXPECT_GE(gap, intervals[i]) << i;
    EXPECT_LT(gap, intervals[i] + 5.1 + 1) << i;  // the next pass after the due time
  }
}

TEST(LinkTncTest, HeardFramesReachTheStationTables) {
  KissStation s;
  InitTnc(s.p);
  // The carriage return inside the text would split the monitored line in two; it must come out as
  // a space.
  s.stream().Inject(HeardFrame("N0ABC-7", "!4903.50N/07201.75W-Heard\rstation"));
  // Control byte 0x00 makes this a connected-mode information frame, not a UI frame, so it must
  // not show up among the lines.
  s.stream().Inject(HeardFrame("N0IFR", "!4904.00N/07202.00W-info frame", 0x00));
  RcvPkt(s.p);
  // The first line after the set-up carries the last prompt, as from a real TNC; the receive
  // path takes it off.
  std::vector<std::string> recent;
  for (std::string line : s.p.rx.RecentLines) {
    if (line.rfind("cmd:", 0) == 0) line.erase(0, 4);
    if (line.find('>') != std::string::npos) recent.push_back(line);
  }
  EXPECT_EQ(recent,
            std::vector<std::string>{"N0ABC-7>APRS,WIDE1-1*:!4903.50N/07201.75W-Heard station"});
  FindPosits(s.p, "N0ABC-7");
  EXPECT_GT(s.p.tables.PositsIndex, 0);
}

// Whatever a heard packet holds, the TNC stays in converse mode with the station's call,
// destination and path: a message numbered with a Ctrl-C and a command is kept unanswered.
TEST(LinkTncTest, HeardControlCharactersNeverReachTheTnc) {
  KissStation s;
  InitTnc(s.p);
  FlushTnc(s.p);
  s.stream().written.clear();
  // If the number after "{" were sent back in an acknowledgement, its Ctrl-C would take the TNC
  // out of converse mode and "UN X" would then change the destination.
  s.stream().Inject(HeardFrame("K1MSG", ":N0CALL-5 :hello there{\x03UN X"));
  RcvPkt(s.p);
  const Tnc2& tnc = s.channel->tnc();
  EXPECT_TRUE(tnc.converse());
  EXPECT_EQ(tnc.station_call(), "N0CALL-5");
  EXPECT_EQ(AddressText(tnc.destination()), "APZVNT");
  EXPECT_EQ(tnc.path().size(), 2u);
  EXPECT_EQ(s.p.messaging.InMsgCount, 1);
  EXPECT_EQ(SentPackets(s.stream().written), std::vector<std::string>{});

  // Any converse line with control characters in it goes out without them.
  SendPacketLine(s.p, ":K1MSG    :ack\x03UN X\x16\x18\x7f");
  EXPECT_TRUE(s.channel->tnc().converse());
  // Only the control bytes are removed; the printable "UN X" between them stays as harmless text
  // of the packet.
  EXPECT_EQ(SentPackets(s.stream().written),
            std::vector<std::string>{"N0CALL-5>APZVNT,WIDE1-1,WIDE2-1::K1MSG    :ackUN X"});
}

// A link is no hardware TNC: what it heard while the program set it up is kept and goes
// through the receive path afterwards, as the start-up runs it.
TEST(LinkTncTest, NothingHeardDuringTheSetUpIsDiscarded) {
  KissStation s;
  // These frames are waiting before the set-up starts, so they are read while commands are in
  // progress. The SSIDs 1 to 13 make each one a separate station.
  for (int i = 1; i <= 13; ++i)
    s.stream().Inject(
        HeardFrame("N0SET-" + std::to_string(i), "!4903.50N/07201.75W-heard during the set-up"));
  InitTnc(s.p);
  s.stream().Inject(HeardFrame("N0FLU", "!4904.00N/07202.00W-heard at the flush"));
  FlushTnc(s.p);
  // One RcvPkt need not empty the backlog, so it repeats until nothing is held back or waiting.
  // The limit of 20 turns ends the loop if that never happens.
  for (int turn = 0; turn < 20 && (LinesHeldBack(s.p) || Waiting(s.p, kTncChannel) > 0); ++turn)
    RcvPkt(s.p);
  for (int i = 1; i <= 13; ++i) {
    FindPosits(s.p, "N0SET-" + std::to_string(i));
    EXPECT_GT(s.p.tables.PositsIndex, 0) << i;
  }
  FindPosits(s.p, "N0FLU");
  EXPECT_GT(s.p.tables.PositsIndex, 0);
  EXPECT_TRUE(s.channel->tnc().converse());
}

TEST(LinkTncTest, PacketsHeardDuringCommandsWaitForConverseMode) {
  KissStation s;
  InitTnc(s.p);
  FlushTnc(s.p);
  SendCtrlC(s.p);
  s.stream().Inject(HeardFrame("N0ABC", ">during the command"));
  EXPECT_EQ(ReadTncLine(s.p, 1), "");  // the line end before the prompt
  WriteLine(s.p, kTncChannel, "UN");
  // The prompt has no carriage return after it, so it stays at the front of whichever line comes
  // next.
  EXPECT_EQ(ReadTncLine(s.p, 1), "cmd:UNPROTO APZVNT VIA WIDE1-1,WIDE2-1");
  WriteLine(s.p, kTncChannel, "conv");
  // The change to converse mode prints nothing itself, so the prompt left by the UN answer now
  // leads the held packet.
  EXPECT_EQ(ReadTncLine(s.p, 1), "cmd:N0ABC>APRS,WIDE1-1*:>during the command");
}

TEST(LinkChannelTest, RetriesGrowToAMinuteAndASteadyLinkStartsThemAfresh) {
  // Eight refusals and then a success, shown as an empty string. The first is used up when the
  // channel is built, which is why attempts is already 1 on turn 0.
  std::deque<std::string> outcomes(8, "refused");
  outcomes.push_back("");
  ScriptedLink link(platform::link::MakeKissProtocol(), outcomes);
  std::vector<int> delays;
  std::vector<std::string> reports;
  for (int turn = 0; turn < 8; ++turn) {
    reports.push_back(Trimmed(link.channel->TakeError()));
    const double wait = link.channel->NextEventIn();
    delays.push_back(static_cast<int>(wait));
    EXPECT_EQ(link.channel->PollFd(), -1);
    link.now += wait / 2;
    link.channel->Waiting();  // not yet due: no attempt
    EXPECT_EQ(link.shared.attempts, turn + 1);
    link.now += wait / 2 + 0.01;
    link.channel->Waiting();
  }
  // The delay doubles from one second; after 32 it would be 64 but is capped at 60.
  EXPECT_EQ(delays, (std::vector<int>{1, 2, 4, 8, 16, 32, 60, 60}));
  EXPECT_EQ(reports[0], "test: refused, retry 1s");
  EXPECT_EQ(reports[6], "test: refused, retry 60s");
  EXPECT_TRUE(link.channel->connected());
  EXPECT_EQ(Trimmed(link.channel->TakeError()), "test: connected");

  // Up for long enough: when it drops, the first retry comes after a second again.
  link.now += platform::link::kSteadyConnection;
  link.shared.stream->Close("gone");
  link.shared.outcomes = {""};
  // The channel notices the closed stream only when it is called, and schedules the retry then.
  link.channel->Waiting();
  EXPECT_FALSE(link.channel->connected());
  EXPECT_EQ(Trimmed(link.channel->TakeError()), "test: lost, retry 1s");
  link.now += 1.01;
  link.channel->Waiting();
  EXPECT_TRUE(link.channel->connected());
}

TEST(LinkChannelTest, TheTncStillAnswersWhileTheLinkIsDown) {
  ScriptedLink link(platform::link::MakeKissProtocol(), {"refused"});
  link.channel->Write(
      "\x03"
      "MYCALL N0CALL\rUN APRS VIA WIDE1-1\rUN\r");
  EXPECT_EQ(link.ReadAll(), "\rcmd:\rcmd:\rcmd:UNPROTO APRS VIA WIDE1-1\rcmd:");
  link.channel->Write("K\r!lost while down\r");
  // A converse line finished while the link is down is counted as lost.
  EXPECT_EQ(link.channel->lost_sent(), 1);
}

TEST(LinkChannelTest, AFloodIsHeldInBoundsAndReachesTheProgramInWholeLines) {
  ScriptedLink link(platform::link::MakeKissProtocol());
  link.channel->Write("\x03");
  // Takes the prompt out now, so that the first packet line read later does not start with "cmd:".
  link.ReadAll();
  const int held = static_cast<int>(platform::link::kMaxHeldLines);
  const int count = held + 800;
  for (int first = 0; first < count; first += 500) {
    std::string flood;
    for (int i = first; i < std::min(count, first + 500); ++i)
      flood += HeardFrame("N0ABC", ">" + std::to_string(i));
    link.shared.stream->Inject(flood);
    // Lets the channel take in each batch before the next; in command mode the lines are held, and
    // beyond the limit the oldest make way.
    link.channel->Waiting();
  }
  EXPECT_EQ(link.ReadAll(), "");  // in command mode nothing is shown
  EXPECT_EQ(link.channel->lost_heard(), 800);

  link.channel->Write("K\r");
  std::vector<std::string> lines;
  std::string pending;
  for (int reads = 0; reads < 5000; ++reads) {
    // Reading exactly what Waiting reports must give whole lines within the 2048-byte buffer,
    // however much is still held.
    const int waiting = link.channel->Waiting();
    EXPECT_LE(waiting, 2048);
    EXPECT_FALSE(link.channel->TakeOverflow());
    const std::string got = link.channel->Read(waiting);
    ASSERT_TRUE(got.empty() || got.back() == '\r');  // never half a line
    pending += got;
  }
  for (size_t cr; (cr = pending.find('\r')) != std::string::npos; pending.erase(0, cr + 1))
    lines.push_back(pending.substr(0, cr));
  ASSERT_EQ(lines.size(), platform::link::kMaxHeldLines);
  // Packets 0 to 799 were dropped, so the numbering starts at 800 and runs to the last one
  // injected.
  EXPECT_EQ(lines.front(), "N0ABC>APRS,WIDE1-1*:>800");
  EXPECT_EQ(lines.back(), "N0ABC>APRS,WIDE1-1*:>" + std::to_string(count - 1));
}

}  // namespace
}  // namespace vantro::linktest
