// AX.25 frames and KISS framing: what a frame from the air becomes on the monitor, and what
// broken or hostile bytes do to the decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/link/ax25.h"
#include "platform/link/kiss.h"

namespace vantro::platform::link {
namespace {

std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Bad text fails the test but still returns an Address. `flag` is the top bit of the address's
// last byte: "repeated" on a digipeater, the command bit on a destination.
Address A(std::string_view text, bool flag = false) {
  Address a;
  EXPECT_TRUE(ParseAddress(text, &a)) << text;
  a.flag = flag;
  return a;
}

// A frame Dire Wolf decoded from gen_packets audio and handed out on its KISS port.
constexpr std::string_view kHeardFromDireWolf =
    "c00082a0a4a64040e09c6082848640eeae92888a6240e2ae92888a64406303f021343930332e35304e2f3037"
    "3230312e3735572d54657374206f6e65c0";

TEST(Ax25Test, FrameFromDireWolfIsShownAsTheTncShowsIt) {
  std::vector<std::string> lines;
  KissDecoder kiss(kMaxFrame);
  kiss.Feed(FromHex(kHeardFromDireWolf), [&](int port, std::string_view frame) {
    EXPECT_EQ(port, 0);
    auto f = DecodeFrame(frame);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsUi());
    lines.push_back(MonitorText(HeardOf(*f), true));
  });
  // WIDE1-1 gets the mark because its last address byte is e2, with 0x80 set; that of WIDE2-1 is
  // 63, where the bit is clear. Comparing whole vectors also demands that exactly one frame came
  // out.
  EXPECT_EQ(lines,
            std::vector<std::string>{"N0ABC-7>APRS,WIDE1-1*,WIDE2-1:!4903.50N/07201.75W-Test one"});
}

TEST(Ax25Test, RepeatedMarkFollowsTheLastDigipeaterThatRepeated) {
  struct Case {
    std::vector<bool> repeated;
    std::string shown;
  } cases[] = {
      {{}, "N0CALL>APRS:x"},
      {{false, false}, "N0CALL>APRS,WIDE1-1,WIDE2-2:x"},
      {{true, false}, "N0CALL>APRS,WIDE1-1*,WIDE2-2:x"},
      {{true, true}, "N0CALL>APRS,WIDE1-1,WIDE2-2*:x"},
      // A digipeater that set H without the one before it: the mark still goes on the last.
      {{false, true}, "N0CALL>APRS,WIDE1-1,WIDE2-2*:x"},
  };
  const std::vector<Address> names = {A("WIDE1-1"), A("WIDE2-2")};
  for (const Case& c : cases) {
    std::vector<Address> path;
    for (size_t i = 0; i < c.repeated.size(); ++i)
      path.push_back(A(AddressText(names[i]), c.repeated[i]));
    std::string bytes = EncodeUi(A("N0CALL"), A("APRS"), path, "x");
    // The encoder never marks a path as repeated; set the H bits as digipeaters would.
    for (size_t i = 0; i < path.size(); ++i) {
      // An address is 7 bytes, with destination and source first, so the last byte of digipeater i
      // is at 7 * (2 + i) + 6: byte 20 for the first, 27 for the second. Bit 0x80 there is H.
      if (path[i].flag) bytes[7 * (2 + i) + 6] = static_cast<char>(bytes[7 * (2 + i) + 6] | 0x80);
    }
    auto f = DecodeFrame(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(MonitorText(HeardOf(*f), true), c.shown);
  }
}

TEST(Ax25Test, EncodedFrameDecodesToWhatWasSent) {
  // Takes the frame to its limits: eight digipeaters, SSIDs from 8 up to 15, and 256 bytes of
  // information.
  std::vector<Address> path;
  for (int i = 1; i <= 8; ++i)
    path.push_back(A("DIGI" + std::to_string(i) + "-" + std::to_string(i + 7)));
  const std::string info(256, 'i');
  auto f = DecodeFrame(EncodeUi(A("n0call-15"), A("APRS"), path, info));
  ASSERT_TRUE(f);
  EXPECT_EQ(AddressText(f->source), "N0CALL-15");
  EXPECT_EQ(AddressText(f->destination), "APRS");
  EXPECT_TRUE(f->destination.flag);  // a command frame
  EXPECT_FALSE(f->source.flag);
  ASSERT_EQ(f->digipeaters.size(), 8u);
  EXPECT_EQ(AddressText(f->digipeaters[7]), "DIGI8-15");
  EXPECT_FALSE(f->digipeaters[7].flag);
  EXPECT_EQ(f->info, info);
  EXPECT_EQ(f->control, kControlUi);
  EXPECT_EQ(f->pid, kPidNoLayer3);
}

TEST(Ax25Test, LineEndsInTheInformationBecomeBlanks) {
  // CR and LF become one blank each, which keeps a heard frame on one monitor line; the closing
  // pair therefore leaves two blanks.
  Heard h{"N0CALL", "APRS", {}, ">one\rtwo\nthree\r\n"};
  EXPECT_EQ(MonitorText(h, true), "N0CALL>APRS:>one two three  ");
  h.path = {"WIDE1-1*"};
  EXPECT_EQ(MonitorText(h, false), "N0CALL>APRS:>one two three  ");
}

TEST(Ax25Test, BrokenAddressFieldsAndFramesAreRefused) {
  // The layout the cuts below rely on: bytes 0 to 6 destination, 7 to 13 source, 14 to 20 WIDE1-1,
  // 21 control, 22 PID, 23 "x". Keeping 7, 21 or 22 bytes thus ends the frame just before the
  // source, the control or the PID.
  const std::string good = EncodeUi(A("N0CALL"), A("APRS"), {A("WIDE1-1")}, "x");
  std::string no_end_bit = good;
  // The low bit of an address byte marks the end of the address field. With it cleared in byte 20,
  // control and PID are taken for the start of a fourth address, which is too short.
  no_end_bit[20] = static_cast<char>(no_end_bit[20] & ~1);  // the last address goes on
  std::string lower_case = good;
  // Call characters are sent shifted left by one, leaving the low bit for the end mark, so the bad
  // letter must be shifted too.
  lower_case[7] = static_cast<char>('n' << 1);
  std::string inner_blank = good;
  // Makes the source "N CALL". Blanks may pad a short call at its end but not stand inside it.
  inner_blank[8] = static_cast<char>(' ' << 1);
  std::string end_bit_in_call = good;
  end_bit_in_call[2] = static_cast<char>(end_bit_in_call[2] | 1);
  std::string eleven_addresses;
  for (int i = 0; i < 11; ++i) eleven_addresses += good.substr(14, 7);
  eleven_addresses[eleven_addresses.size() - 1] |= 1;
  eleven_addresses += "\x03\xf0x";
  const std::string info_too_long =
      EncodeUi(A("N0CALL"), A("APRS"), {}, "") + std::string(257, 'i');

  const std::pair<const char*, std::string> cases[] = {
      {"no end bit", no_end_bit.substr(0, 21)},
      {"no end bit, info follows", no_end_bit},
      {"lower-case call", lower_case},
      {"blank inside a call", inner_blank},
      {"end bit inside a call", end_bit_in_call},
      {"eleven addresses", eleven_addresses},
      {"information over 256", info_too_long},
      {"only a destination", good.substr(0, 7)},
      {"addresses but no control", good.substr(0, 21)},
      {"UI without PID", good.substr(0, 22)},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeFrame(bytes)) << name;
  EXPECT_TRUE(DecodeFrame(good));
}

TEST(Ax25Test, AddressTexts) {
  const std::pair<const char*, const char*> good[] = {
      {"N0CALL", "N0CALL"}, {"wide2-2", "WIDE2-2"}, {"RELAY-0", "RELAY"}, {"A-15", "A-15"}};
  for (const auto& [text, shown] : good) EXPECT_EQ(AddressText(A(text)), shown);
  // The limits met here include six characters for the call and 15 for the SSID; the monitor's '*'
  // is not part of an address either.
  for (const char* bad :
       {"", "TOOLONG7", "N0CALL-16", "N0CALL-", "N0-CA", "N0 CAL", "WIDE*", "-1", "N0CALL-1X"}) {
    Address a;
    EXPECT_FALSE(ParseAddress(bad, &a)) << bad;
  }
}

// One KISS stream and the data frames it must give.
struct KissCase {
  const char* name;
  std::string stream;
  std::vector<std::string> frames;  // "P:" port digit, then the frame bytes
};

// A byte string from a literal that may hold NULs.
template <size_t N>
std::string B(const char (&text)[N]) {
  // N counts the closing NUL, hence N - 1. The length must be given, since a string made from the
  // bare pointer would stop at the first NUL, and a data frame for port 0 starts with one.
  return std::string(text, N - 1);
}

std::string K(std::string_view body) {
  return "\xc0" + std::string(body) + "\xc0";
}

// The byte after a FEND holds the port in its high nibble and the command in its low one, 0 being
// data: 0x30 is data for port 3, 0x01 a setting. Streams with a broken or oversized frame go on
// with a good one, to show that the decoder recovers at the next FEND.
std::vector<KissCase> KissCases() {
  // The literals are split because a C++ hex escape swallows every hex digit that follows, so
  // "\xdcb" would be one number. Decoded, db dc gives c0 and db dd gives db.
  const std::string escaped =
      B("\x00"
        "a\xdb\xdc"
        "b\xdb\xdd"
        "c");
  return {
      {"plain",
       K(B("\x00"
           "abc")),
       {"0:abc"}},
      {"escapes",
       K(escaped),
       {"0:a\xc0"
        "b\xdb"
        "c"}},
      {"port in the high nibble", K("\x30xyz"), {"3:xyz"}},
      {"several FENDs and empty frames",
       "\xc0\xc0\xc0" +
           K(B("\x00"
               "a")) +
           "\xc0\xc0",
       {"0:a"}},
      {"settings frames are not data",
       K("\x01\x10") + K(B("\x00"
                           "d")),
       {"0:d"}},
      {"bytes before the first FEND are skipped",
       "garbage" + K(B("\x00"
                       "e")),
       {"0:e"}},
      {"broken escape drops its frame only",
       K(B("\x00"
           "a\xdb"
           "zb")) +
           K(B("\x00"
               "f")),
       {"0:f"}},
      {"escape right before FEND",
       K(B("\x00"
           "a\xdb")) +
           K(B("\x00"
               "g")),
       {"0:g"}},
      {"frame over the AX.25 limit is dropped",
       K(std::string(1, '\0') + std::string(kMaxFrame + 1, 'L')) + K(B("\x00"
                                                                       "h")),
       {"0:h"}},
      {"frame at the AX.25 limit is kept",
       K(std::string(1, '\0') + std::string(kMaxFrame, 'M')),
       {"0:" + std::string(kMaxFrame, 'M')}},
  };
}

// One decoder takes all the pieces, so a frame or escape cut between two of them must be finished
// from what it kept. `chunk` must not be 0, or the loop would never advance.
std::vector<std::string> Decode(const std::string& stream, size_t chunk) {
  KissDecoder d(kMaxFrame);
  std::vector<std::string> frames;
  for (size_t at = 0; at < stream.size(); at += chunk) {
    d.Feed(std::string_view(stream).substr(at, chunk), [&](int port, std::string_view frame) {
      frames.push_back(std::to_string(port) + ":" + std::string(frame));
    });
  }
  return frames;
}

TEST(KissTest, StreamsGiveTheirFramesHoweverTheBytesArrive) {
  for (const KissCase& c : KissCases()) {
    EXPECT_EQ(Decode(c.stream, c.stream.size()), c.frames) << c.name;
    EXPECT_EQ(Decode(c.stream, 1), c.frames) << c.name << ", byte by byte";
    EXPECT_EQ(Decode(c.stream, 7), c.frames) << c.name << ", in pieces";
  }
}

TEST(KissTest, EncodedFramesComeBackUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string stream = KissEncode(0, kKissData, all);
  // Starting at 1 passes over the opening FEND; the next one found must be the closing byte, so
  // the c0 in the data was escaped.
  EXPECT_EQ(stream.find('\xc0', 1), stream.size() - 1);  // no FEND inside
  EXPECT_EQ(Decode(stream, 3), std::vector<std::string>{"0:" + all});
}

TEST(KissTest, FloodWithoutFrameEndsKeepsMemoryBounded) {
  KissDecoder d(kMaxFrame);
  int frames = 0;
  auto count = [&](int, std::string_view) { ++frames; };
  // This FEND makes the flood a frame; without it the bytes would be skipped as noise and the
  // limit never reached.
  d.Feed("\xc0", count);
  const std::string chunk(64 * 1024, 'x');
  size_t most = 0;
  for (int i = 0; i < 16; ++i) {
    d.Feed(chunk, count);
    most = std::max(most, d.buffered());
  }
  // 16 pieces of 64 KiB make 1 MiB, of which at most a full frame and its type byte may be held.
  EXPECT_LE(most, kMaxFrame + 1);
  d.Feed(K(B("\x00"
             "ok")),
         count);
  EXPECT_EQ(frames, 1);  // the flood was one dropped frame, the next one is fine
  EXPECT_GE(d.dropped(), 1);
}

}  // namespace
}  // namespace vantro::platform::link
