// DF bearings from the Doppler and DFKIT units, the hand entry, the three-hour expiry, fade
// points and the bisectors of the FadeDF plot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../plot/plot_fixture.h"
#include "app/keys.h"
#include "core/waits.h"
#include "df/df.h"
#include "platform/keyboard.h"
#include "tnc/ports.h"

namespace vantro {
namespace {

using testing::PlotScreen;
using testing::Record;

// Fixture that runs the DF device code against a loopback channel in place of a serial port. The
// unit's text is injected on the far side, and ReadDfDevice takes it out as if a real unit had
// sent it.
class DfUnit : public ::testing::Test {
 protected:
  DfUnit() {
    auto channel = std::make_unique<platform::LoopbackChannel>(kDeviceBufferSize);
    // Taken before the move below, which hands ownership to the program and leaves the local
    // pointer empty. The raw pointer stays valid as long as the device channel in s is not
    // replaced.
    port = channel.get();
    s.p.ports.device = std::move(channel);
    // The hits digit is divided by this period, so a test that checks that digit sets its own
    // value.
    s.p.core.DeviceRefreshPeriod = 1;
    // The own record carries PHG5130 where a course and speed would stand, so no vehicle course is
    // added to the unit's bearing.
    s.p.tables.PositsList[0] =
        Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '\\', "PHG5130/DF");
  }
  // Feeds the unit's text and reads it into a copy of the own record.
  PositRecord Read(int df_mode, std::string_view text, double elapsed = 5) {
    s.p.core.DfMode = df_mode;
    port->Inject(text);
    // A copy, so PositsList[0] keeps its first contents: repeated reads in one test start from the
    // same record, and a test can compare the result with the untouched original.
    PositRecord rec = s.p.tables.PositsList[0];
    ReadDfDevice(s.p, rec, elapsed);
    return rec;
  }
  PlotScreen s;
  platform::LoopbackChannel* port = nullptr;
};

// One burst of samples from a unit and the bearing it must average to. Mode 99 is the Doppler unit
// and -1 the DFKIT, which sends letters and not numbers.
struct SampleCase {
  const char* name;
  int df_mode;
  const char* samples;
  const char* bearing;  // columns 53-55 afterwards
};
// The case's name where the test list shows its value.
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the device fixture with the parameter, so each case starts with a fresh program and an
// empty channel.
class DfSampleTest : public DfUnit, public ::testing::WithParamInterface<SampleCase> {};

// Samples are averaged as directions, not as numbers: 350 and 10 give 359, just under north, where
// a plain mean would give 180. The value 361 is no sample; counted as 1 degree it would pull that
// result past north to 000. Fractions are cut off, not rounded, so three samples of 200 may come
// out as 199.
TEST_P(DfSampleTest, AveragedBearingIsWrittenIntoTheRecord) {
  const SampleCase& c = GetParam();
  const PositRecord rec = Read(c.df_mode, c.samples);
  EXPECT_EQ(rec.at(44), '\\');
  EXPECT_EQ(Field(rec, 52, 52), "/");
  EXPECT_EQ(Field(rec, 53, 55), c.bearing);
  EXPECT_EQ(Field(rec, 56, 56), "/");
  EXPECT_EQ(Field(rec, 58, 58), "0") << "the range digit";
  // The text names the unit, and both names fill the same nine columns.
  EXPECT_EQ(Field(rec, 60, 68), c.df_mode == kDopplerUnit ? "/DSInc DF" : "/DFKIT DF");
  // The heading is 27 characters long and columns 53 to 59 add seven, which makes the 34 compared
  // here.
  EXPECT_EQ(s.Row(1).substr(16, 34),
            " DF Bearing/Hits-Quality = " + std::string(Field(rec, 53, 59)));
}

// The Doppler unit reads numbers while six or more characters wait, so the samples are
// followed by padding that is no number.
INSTANTIATE_TEST_SUITE_P(
    Units, DfSampleTest,
    ::testing::Values(SampleCase{"DopplerEitherSideOfNorth", 99, "350,10,361,\r\r\r\r\r\r", "359"},
                      SampleCase{"DopplerRejectionValueFirst", 99, "361,350,10,\r\r\r\r\r\r",
                                 "359"},
                      SampleCase{"Doppler200RoundsDown", 99, "200,200,200\r\r\r\r\r\r", "199"},
                      SampleCase{"DopplerNorth", 99, "0,0,0,0\r\r\r\r\r\r", "000"},
                      SampleCase{"DopplerEast", 99, "90 90 90\r\r\r\r\r\r", "090"},
                      SampleCase{"DopplerSouth", 99, "180\r\n180\r\n\r\r\r\r\r\r", "180"},
                      SampleCase{"DfkitAt", -1, "@", "000"}, SampleCase{"DfkitD", -1, "D", "090"},
                      SampleCase{"DfkitH", -1, "H", "179"}, SampleCase{"DfkitL", -1, "L", "269"},
                      SampleCase{"DfkitSmallO", -1, "o", "022"},
                      SampleCase{"DfkitPairAtAndD", -1, "@D", "045"},
                      SampleCase{"DfkitNoiseIgnored", -1, "x@!D\r\n", "045"}),
    [](const auto& info) { return std::string(info.param.name); });

// Column 57 holds the hits, 58 the range and 59 the quality. The period is 2 here, so the division
// shows in the digits.
TEST_F(DfUnit, HitAndQualityDigits) {
  s.p.core.DeviceRefreshPeriod = 2;
  // Doppler: hits x 4 / period, at most 8; all samples one way give quality 8.
  PositRecord rec = Read(kDopplerUnit, "45,45,45,45,45,45,45,45,\r\r\r\r\r\r");
  // Eight hits x 4 / 2 = 16, which is cut to 8; without the limit the number would spill into the
  // range digit.
  EXPECT_EQ(Field(rec, 53, 59), "045/808");
  // DFKIT: hits / period.  Two samples 90 degrees apart: |mean|^2 = 1/2, quality 4 (or 3 when
  // the single-precision sum falls a hair short).
  rec = Read(-1, "DDDD@@@@");
  // Eight letters / 2 = 4 hits. Four samples east and four north average to 045.
  EXPECT_EQ(Field(rec, 53, 57), "045/4");
  EXPECT_TRUE(rec.at(59) == '4' || rec.at(59) == '3') << rec.at(59);
  // Samples spread all round give a poor quality.
  rec = Read(-1, "@DHL@");
  // Five letters over a period of 2 give 2, the fraction dropped.
  EXPECT_EQ(Field(rec, 57, 57), "2");
  // East cancels west and one north cancels south, which leaves one sample of five: the mean is
  // 1/5, its square 1/25, and 8/25 is below 1.
  EXPECT_LE(rec.at(59), '1');
}

// A unit on a vehicle measures from the direction of travel, so the course in columns 45 to 47
// must be added to get a bearing from north, and the sum brought back below 360.
TEST_F(DfUnit, VehicleCourseIsAdded) {
  s.p.core.GpsMode = kOn;
  // Set before Read, which takes its copy from this record.
  s.p.tables.PositsList[0] =
      Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '>', "270/030/");
  const PositRecord rec = Read(kDopplerUnit, "200,200,200\r\r\r\r\r\r");
  EXPECT_EQ(Field(rec, 53, 55), "109");  // 199 + 270 - 360
  EXPECT_EQ(Field(rec, 45, 51), "270/030") << "course and speed stay";
}

// None of these characters is a DFKIT sample, and eight carriage returns are enough waiting text
// for the Doppler reader to start but hold no number. With no samples there is no average, so
// neither the record nor the screen line may change.
TEST_F(DfUnit, NothingUsableLeavesTheRecord) {
  const PositRecord before = s.p.tables.PositsList[0];
  EXPECT_EQ(Read(-1, "xyz!!!!12"), before);
  EXPECT_EQ(Read(kDopplerUnit, "\r\r\r\r\r\r\r\r"), before);
  EXPECT_EQ(s.Row(1).find("DF Bearing"), std::string::npos);
}

TEST_F(DfUnit, FullBufferLosesItsOldestDataIn80CharacterPieces) {
  // 300 waiting: 80 go (220 left, below 254); the oldest 80 were the easterly samples.
  const std::string text = std::string(80, 'D') + std::string(220, '@');
  const PositRecord rec = Read(-1, text);
  // Had the 80 easterly samples been counted with the 220 northerly ones, the bearing would be
  // about 20 degrees.
  EXPECT_EQ(Field(rec, 53, 55), "000");
  // One read takes everything that waits, so no old samples are left to mix with the next ones.
  EXPECT_EQ(Waiting(s.p, kDeviceChannel), 0);
}

TEST_F(DfUnit, LongAfterTheLastReadThePositionReportIsDueAtOnce) {
  // Far beyond the last second of a day, so that any change to the time shows.
  s.p.transmit.NextDeviceTxTime = 1e6;
  Read(-1, "D", 100);
  EXPECT_EQ(s.p.transmit.NextDeviceTxTime, 1e6) << "not yet: below DeviceTxPeriod";
  // The two elapsed times, 100 and 700 seconds, lie on either side of DeviceTxPeriod.
  Read(-1, "D", 700);
  EXPECT_NEAR(s.p.transmit.NextDeviceTxTime, Clock(s.p), 0.01);
}

// The sums are given as north, east and number of samples. A zero east sum is the delicate case,
// since the direction must then come from the sign of the north sum alone, and both sums can be
// zero when samples cancel.
TEST(DfAverage, ZeroEastSumPointsNorthOrSouthAndNeverFails) {
  EXPECT_EQ(AveragedBearing({1, 0, 1}), 0);
  EXPECT_EQ(AveragedBearing({-2, 0, 2}), 180);
  EXPECT_EQ(AveragedBearing({0, 0, 2}), 0) << "samples that cancel";
  EXPECT_EQ(AveragedBearing({0, 0, 0}), 0);
  // No mean direction means no quality, even though two samples were counted.
  EXPECT_EQ(BearingQuality({0, 0, 2}), 0);
  // Just either side of north: never below 0, never a text of four digits.
  EXPECT_EQ(AveragedBearing({1, 1e-6f, 1}), 0);
  // A hair west of north is about 359.9999 degrees and must be cut to 359; rounded up it would
  // read 360.
  EXPECT_EQ(AveragedBearing({1, -1e-6f, 1}), 359);
}

// Samples that all point the same way are a perfect bearing: quality 8 for every whole
// bearing, with one sample and with many (sin squared plus cos squared falls a hair below 1
// in floating point for 50 of the 360 with one sample, and those gave 7 on the air).
TEST(DfAverage, SamplesThatAllAgreeGiveTheFullQuality) {
  // One sample shows the rounding of a single sine and cosine, while 3 and 20 also let the errors
  // of adding build up.
  for (int samples : {1, 3, 20}) {
    for (int degrees = 0; degrees < 360; ++degrees) {
      BearingSums sums;
      float angle = 0;
      // DopplerAngle reports whether the value is a usable bearing. The test stops here if one is
      // refused, since the angle would then be a leftover and the quality below would prove
      // nothing.
      ASSERT_TRUE(DopplerAngle(static_cast<float>(degrees), angle));
      for (int i = 0; i < samples; ++i) AddSample(sums, angle);
      EXPECT_EQ(BearingQuality(sums), 8) << degrees << " degrees, " << samples << " samples";
    }
  }
}

// ---- Hand entry

struct HandCase {
  // Becomes part of the test's name, so it may hold letters and digits but no blanks or signs.
  const char* name;
  const char* answer;
  const char* quality_key;  // "" for Enter
  // Degrees added to an answer that ends in M. A negative value takes away: 10M with -5 gives 005.
  int mag_var;
  const char* field;  // columns 52 to 70
};
// The case's name where the test list shows its value.
void PrintTo(const HandCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case builds its own PlotScreen in the test body, so no keys or settings pass from one case
// to the next.
class HandBearingTest : public ::testing::TestWithParam<HandCase> {};

// The answer is turned into a true bearing by its last letter and written from column 52 on, after
// the course and speed, which must survive. The three digits after the bearing are a 9 for a hand
// entry, a range of 0 and the quality.
TEST_P(HandBearingTest, AnswerBecomesTheBearingField) {
  const HandCase& c = GetParam();
  PlotScreen s;
  s.p.df.MagVar = c.mag_var;
  PositRecord rec = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '>', "090/025/");
  // EnterDfBearing reads its answers from the keyboard queue, so they are pushed beforehand and in
  // the order of its prompts: bearing, quality, permanent or temporary, frequency.
  s.tp.keyboard.PushText(std::string(c.answer) + "\r");
  // The quality is a single key with no Enter after it; an extra Enter would be taken as the
  // answer to the next prompt.
  s.tp.keyboard.Push(*c.quality_key ? std::string(c.quality_key) : std::string("\r"));
  // The Enter after P leaves the frequency empty, so no " on ..." follows the text.
  s.tp.keyboard.PushText("P\r");
  EnterDfBearing(s.p, rec);
  EXPECT_EQ(rec.at(44), '\\');
  EXPECT_EQ(Field(rec, 45, 51), "090/025");
  EXPECT_EQ(Field(rec, 52, 70), c.field);
  EXPECT_EQ(s.p.df.BeamHeadingTime, 0) << "P keeps it permanent";
}

// 45R adds the course: 45 + 90 = 135. 3M with a variation of -5 is -2, which wraps to 358, and 370
// wraps to 010. But 360 stays 360, because 000 is no bearing in this field. A quality other than 0
// to 8 clears the hits digit too, which gives 000.
INSTANTIATE_TEST_SUITE_P(
    Answers, HandBearingTest,
    ::testing::Values(HandCase{"RelativeAddsCourse", "45R", "8", 0, "/135/908/DF-BRG/QAL"},
                      HandCase{"RelativeLowerCase", "45r", "3", 0, "/135/903/DF-BRG/QAL"},
                      HandCase{"MagneticAddsVariation", "10M", "5", -5, "/005/905/DF-BRG/QAL"},
                      HandCase{"MagneticWestOfNorth", "3M", "5", -5, "/358/905/DF-BRG/QAL"},
                      HandCase{"TruePastNorthWraps", "370", "5", 0, "/010/905/DF-BRG/QAL"},
                      HandCase{"NorthIs360", "360", "5", 0, "/360/905/DF-BRG/QAL"},
                      HandCase{"NoQualityKeyMeans8", "200", "", 0, "/200/908/DF-BRG/QAL"},
                      HandCase{"QualityNineIsNone", "200", "9", 0, "/200/000/DF-BRG/QAL"},
                      HandCase{"QualityLetterIsNone", "200", "Q", 0, "/200/000/DF-BRG/QAL"}),
    [](const auto& info) { return std::string(info.param.name); });

// T makes the bearing temporary: the time it was set is kept for the three-hour expiry, and the
// report is made due now. The text after T, up to Enter, is the frequency.
TEST(HandBearing, TemporaryBearingWithFrequencyIsDueAtOnce) {
  PlotScreen s;
  // Ten o'clock is 36000 seconds after midnight, the figure both times below are compared with.
  s.tp.clock.SetTimeOfDay(10 * 3600);
  PositRecord rec = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '-', "Home");
  s.tp.keyboard.PushText("123\r7T146.52\r");
  s.p.transmit.NextDeviceTxTime = 1e6;
  EnterDfBearing(s.p, rec);
  EXPECT_EQ(RightTrimmed(FieldFrom(rec, 52)), "/123/907/DF-BRG/QAL on 146.52");
  // Any time other than 0 marks a bearing that CancelBeamHeading must watch.
  EXPECT_NEAR(s.p.df.BeamHeadingTime, 36000, 1);
  EXPECT_NEAR(s.p.transmit.NextDeviceTxTime, 36000, 1);
  EXPECT_EQ(s.p.transmit.PositionInterval, 5);
}

// With no direction to give, the entry goes on to a signal report. The typed strength becomes the
// first digit after DFS, and course and bearing are both filled with 000.
TEST(HandBearing, ZeroOrEmptyIsAnOmniSignalReport) {
  for (const char* answer : {"", "0"}) {
    PlotScreen s;
    PositRecord rec = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '-', "Home");
    // The bearing, then the signal entry: strength 5, the rest as they start.
    s.tp.keyboard.PushText(std::string(answer) + "\r5\r\r\r\r");
    // Switched on so that the test can tell this path from a 000 answer, which turns the WX report
    // off.
    s.p.core.WxMode = kOn;
    EnterDfBearing(s.p, rec);
    EXPECT_EQ(Field(rec, 45, 60), "DFS5130/000/000/") << answer;
    EXPECT_EQ(rec.at(44), '\\');
    EXPECT_TRUE(IsOn(s.p.core.WxMode)) << "an omni report leaves the WX report on";
    // Nothing is left to expire: an omni report is not withdrawn after three hours.
    EXPECT_EQ(s.p.df.BeamHeadingTime, 0);
  }
}

// As a number 000 equals 0, yet it does not lead to the signal entry as a single 0 does. The WX
// report is stopped before the answer is found to hold no bearing, so the mode changes although
// the record does not.
TEST(HandBearing, A000BearingWritesNothingButStopsTheWxReport) {
  PlotScreen s;
  PositRecord rec = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '_', "WX");
  const PositRecord before = rec;
  s.p.core.WxMode = kOn;
  s.tp.keyboard.PushText("000\r");
  EnterDfBearing(s.p, rec);
  EXPECT_EQ(rec, before);
  EXPECT_FALSE(IsOn(s.p.core.WxMode));
  EXPECT_EQ(s.tp.speaker.tones.size(), 2u) << "a beep before and after the notice";
  EXPECT_NE(s.Row(s.p.core.ScreenRows - 2).find("Your WX reporting is NOW OFF."),
            std::string::npos);
}

// The same entry reached through the menu, where the result must land in PositsList[0] itself and
// not in a local record. The old comment "Mobile" is overwritten.
TEST(HandBearing, InputsMenuStoresTheBearingInTheOwnRecord) {
  PlotScreen s;
  s.p.tables.PositsList[0] =
      Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '>', "090/025/Mobile");
  // D picks the DF entry, 45R is the bearing, 6 the quality and T makes it temporary. The last
  // Enter leaves the frequency empty.
  s.tp.keyboard.PushText("D45R\r6T\r");
  RunKey(s.p, "I");
  EXPECT_EQ(RightTrimmed(FieldFrom(s.p.tables.PositsList[0], 44)), "\\090/025/135/906/DF-BRG/QAL");
  EXPECT_NE(s.p.df.BeamHeadingTime, 0);
}

// ---- Expiry

struct ExpiryCase {
  const char* name;
  double set, check;  // seconds since midnight
  // Whether the check must replace the bearing with the notice.
  bool withdrawn;
};
// The case's name where the test list shows its value.
void PrintTo(const ExpiryCase& c, std::ostream* os) {
  *os << c.name;
}

class ExpiryTest : public ::testing::TestWithParam<ExpiryCase> {};

// The bearing goes when more than 10800 seconds have passed, not at that very second. Both times
// count from midnight, so a check that is earlier in the day than the setting belongs to the next
// day.
TEST_P(ExpiryTest, TemporaryBearingGoesAfterThreeHours) {
  const ExpiryCase& c = GetParam();
  PlotScreen s;
  s.p.tables.PositsList[0] = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '\\',
                                    "000/000/123/907/DF-BRG/QAL");
  s.p.df.BeamHeadingTime = c.set;
  s.tp.clock.SetTimeOfDay(c.check);
  CancelBeamHeading(s.p);
  const std::string tail(RightTrimmed(FieldFrom(s.p.tables.PositsList[0], 45)));
  if (c.withdrawn) {
    EXPECT_EQ(tail, "Beam heading canceled after 3 hours");
    // Back to 0, so later checks find nothing pending and leave the notice alone.
    EXPECT_EQ(s.p.df.BeamHeadingTime, 0);
  } else {
    EXPECT_EQ(tail, "000/000/123/907/DF-BRG/QAL");
    // The time must not be renewed by a check, or the three hours would never run out.
    EXPECT_EQ(s.p.df.BeamHeadingTime, c.set);
  }
}

// 36000 + 10800 = 46800 is still kept, and a minute later is not. Set at 23:30 (84600) and checked
// at 02:30 (9000), the age is 9000 + 86400 - 84600 = 10800, again just kept; at 03:00 it is 12600
// and goes.
INSTANTIATE_TEST_SUITE_P(
    Checks, ExpiryTest,
    ::testing::Values(ExpiryCase{"TwoHoursKeeps", 36000, 43200, false},
                      ExpiryCase{"ExactlyThreeHoursKeeps", 36000, 46800, false},
                      ExpiryCase{"PastThreeHoursGoes", 36000, 46860, true},
                      ExpiryCase{"AnHourPastMidnightKeeps", 84600, 1800, false},
                      ExpiryCase{"ThreeHoursAcrossMidnightKeeps", 84600, 9000, false},
                      ExpiryCase{"FirstCheckAfterTwoThirtyGoes", 84600, 10800, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A time of 0 means no temporary bearing, not one set at midnight. At 80000 seconds the second
// reading would withdraw a permanent bearing.
TEST(Expiry, NothingPendingLeavesTheRecord) {
  PlotScreen s;
  s.p.tables.PositsList[0] =
      Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '\\', "000/000/123/907/");
  const PositRecord before = s.p.tables.PositsList[0];
  s.tp.clock.SetTimeOfDay(80000);
  CancelBeamHeading(s.p);
  EXPECT_EQ(s.p.tables.PositsList[0], before);
}

// ---- Fade points

TEST(FadePoints, NamesCountPointsAndPasses) {
  PlotScreen s;
  s.p.tables.PositsList[0] =
      Record(s.p, "N0CALL-9", '@', "201200/", "3915.00N", "07636.00W", '>', "");
  const std::string position = "3915.00N/07636.00W";
  std::vector<std::string> names;
  // The answers to the question about a new pass. Enter or n goes on with the current letter; y or
  // Yes moves to the next letter and starts again at 1.
  const std::vector<const char*> answers = {"", "n", "y", "", "Yes"};
  for (const char* a : answers) {
    s.tp.keyboard.PushText(std::string(a) + "\r");
    names.emplace_back(Field(MakeFadePoint(s.p, position), 1, 10));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"(ALL)A1   ", "(ALL)A2   ", "(ALL)B1   ", "(ALL)B2   ",
                                             "(ALL)C1   "}));
  // The tenth point of a pass is numbered 0.
  for (int i = 0; i < 9; ++i) {
    s.tp.keyboard.PushText("\r");
    MakeFadePoint(s.p, position);
  }
  // The first loop ended at C1, so these nine points run from C2 to C9 and then to the tenth. One
  // digit is kept so that the name does not grow.
  EXPECT_EQ(s.p.df.FadePoint, 0);
}

// The name takes the last three characters of the call before any "-": WB4APR-14 gives APR, and
// K4AB-1 gives 4AB with the digit.
TEST(FadePoints, CallSuffixAndRecordLayout) {
  struct Case {
    const char* call;
    const char* suffix;
  };
  for (const Case& c : {Case{"WB4APR-14", "APR"}, Case{"K4AB-1", "4AB"}, Case{"N0CALL", "ALL"},
                        Case{"VE3XYZ", "XYZ"}}) {
    // A new program for each call, so that the numbering starts at A1 again.
    PlotScreen s;
    s.p.tables.PositsList[0] = Record(s.p, c.call, '@', "201200/", "3915.00N", "07636.00W", '>');
    s.tp.keyboard.PushText("\r");
    const PositRecord rec = MakeFadePoint(s.p, "3916.50N/07637.25W");
    // Five characters for the suffix in its brackets, two for letter and number, and three blanks
    // fill the ten columns of a call.
    EXPECT_EQ(Field(rec, 1, 10), "(" + std::string(c.suffix) + ")A1   ") << c.call;
    EXPECT_EQ(Field(rec, 11, 17), s.p.stamps.StationTime + " ");
    EXPECT_EQ(Field(rec, 18, 25), "+" + s.p.stamps.UtcTime + "z") << "an object's time is UTC";
    EXPECT_EQ(Field(rec, 26, 43), "3916.50N/07637.25W");
    EXPECT_EQ(RightTrimmed(FieldFrom(rec, 44)), "oFade point");
  }
}

TEST(FadePoints, TheF5KeyStoresAnOwnObjectAtTheCursor) {
  PlotScreen s;
  s.p.tables.PositsList[0] = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '>');
  // In minutes, 39.3 is 39 degrees 18.00 and 76.5 is 76 degrees 30.00, the position expected in
  // the record.
  s.p.view.CursorLat = 39.3f;
  s.p.view.CursorLon = 76.5f;
  s.tp.keyboard.PushText("\r");
  RunKey(s.p, platform::ExtendedKey(platform::scan::kF5));
  // The own record in slot 0 is not counted, so the first object is entry 1.
  ASSERT_EQ(s.p.tables.PositsCount, 1);
  const PositRecord& rec = s.p.tables.PositsList[1];
  EXPECT_EQ(Field(rec, 1, 10), "(ALL)A1   ");
  EXPECT_EQ(Field(rec, 26, 43), "3918.00N/07630.00W");
  EXPECT_EQ(rec.at(18), '+');
  EXPECT_EQ(s.p.tables.PositsSendInterval[1], 5);
}

// Three fade points of one pass and one of another, west of the view centre.
void AddFades(PlotScreen& s) {
  s.p.tables.PositsList[0] = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '>');
  // A3 is stored after B1, so the plot must look past a point of another pass to find its pairs.
  const char* points[][3] = {{"(ALL)A1", "3918.00N", "07642.00W"},
                             {"(ALL)A2", "3913.00N", "07637.00W"},
                             {"(ALL)B1", "3912.00N", "07630.00W"},
                             {"(ALL)A3", "3918.50N", "07633.00W"}};
  for (const auto& pt : points) {
    // AddPosits leaves PositsIndex at the entry for this name; the full record is then written
    // over that entry.
    AddPosits(s.p, CallField(pt[0]));
    s.p.tables.PositsList[static_cast<size_t>(s.p.tables.PositsIndex)] =
        Record(s.p, pt[0], '+', "201200/", pt[1], pt[2], 'o', "Fade point");
  }
}

TEST(FadePlot, ThreePointsOfOnePassDrawThreeBisectors) {
  PlotScreen s;
  AddFades(s);
  s.Clear();
  PlotAllStations(s.p);
  PlotFades(s.p);
  s.Screenshot("df_fade_bisectors");
  // A midpoint circle (colour 10) for each pair of the pass: A1-A2, A1-A3, A2-A3.
  int midpoints = 0;
  // Runs a position through the same conversions as the plot, so the expected pixels follow the
  // view and are not fixed numbers.
  auto xy = [&](const char* lat, const char* lon, float& x, float& y) {
    float la, lo;
    RecordToLatLon(Record(s.p, "X", '!', "******/", lat, lon, 'o'), la, lo);
    x = LonToX(s.p, lo);
    y = LatToY(s.p, la);
  };
  float x[3], y[3];
  xy("3918.00N", "07642.00W", x[0], y[0]);
  xy("3913.00N", "07637.00W", x[1], y[1]);
  xy("3918.50N", "07633.00W", x[2], y[2]);
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      // The box reaches five pixels to each side of the midpoint, which allows for rounding and
      // for the circle's own size.
      const int mx = ToPixel((x[i] + x[j]) / 2), my = ToPixel((y[i] + y[j]) / 2);
      if (s.Count(10, mx - 5, my - 5, mx + 5, my + 5).count > 0) ++midpoints;
    }
  EXPECT_EQ(midpoints, 3);
  // The fade point of the other pass gets its circle but no line to the others.
  float bx, by;
  xy("3912.00N", "07630.00W", bx, by);
  EXPECT_GT(s.Count(15, ToPixel(bx) - 9, ToPixel(by) - 9, ToPixel(bx) + 9, ToPixel(by) + 9).count,
            0);
  EXPECT_EQ(s.Count(9, ToPixel(bx) - 7, ToPixel(by) - 7, ToPixel(bx) + 7, ToPixel(by) + 7).count,
            0);
  // The last point of the list has its circle too.
  EXPECT_GT(
      s.Count(15, ToPixel(x[2]) - 9, ToPixel(y[2]) - 9, ToPixel(x[2]) + 9, ToPixel(y[2]) + 9).count,
      0);
}

TEST(FadePlot, BisectorPointsAreEquallyFarFromBothFadePointsOnTheGround) {
  PlotScreen s;
  s.p.tables.PositsList[0] = Record(s.p, "N0CALL", '@', "201200/", "3915.00N", "07636.00W", '>');
  // The same two positions as the records below, in degrees: 3913.20N is 39 + 13.2 / 60 = 39.22.
  // They must be changed together.
  const float lat1 = 39.30f, lon1 = 76.70f, lat2 = 39.22f, lon2 = 76.55f;
  for (auto [name, lat, lon] : {std::tuple{"(ALL)A1", "3918.00N", "07642.00W"},
                                std::tuple{"(ALL)A2", "3913.20N", "07633.00W"}}) {
    AddPosits(s.p, CallField(name));
    s.p.tables.PositsList[static_cast<size_t>(s.p.tables.PositsIndex)] =
        Record(s.p, name, '+', "201200/", lat, lon, 'o', "Fade point");
  }
  s.Clear();
  PlotFades(s.p);
  const MapView& v = s.p.view;
  const float x1 = LonToX(s.p, lon1), y1 = LatToY(s.p, lat1);
  const float x2 = LonToX(s.p, lon2), y2 = LatToY(s.p, lat2);
  int checked = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      if (s.At(x, y) != 15) continue;
      // The circles round the fade points share colour 15 with the bisector, so pixels near either
      // point are left out.
      if (std::hypot(x - x1, y - y1) < 12 || std::hypot(x - x2, y - y2) < 12) continue;  // circles
      // The reverse of LonToX and LatToY. Longitude is west positive and grows to the left, while
      // rows grow downwards, hence the minus signs.
      const float lon = v.MapCenterLon - (x - kScreenCenterX) / (v.PixPerDeg * v.LonFactor);
      const float lat = v.MapCenterLat - (y - s.p.core.ScreenCenterY) / v.PixPerDegY;
      auto miles = [&](float la, float lo) {
        // Sixty nautical miles to a degree, with longitude shortened by the cosine of the
        // latitude. A line square to the pair in raw degrees would fail this check.
        return std::hypot((la - lat) * 60, (lo - lon) * 60 * std::cos(lat / kRadiansPerDegree));
      };
      const float d1 = miles(lat1, lon1), d2 = miles(lat2, lon2);
      // The slack covers a pixel's rounding: 2 percent of the distance plus 0.15 mile.
      EXPECT_NEAR(d1, d2, 0.02f * d1 + 0.15f) << x << "," << y;
      ++checked;
    }
  // Without this the test would pass when no line is drawn at all.
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace vantro
