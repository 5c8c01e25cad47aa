// Morse sending: the units a text sounds as, their timing on the speaker, the notice, the
// callers, and the sound itself heard back by multimon-ng's Morse decoder.
#include "morse/morse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/morse_decode.h"
#include "common/screen_output.h"
#include "dxcluster/dxcluster.h"
#include "platform/headless/sound_wav.h"
#include "screens/status.h"
#include "stations/station_fixture.h"
#include "stations/tables.h"

namespace vantro {
namespace {

using testing::TestStation;

// The units as the table writes them: "-" tone, " " silence.
std::string UnitText(std::string_view text) {
  std::string out;
  for (bool tone : MorseUnits(text)) out += tone ? '-' : ' ';
  return out;
}

// The Morse tones the speaker was given, as unit text (other tones, such as the beep of a
// new beacon, are left out); every Morse tone must last `unit` ticks.
std::string SpokenUnits(const platform::LogSpeaker& speaker, double unit) {
  std::string out;
  for (const auto& [frequency, ticks] : speaker.tones) {
    if (frequency != kMorseTone && frequency != kMorseSilence) continue;
    EXPECT_DOUBLE_EQ(ticks, unit);
    out += frequency == kMorseTone ? '-' : ' ';
  }
  return out;
}

TEST(MorseUnits, TestDeIsFourLettersAWordSpaceAndTwoLetters) {
  const std::string gap = "   ";
  const std::string t = "---" + gap, e = "-" + gap, s = "- - -" + gap, d = "--- - -" + gap;
  const std::string word = std::string(8, ' ') + gap;
  EXPECT_EQ(UnitText("test de"), t + e + s + t + word + d + e);
  // A dash is three dots long; the gap inside a character is one unit.
  EXPECT_EQ(UnitText("A"), "- ---" + gap);
}

TEST(MorseUnits, CharactersWithoutAnEntrySoundNothingAndLeaveNoGap) {
  EXPECT_EQ(UnitText("E-@E"), UnitText("EE"));
  EXPECT_EQ(UnitText("k3-abc@"), UnitText("K3ABC"));
  EXPECT_EQ(UnitText("#*"), "");
  EXPECT_EQ(MorseTable.size(), 42u);
  EXPECT_EQ(MorseTable.front(), std::string(9, ' '));
}

struct SpeedCase {
  std::string name;
  double set;         // CwSpeed before sending
  double afterwards;  // CwSpeed after
};
// The case's name where the test list shows its value.
void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class MorseSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(MorseSpeed, UnitsGoToTheSpeakerAndSendingWaitsUntilTheyHaveSounded) {
  TestStation s;
  s.p.core.CwSpeed = GetParam().set;
  const double before = s.tp.clock.SecondsSinceMidnight();
  SendMorse(s.p, "test de N0CALL");
  EXPECT_EQ(s.p.core.CwSpeed, GetParam().afterwards);
  const double unit = 15 / GetParam().afterwards;
  EXPECT_EQ(SpokenUnits(s.tp.speaker, unit), UnitText("test de N0CALL"));
  const double seconds = static_cast<double>(MorseUnits("test de N0CALL").size()) * unit / 18.2;
  EXPECT_GE(s.tp.clock.SecondsSinceMidnight() - before, seconds - 0.01);
  EXPECT_LE(s.tp.clock.SecondsSinceMidnight() - before, seconds + 0.2);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MorseSpeed,
                         ::testing::Values(SpeedCase{"NoSpeedIsRaisedToFive", 0, 5},
                                           SpeedCase{"ThreeIsRaisedToFive", 3, 5},
                                           SpeedCase{"Five", 5, 5}, SpeedCase{"Twenty", 20, 20}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                           return info.param.name;
                         });

TEST(MorseTiming, AtTwentyWordsAMinuteAUnitIsAbout41Milliseconds) {
  EXPECT_NEAR(MorseUnitTicks(20) / 18.2 * 1000, 41.2, 0.1);
  EXPECT_NEAR(MorseUnitTicks(5) / 18.2 * 1000, 164.8, 0.1);
}

TEST(SendMorse, ShowsThePausedNoticeOnTheTopRowAndAnEmptyTextSoundsNothing) {
  TestStation s;
  const double before = s.tp.clock.SecondsSinceMidnight();
  SendMorse(s.p, "");
  EXPECT_EQ(s.tp.screen.TextRow(1).substr(59, 20), " Paused - Sending CW");
  EXPECT_TRUE(s.tp.speaker.tones.empty());
  EXPECT_EQ(s.tp.clock.SecondsSinceMidnight(), before);
  // The notice is framed in yellow from x 404 to the right edge.
  const platform::Frame frame = s.tp.screen.Render();
  EXPECT_EQ(frame.pixels[404], 14);
  EXPECT_EQ(frame.pixels[639], 14);
  EXPECT_EQ(frame.pixels[static_cast<size_t>(s.p.core.CharHeight) * 640 + 500], 14);
  testing::SaveScreen(s.tp.screen, "morse_notice");
}

TEST(SendMorse, NothingSoundsWhileBeepsAreOff) {
  TestStation s;
  s.p.core.BeepsOff = -1;
  SendMorse(s.p, "test");
  EXPECT_TRUE(s.tp.speaker.tones.empty());
  EXPECT_EQ(s.tp.screen.TextRow(1).substr(59, 20), " Paused - Sending CW");
}

TEST(SendMorse, TheCwSubmenuSendsTheTestIdentWithTheOwnCall) {
  TestStation s;
  s.tp.keyboard.PushText("wt");
  ControlsMenu(s.p);
  EXPECT_EQ(SpokenUnits(s.tp.speaker, 1.0), UnitText("test de N0CALL"));
}

TEST(SendMorse, ANewBeaconIsSentWithItsCallWhileCwIsOn) {
  TestStation s;
  s.p.core.CwEnabled = kOn;
  s.Hear("K3ABC>APRS:>On the air");
  ASSERT_EQ(s.p.tables.BeaconLogCount, 1);
  // The call in 9 characters and the logged line from column 25 (here " air").
  EXPECT_EQ(Field(s.p.tables.BeaconLog[1], 18, 28), ">On the air");
  EXPECT_EQ(SpokenUnits(s.tp.speaker, 1.0), UnitText("de K3ABC     air"));
}

TEST(SendMorse, ADxSpotIsAnnouncedWithTheSpottedCall) {
  TestStation s;
  std::filesystem::copy_file(std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "dxcalls.dat",
                             s.tp.dir / "dxcalls.dat");
  SwitchDxClusterMode(s.p);  // DX mode switches the Morse announcements on
  ASSERT_EQ(s.p.core.CwEnabled, kOn);
  char spot[128];
  std::snprintf(spot, sizeof spot, "DX de %-7.7s%11.1f  %-12.12s %-30.30s %4sZ", "K1TTT:", 14025.0,
                "VE3ABC", "CW up 2", "1200");
  s.Hear(std::string("W3LPL-2>K1USR:") + spot);
  EXPECT_EQ(SpokenUnits(s.tp.speaker, MorseUnitTicks(s.p.core.CwSpeed)), UnitText("VE3ABC"));
}

// The test ident as a WAV file, heard back by a Morse decoder nobody here wrote.
TEST(SendMorse, MultimonHearsTheTestIdentInTheRecording) {
  if (!testing::MorseDecoderAvailable()) GTEST_SKIP() << "multimon-ng or sox is not installed";
  TestStation s;
  const std::string wav = testing::OutputPath("morse_test_de_n0call.wav").string();
  platform::SoundWav recorder(&s.tp.speaker, [&] { return s.tp.clock.SecondsSinceMidnight(); });
  ASSERT_TRUE(recorder.Open(wav));
  platform::Platform io{s.tp.screen, s.tp.keyboard, s.tp.clock, recorder,   s.tp.files,
                        s.tp.shell,  s.tp.host,     s.tp.ports, s.tp.random};
  Program p(io);
  p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
  p.core.CwSpeed = 20;
  SendMorse(p, "test de N0CALL");
  // A second more of the run: the recording ends in silence when it closes.
  s.tp.clock.Advance(1);
  recorder.Close();
  const std::optional<std::string> heard = testing::DecodeMorseWav(wav);
  ASSERT_TRUE(heard) << "sox or multimon-ng failed on " << wav;
  EXPECT_EQ(*heard, "TEST DE N0CALL");
}

}  // namespace
}  // namespace vantro
