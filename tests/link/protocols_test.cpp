// The AGW and APRS-IS protocols on their own: what the peer's bytes give, what goes back, and
// the settings of the APRS-IS login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/link/agw.h"
#include "platform/link/aprs_is.h"
#include "platform/link/ax25.h"
#include "platform/link/settings.h"

namespace vantro::platform::link {
namespace {

// Uses EXPECT rather than ASSERT because a function that returns a value cannot hold a fatal
// assertion. A text that does not parse marks the test failed, names the text and still returns
// the address as it stands.
Address A(std::string_view text) {
  Address a;
  EXPECT_TRUE(ParseAddress(text, &a)) << text;
  return a;
}

// The data of a 'K' message is one extra byte followed by the AX.25 frame. The zero is built with
// a count because a plain "\0" literal would convert to an empty string and the byte would be
// lost.
std::string RawFrame(std::string_view info) {
  return AgwMessage('K', 0, "N0ABC", "APRS",
                    std::string(1, '\0') + EncodeUi(A("N0ABC"), A("APRS"), {A("WIDE1-1")}, info));
}

// The same station heard as ready-made text in a 'U' message. It is fed beside a raw frame to show
// that only the raw one is counted as heard.
std::string Monitored() {
  return AgwMessage('U', 0, "N0ABC", "APRS", " 1:Fm N0ABC To APRS <UI pid=F0 Len=1 >\rx\r");
}

std::vector<std::string> Lines(const Received& r) {
  std::vector<std::string> lines;
  for (const Heard& h : r.heard) lines.push_back(MonitorText(h, true));
  return lines;
}

TEST(AgwTest, MessagesComeApartHoweverTheBytesArrive) {
  // The three messages cover data of several bytes, no data at all, and a call longer than its
  // field: "TOOLONGCALL12" comes back as its first nine characters, "TOOLONGCA".
  const std::string stream = AgwMessage('K', 2, "N0CALL-1", "APRS", "data") +
                             AgwMessage('R', 0, "", "", "") +
                             AgwMessage('X', 0, "TOOLONGCALL12", "", std::string(1, '\1'));
  // The whole stream at once, then byte by byte, then in fives. Five does not divide the header
  // size, so the cuts fall inside headers as well as data, and the decoder must carry partial
  // messages from one Feed to the next.
  for (size_t chunk : {stream.size(), size_t{1}, size_t{5}}) {
    AgwDecoder d;
    std::vector<std::string> got;
    for (size_t at = 0; at < stream.size(); at += chunk) {
      d.Feed(std::string_view(stream).substr(at, chunk),
             [&](const AgwHeader& h, std::string_view data) {
               got.push_back(std::to_string(h.port) + h.kind + h.call_from + "/" + h.call_to + "/" +
                             std::string(data));
             });
    }
    EXPECT_EQ(got, (std::vector<std::string>{"2KN0CALL-1/APRS/data", "0R//", "0XTOOLONGCA//\1"}))
        << chunk;
  }
}

TEST(AgwTest, AbsurdLengthsNeverGrowMemory) {
  AgwDecoder d;
  int messages = 0;
  auto count = [&](const AgwHeader&, std::string_view) { ++messages; };
  // Longer than anything the link uses: counted off, not kept, and the next one is read.
  std::string long_one = AgwMessage('G', 0, "", "", std::string(kAgwMaxKept + 1, 'g'));
  // The first piece ends inside the oversized message, so the bound is checked while the decoder
  // is still skipping. The final count of one is the 'R' behind it: the long message is never
  // handed to the callback.
  d.Feed(long_one.substr(0, 1000), count);
  EXPECT_LE(d.buffered(), kAgwHeaderSize + kAgwMaxKept);
  d.Feed(long_one.substr(1000) + AgwMessage('R', 0, "", "", ""), count);
  EXPECT_EQ(messages, 1);
  EXPECT_FALSE(d.broken());
  // A length no message can have: the stream is lost and nothing more is taken from it.
  std::string absurd = AgwMessage('K', 0, "", "", "");
  // Byte 31 is the top byte of the little-endian data length at offset 28. With the other three
  // bytes zero, 0x7f there announces 0x7f000000 bytes, over two thousand million.
  absurd[31] = '\x7f';
  d.Feed(absurd + std::string(100000, 'z') + AgwMessage('R', 0, "", "", ""), count);
  EXPECT_TRUE(d.broken());
  // Still one: the well-formed 'R' after the absurd header is not delivered, since a lost stream
  // has no trustworthy message boundary.
  EXPECT_EQ(messages, 1);
  EXPECT_LE(d.buffered(), kAgwHeaderSize + kAgwMaxKept);
}

TEST(AgwTest, RawFramesAreHeardAndPacketsGoOutRaw) {
  auto agw = MakeAgwProtocol();
  // Raw frames asked for, then the version: its answer shows the request was taken.
  EXPECT_EQ(agw->Start(), AgwMessage('k', 0, "", "", "") + AgwMessage('R', 0, "", "", ""));
  EXPECT_FALSE(agw->Ready());
  Received r;
  // The order matters little here, but all three kinds come in one Receive: the raw frame gives a
  // line, the 'U' text gives none, and the 'R' answer is what turns Ready on.
  agw->Receive(RawFrame("!hello") + Monitored() + AgwMessage('R', 0, "", "", "\x07\0\0\0"), &r);
  EXPECT_EQ(Lines(r), std::vector<std::string>{"N0ABC>APRS,WIDE1-1:!hello"});
  EXPECT_TRUE(agw->Ready());

  std::string why;
  const Packet p{A("N0CALL-5"), A("APRS"), {A("WIDE2-1")}, ">status"};
  // Counts the callbacks, because the checks inside the lambda prove nothing if it never runs. An
  // ASSERT in there leaves only the lambda, not the test.
  int sent = 0;
  AgwDecoder d;
  d.Feed(agw->Encode(p, &why), [&](const AgwHeader& h, std::string_view data) {
    ++sent;
    EXPECT_EQ(h.kind, 'K');
    EXPECT_EQ(h.call_from, "N0CALL-5");
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0], '\0');
    // Skips the leading zero byte, the same one RawFrame puts in, before the rest is read as an
    // AX.25 frame.
    auto f = DecodeFrame(data.substr(1));
    ASSERT_TRUE(f);
    EXPECT_EQ(MonitorText(HeardOf(*f), true), "N0CALL-5>APRS,WIDE2-1:>status");
  });
  EXPECT_EQ(sent, 1);
  // A stream that lost its way is given up, so the link is made anew.
  std::string absurd = AgwMessage('K', 0, "", "", "");
  absurd[31] = '\x7f';
  agw->Receive(absurd, &r);
  EXPECT_TRUE(agw->Broken());
  // Start must clear the broken state and any half-read message, or a protocol object reused for
  // the next connection would stay given up.
  agw->Start();
  EXPECT_FALSE(agw->Broken());
}

TEST(AprsIsTest, LinesAreSplitAndOverLongOnesDroppedWhole) {
  // CR and LF each end a line, so "one\r\n" gives "one" and then an empty line, while "two\n"
  // gives just "two". Callers therefore have to put up with empty lines. The limit of 16 is the
  // longest text held while waiting for an ending.
  LineSplitter s(16);
  std::vector<std::string> lines;
  auto take = [&](std::string_view line) { lines.emplace_back(line); };
  s.Feed("one\r\ntwo\nthree\r", take);
  s.Feed(std::string(100000, 'x'), take);
  EXPECT_LE(s.buffered(), 16u);
  // This text belongs to the run of x's before it, so it is dropped with them up to the CR. The LF
  // that follows gives the empty line after "three", and "four" waits for the next Feed.
  s.Feed("still the long one\r\nfour", take);
  s.Feed("\r\n", take);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "two", "three", "", "four", ""}));
  // One line lost counts once, however many feeds it was spread over.
  EXPECT_EQ(s.dropped(), 1);
}

TEST(AprsIsTest, ServerLinesThatAreNotPacketsAreRefused) {
  Heard h;
  ASSERT_TRUE(ParseServerPacket("N0ABC-9>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W>ok", &h));
  EXPECT_EQ(MonitorText(h, true), "N0ABC-9>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W>ok");
  // The length is given so that the zero byte does not end the string. Of the 25 bytes, 11 are the
  // header with its colon, which leaves 14 for the information, kept byte for byte.
  ASSERT_TRUE(ParseServerPacket(std::string("N0ABC>APRS:bytes \0\x01\xff kept", 25), &h));
  EXPECT_EQ(h.info.size(), 14u);
  // Each text breaks one part of the header: no '>', an empty source or destination, an empty path
  // entry at the end or in the middle, a call that is too long, a space inside an address, or no
  // colon.
  for (const char* bad : {"# aprsc 2.1", "*** CONNECTED to N0ABC", "no header here", "N0ABC APRS:x",
                          ">APRS:x", "N0ABC>:x", "N0ABC>APRS,:x", "N0ABC>APRS,,WIDE:x",
                          "TOOLONGCALL>APRS:x", "N0ABC>AP RS:x", "N0ABC>APRS"}) {
    EXPECT_FALSE(ParseServerPacket(bad, &h)) << bad;
  }
}

TEST(AprsIsTest, LoginFilterAndSending) {
  LinkSettings settings;
  std::string error;
  ASSERT_TRUE(settings.Take("APRSIS_PASSCODE=12345", &error));
  auto is = MakeAprsIsProtocol(settings);
  Station station;
  is->Start();
  EXPECT_EQ(is->Poll(station), "");  // no login before the call is known
  station.call = "N0CALL-5";
  // Without a position the login asks for a filter around the station's own last known place (m).
  // Each Poll hands its text over once, so the next one is empty.
  EXPECT_EQ(is->Poll(station), "user N0CALL-5 pass 12345 vers VANTRO 6.6 filter m/100\r\n");
  EXPECT_EQ(is->Poll(station), "");
  station.latitude = 49.0583;
  station.longitude = -72.0292;
  // A position learnt after the login changes the filter on the open connection, without logging
  // in again. The coordinates are rounded to two decimals: 49.0583 becomes 49.06 and -72.0292
  // becomes -72.03.
  EXPECT_EQ(is->Poll(station), "#filter r/49.06/-72.03/100\r\n");
  EXPECT_EQ(is->Poll(station), "");

  // The CR inside the information must leave as a space, since a bare CR would end the line early
  // and the server would read "more" as a line of its own. The radio path is replaced by TCPIP*.
  const Packet p{A("N0CALL-5"), A("APRS"), {A("WIDE1-1")}, "!pos\rmore"};
  std::string why;
  Received r;
  is->Receive("# aprsc 2.1.4\r\n# logresp N0CALL-5 unverified, server T2TEST\r\n", &r);
  EXPECT_EQ(r.report, "aprs-is: receive only");
  EXPECT_EQ(is->Encode(p, &why), "");
  EXPECT_EQ(why, "aprs-is: receive only");
  why.clear();
  EXPECT_EQ(is->Encode(p, &why), "");
  EXPECT_EQ(why, "");  // told once

  // Emptied first, so that the report and the heard lines checked below come from this Receive
  // alone.
  r = {};
  is->Receive(
      "# logresp N0CALL-5 verified, server T2TEST\r\n"
      "# keepalive\r\nN0ABC>APRS,qAR,IGATE:>hello\r\n",
      &r);
  EXPECT_EQ(r.report, "aprs-is: verified");
  EXPECT_EQ(Lines(r), std::vector<std::string>{"N0ABC>APRS,qAR,IGATE:>hello"});
  EXPECT_EQ(is->Encode(p, &why), "N0CALL-5>APRS,TCPIP*:!pos more\r\n");

  // Another call's answer says nothing about this login.
  r = {};
  is->Receive("# logresp N0OTHER unverified, server T2TEST\r\n", &r);
  EXPECT_EQ(r.report, "");
  // The verified state from the earlier answer still holds, so the packet goes out.
  EXPECT_NE(is->Encode(p, &why), "");

  // A new connection starts unverified again.
  is->Start();
  EXPECT_EQ(is->Encode(p, &why), "");
}

TEST(AprsIsTest, FilterSettingWinsOverTheRange) {
  LinkSettings settings;
  std::string error;
  ASSERT_TRUE(settings.Take("APRSIS_FILTER = b/N0ABC* t/m", &error));
  Station station{"N0CALL", 49.0, -72.0};
  EXPECT_EQ(FilterFor(settings, station), "b/N0ABC* t/m");
  // An empty value takes the written filter away, and only then does the range count: the same
  // station now gets 50 around 49.00/-72.00.
  ASSERT_TRUE(settings.Take("APRSIS_FILTER=", &error));
  ASSERT_TRUE(settings.Take("APRSIS_RANGE=50", &error));
  EXPECT_EQ(FilterFor(settings, station), "r/49.00/-72.00/50");
}

TEST(LinkSettingsTest, PortsFileLines) {
  // Two separate results: taken says that the line's key is one of the link's settings, even if
  // its value is refused, and bad says that an error text was left. A COM line or a comment is
  // neither, so the caller can try it elsewhere.
  struct Case {
    const char* line;
    bool taken;
    bool bad;
  } cases[] = {
      {"APRSIS_PASSCODE=-1", true, false},   {"aprsis_passcode = 32767", true, false},
      {"APRSIS_PASSCODE=32768", true, true}, {"APRSIS_PASSCODE=12a45", true, true},
      {"APRSIS_PASSCODE=", true, true},      {"APRSIS_FILTER=r/1/2/3\x01", true, true},
      {"APRSIS_RANGE=0", true, true},        {"COM1=/dev/ttyS0", false, false},
      {"# comment", false, false},
  };
  for (const Case& c : cases) {
    // Fresh settings for each row, so no value or error carries over from the one before.
    LinkSettings s;
    std::string error;
    EXPECT_EQ(s.Take(c.line, &error), c.taken) << c.line;
    EXPECT_EQ(!error.empty(), c.bad) << c.line;
  }
  // The message about a bad passcode never repeats what was written.
  LinkSettings s;
  std::string error;
  s.Take("APRSIS_PASSCODE=98765x", &error);
  EXPECT_EQ(error.find("98765"), std::string::npos);
  // After the refused value the passcode reads as -1, not as the digits that came before the x.
  EXPECT_EQ(s.AprsIsPasscode.Reveal(), "-1");
}

}  // namespace
}  // namespace vantro::platform::link
