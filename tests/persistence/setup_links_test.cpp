// What the TNC and the device are, in today's words: the set-up writes ports.cfg itself, and
// SETUP Links changes the links later keeping everything else.
#include <sys/stat.h>

#include <functional>

#include "app/setup.h"
#include "app/setup_links.h"
#include "core/timestamp.h"
#include "fixture.h"
#include "platform/serial.h"

namespace vantro {
namespace {

using testing::Station;

// One first-time set-up: what answers on this machine, the serial devices present, ports.cfg
// before, the answers; the questions asked (a few, by their start) and ports.cfg after.
struct LinkCase {
  // Doubles as the test's name suffix through the generator at the end of the table, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  // Port numbers the fake reports as having a listener. 8001 makes Dire Wolf the TNC default, and
  // 2947 makes gpsd the device default.
  std::vector<int> answering;
  // The order counts: a numeric answer is a position in this list starting at 1, so "2" picks the
  // second entry.
  std::vector<std::string> devices;
  // Left empty, the file is not created at all, which is also what decides whether kHeader is
  // expected in the result.
  std::string ports_before;
  // Begins with the TNC question, because the test body types the call sign itself. An empty
  // string is a bare Enter and takes the default shown.
  std::vector<std::string> answers;
  std::vector<std::string> asked_starts;  // the first questions after the call sign, by start
  std::string ports_after;                // "" when the file is not written
  // Runs last. An ASSERT inside it leaves just the lambda, not the test body.
  std::function<void(const Station&)> check;
  // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class FirstTimeLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(FirstTimeLinks, AskedInTodaysWordsAndWrittenToPortsCfg) {
  const LinkCase& c = GetParam();
  Station st;
  // The fake's answers must be in place before FirstTimeSetup runs, since the defaults in the
  // prompts, such as [D] or [G], depend on them.
  st.tp.ports.answering = c.answering;
  st.tp.ports.devices = c.devices;
  if (!c.ports_before.empty()) st.WriteFile("ports.cfg", c.ports_before);
  MakeTimeStamp(st.p);
  st.keys.Answer("n0call");
  for (const std::string& a : c.answers) st.keys.Answer(a);
  FirstTimeSetup(st.p);
  // An answer left over means a question was skipped, so the length of each case's list is itself
  // part of the test.
  EXPECT_TRUE(st.keys.done()) << "every answer was asked for";
  // An ASSERT, because the loop below indexes asked[i + 1] and would read past the end of a
  // shorter list. The extra one is the call sign question.
  ASSERT_GE(st.keys.asked.size(), c.asked_starts.size() + 1);
  // asked_starts[0] is compared with asked[1], and so on. Questions after the last listed start
  // are not compared.
  for (size_t i = 0; i < c.asked_starts.size(); ++i)
    EXPECT_TRUE(st.keys.asked[i + 1].starts_with(c.asked_starts[i]))
        << st.keys.asked[i + 1] << "\nexpected: " << c.asked_starts[i];
  // Here an empty string stands for "not written", so a case cannot use it to expect an empty
  // file.
  if (c.ports_after.empty()) {
    // A file the case put there itself may stay; a newly created one fails.
    EXPECT_FALSE(st.Exists("ports.cfg") && c.ports_before.empty());
    EXPECT_EQ(st.tp.ports.reloads, 0);
  } else {
    // The whole text is compared, so kept comments, line order and the final newline all count.
    EXPECT_EQ(st.ReadFile("ports.cfg"), c.ports_after);
    EXPECT_EQ(st.tp.ports.reloads, 1) << "the port names follow the new file";
  }
  c.check(st);
}

// Expected just in the cases that start without a ports.cfg; an existing file gets no header
// added.
constexpr const char* kHeader =
    "# COMn=SPEC, one a line; blank lines and lines starting with # are skipped\n";

// In a_typed_spec_is_no_device the text "exec:rm -rf /" is typed at the device question, yet the
// file gets the default /dev/ttyUSB0: a typed spec is not copied into ports.cfg.
INSTANTIATE_TEST_SUITE_P(
    Links, FirstTimeLinks,
    ::testing::Values(
        LinkCase{"dire_wolf_answering_is_the_default_and_no_speed_is_asked",
                 {8001},
                 {},
                 "",
                 {"", "", "", "", ""},
                 {"Your TNC: Dire Wolf here, KISS, TNC-2, APRS-IS, None or COM 1-4 [D]",
                  "Band HF or VHF", "PC clock", "Enter Time Zone",
                  "Device: GPS via gpsd, Serial GPS, Weather station, None or COM 1-4 [N]"},
                 std::string(kHeader) + "COM1=kiss-tcp:localhost\n",
                 [](const Station& st) {
                   // Five bare Enters give Dire Wolf, the default band, clock and zone, and no
                   // device. Neither a speed nor a TNC type is asked for this link.
                   const CoreState& c = st.p.core;
                   EXPECT_EQ(c.TncEnabled, kOn);
                   EXPECT_EQ(c.TncPortName, "COM1:");
                   EXPECT_EQ(c.TransmitOn, kOn);
                   EXPECT_EQ(c.TncIsAea, kOff);
                   EXPECT_EQ(c.DevicePortName, "NONE");
                   // Index 1 matches the TNC question's place in asked, where 0 is the call sign.
                   EXPECT_NE(st.keys.ScreenRow(1, 25).find("Dire Wolf answers on this machine"),
                             std::string::npos)
                       << "the menu row says why Dire Wolf is offered";
                 }},
        LinkCase{"kiss_radio_chosen_from_the_devices_present",
                 {},
                 {"/dev/ttyACM0", "/dev/ttyUSB0"},
                 "# my own note\nCOM3=/dev/ttyUSB5\ncom1=/dev/ttyS0\n",
                 {"kiss", "2", "19200", "", "", "", "n"},
                 {"Your TNC: Dire Wolf here, KISS, TNC-2, APRS-IS, None or COM 1-4 [N]",
                  "KISS radio or TNC on which device (number or path) [1]",
                  "Speed of the KISS device in baud (9600)", "Band HF or VHF"},
                 "# my own note\nCOM3=/dev/ttyUSB5\nCOM1=kiss:/dev/ttyUSB0\n",
                 [](const Station& st) {
                   // The speed is kept in the core state, not in the file. The old lower-case com1
                   // line is replaced where it stands, while the note and COM3 stay.
                   EXPECT_EQ(st.p.core.TncBaud, "19200");
                   // The list takes 52 columns, so comparing 57 also proves five blanks after it,
                   // with no rest of a longer text.
                   EXPECT_EQ(st.keys.ScreenRow(2, 25).substr(0, 57),
                             "Serial devices here:  1 /dev/ttyACM0  2 /dev/ttyUSB0     ");
                 }},
        LinkCase{"tnc2_on_a_typed_device_with_the_classic_questions",
                 {},
                 {},
                 "",
                 {"t", "/dev/ttyS1", "1200", "hf", "kam", "", "", "n"},
                 {"Your TNC", "TNC-2 on which device (number or path) [/dev/ttyUSB0]",
                  "TNC baud rate (9600)", "Band HF or VHF", "Type of TNC (AEA, KAM or TAPR)"},
                 std::string(kHeader) + "COM1=/dev/ttyS1\n",
                 [](const Station& st) {
                   // The typed path goes into the file bare, without the kiss: prefix the KISS
                   // choice adds.
                   EXPECT_EQ(st.p.core.TncBaud, "1200");
                   EXPECT_EQ(st.p.core.HfMode, kOn);
                   EXPECT_EQ(st.p.core.TncIsKam, kOn);
                 }},
        LinkCase{"a_typed_spec_is_no_device",
                 {},
                 {},
                 "",
                 {"k", "exec:rm -rf /", "", "", "", "", "n"},
                 {"Your TNC", "KISS radio or TNC on which device", "Speed", "Band"},
                 std::string(kHeader) + "COM1=kiss:/dev/ttyUSB0\n",
                 [](const Station&) {}},
        LinkCase{"aprs_is_with_its_passcode_kept_in_ports_cfg_only",
                 {},
                 {},
                 "",
                 {"aprs-is", "", "12345", "50", "", "", "n"},
                 {"Your TNC", "APRS-IS server (rotate.aprs2.net)", "APRS-IS passcode",
                  "Filter range in km around your position (100)", "PC clock"},
                 std::string(kHeader) +
                     "APRSIS_PASSCODE=12345\nAPRSIS_RANGE=50\nCOM1=aprs-is:rotate.aprs2.net\n",
                 [](const Station& st) {
                   // Looks through the captured screens as well as the final one below, so the
                   // typed passcode must not be echoed at any of these points.
                   for (const std::string& screen : st.keys.screens)
                     EXPECT_EQ(screen.find("12345"), std::string::npos) << screen;
                   EXPECT_EQ(st.p.io.screen.TextDump().find("12345"), std::string::npos);
                   struct stat info {};
                   ASSERT_EQ(::stat((st.tp.dir / "ports.cfg").c_str(), &info), 0);
                   // The mask drops the file type bits, leaving the permissions: 0600 is read and
                   // write for the owner and nothing for others.
                   EXPECT_EQ(info.st_mode & 0777, 0600u) << "the passcode is the owner's alone";
                 }},
        LinkCase{"gpsd_answering_is_the_device_default",
                 {2947},
                 {},
                 "",
                 {"n", "", "", "", "", ""},
                 {"Your TNC", "PC clock", "Enter Time Zone",
                  "Device: GPS via gpsd, Serial GPS, Weather station, None or COM 1-4 [G]",
                  "Enter desired GPS/LORAN/WX/DF screen refresh period",
                  "Enter transmit period for your GPS/WX/DF packet in secs ( 300 )"},
                 std::string(kHeader) + "COM2=gpsd:\n",
                 [](const Station& st) {
                   EXPECT_EQ(st.p.core.TncEnabled, kOff);
                   // The device goes on COM2 even with no TNC on COM1.
                   EXPECT_EQ(st.p.core.DevicePortName, "COM2:");
                   EXPECT_EQ(st.p.core.GpsMode, kOn);
                 }},
        LinkCase{
            "serial_gps_beside_a_classic_tnc_on_com2",
            {},
            {"/dev/ttyACM0"},
            "COM2=/dev/ttyUSB1\n",
            {"2", "", "", "", "", "", "s", "", "9600", "", ""},
            {"Your TNC", "TNC baud rate", "Band", "Type of TNC", "PC clock", "Enter Time Zone",
             "Device", "The GPS on which device (number or path) [1]", "NMEA-0183 baudrate (4800)"},
            "COM2=/dev/ttyUSB1\nCOM1=/dev/ttyACM0\n",
            [](const Station& st) {
              EXPECT_EQ(st.p.core.TncPortName, "COM2:");
              // COM2 already belongs to the TNC, so the new device line gets COM1 and is added
              // after the existing one.
              EXPECT_EQ(st.p.core.DevicePortName, "COM1:");
              EXPECT_EQ(st.p.core.DeviceBaud, "9600");
            }},
        LinkCase{"weather_station_on_a_serial_device",
                 {},
                 {"/dev/ttyUSB0"},
                 "",
                 {"n", "", "", "w", "", "10", "", ""},
                 {"Your TNC", "PC clock", "Enter Time Zone", "Device",
                  "The weather station on which device", "RainGuage"},
                 std::string(kHeader) + "COM2=/dev/ttyUSB0\n",
                 [](const Station& st) {
                   EXPECT_EQ(st.p.core.WxMode, kOn);
                   // Set without a question: the prompt after the device path is already the rain
                   // gauge one.
                   EXPECT_EQ(st.p.core.DeviceBaud, "2400");
                   EXPECT_EQ(st.p.weather.RainCalibration, 10);
                 }},
        LinkCase{"none_and_none_write_nothing",
                 {},
                 {},
                 "",
                 {"n", "", "", "n"},
                 {"Your TNC", "PC clock", "Enter Time Zone", "Device"},
                 "",
                 [](const Station& st) { EXPECT_EQ(st.p.core.TransmitOn, kOff); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortsFile, ChangedLinesInPlaceOthersKeptNewOnesAtTheEnd) {
  // Holds the awkward inputs together: blanks around the equals sign, a second COM1 line, and a
  // last line without a newline.
  const std::string before =
      "# mine\nCOM1 = /dev/ttyS0\n\nAPRSIS_FILTER=r/1/2/3\nCOM1=/dev/old\nCOM4=tcp:h:1";
  // The first COM1 line is rewritten in place and its duplicate dropped, COM2 is new and goes to
  // the end, and the empty value removes COM4.
  EXPECT_EQ(platform::PortsFileWith(
                before, {{"COM1", "kiss-tcp:localhost"}, {"COM2", "gpsd:"}, {"COM4", ""}}),
            "# mine\nCOM1=kiss-tcp:localhost\n\nAPRSIS_FILTER=r/1/2/3\nCOM2=gpsd:\n");
}

// SETUP Links: a GPS through gpsd added to a running station; the call, the status text and
// the other settings stay, the TNC is not touched and the device port opens.
TEST(SetupLinks, AGpsAddedLaterKeepsEverythingElse) {
  Station st;
  st.tp.ports.answering = {2947};
  MakeTimeStamp(st.p);
  // Call signs are held padded with blanks to nine columns, so the comparison at the end includes
  // the two blanks.
  st.p.core.MyCall = "K3NEW-7  ";
  st.p.core.TncEnabled = kOn;
  st.p.core.TncPortName = "COM1:";
  st.p.tables.LatestList[0].Assign("K3NEW-7   201200 @201200/Mobile on I-95");
  st.p.transmit.BeaconInterval = 300;
  st.WriteFile("ports.cfg", "COM1=kiss-tcp:localhost\n");
  st.keys.Key("L");
  st.keys.Key("D");
  // Bare Enters take the defaults shown; with 2947 answering, the device offered is gpsd.
  for (const char* a : {"", "", ""}) st.keys.Answer(a);
  EXPECT_EQ(SetupMenu(st.p), "L");
  EXPECT_TRUE(st.keys.done());
  // Menu prompts land in the same list as typed questions, so index 0 is the SETUP menu here, not
  // the call sign.
  EXPECT_EQ(st.keys.asked.at(0), std::string(kSetupMenuText) + " ? _");
  EXPECT_EQ(st.ReadFile("ports.cfg"), "COM1=kiss-tcp:localhost\nCOM2=gpsd:\n");
  EXPECT_EQ(st.p.core.DevicePortName, "COM2:");
  EXPECT_EQ(st.p.core.GpsMode, kOn);
  // An ASSERT, because the next line reads opened[0].
  ASSERT_EQ(st.tp.ports.opened.size(), 1u) << "only the device port opens";
  EXPECT_EQ(st.tp.ports.opened[0].first, "COM2:");
  EXPECT_TRUE(st.p.ports.device);
  EXPECT_EQ(st.p.core.MyCall, "K3NEW-7  ");
  EXPECT_EQ(st.p.tables.LatestList[0].Trimmed(), "K3NEW-7   201200 @201200/Mobile on I-95");
  EXPECT_EQ(st.p.transmit.BeaconInterval, 300);
}

TEST(SetupLinks, NoChoiceChangesNothing) {
  Station st;
  st.keys.Key("L");
  // X is none of the link choices, so the menu must return without writing the file or opening a
  // port.
  st.keys.Key("X");
  SetupMenu(st.p);
  EXPECT_FALSE(st.Exists("ports.cfg"));
  EXPECT_TRUE(st.tp.ports.opened.empty());
}

}  // namespace
}  // namespace vantro
