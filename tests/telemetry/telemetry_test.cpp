// Telemetry: the list reader, the frame reader, the definitions as they arrive in messages,
// and the table screen with its pages, as an operator sees it.
#include "telemetry/telemetry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys.h"
#include "common/screen_output.h"
#include "messaging/messages.h"
#include "platform/keyboard.h"
#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

// Expected rows can be written without the padding out to the screen width. Only trailing spaces
// go, so leading ones still count in a comparison, and a blank row becomes "".
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// ---- NextListField

struct ListCase {
  std::string name;
  std::string list;
  std::vector<std::string> fields;  // what successive calls from position 1 give
};
// The case's name where the test list shows its value.
void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class ListFields : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListFields, SuccessiveCallsWalkTheList) {
  // The position is the only thing carried from one call to the next, and each call moves it on.
  // The number of calls equals the number of expected fields, so a case tests reads past the end
  // by listing extra fields: "a,b,c" with five fields makes two calls after "c" was already given.
  int position = 1;
  std::vector<std::string> got;
  for (size_t i = 0; i < GetParam().fields.size(); ++i)
    got.push_back(NextListField(GetParam().list, position));
  EXPECT_EQ(got, GetParam().fields);
}

// Past its end a list keeps giving its last field, which the screen tests further down rely on for
// short definitions. A "{" ends the list only as a message number near the end: "x,yz{5" gives
// "yz", while "x{abc,y" keeps the brace as text.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListFields,
    ::testing::Values(
        ListCase{"ThreeFieldsThenTheLastAgain", "a,b,c", {"a", "b", "c", "c", "c"}},
        ListCase{"ShortEquationsRepeatTheLastCoefficient", "0,2,5", {"0", "2", "5", "5", "5", "5"}},
        ListCase{"EmptyFieldsStayEmpty", "a,,b", {"a", "", "b"}},
        ListCase{"AMessageNumberAtTheEndIsNotPartOfTheList", "x,yz{5", {"x", "yz", "yz"}},
        ListCase{"ABraceFurtherInIsText", "x{abc,y", {"x{abc", "y"}},
        ListCase{"AnEmptyList", "", {"", ""}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// ---- Frames

struct FrameCase {
  std::string name;
  std::string text;
  // Whether the text must parse at all. When false, the test ends after that check and the members
  // below are not compared.
  bool taken;
  std::string serial;
  std::vector<std::optional<double>> analog;  // channels 1..5
  std::string bits;
  // True when four values are followed directly by the bits, as in "T#005,010,020,030,040,11111".
  // A frame that merely breaks off early, such as "T#001,42", is not one.
  bool four_channels;
};
// The case's name where the test list shows its value.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class Frames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Frames, AreReadInBothForms) {
  const FrameCase& c = GetParam();
  const std::optional<TelemetryFrame> f = ParseTelemetryFrame(c.text);
  // The assertion ends the test on a mismatch, so past the next line the frame is known to exist
  // and may be dereferenced.
  ASSERT_EQ(f.has_value(), c.taken) << c.text;
  if (!f) return;
  EXPECT_EQ(f->serial, c.serial);
  // Copied into a vector to compare with the case's list. The lengths must match too, so a taken
  // case has to name all five channels, the missing ones as kNone.
  EXPECT_EQ(std::vector<std::optional<double>>(f->analog.begin(), f->analog.end()), c.analog);
  EXPECT_EQ(f->bits, c.bits);
  EXPECT_EQ(f->four_channels, c.four_channels);
}

// A channel without a reading, which is not the same as zero: "000" is read as 0, while an empty
// field or "f" gives this.
const std::optional<double> kNone;

INSTANTIATE_TEST_SUITE_P(
    Texts, Frames,
    ::testing::Values(
        FrameCase{"FourChannelsAndFiveBits",
                  "T#005,010,020,030,040,11111",
                  true,
                  "005",
                  {10, 20, 30, 40, kNone},
                  "11111",
                  true},
        FrameCase{"FiveChannelsAndEightBitsWithAComment",
                  "T#324,199,000,255,073,123,01101001Comment,with,commas",
                  true,
                  "324",
                  {199, 0, 255, 73, 123},
                  "01101001",
                  false},
        FrameCase{"DecimalsAndNegativeValues",
                  "T#491,4.9,.3,-25.0,0.0,1.0,00000000",
                  true,
                  "491",
                  {4.9, 0.3, -25, 0, 1},
                  "00000000",
                  false},
        FrameCase{"AOneDigitSerial",
                  "T#5,1,2,3,4,5,10101010",
                  true,
                  "5",
                  {1, 2, 3, 4, 5},
                  "10101010",
                  false},
        FrameCase{"TheMicSerial",
                  "T#MIC,1,2,3,4,5,00000001",
                  true,
                  "MIC",
                  {1, 2, 3, 4, 5},
                  "00000001",
                  false},
        FrameCase{"MissingValuesAndBits",
                  "T#001,42",
                  true,
                  "001",
                  {42, kNone, kNone, kNone, kNone},
                  "",
                  false},
        FrameCase{"AnEmptyAndABadValue",
                  "T#005,199,,f,073,123,0110",
                  true,
                  "005",
                  {199, kNone, kNone, 73, 123},
                  "0110",
                  false},
        FrameCase{
            "AFourDigitSerialIsNoFrame", "T#1234,1,2,3,4,5,00000000", false, "", {}, "", false},
        FrameCase{"NoCommaAfterTheSerial", "T#005", false, "", {}, "", false},
        FrameCase{"NoHashIsNoFrame", "T005,199,000,255,073,123,0110", false, "", {}, "", false}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// ---- The screen

class TelemetryScreen : public ::testing::Test {
 protected:
  // Rows count from 1. The title is on row 2, the headings on rows 4 to 6, and the first frame on
  // row 7.
  std::string Row(int row) const { return Trimmed(s_.tp.screen.TextRow(row)); }
  void Show() { ShowTelemetry(s_.p); }
  TestStation s_;
};

TEST_F(TelemetryScreen, WithoutDefinitionsShowsTheDefaultsAndTheFrameUnscaled) {
  s_.Hear("K3ABC>APRS:T#005,010,020,030,040,11111");
  Show();
  EXPECT_EQ(s_.p.core.DisplayPage, "TLM");
  EXPECT_EQ(Row(2), "   APRS TELEMETRY FOR DEFAULT TITLE");
  EXPECT_EQ(Row(4),
            "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5");
  EXPECT_EQ(Row(5),
            "         units1   units2   units3 units4 unts5  BIT    BIT    BIT    BIT  BIT");
  EXPECT_EQ(Row(6),
            "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----");
  // The fifth column is channel 4 again, through the fifth equation.
  EXPECT_EQ(Row(7),
            "005 1200  10       20       30     40     40    off    off    off    off  off");
  EXPECT_EQ(Row(8), "");
  // The title bar is magenta across the top two rows.
  const platform::Frame frame = s_.tp.screen.Render();
  EXPECT_EQ(frame.pixels[5 * 640 + 300], 13);
  testing::SaveScreen(s_.tp.screen, "telemetry_defaults");
}

TEST_F(TelemetryScreen, AShortEquationsListRepeatsItsLastCoefficient) {
  s_.Hear("K3ABC>APRS::K3ABC    :EQNS.0,2,5");
  s_.Hear("K3ABC>APRS:T#005,010,020,030,040,11111");
  Show();
  const TelemetryState& t = s_.p.telemetry;
  // The order is square, linear, constant. The first column takes the whole list, and the other
  // twelve coefficients are all the repeated 5.
  EXPECT_EQ(t.TlmCoef[0], (std::array<double, 3>{0, 2, 5}));
  for (size_t c = 1; c < t.TlmCoef.size(); ++c)
    EXPECT_EQ(t.TlmCoef[c], (std::array<double, 3>{5, 5, 5})) << "column " << c + 1;
  // 2 x 10 + 5; then 5 x^2 + 5 x + 5 for 20, 30, 40 and 40 again (cut to the column).
  EXPECT_EQ(Row(7).substr(0, 48), "005 1200  25       2105     4655   8205   8205  ");
}

TEST_F(TelemetryScreen, BitsWithAMessageNumberGiveTheTitleAloneAndTheirSense) {
  // Heard in the older message form, without the leading ":".
  s_.Hear("K3ABC>APRS:K3ABC    :BITS.10000,Garage door{5");
  // The first five entries are the units of the analog columns; the next five are the labels of
  // the bits.
  s_.Hear("K3ABC>APRS::K3ABC    :UNIT.v,v,v,v,v,Open,Wet,Hot,Lit,On");
  s_.Hear("K3ABC>APRS:T#001,1,1,1,1,10000");
  // Every bit is the opposite of the sense 10000, so this frame must show no label at all, where
  // the one before shows all five.
  s_.Hear("K3ABC>APRS:T#002,1,1,1,1,01111");
  Show();
  EXPECT_EQ(s_.p.telemetry.TlmSense, (std::array<int, 5>{1, 0, 0, 0, 0}));
  // The message number "{5" is not part of the title.
  EXPECT_EQ(Row(2), "   APRS TELEMETRY FOR Garage door");
  // A bit shows its label when it has the sense value, "..." otherwise.
  EXPECT_EQ(Row(7).substr(48), "Open   Wet    Hot    Lit  On");
  // The bit columns start at offset 48, after the serial, the time and five analog columns.
  EXPECT_EQ(Row(8).substr(48), "...    ...    ...    ...  ...");
}

TEST_F(TelemetryScreen, TodaysDefinitionsOfFiveChannelsAndEightBits) {
  s_.Hear(
      "W3XYZ-11>APDW16::W3XYZ-11 :PARM.Vbat,Vsol,Temp,Hum,Pres,Door,Fan,Heat,Alarm,Spare,B6,B7,B8");
  s_.Hear("W3XYZ-11>APDW16::W3XYZ-11 :UNIT.Volt,Volt,degC,%,hPa,open,on,on,ring,x,x,x,x");
  // Three coefficients for each channel, checked against the frame below: 0.1 x 124 = 12.4, 0.1 x
  // 130 = 13, 0.5 x 120 - 40 = 20, 55 unchanged, and 13.5 + 900 = 913.5.
  s_.Hear("W3XYZ-11>APDW16::W3XYZ-11 :EQNS.0,0.1,0,0,0.1,0,0,0.5,-40,0,1,0,0,1,900");
  // Eight sense bits come in, but the screen has columns for five; the names and labels of bits 6
  // to 8 do not appear either.
  s_.Hear("W3XYZ-11>APDW16::W3XYZ-11 :BITS.11111111,Shack sensors{AB}");
  s_.Hear("W3XYZ-11>APDW16:T#7,124,130,120,55,13.5,11000000 on the roof");
  Show();
  EXPECT_EQ(Row(2), "   APRS TELEMETRY FOR Shack sensors");
  EXPECT_EQ(Row(4),
            "SER TIME Vbat     Vsol     Temp   Hum    Pres   Door   Fan    Heat   AlarmSpare");
  // The fifth column is the fifth reading; bits 1 and 2 active, 3 to 5 not.  Names fill their
  // columns to the last character.
  EXPECT_EQ(Row(7),
            "  7 1200  12.4     13       20     55     913.5 open   on     ...    ...  ...");
}

TEST_F(TelemetryScreen, DefinitionsOutliveTheTrafficRingAndTheOperatorsOwnWin) {
  s_.Hear("K3ABC>APRS::K3ABC    :PARM.Old,Old,Old,Old,Old");
  s_.Hear("K3ABC>APRS::K3ABC    :PARM.Batt,Temp,Wind,Rain,Sun");
  // Enough chat between other stations to push the definitions out of the traffic ring, so the
  // names must have been kept when they were heard.
  for (int i = 0; i < 30; ++i)
    s_.Hear("W1AAA>APRS::W2BBB    :chat line " + std::to_string(i) + "{" + std::to_string(i));
  s_.Hear("K3ABC>APRS:T#005,010,020,030,040,11111");
  Show();
  EXPECT_EQ(Row(4).substr(9, 26), "Batt     Temp     Wind   R");

  ASSERT_TRUE(QueueMessage(s_.p, "N0CALL", "PARM.Mine,Ours"));
  Show();
  // Two names for ten columns: the last one repeats, and both replace the heard "Batt" and "Temp".
  EXPECT_EQ(Row(4).substr(9, 30), "Mine     Ours     Ours   Ours ");
  // Still after the message was acknowledged and erased.
  s_.p.messaging.OutMsgCount = 0;
  Show();
  EXPECT_EQ(Row(4).substr(9, 14), "Mine     Ours ");
}

TEST_F(TelemetryScreen, ADefinitionFromABackupIsReadFromTheTrafficRing) {
  // Written straight into the ring, without being heard, so the screen has to find the definition
  // there itself. Entries count from 1, and the index names the last one filled.
  s_.p.messaging.TrafficList[1].Assign("3ABC>3ABC:UNIT.mV,mA,C,F,K,Up,Dn,Lt,Rt,Go{7");
  s_.p.messaging.TrafficIndex = 1;
  Show();
  EXPECT_EQ(Row(5).substr(9, 40), "mV       mA       C      F      K      B");
  // The tenth entry, counted from 0, is the fifth bit's label. It comes without the "{7" that ends
  // the message.
  EXPECT_EQ(s_.p.telemetry.TlmUnits[9], "Go");
}

TEST_F(TelemetryScreen, SerialsOfOtherLengthsAreShownAndLongerOnesLeftOut) {
  s_.Hear("K3ABC>APRS:T#5,1,2,3,4,5,11111111");
  s_.Hear("K3ABC>APRS:T#MIC,1,2,3,4,5,11111111");
  s_.Hear("K3ABC>APRS:T#1234,1,2,3,4,5,11111111");
  s_.Hear("K3ABC>APRS:T#05");
  Show();
  // A short serial is set to the right in its three columns.
  EXPECT_EQ(Row(7).substr(0, 12), "  5 1200  1 ");
  EXPECT_EQ(Row(8).substr(0, 12), "MIC 1200  1 ");
  // Neither "1234", a digit too long, nor "T#05", with no comma after the serial, takes up a row.
  EXPECT_EQ(Row(9), "");
}

std::string DumpRow(const std::string& dump, int row) {
  // Each row of the dump is 80 characters and a line end, so row 7 starts at 6 x 81 = 486.
  return Trimmed(dump.substr(static_cast<size_t>(row - 1) * 81, 80));
}

// A station that answers Enter (or Esc) whenever it is asked, as at the MORE prompt; its
// keyboard keeps the screen as it was then.
struct PagingRun : testing::Station {
  explicit PagingRun(std::string key) : Station({.dir = testing::Dir::kEmpty}) {
    // The key is captured by value because the source is called long after the constructor's
    // parameter is gone.
    keys.source = [key] { return key; };
  }
};

TEST(TelemetryPages, ThirtyFramesShowSixteenThenTheMorePromptThenTheRest) {
  PagingRun run("\r");
  Program& p = run.p;
  for (int i = 1; i <= 30; ++i) {
    char text[64];
    // Serial and first reading are the same number, so a row shows which frame it holds. The log
    // line's last four time digits are what the TIME column shows.
    std::snprintf(text, sizeof text, "K3ABC     201200 T#%03d,%03d,000,000,000,11111", i, i);
    AppendBeaconLog(p, text);
  }
  ShowTelemetry(p);
  // This must stop the test on failure, since the first kept screen is read next.
  ASSERT_EQ(run.keys.seen.size(), 1u) << "one prompt between the two pages";
  const std::string& at_prompt = run.keys.seen[0];
  EXPECT_EQ(DumpRow(at_prompt, 7).substr(0, 3), "001");
  EXPECT_EQ(DumpRow(at_prompt, 22).substr(0, 3), "016");
  EXPECT_EQ(DumpRow(at_prompt, 23).substr(0, 30), " >MORE.  Hit ENTER to continue");

  auto row = [&](int r) { return Trimmed(run.tp.screen.TextRow(r)); };
  EXPECT_EQ(row(4).substr(0, 8), "SER TIME");
  // Sixteen frames fill rows 7 to 22, so the second page starts again at row 7 with frame 17 and
  // ends at row 20 with frame 30.
  for (int i = 17; i <= 30; ++i)
    EXPECT_EQ(row(i - 10).substr(0, 12), "0" + std::to_string(i) + " 1200  " + std::to_string(i))
        << i;
  // Rows 21 and 22 held frames 015 and 016 on the first page, so being empty shows that the old
  // page was cleared.
  EXPECT_EQ(row(21), "");
  EXPECT_EQ(row(22), "");
  EXPECT_EQ(row(23), "") << "the prompt line is cleared after the answer";
  testing::SaveScreen(run.tp.screen, "telemetry_second_page");
}

TEST(TelemetryPages, EscAtTheMorePromptEndsTheListing) {
  PagingRun run("\x1b");
  Program& p = run.p;
  for (int i = 1; i <= 20; ++i) AppendBeaconLog(p, "K3ABC     201200 T#001,1,2,3,4,11111");
  ShowTelemetry(p);
  EXPECT_EQ(run.keys.seen.size(), 1u);
  EXPECT_EQ(Trimmed(run.tp.screen.TextRow(7)).substr(0, 3), "001") << "the first page stays";
  // This row tells the pages apart: a second page would hold only four frames, in rows 7 to 10,
  // and leave row 22 empty. Row 7 would read "001" either way, as all the serials are equal.
  EXPECT_EQ(Trimmed(run.tp.screen.TextRow(22)).substr(0, 3), "001");
}

TEST(TelemetryKey, AltTShowsTheTelemetryScreen) {
  TestStation s;
  s.Hear("K3ABC>APRS:T#005,010,020,030,040,11111");
  // The key is queued first, because the dispatch that follows takes it from the keyboard.
  s.tp.keyboard.Push(platform::ExtendedKey(0x14));  // Alt-T
  KeyboardDispatch(s.p);
  EXPECT_EQ(s.p.core.DisplayPage, "TLM");
  EXPECT_EQ(Trimmed(s.tp.screen.TextRow(7)).substr(0, 8), "005 1200");
}

}  // namespace
}  // namespace vantro
