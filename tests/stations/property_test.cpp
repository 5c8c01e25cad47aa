// Lines of any bytes through the receive path: random lines and mutations of good ones never
// crash, never hang, and leave the tables within their capacities.  Run under the sanitizers,
// this also shows that nothing is written outside a record.
#include <gtest/gtest.h>

#include <random>

#include "station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// MutatedLine() starts from these, so a few edits can still leave enough of a header and body for
// the decoders to work on. A line added here is picked up through size(), but it also changes the
// range of that draw and so the sequence a seed produces.
const std::vector<std::string> kGoodLines = {
    "K1ABC>APRS,WIDE2-1:!4237.14N/07120.83W-Home QTH",
    "W1XYZ-9>APRS,K1RPT-1*,WIDE2-1:@201158z4236.50N/07115.20W>088/036/A=000120 Mobile",
    "N1DEF>BEACON:Hilltop!4230.00N/07130.00W#PHG5360 digi",
    "K1GHI>APRS:>Net tonight",
    "K1ABC>APRS:MEETING  *201205z4237.50N/07121.50W-Club meeting",
    "K1ABC>APRS:MEETING  _201205z4237.50N/07121.50W-Club meeting",
    "K1GHI>APRS:N0CALL   :See you{3",
    "K1DEF>APRS:?APRS?",
    "K1DEF>APRS:?WX?",
    "K1ABC>APRS:!APRS1<abcdefghijklmnopq",
    "K1ABC>APRS:#WX 123 456",
    "K1ABC>GPS:$GPRMC,120000,A,4237.14,N,07120.83,W,0,0,201226,,*01",
    "K1ABC>APRS:123456,4237.14,N,07120.83,W,1,05,1.5,30.0,M",
    "$GPGGA,120000,4237.14,N,07120.83,W,1,05,1.5,30.0,M,,,*00",
    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
    "APRS DE WB4APR9/201203/3859.11'07629.00(>HF mobile",
    "APRS DE WB4APR9!3859.11'07629.00(>",
    "cmd:K1MNO-7>APRS,WIDE2-2:!4241.00N/07105.50W>180/025/South",
    "K1YZA>APRS:!4238.00N/07119.00W_000/000g005t045 Weather",
    "K1EFG>APRS:[FN42]Grid",
    "K1EFG>APRS:[FN42ab]Grid",
    "K1ABC>DGPS:1234567890123456789.",
    "K1ABC>ID:K1ABC/R WIDE",
    "*** CONNECTED to K1ABC",
    "N0CALL>APRS:!0000.00N/00000.00W/Default Posit",
    // Today's forms: compressed, Mic-E (current and old), "=", "h" stamps, overlays.
    "W1XYZ-9>APRS,WIDE1-1:!/8wPp<K\"=>7PGMobile",
    "G4ABC>APRS:@201155zS4K!!NK6m#{5GLondon digi",
    "K1YZB>APRS:=/8wPp<K\"=_7PGg010t045h50b10132",
    "W1XYZ-7>TR3W1T,WIDE1-1,WIDE2-1:`c0ooXt>/]Commuting=",
    "K1ABC-7>TR3W1T-2:'c0ooXt>/`\"4T}test",
    "K1AMB-9>TR3WLZ:`c0ooXt>/]x=",
    "K1VWX>APRS,WIDE2-1:=4235.00NS07110.00W#Messaging digi",
    "K1ABC>APRS:@165500h4236.50N/07115.20W>088/036/Mobile",
};

// Every choice in a run comes from one engine, in call order, so a seed replays the same lines in
// the same build. Adding, dropping or reordering a draw changes what follows it.
class Fuzzer {
 public:
  explicit Fuzzer(uint32_t seed) : rng_(seed) {}

  // The distribution includes both ends, hence n - 1. n must be at least 1, or the range is
  // reversed and the draw undefined.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char Byte() { return static_cast<char>(Below(256)); }
  // Mostly printable, with the control codes and high bytes a noisy link produces.
  char NoisyByte() {
    switch (Below(8)) {
      case 0:
        return Byte();
      case 1:
        // The index runs over the five characters written, so the NUL in the middle can be drawn
        // but not the terminator after the last one.
        return "\r\n\0\x02\x7f"[Below(5)];
      case 2:
        return ">:*!/\\_.,[]@#$"[Below(14)];
      default:
        // The usual case, five draws in eight: codes 32 to 126, a blank up to a tilde.
        return static_cast<char>(' ' + Below(95));
    }
  }

  std::string RandomLine() {
    std::string line;
    const int n = Below(4) == 0 ? Below(300) : Below(80);
    for (int i = 0; i < n; ++i) line += NoisyByte();
    return line;
  }

  std::string MutatedLine() {
    std::string line = kGoodLines[static_cast<size_t>(Below(static_cast<int>(kGoodLines.size())))];
    const int edits = 1 + Below(4);
    for (int e = 0; e < edits; ++e) {
      // This is the index of an existing character, so an insertion goes in front of something and
      // case 3 cuts at least one character. A cut at 0 empties the line, and later edits then work
      // at 0.
      const size_t at =
          line.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(line.size())));
      switch (Below(5)) {
        case 0:
          // Writing a character to line[0] of an empty string would overwrite its terminator,
          // which is undefined.
          if (!line.empty()) line[at] = NoisyByte();
          break;
        case 1:
          line.insert(at, 1, NoisyByte());
          break;
        case 2:
          if (!line.empty()) line.erase(at, 1);
          break;
        case 3:
          line.resize(at);
          break;
        default:
          line.insert(at, std::string(static_cast<size_t>(Below(150)), NoisyByte()));
      }
    }
    return line;
  }

 private:
  std::mt19937 rng_;
};

// A failed assertion returns from this function alone, so the caller has to check
// HasFatalFailure() to stop.
void ExpectSane(const TestStation& s) {
  const StationTables& t = s.p.tables;
  ASSERT_GE(t.PositsCount, 0);
  ASSERT_LE(t.PositsCount, kDefaultCapacity);
  ASSERT_GE(t.LatestCount, 0);
  ASSERT_LE(t.LatestCount, kDefaultCapacity);
  ASSERT_LE(t.BeaconLogCount, kDefaultCapacity);
  ASSERT_LE(t.TrackHistoryCount, t.TrackSlots() - 1);
  for (int index :
       {t.PositsIndex, t.LatestIndex, t.HookedIndex, t.TrackedIndex, t.AlarmIndex, t.OwnGpsIndex}) {
    ASSERT_GE(index, kNone);
    ASSERT_LT(index, (kDefaultCapacity + 2));
  }
  // Live entries end at kDefaultCapacity at most, so the last slot lies beyond them. It must still
  // be blank, which shows up a store that ran past the live entries.
  ASSERT_EQ(t.PositsList[(kDefaultCapacity + 2) - 1], PositRecord());
  ASSERT_EQ(t.LatestList[(kDefaultCapacity + 2) - 1], LatestRecord());
  ASSERT_GE(s.p.rx.RecentLineIndex, 0);
  ASSERT_LT(s.p.rx.RecentLineIndex, kRecentLines);
  // A repeated message shows its repeat count and the line in place of the 4-character code.
  const std::string& code = s.p.decode.StatusCode;
  ASSERT_TRUE(code.size() <= 4u || code.starts_with("DUPE[")) << code;
  ASSERT_EQ(s.p.rx.TncLines.Pending().find('\r'), std::string::npos)
      << "every complete line is taken";
}

class ReceiveProperty : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ReceiveProperty, AnyBytesKeepTheTablesSound) {
  Fuzzer fuzz(GetParam());
  // One station serves all rounds, so filled tables, half-read lines and switched modes carry over
  // from one round to the next.
  TestStation s;
  for (int round = 0; round < 3000; ++round) {
    // The modes that change the screening, switched now and then.
    if (fuzz.Below(50) == 0) {
      s.p.core.OtherPkts = fuzz.Below(2) ? kOn : kOff;
      s.p.core.SinglePortMode = fuzz.Below(3) == 0 ? kOn : kOff;
      s.p.core.IgnoreMode = fuzz.Below(4) == 0 ? kOn : kOff;
      s.p.core.SlaveMode = fuzz.Below(4) == 0 ? kOn : kOff;
      s.p.core.DisplayPage = fuzz.Below(3) == 0 ? "VIEW" : "MAP";
      s.p.tables.OwnGpsIndex = fuzz.Below(4) == 0 ? s.p.tables.PositsCount : kNone;
    }
    std::string chunk;
    const int lines = 1 + fuzz.Below(6);
    for (int i = 0; i < lines; ++i) {
      chunk += fuzz.Below(3) == 0 ? fuzz.RandomLine() : fuzz.MutatedLine();
      if (fuzz.Below(20) != 0) chunk += fuzz.Below(2) ? "\r\n" : "\r";
    }
    if (fuzz.Below(200) == 0) chunk = std::string(2000, 'x');  // no line end at all
    // min() keeps resize() from padding a short chunk with NULs. A cut may fall inside a line or
    // take off its end.
    chunk.resize(std::min(chunk.size(), kTncBufferSize));

    const double before = s.tp.clock.SecondsSinceMidnight();
    s.Inject(chunk);
    double waited = s.tp.clock.SecondsSinceMidnight() - before;
    // The clock restarts at midnight: going from 86399.5 to 0.5 gives -86399, and adding a day
    // makes it 1.
    if (waited < 0) waited += 86400;
    // At most one wait of a second for a line that never ends (and one over midnight).
    ASSERT_LE(waited, 2.1) << "round " << round;
    ExpectSane(s);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The bounds above would also hold if nothing were read. Rounds bring 1 to 6 lines, so this asks
  // for little more than one counted packet a round.
  EXPECT_GT(s.p.core.PacketCount, 3000);
}

// The seed is part of the test name, so a failure names the run to repeat.
INSTANTIATE_TEST_SUITE_P(Seeds, ReceiveProperty, ::testing::Values(1u, 2u, 3u, 20261220u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

}  // namespace
}  // namespace vantro
