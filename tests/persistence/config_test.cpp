// The configuration file: the 66 lines against a reviewed file, the reading rules, files that
// end early or hold bad lines, the file name, and SETUP SAVE with its extension question.
#include "persistence/config.h"

#include <cmath>
#include <functional>

#include "core/errors.h"
#include "core/filing.h"
#include "core/numtext.h"
#include "core/timestamp.h"
#include "fixture.h"

namespace vantro {
namespace {

using testing::CrLfLines;
using testing::JoinCrLf;
using Station = testing::FilingStation;

// Returns the reviewed file byte for byte. Binary mode matters because the tests compare whole
// texts with their CR LF line ends, and a text-mode stream could translate those on some
// platforms. If the file cannot be opened, nothing is inserted and the result is an empty string,
// so the first read in a test then fails its assertion.
std::string FixtureText() {
  std::ifstream in(std::filesystem::path(VANTRO_FIXTURES) / "config" / "CFIG65D.VNT",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each call reads and splits the file again, so a test may change, cut or clear the lines it gets
// without touching another test. Line n of the file is element n - 1.
std::vector<std::string> FixtureLines() {
  return CrLfLines(FixtureText());
}

// NumText gives a number a blank or a minus sign in front and a blank behind, as in " 600 " or "-1
// ". Several results can therefore be joined into one string and still be told apart.
std::string Num(double v) {
  return NumText(v);
}

// What each line of the reviewed file must have set.
struct Expect {
  // Counted from 1; it is used for the failure message and does not select anything.
  int line;
  // Turns the setting into text, so that one kind of row serves strings, flags and numbers.
  std::function<std::string(const Program&)> value;
  std::string expected;
};

const std::vector<Expect>& FixtureExpectations() {
  static const std::vector<Expect> table = {
      // The own record is stamped with the time of the run (12-20 12:00 on the fake clock).
      {1, [](const Program& p) { return std::string(p.tables.PositsList[0].Trimmed()); },
       "N0CALL-9  201200 @191530/3859.11N/07629.54W-Home station on the bay"},
      {1, [](const Program& p) { return p.core.MyCall; }, "N0CALL-9 "},
      {2, [](const Program& p) { return std::string(p.tables.LatestList[0].Trimmed()); },
       "N0CALL-9  191530 @191530/Monitoring 145.79, QRV on the net"},
      {3, [](const Program& p) { return p.core.MapListName; }, "MAPLIST.EUR"},
      {4, [](const Program& p) { return p.core.TncPortName; }, "COM2:"},
      {5, [](const Program& p) { return p.core.TncMode; }, "TNC"},
      {6, [](const Program& p) { return Num(p.core.TncIsAea); }, Num(-1)},
      {7, [](const Program& p) { return Num(p.core.TncIsKam); }, Num(0)},
      {8, [](const Program& p) { return Num(p.core.TncEnabled); }, Num(-1)},
      {9, [](const Program& p) { return p.core.TncBaud; }, "4800"},
      {10, [](const Program& p) { return Num(p.core.LoranMode); }, Num(0)},
      {11, [](const Program& p) { return Num(p.view.MapCenterLat); }, Num(38.98f)},
      {12, [](const Program& p) { return Num(p.view.MapCenterLon); }, Num(76.49f)},
      {13, [](const Program& p) { return Num(p.view.ViewRange); }, Num(32)},
      {14, [](const Program& p) { return Num(p.core.MaxPacketPeriod); }, Num(600)},
      {15, [](const Program& p) { return p.core.UnprotoPath; }, "WIDE1-1,WIDE2-2"},
      {17, [](const Program& p) { return Num(p.core.HfMode); }, Num(0)},
      {18, [](const Program& p) { return Num(p.core.GpsMode); }, Num(-1)},
      {19, [](const Program& p) { return p.core.DevicePortName; }, "COM1:"},
      {20, [](const Program& p) { return Num(p.core.SinglePortMode); }, Num(0)},
      {21, [](const Program& p) { return Num(p.core.HspMode); }, Num(-1)},
      {22, [](const Program& p) { return p.core.DeviceBaud; }, "2400"},
      {23, [](const Program& p) { return Num(p.core.WxMode); }, Num(0)},
      {24, [](const Program& p) { return Num(p.weather.RainCalibration); }, Num(10)},
      {25, [](const Program& p) { return Num(p.core.DfMode); }, Num(99)},
      {26, [](const Program& p) { return Num(p.core.StreetsMode); }, Num(0)},
      {27, [](const Program& p) { return Num(p.core.DeviceRefreshPeriod); }, Num(15)},
      {28, [](const Program& p) { return Num(p.core.DeviceTxPeriod); }, Num(300)},
      {29, [](const Program& p) { return Num(p.core.DgpsMode); }, Num(-1)},
      {30, [](const Program& p) { return Num(p.core.ArnavMode); }, Num(0)},
      {36, [](const Program& p) { return Num(p.core.TimeZone); }, Num(-8)},
      {37, [](const Program& p) { return Num(p.core.ClockIsZulu); }, Num(0)},
      // The file says "not only APRS packets": OtherPkts is on.
      {38, [](const Program& p) { return Num(p.core.OtherPkts); }, Num(-1)},
      {39, [](const Program& p) { return Num(p.core.BeepsOff); }, Num(-1)},
      {40, [](const Program& p) { return Num(p.core.ScreenSaverOn); }, Num(-1)},
      {41, [](const Program& p) { return Num(p.core.DxClusterMode); }, Num(0)},
      {42, [](const Program& p) { return Num(p.core.CwSpeed); }, Num(20)},
      {43, [](const Program& p) { return Num(p.screens.CwDxFreqs); }, Num(-1)},
      {44, [](const Program& p) { return Num(p.dx.DxFilter); }, Num(1)},
      {45, [](const Program& p) { return Num(p.transmit.AmtorMode); }, Num(0)},
      {46,
       [](const Program& p) {
         const WeatherState& w = p.weather;
         return Num(w.HighTempLimit) + Num(w.LowTempLimit) + Num(w.RainLimit) + Num(w.WindLimit) +
                Num(w.MetricWx) + Num(w.AlarmRange);
       },
       Num(100) + Num(-20) + Num(50) + Num(45) + Num(0) + Num(512)},
      {47, [](const Program& p) { return p.core.MyAlias; }, "RELAY"},
      {48, [](const Program& p) { return Num(p.core.MaxScreenRows); }, Num(43)},
      {49, [](const Program& p) { return Num(p.core.MouseMode); }, Num(0)},
      {50, [](const Program& p) { return std::string(p.link.SavedDigipaths[0].Trimmed()); },
       "N:WIDE1-1,WIDE2-1"},
      {51, [](const Program& p) { return std::string(p.link.SavedDigipaths[1].Trimmed()); },
       "E:RELAY,WIDE"},
      {62, [](const Program& p) { return std::string(p.link.SavedDigipaths[12].Trimmed()); },
       "R:RELAY"},
      {63,
       [](const Program& p) {
         const ViewPoint& v = p.view.SavedViews[3];
         return Num(v.Lat) + Num(v.Lon) + Num(v.Range);
       },
       " 38.98  76.49  8 "},
      {64,
       [](const Program& p) {
         // The longitude comes out as "-.12 " because NumText writes no zero before the decimal
         // point.
         const ViewPoint& v = p.view.SavedViews[5];
         return Num(v.Lat) + Num(v.Lon) + Num(v.Range);
       },
       " 51.5 -.12  16 "},
      {66,
       [](const Program& p) {
         // Both coordinates are negative here, so their sign takes the place of the leading blank,
         // while the range keeps its blank.
         const ViewPoint& v = p.view.SavedViews[9];
         return Num(v.Lat) + Num(v.Lon) + Num(v.Range);
       },
       "-33.87 -151.21  64 "},
  };
  return table;
}

// The time stamp is made before the read because reading puts the current time into the own
// record. The test then goes both ways: each setting is looked up by itself, which names the line
// that went wrong, and the whole file is written again and compared, which also covers the lines
// without a row in the table.
TEST(ConfigFile, ReviewedFileReadsIntoTheRightSettingsAndWritesBackTheSame) {
  Station st;
  MakeTimeStamp(st.p);
  ASSERT_EQ(ReadConfigText(st.p, FixtureText()), 0);
  for (const Expect& e : FixtureExpectations())
    EXPECT_EQ(e.value(st.p), e.expected) << "line " << e.line;

  // Written again, the file is the same but for the time stamp of the own record.
  std::vector<std::string> expected = FixtureLines();
  expected[0].replace(10, 6, "201200");
  EXPECT_EQ(ConfigText(st.p), JoinCrLf(expected));
}

// Writing rounds to seven digits, so station b cannot be expected to hold exactly what was put
// into a. The test instead compares the second written text with the first, and then checks single
// values against their rounded form.
TEST(ConfigFile, EveryValueSurvivesAWriteAndAReadAsSevenDigits) {
  Station a;
  MakeTimeStamp(a.p);
  ASSERT_EQ(ReadConfigText(a.p, FixtureText()), 0);
  // Values the reviewed file does not show: long, tiny, negative and huge numbers, odd flags.
  a.p.view.MapCenterLat = -12.3456789f;
  a.p.view.MapCenterLon = 123.456789f;
  // Nine digits, which are written as seven: 1234568, with no fraction left.
  a.p.core.MaxPacketPeriod = 1234567.89;
  a.p.core.DeviceRefreshPeriod = 0.000123456789;
  a.p.core.DeviceTxPeriod = 3e12;
  a.p.core.TimeZone = -0.25;
  // A flag counts as on for any value but zero. The check below therefore asks IsOn and does not
  // look for the number 5.
  a.p.core.ClockIsZulu = 5;
  WeatherState& wx = a.p.weather;
  wx.HighTempLimit = 1e-9;
  wx.LowTempLimit = -123456.7;
  wx.RainLimit = 0.5;
  wx.MetricWx = -1;
  wx.AlarmRange = 8192;
  // The order is latitude, longitude, range; the 0.000001 checked at the end is the longitude.
  a.p.view.SavedViews[7] = {-0.001f, 0.000001f, 0.125f};

  const std::string written = ConfigText(a.p);
  // However long or odd the values are, the file must keep its 66 lines, since a setting is found
  // by its line number.
  ASSERT_EQ(CrLfLines(written).size(), 66u);
  Station b;
  MakeTimeStamp(b.p);
  ASSERT_EQ(ReadConfigText(b.p, written), 0);
  // Rounding may happen on the first write but not again: the text read into b must give the same
  // text once more. Otherwise settings would drift a little with each save.
  EXPECT_EQ(ConfigText(b.p), written) << "a second generation is the same file";

  EXPECT_FLOAT_EQ(b.p.view.MapCenterLat, -12.34568f);
  EXPECT_FLOAT_EQ(b.p.view.MapCenterLon, 123.4568f);
  EXPECT_DOUBLE_EQ(b.p.core.MaxPacketPeriod, 1234568);
  // The field is a double, and EXPECT_FLOAT_EQ compares floats with a tolerance of 4 units in the
  // last place, so the value is narrowed first.
  EXPECT_FLOAT_EQ(static_cast<float>(b.p.core.DeviceRefreshPeriod), 0.0001234568f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.p.core.DeviceTxPeriod), 3e12f);
  EXPECT_DOUBLE_EQ(b.p.core.TimeZone, -0.25);
  EXPECT_TRUE(IsOn(b.p.core.ClockIsZulu)) << "any non-zero flag stays on";
  EXPECT_FLOAT_EQ(static_cast<float>(b.p.weather.LowTempLimit), -123456.7f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.p.weather.HighTempLimit), 1e-9f);
  EXPECT_TRUE(IsOn(b.p.weather.MetricWx));
  EXPECT_FLOAT_EQ(b.p.view.SavedViews[7].Lon, 0.000001f);
}

// NumberFrom takes the whole text or nothing. Exponents out of range are not errors: too small
// gives 0 and too large gives infinity with the sign kept. An empty text is no number here,
// although an empty number line in the file reads as 0 (see empty_number_line_is_zero below), so
// that rule belongs to the reading of lines.
TEST(ConfigFile, NumbersAreReadInEveryFormTheWriterOrAPersonUses) {
  const std::pair<const char*, double> numbers[] = {
      {"0", 0},          {"-1", -1},     {".5", 0.5},         {"-.25", -0.25},
      {"+5", 5},         {"750", 750},   {"1.5E+09", 1.5e9},  {"2E-08", 2e-8},
      {"1e-999", 0},     {"-1e-999", 0}, {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL},
      {"Inf", HUGE_VAL}, {"5.", 5},
  };
  for (const auto& [text, value] : numbers) {
    // The optional is asserted before it is dereferenced. Comparing with == treats -0.0 and 0 as
    // equal, so the "-1e-999" row does not say which of the two comes back.
    const std::optional<double> v = NumberFrom(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(*v, value) << text;
  }
  // Trailing letters, a lone or doubled sign, a blank after the sign, a comma and hexadecimal are
  // all refused, even where the text starts with valid digits, as "12x" does.
  for (const char* text : {"", "abc", "12x", "+", "+-5", "1,5", "- 5", "0x10"})
    EXPECT_FALSE(NumberFrom(text)) << text;
}

TEST(ConfigFile, WeatherAlarmLineIsInPrintZones) {
  Station st;
  // The start-up defaults.
  const std::string line46 = CrLfLines(ConfigText(st.p))[45];
  // The zones are 14 characters wide and start at offsets 0, 14, 28 and so on. The first character
  // of a zone is the place of the sign.
  EXPECT_EQ(line46, " 120          -60            99            99            0             1024 ");
  // These are the offsets of the first digits, one past each zone's start. For -60 the minus
  // stands at 14 and the 6 at 15.
  for (int col : {1, 15, 29, 43, 57, 71})
    EXPECT_NE(line46[static_cast<size_t>(col)], ' ') << "a number starts in column " << col;
}

// One line of the reviewed file changed, and what the setting reads.
struct RuleCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold just
  // letters, digits and underscores.
  const char* name;
  int line;
  // Replaces the whole line, without its line end.
  std::string text;
  std::function<std::string(const Program&)> value;
  std::string expected;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

// Has no set-up of its own; it exists to carry the parameter, and each test makes its own Station.
class ReadingRules : public ::testing::TestWithParam<RuleCase> {};

// The other 65 lines stay as reviewed, so a wrong result comes from the rule for the changed line.
// The read must still return 0: odd text in these cases is handled by a rule and is not an error.
TEST_P(ReadingRules, LineIsReadByItsRule) {
  const RuleCase& c = GetParam();
  std::vector<std::string> lines = FixtureLines();
  lines[static_cast<size_t>(c.line - 1)] = c.text;
  Station st;
  MakeTimeStamp(st.p);
  EXPECT_EQ(ReadConfigText(st.p, JoinCrLf(lines)), 0);
  EXPECT_EQ(c.value(st.p), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingRules,
    ::testing::Values(
        RuleCase{"map_list_not_maplist", 3, "MAPS.LST",
                 [](const Program& p) { return p.core.MapListName; }, "MAPLIST.VNT"},
        RuleCase{"map_list_lower_case", 3, "maplist.aus",
                 [](const Program& p) { return p.core.MapListName; }, "MAPLIST.VNT"},
        RuleCase{"port_ends_at_comma", 4, "COM1:,the TNC on the desk",
                 [](const Program& p) { return p.core.TncPortName; }, "COM1:"},
        RuleCase{"field_skips_leading_blanks", 19,
                 "   COM3:", [](const Program& p) { return p.core.DevicePortName; }, "COM3:"},
        RuleCase{"path_is_the_whole_line", 15, "WIDE2-2,RELAY,GATE",
                 [](const Program& p) { return p.core.UnprotoPath; }, "WIDE2-2,RELAY,GATE"},
        RuleCase{"period_as_read", 14, " 100 , Maximum time period between packets",
                 [](const Program& p) { return NumText(p.core.MaxPacketPeriod); }, " 100 "},
        RuleCase{"number_ends_at_comma", 13, "16,km",
                 [](const Program& p) { return NumText(p.view.ViewRange); }, " 16 "},
        RuleCase{"number_with_exponent", 13, " 1.5E+03 ",
                 [](const Program& p) { return NumText(p.view.ViewRange); }, " 1500 "},
        RuleCase{"empty_number_line_is_zero", 27, "",
                 [](const Program& p) { return NumText(p.core.DeviceRefreshPeriod); }, " 0 "},
        RuleCase{"half_a_flag_is_on", 17, " .5 ",
                 [](const Program& p) { return NumText(p.core.HfMode); }, "-1 "},
        RuleCase{"reserved_line_may_hold_anything", 16, "anything, at all",
                 [](const Program& p) { return p.core.TncMode; }, "TNC"},
        RuleCase{
            "long_record_is_cut_to_80", 1, std::string(100, 'X'),
            [](const Program& p) { return std::string(p.tables.PositsList[0].view()); },
            "XXXXXXXXXX201200XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
        RuleCase{"short_record_names_the_station", 1, "W1AW",
                 [](const Program& p) { return p.core.MyCall; }, "W1AW     "},
        RuleCase{"digipath_cut_to_64", 50, std::string(70, 'P'),
                 [](const Program& p) { return std::string(p.link.SavedDigipaths[0].view()); },
                 "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"}),
    [](const auto& info) { return std::string(info.param.name); });

// Spoilt files.  One that ends early: the lines before the end keep what they read, the rest
// keep the values they had.  One with a bad line: every other line is read, the bad line's
// setting keeps the value it had.
struct FaultCase {
  const char* name;
  // Edits the reviewed lines in place, before they are joined into the text to be read.
  std::function<void(std::vector<std::string>&)> spoil;
  int error;
  int last_read_line;  // lines after it were not read
  // Also the value expected back through the bad_line argument of ReadConfigText.
  int bad_line;        // this line was not read either (0: none)
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class BadFiles : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BadFiles, EveryGoodLineBeforeTheEndIsRead) {
  const FaultCase& c = GetParam();
  std::vector<std::string> lines = FixtureLines();
  c.spoil(lines);
  Station st;
  MakeTimeStamp(st.p);
  Station fresh;  // the values before the load
  MakeTimeStamp(fresh.p);
  Station full;  // the values of the whole file
  MakeTimeStamp(full.p);
  ASSERT_EQ(ReadConfigText(full.p, FixtureText()), 0);

  // Starts at a value no case expects, so a 0 afterwards proves that ReadConfigText sets it even
  // when there is no bad line.
  int bad_line = -1;
  EXPECT_EQ(ReadConfigText(st.p, JoinCrLf(lines), &bad_line), c.error);
  EXPECT_EQ(bad_line, c.bad_line);
  const std::vector<std::string> got = CrLfLines(ConfigText(st.p));
  const std::vector<std::string> before = CrLfLines(ConfigText(fresh.p));
  const std::vector<std::string> read = CrLfLines(ConfigText(full.p));
  for (int line = 1; line <= 66; ++line) {
    const size_t i = static_cast<size_t>(line - 1);
    // Both conditions are needed, because a file can hold a bad line and also end early.
    const bool was_read = line <= c.last_read_line && line != c.bad_line;
    EXPECT_EQ(got[i], was_read ? read[i] : before[i]) << "line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadFiles,
    ::testing::Values(
        FaultCase{"ends_after_40_lines", [](auto& l) { l.resize(40); }, kErrPastEnd, 40, 0},
        FaultCase{"empty_file", [](auto& l) { l.clear(); }, kErrPastEnd, 0, 0},
        FaultCase{"text_for_the_range", [](auto& l) { l[12] = "thirty-two"; }, kErrSyntax, 66, 13},
        FaultCase{"text_after_the_number_sign", [](auto& l) { l[35] = "-EST"; }, kErrSyntax, 66,
                  36},
        FaultCase{"five_alarm_numbers", [](auto& l) { l[45] = " 1  2  3  4  5 x"; }, kErrSyntax, 66,
                  46},
        FaultCase{"overlong_line", [](auto& l) { l[19] = std::string(300, ' ') + "0"; }, kErrSyntax,
                  66, 20},
        FaultCase{"bad_line_then_the_end",
                  [](auto& l) {
                    // The bad line must lie within the 50 lines kept below, or it would be cut off
                    // and never read.
                    l[35] = "-EST";
                    l.resize(50);
                  },
                  kErrPastEnd, 50, 36}),
    [](const auto& info) { return std::string(info.param.name); });

// The file on disk has a small-letter name and the setting has capitals and a leading backslash;
// the load must match the two.
TEST(ConfigFile, LoadFindsTheFileOfTheCommandLineExtensionInAnyCase) {
  Station st;
  st.WriteFile("cfig65d.gps", FixtureText());
  st.p.core.ConfigFileName = "\\CFIG65D.GPS";
  LoadConfig(st.p);
  EXPECT_EQ(st.p.core.ErrorFlag, 0);
  EXPECT_EQ(st.p.core.TncPortName, "COM2:");
}

// A missing file differs from a bad line: here ErrorFlag stays set after the load, and the
// settings keep their start-up values, such as "NONE" for the port.
TEST(ConfigFile, MissingFileIsReportedAndSetsTheErrorFlag) {
  Station st;
  st.p.core.ConfigFileName = "\\CFIG65D.X";
  LoadConfig(st.p);
  EXPECT_EQ(st.p.core.ErrorFlag, kErrFileNotFound);
  // The message starts at offset 51 of the row; the 20 characters are 10 for the name and 10 for
  // "-NotFound " with its blank.
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(51, 20), "\\CFIG65D.X-NotFound ");
  EXPECT_EQ(st.p.core.TncPortName, "NONE") << "nothing was read";
}

TEST(ConfigFile, TextInANumberIsReportedWithTheFileAndTheLine) {
  Station st;
  std::vector<std::string> lines = FixtureLines();
  lines[12] = "far";
  st.WriteFile("CFIG65D.VNT", JoinCrLf(lines));
  LoadConfig(st.p);
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(51, 25), "\\CFIG65D.VNT line 13-Bad#");
  // The bad line is counted here, while ErrorFlag stays 0 because the file was read to its end.
  EXPECT_EQ(st.p.core.ErrorCount, 1);
  EXPECT_EQ(st.p.core.ErrorFlag, 0) << "read to its end: no first-time set-up";
  EXPECT_EQ(st.p.core.TncBaud, "4800") << "line 9 was read";
  EXPECT_EQ(st.p.core.MyAlias, "RELAY") << "and line 47";
}

// The extension always ends up three characters long, so the name keeps its 12: a leading slash is
// dropped, longer answers are cut ("mobile" gives "mob") and shorter ones filled with blanks.
// Letters keep their case.
TEST(ConfigFile, ExtensionAnswerMakesTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "\\CFIG65D.VNT"},       {"/WX", "\\CFIG65D.WX "}, {"GPS", "\\CFIG65D.GPS"},
      {"mobile", "\\CFIG65D.mob"}, {"/", "\\CFIG65D.   "},   {"X", "\\CFIG65D.X  "},
  };
  for (const auto& [answer, name] : cases)
    EXPECT_EQ(ConfigNameForAnswer("\\CFIG65D.VNT", answer), name) << answer;
  // An empty answer means VNT, and not the extension the name has at the moment.
  EXPECT_EQ(ConfigNameForAnswer("\\CFIG65D.WX ", ""), "\\CFIG65D.VNT");
}

TEST(ConfigFile, SaveAsksTheExtensionAndWritesTheFileUnderIt) {
  Station st;
  MakeTimeStamp(st.p);
  ASSERT_EQ(ReadConfigText(st.p, FixtureText()), 0);
  // The view is moved away from what the file set, so the checks on StartupView below show that
  // saving takes over the current view.
  st.p.view.MapCenterLat = 40;
  st.p.view.MapCenterLon = 105;
  st.p.view.ViewRange = 16;
  // The answer has to be waiting before SaveConfig is called, since the question is asked inside
  // it.
  st.keys.Answer("/WX");
  SaveConfig(st.p);

  EXPECT_EQ(st.keys.asked.at(0),
            "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VNT)");
  const platform::Surface& s = st.tp.screen;
  EXPECT_EQ(st.keys.ScreenRow(0, 24).substr(0, 76),
            " You may specify a 3 char extension to your CFIG filename so that when you  ");
  EXPECT_EQ(st.keys.ScreenRow(0, 25).substr(0, 76),
            " start VANTRO from the command line, a /XXX switch chooses your CFIG file.  ");
  EXPECT_EQ(st.p.core.ConfigFileName, "\\CFIG65D.WX ") << "kept for the rest of the run";
  ASSERT_TRUE(st.Exists("CFIG65D.WX")) << "the blank of the name is not part of the file's name";
  // ConfigText is taken after the save, so the file must match the settings as SaveConfig left
  // them.
  EXPECT_EQ(st.ReadFile("CFIG65D.WX"), ConfigText(st.p));
  EXPECT_EQ(st.p.view.StartupView.Lat, 40);
  EXPECT_EQ(st.p.view.StartupView.Range, 16);
  EXPECT_NE(s.TextRow(23).find("| MYA RELAY"), std::string::npos) << "status line redrawn";

  // Read back at the next start with /WX.
  Station next;
  next.WriteFile("CFIG65D.WX", st.ReadFile("CFIG65D.WX"));
  // The name is given without the filling blank that the save left in ConfigFileName; the file is
  // found all the same.
  next.p.core.ConfigFileName = "\\CFIG65D.WX";
  LoadConfig(next.p);
  EXPECT_EQ(next.p.core.ErrorFlag, 0);
  EXPECT_FLOAT_EQ(next.p.view.MapCenterLon, 105);
}

// "A:B" is exactly three characters, so it passes into the name uncut, and the colon then makes
// the name one that cannot be opened. The failure must show in ErrorFlag and on the screen, and
// the file under the earlier name must keep its bytes.
TEST(ConfigFile, SaveThatCannotWriteReportsAndLeavesTheOldFile) {
  Station st;
  st.WriteFile("CFIG65D.VNT", "old\r\n");
  st.keys.Answer("A:B");
  SaveConfig(st.p);
  EXPECT_EQ(st.p.core.ErrorFlag, kErrBadFileName);
  EXPECT_NE(st.tp.screen.TextRow(1).find("\\CFIG65D.A:B-BadName"), std::string::npos);
  EXPECT_EQ(st.ReadFile("CFIG65D.VNT"), "old\r\n");
}

}  // namespace
}  // namespace vantro
