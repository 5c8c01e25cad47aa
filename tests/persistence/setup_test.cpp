// The first-time set-up, the device rates and the SETUP menus, answered by key script.
#include "app/setup.h"

#include <functional>

#include "core/numtext.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "fixture.h"
#include "tnc/ports.h"

namespace vantro {
namespace {

using Station = testing::FilingStation;

// These constants are whole questions compared exactly, so blanks, such as the two before
// CALLSIGN, and the bracketed defaults matter.
constexpr const char* kCallQ = "Enter your  CALLSIGN or USERID ?";
// The default is N because these cases have nothing answering; with Dire Wolf answering the same
// prompt would end in [D].
constexpr const char* kTncPortQ =
    "Your TNC: Dire Wolf here, KISS, TNC-2, APRS-IS, None or COM 1-4 [N]";
constexpr const char* kBaudQ = "TNC baud rate (9600)";
constexpr const char* kBandQ = "Band HF or VHF (VHF)";
constexpr const char* kTypeQ =
    "Type of TNC (AEA, KAM or TAPR; TAPR for Dire Wolf, KISS, APRS-IS) [TAPR]";
constexpr const char* kClockQ = "PC clock in (Z)ulu or (L)ocal? (L)";
constexpr const char* kZoneQ = "Enter Time Zone (-5 if EST, -8 if PST etc) [-5]";
constexpr const char* kDevicePortQ =
    "Device: GPS via gpsd, Serial GPS, Weather station, None or COM 1-4 [N]";

// One set-up run: the answers typed, the questions expected (none: not checked), the result.
struct SetupCase {
  const char* name;
  // Typed in order, starting with the call sign. An empty string is a bare Enter.
  std::vector<std::string> answers;
  // When given, the list must match completely, so it also proves which questions were left out.
  std::vector<std::string> questions;
  std::function<void(const Program&)> check;
  friend void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }
};

// The instances run under the suite name Stations/FirstTime, so the plain TEST(FirstTime, ...)
// tests further down form a suite of their own and do not clash with this fixture class.
class FirstTime : public ::testing::TestWithParam<SetupCase> {};

// Types the whole script ahead, runs the set-up once, then checks that the script was used up,
// which questions came, and the state left behind.
TEST_P(FirstTime, QuestionsAndWhatTheAnswersSet) {
  const SetupCase& c = GetParam();
  Station st;
  MakeTimeStamp(st.p);
  for (const std::string& a : c.answers) st.keys.Answer(a);
  FirstTimeSetup(st.p);
  EXPECT_TRUE(st.keys.done()) << "every answer was asked for";
  // Cases that are about values alone leave the list empty and so do not depend on the wording of
  // the prompts.
  if (!c.questions.empty()) {
    EXPECT_EQ(st.keys.asked, c.questions);
  }
  c.check(st.p);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, FirstTime,
    ::testing::Values(
        SetupCase{
            "vhf_kam_and_gps",
            {"n0call-9", "1", "", "", "kam", "", "-8", "2", "gps", "", "", ""},
            {kCallQ, kTncPortQ, kBaudQ, kBandQ, kTypeQ, kClockQ, kZoneQ, kDevicePortQ,
             "Type of device on COM2: (Wx, Df, Gps, Loran, Mouse)", "NMEA-0183 baudrate (4800)",
             "Enter desired GPS/LORAN/WX/DF screen refresh period in secs ( 30 )",
             "Enter transmit period for your GPS/WX/DF packet in secs ( 300 )"},
            [](const Program& p) {
              const CoreState& c = p.core;
              // The call is put in capitals and padded to nine columns: "n0call-9" has eight
              // characters and gains one blank.
              EXPECT_EQ(c.MyCall, "N0CALL-9 ");
              EXPECT_EQ(c.TncEnabled, kOn);
              EXPECT_EQ(c.TncPortName, "COM1:");
              EXPECT_EQ(c.TncBaud, "9600");
              EXPECT_EQ(c.TncMode, "TNC");
              EXPECT_EQ(c.HfMode, kOff);
              // The path follows from the band: VHF gets this digipeater path, while the HF case
              // below expects NONE.
              EXPECT_EQ(c.UnprotoPath, "WIDE1-1,WIDE2-1");
              EXPECT_EQ(c.TncIsKam, kOn);
              EXPECT_EQ(c.TncIsAea, kOff);
              EXPECT_EQ(c.ClockIsZulu, kOff);
              EXPECT_EQ(c.TimeZone, -8);
              // COM2 is accepted beside a TNC on COM1 because the two share no interrupt; the
              // answer 3 in a later case is refused.
              EXPECT_EQ(c.DevicePortName, "COM2:");
              EXPECT_EQ(c.GpsMode, kOn);
              EXPECT_EQ(c.DeviceBaud, "4800");
              // Both rates come from bare Enters and equal the numbers shown in the prompts, 300
              // and 30.
              EXPECT_EQ(c.DeviceTxPeriod, 300);
              EXPECT_EQ(c.DeviceRefreshPeriod, 30);
              EXPECT_EQ(c.LogOn, kOff);
              EXPECT_EQ(c.DisplayPage, "MAP");
              EXPECT_EQ(p.transmit.QueryRepeats, 2);
              EXPECT_EQ(p.view.ViewRange, 8192);
              EXPECT_EQ(p.view.MapCenterLat, 0);
              // Index 0 is the own station. The record is the padded call, a blank, the time stamp
              // and the report, here with a zero position until the user sets one.
              EXPECT_EQ(p.tables.PositsList[0].Trimmed(),
                        "N0CALL-9  201200 @201200/0000.00N/00000.00W/NewUser");
              EXPECT_EQ(p.tables.LatestList[0].Trimmed(),
                        "N0CALL-9  201200 @201200/VANTRO 6.6 on line.");
            }},
        SetupCase{"short_call_no_tnc_zulu_no_device",
                  {"ab", "none", "z", "n"},
                  {kCallQ, kTncPortQ, kClockQ, kDevicePortQ},
                  [](const Program& p) {
                    // Two letters are too short for a call sign, so the placeholder NOCALL is
                    // stored, padded to nine columns like a real one.
                    EXPECT_EQ(p.core.MyCall, "NOCALL   ");
                    EXPECT_EQ(p.core.TncEnabled, kOff);
                    // Without a TNC the speed, band and type questions are skipped, as the list of
                    // four questions shows.
                    EXPECT_EQ(p.core.TncPortName, "NONE");
                    EXPECT_EQ(p.core.TransmitOn, kOff);
                    // A Zulu clock also skips the zone question.
                    EXPECT_EQ(p.core.ClockIsZulu, kOn);
                    EXPECT_EQ(p.core.TimeZone, 0) << "a clock on UTC is no hours from UTC";
                    EXPECT_EQ(p.core.DevicePortName, "NONE");
                  }},
        SetupCase{"local_clock_empty_answers_take_the_shown_defaults",
                  {"n0abc", "1", "", "", "", "", "", ""},
                  {kCallQ, kTncPortQ, kBaudQ, kBandQ, kTypeQ, kClockQ, kZoneQ, kDevicePortQ},
                  [](const Program& p) {
                    // TAPR has no flag of its own in these checks: it shows as both the AEA and
                    // the KAM flag being off.
                    EXPECT_EQ(p.core.TncIsAea, kOff);
                    EXPECT_EQ(p.core.TncIsKam, kOff);
                    EXPECT_EQ(p.core.ClockIsZulu, kOff);
                    EXPECT_EQ(p.core.TimeZone, -5) << "the default shown, not 0";
                  }},
        SetupCase{"hf_aea_zone_out_of_range",
                  {"  w1aw  ", "2", "1200", "hf", "AEA", "L", "12", "N"},
                  {},
                  [](const Program& p) {
                    // Blanks around the typed call are removed before it is padded again: "  w1aw
                    // " becomes W1AW and five blanks.
                    EXPECT_EQ(p.core.MyCall, "W1AW     ");
                    EXPECT_EQ(p.core.TncPortName, "COM2:");
                    EXPECT_EQ(p.core.TncBaud, "1200");
                    EXPECT_EQ(p.core.HfMode, kOn);
                    EXPECT_EQ(p.core.UnprotoPath, "NONE");
                    EXPECT_EQ(p.core.TncIsAea, kOn);
                    // The out-of-range answer gives the default -5 and is not asked again. SETUP's
                    // own zone choice differs: the zone_unchecked case stores 13 as typed.
                    EXPECT_EQ(p.core.TimeZone, -5) << "12 is outside the zones";
                  }},
        SetupCase{"device_shares_the_interrupt_of_the_tnc",
                  {"N0CALL", "1", "", "", "", "", "-5", "3"},
                  {},
                  [](const Program& p) {
                    // The name is stored although COM3 shares its interrupt with the TNC's COM1.
                    // What marks the refusal is that no device mode is on, and the script has no
                    // answer for a device type.
                    EXPECT_EQ(p.core.DevicePortName, "COM3:");
                    EXPECT_FALSE(IsOn(p.core.GpsMode) || IsOn(p.core.WxMode) ||
                                 IsOn(p.core.DfMode) || IsOn(p.core.MouseMode))
                        << "no device port is opened";
                    // The conflict came first, then the warning about COM3 and COM4.
                    EXPECT_NE(p.io.screen.TextRow(23).find("WARNING!  COM3/4 MUST use the same "
                                                           "interrupts as 1/2 for this to work!"),
                              std::string::npos);
                  }},
        SetupCase{"device_on_the_tnc_port",
                  {"N0CALL", "2", "", "", "", "", "-5", "2"},
                  {},
                  [](const Program& p) {
                    // Both answers were 2. The script ends there, so no device type may be asked
                    // after the conflict.
                    EXPECT_NE(p.io.screen.TextRow(23).find(
                                  "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!"),
                              std::string::npos);
                  }},
        SetupCase{"device_answer_none_is_no_device",
                  {"N0CALL", "1", "", "", "", "", "-5", "None"},
                  {kCallQ, kTncPortQ, kBaudQ, kBandQ, kTypeQ, kClockQ, kZoneQ, kDevicePortQ},
                  [](const Program& p) { EXPECT_EQ(p.core.DevicePortName, "NONE"); }},
        SetupCase{"weather_station_with_rates_raised",
                  {"N0CALL", "1", "", "", "", "", "-5", "2", "wx", "100", "0", "3"},
                  {},
                  [](const Program& p) {
                    // After "wx" the answers are the rain gauge figure 100, the refresh period 0
                    // and the transmit period 3; the speed is set without a question.
                    EXPECT_EQ(p.core.WxMode, kOn);
                    EXPECT_EQ(p.core.DeviceBaud, "2400");
                    EXPECT_EQ(p.weather.RainCalibration, 100);
                    EXPECT_EQ(p.core.DeviceRefreshPeriod, 5) << "0 is raised to 5";
                    EXPECT_EQ(p.core.DeviceTxPeriod, 10) << "3 is raised to 10";
                    // Taken after the raise: 3 becomes 10 and half of that is 5. Halving first
                    // would give 1.
                    EXPECT_EQ(p.transmit.PositionInterval, 5) << "half the raised period";
                    // Noon in seconds of the day, the fixture's time of 1200, so the first report
                    // is due at once.
                    EXPECT_EQ(p.transmit.NextDeviceTxTime, 12 * 3600);
                  }},
        SetupCase{"doppler_direction_finder",
                  {"N0CALL", "1", "", "", "", "", "-5", "2", "DF", "doppler", "", ""},
                  {},
                  [](const Program& p) {
                    // DfMode is more than a switch: Doppler units are 99 and the kit in the next
                    // case is -1, so comparing it with kOn alone would miss both.
                    EXPECT_EQ(p.core.DfMode, 99);
                    EXPECT_EQ(p.core.DeviceBaud, "300");
                    // A bare Enter gives 10 here, where a GPS gets 30: the default refresh depends
                    // on the kind of device.
                    EXPECT_EQ(p.core.DeviceRefreshPeriod, 10);
                  }},
        SetupCase{"dfkit_direction_finder",
                  {"N0CALL", "1", "", "", "", "", "-5", "2", "d", "kit", "", ""},
                  {},
                  [](const Program& p) {
                    EXPECT_EQ(p.core.DfMode, -1);
                    EXPECT_EQ(p.core.DeviceBaud, "2400");
                  }},
        SetupCase{"serial_mouse_has_no_rates",
                  {"N0CALL", "1", "", "", "", "", "-5", "2", "mouse"},
                  {},
                  [](const Program& p) {
                    // The script stops after "mouse", so the check that it was used up, together
                    // with the speed below, shows the speed was set without an answer.
                    EXPECT_EQ(p.core.MouseMode, kOn);
                    EXPECT_EQ(p.core.DeviceBaud, "1200");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstTime, AnswersDecideWhatAPartlyReadFileLeft) {
  Station st;
  MakeTimeStamp(st.p);
  st.p.core.GpsMode = kOn;  // as a configuration file of 40 lines may leave it
  st.p.core.TncIsAea = kOn;
  st.p.core.HfMode = kOn;
  // In order: call, TNC port, speed, band, TNC type, clock, zone and device. The answers vhf, tapr
  // and n are the ones that must switch off the three flags set above.
  for (const char* a : {"N0CALL", "1", "", "vhf", "tapr", "", "-5", "n"}) st.keys.Answer(a);
  FirstTimeSetup(st.p);
  // Answering no device has to clear the mode actively; set-up code that just switched modes on
  // would leave it standing.
  EXPECT_EQ(st.p.core.GpsMode, kOff);
  EXPECT_EQ(st.p.core.TncIsAea, kOff);
  EXPECT_EQ(st.p.core.HfMode, kOff);
}

TEST(FirstTime, ScreenWhileAsking) {
  Station st;
  MakeTimeStamp(st.p);
  st.keys.Answer("N0CALL");
  // With no TNC, just the clock, zone and device questions remain, which the three bare Enters
  // below answer.
  st.keys.Answer("none");
  st.keys.Answer("");
  st.keys.Answer("");
  st.keys.Answer("");
  FirstTimeSetup(st.p);
  // The screen above the status lines is framed in yellow, with the map cursor in its middle.
  EXPECT_EQ(st.tp.screen.Point(0, 100), 14);
  EXPECT_EQ(st.tp.screen.Point(320, 0), 14);
  EXPECT_EQ(st.tp.screen.Point(638, 100), 14);
  // Text rows count from 1 and are 14 pixels high, so row 22 begins at 21 * 14 = 294.
  EXPECT_EQ(st.tp.screen.Point(320, 21 * 14), 14) << "the frame's bottom at the top of row 22";
  testing::SaveScreen(st.tp.screen, "first_time_setup");
}

// COM1 and COM3 share one interrupt, COM2 and COM4 the other. Ports conflict when they are the
// same or in the same pair, whichever of them is the TNC.
TEST(PortConflicts, SamePortOrASharedInterrupt) {
  struct Case {
    const char* device;
    // The port's number, passed beside its name; 0 goes with NONE.
    int d;
    const char* tnc;
    int t;
    bool conflict;
  };
  // The cases that must not conflict include neighbours such as COM3 with COM2, and a TNC of NONE,
  // which leaves COM1 free for the device.
  const Case cases[] = {
      {"COM1:", 1, "COM1:", 1, true},  {"COM3:", 3, "COM1:", 1, true},
      {"COM1:", 1, "COM3:", 3, true},  {"COM4:", 4, "COM2:", 2, true},
      {"COM2:", 2, "COM4:", 4, true},  {"COM2:", 2, "COM1:", 1, false},
      {"COM3:", 3, "COM2:", 2, false}, {"COM4:", 4, "COM3:", 3, false},
      {"COM1:", 1, "NONE", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PortsConflict(c.device, c.d, c.tnc, c.t), c.conflict) << c.device << " " << c.tnc;
}

// In single port mode the refresh question is left out, and the default offered for the transmit
// period is 600 here.
TEST(DeviceRates, SinglePortGpsIsAskedOnlyTheTransmitPeriod) {
  Station st;
  st.p.core.SinglePortMode = kOn;
  st.keys.Answer("120");
  DeviceRatesDialog(st.p);
  EXPECT_EQ(st.keys.asked, (std::vector<std::string>{
                               "Enter transmit period for your GPS/WX/DF packet in secs ( 600 )"}));
  EXPECT_EQ(st.p.core.DeviceTxPeriod, 120);
  // Reports start at half the transmit period: 120 / 2 = 60.
  EXPECT_EQ(st.p.transmit.PositionInterval, 60);
  // The refresh period, not asked for, keeps its starting value.
  EXPECT_EQ(st.p.core.DeviceRefreshPeriod, 30);
}

// A transmit period below 10 seconds is raised to 10 before the report interval is taken from
// it: an answer of 5 sends every 5 seconds at first, not every 2.
TEST(DeviceRates, AShortTransmitPeriodIsRaisedBeforeTheIntervalIsTaken) {
  Station st;
  st.p.core.SinglePortMode = kOn;
  st.keys.Answer("5");
  DeviceRatesDialog(st.p);
  EXPECT_EQ(st.p.core.DeviceTxPeriod, 10);
  EXPECT_EQ(st.p.transmit.PositionInterval, 5);
  // Typing a period makes the next report due now, in contrast to the bare Enters in the next
  // test.
  EXPECT_EQ(st.p.transmit.NextDeviceTxTime, Clock(st.p));
}

TEST(DeviceRates, EmptyAnswersKeepTheRatesAndTheSchedule) {
  Station st;
  st.p.core.DfMode = kOn;
  // Below the floor on purpose: the lower limit applies even when the answer is empty. For a DF
  // unit it is 1, while the weather station case above is raised to 5.
  st.p.core.DeviceRefreshPeriod = 0.5;
  // A recognisable value, to show that an empty transmit answer does not reschedule the next
  // report.
  st.p.transmit.NextDeviceTxTime = 99;
  st.keys.Answer("");
  st.keys.Answer("");
  DeviceRatesDialog(st.p);
  EXPECT_EQ(st.p.core.DeviceRefreshPeriod, 1) << "a DF unit is read at most once a second";
  EXPECT_EQ(st.p.transmit.NextDeviceTxTime, 99);
}

// One SETUP choice: the keys and answers, what the menu returns, what it changes.
struct MenuCase {
  const char* name;
  std::vector<std::string> keys;  // a key each, or "=text" for a typed answer
  // What SetupMenu hands back to its caller: mostly the letter of the choice, but SAVE and DoPos
  // are words.
  const char* returns;
  // May be left empty, since the test body checks it before calling it.
  std::function<void(Program&)> before;
  // Must be set in every case: it is called without a check, and an empty std::function throws.
  std::function<void(const Program&)> check;
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

class Setup : public ::testing::TestWithParam<MenuCase> {};

// Puts a loopback channel in place of the TNC, plays the script and checks the returned word
// before the case's own check looks at the state.
TEST_P(Setup, ChoiceDoesWhatItSays) {
  const MenuCase& c = GetParam();
  Station st;
  MakeTimeStamp(st.p);
  // Must be a LoopbackChannel, because TncWritten casts to that type to read back what was sent.
  st.p.ports.tnc = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
  st.p.core.TncEnabled = kOn;
  // Comes after the common state is set, so a case can override it, and before the menu runs.
  if (c.before) c.before(st.p);
  // "=45" types 45 and Enter as one answer, while "P" is a single key press. A bare "=" would be
  // an empty answer.
  for (const std::string& k : c.keys) {
    if (k.starts_with("=")) {
      st.keys.Answer(k.substr(1));
    } else {
      st.keys.Key(k);
    }
  }
  EXPECT_EQ(SetupMenu(st.p), c.returns);
  EXPECT_TRUE(st.keys.done());
  EXPECT_EQ(st.keys.asked.at(0), std::string(kSetupMenuText) + " ? _");
  c.check(st.p);
}

std::string TncWritten(const Program& p) {
  // The cast is unchecked and holds because the test body installed this type; it must not be used
  // on a Program with another channel or none.
  return static_cast<platform::LoopbackChannel*>(p.ports.tnc.get())->written;
}

bool NotYet(const Program& p) {
  // Lets a case prove that its choice really does something, as this text in row 23 marks a choice
  // that does not.
  return p.io.screen.TextRow(23).find("Not yet implemented..") != std::string::npos;
}

// After a choice the menu row is blank and the status lines are drawn.
bool StatusDrawn(const Program& p) {
  // Searching for a character other than a blank and finding none means row 25 is entirely empty.
  return p.io.screen.TextRow(23).find("| MYA") != std::string::npos &&
         p.io.screen.TextRow(25).find_first_not_of(' ') == std::string::npos;
}

// Each case runs on a fresh station, so flags start at their defaults unless before sets them. In
// the magvar case the typed -7.5 is expected as the whole number -8.
INSTANTIATE_TEST_SUITE_P(
    Choices, Setup,
    ::testing::Values(
        MenuCase{"save", {"S"}, "SAVE", {}, [](const Program& p) { EXPECT_TRUE(StatusDrawn(p)); }},
        MenuCase{"tnc", {"T"}, "T", {}, [](const Program& p) { EXPECT_NE(TncWritten(p), ""); }},
        MenuCase{"posrate",
                 {"P", "=45", "=900"},
                 "P",
                 {},
                 [](const Program& p) {
                   // The refresh period is asked first and the transmit period second, so 45 and
                   // 900 must not be swapped.
                   EXPECT_EQ(p.core.DeviceRefreshPeriod, 45);
                   EXPECT_EQ(p.core.DeviceTxPeriod, 900);
                   EXPECT_TRUE(StatusDrawn(p));
                 }},
        MenuCase{"beeps",
                 {"O", "B"},
                 "O",
                 {},
                 [](const Program& p) {
                   EXPECT_EQ(p.core.BeepsOff, kOn);
                   EXPECT_NE(p.io.screen.TextRow(23).find("| beeps"), std::string::npos);
                 }},
        MenuCase{"screen_saver",
                 {"O", "S"},
                 "O",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.core.ScreenSaverOn, kOn); }},
        MenuCase{"zone_unchecked",
                 {"O", "Z", "=13"},
                 "O",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.core.TimeZone, 13); }},
        MenuCase{"magvar",
                 {"O", "M", "=-7.5"},
                 "O",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.df.MagVar, -8); }},
        MenuCase{"arnav",
                 {"G", "A"},
                 "G",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.core.ArnavMode, kOn); }},
        MenuCase{
            "dgps", {"G", "D"}, "G", {}, [](const Program& p) { EXPECT_EQ(p.core.DgpsMode, kOn); }},
        MenuCase{"streets",
                 {"G", "K"},
                 "G",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.core.StreetsMode, kOn); }},
        MenuCase{"shared_port",
                 {"G", "H"},
                 "G",
                 {},
                 [](const Program& p) {
                   // A shared port implies single port mode, so H sets both flags, whereas S in
                   // the next case sets just the second.
                   EXPECT_EQ(p.core.HspMode, kOn);
                   EXPECT_EQ(p.core.SinglePortMode, kOn);
                 }},
        MenuCase{"single_port",
                 {"G", "S"},
                 "G",
                 {},
                 [](const Program& p) {
                   EXPECT_EQ(p.core.SinglePortMode, kOn);
                   EXPECT_EQ(p.core.HspMode, kOff);
                 }},
        MenuCase{"no_gps",
                 {"G", "N"},
                 "G",
                 [](Program& p) { p.core.HspMode = p.core.SinglePortMode = p.core.GpsMode = kOn; },
                 [](const Program& p) {
                   // All three flags are switched on beforehand, so finding them off proves that N
                   // clears them and does not merely leave them alone.
                   EXPECT_EQ(p.core.HspMode, kOff);
                   EXPECT_EQ(p.core.SinglePortMode, kOff);
                   EXPECT_EQ(p.core.GpsMode, kOff);
                 }},
        MenuCase{"info_gga",
                 {"G", "I"},
                 "G",
                 {},
                 [](const Program& p) {
                   EXPECT_EQ(p.nav.InfoGga, kOn);
                   EXPECT_FALSE(NotYet(p));
                 }},
        MenuCase{"time_sync",
                 {"G", "T"},
                 "G",
                 {},
                 [](const Program& p) {
                   // The choice just marks the sync as pending.
                   EXPECT_EQ(p.nav.TimeSyncPending, kOn);
                   EXPECT_FALSE(NotYet(p));
                 }},
        MenuCase{"amtor",
                 {"M", "A"},
                 "M",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.transmit.AmtorMode, kOn); }},
        MenuCase{"slave",
                 {"M", "S"},
                 "M",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.core.SlaveMode, kOn); }},
        MenuCase{"ignore",
                 {"M", "I"},
                 "M",
                 [](Program& p) { p.core.DxClusterMode = p.core.OtherPkts = kOn; },
                 [](const Program& p) {
                   // Ignore mode excludes the other two, which are switched on beforehand to show
                   // that they are cleared.
                   EXPECT_EQ(p.core.IgnoreMode, kOn);
                   EXPECT_EQ(p.core.DxClusterMode, kOff);
                   EXPECT_EQ(p.core.OtherPkts, kOff);
                   EXPECT_NE(TncWritten(p), "") << "the TNC is set up again";
                 }},
        MenuCase{"wide_declined",
                 {"M", "W", "N"},
                 "M",
                 {},
                 [](const Program& p) { EXPECT_EQ(p.core.MyAlias, ""); }},
        MenuCase{"grid_square",
                 {"M", "G"},
                 "DoPos",
                 [](Program& p) {
                   // 38 degrees 30 minutes north and 76 degrees 30 minutes west lies in square
                   // FM18. The half degree of latitude gives m, and 1.5 degrees into the
                   // two-degree field gives s, hence FM18sm.
                   p.tables.PositsList[0].Assign("N0CALL    201200 @201200/3830.00N/07630.00W-");
                   // The status text is set apart from the position so that the last check can
                   // show where it ends up.
                   p.tables.LatestList[0].Assign("N0CALL    201200 @201200/Home station");
                 },
                 [](const Program& p) {
                   EXPECT_EQ(p.core.GridMode, kOn);
                   EXPECT_EQ(p.core.OtherPkts, kOn);
                   EXPECT_EQ(p.tables.HookedIndex, 0);
                   // The own station's locator, found where hooking it moved the cursor.
                   EXPECT_EQ(Field(p.tables.PositsList[0], 18, 25), "@FM18sm]");
                   // Columns count from 1 and include both ends, so 18 to 25 are the eight
                   // characters from the @ that follows the time stamp.
                   EXPECT_EQ(Field(p.tables.LatestList[0], 18, 25), "@FM18sm]");
                   // The old status text moves into the position record from column 45, since the
                   // locator has taken its place in the status record.
                   EXPECT_EQ(RightTrimmed(FieldFrom(p.tables.PositsList[0], 45)), "Home station");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantro
