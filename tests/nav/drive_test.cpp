// The recorded drive round the bay from the own GPS: the own station moves on the map with its
// course vector and its next position report carries the new place; the same drive played by
// gpsfake through a real gpsd reaches the program through the gpsd: port spec.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include "common/screen_output.h"
#include "nav/nav_fixture.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "tnc/ports.h"

extern char** environ;

namespace vantro {
namespace {

using testing::NavStation;
using testing::NmeaLog;

constexpr int kLinesPerSecond = 3;  // GGA, GSA, RMC

// The position text (DDMM.mmN/DDDMM.mmW) an RMC sentence of the drive gives.
std::string RmcPosition(const std::string& rmc) {
  std::vector<std::string> f;
  std::stringstream in(rmc);
  for (std::string field; std::getline(in, field, ',');) f.push_back(field);
  return f[3].substr(0, 7) + f[4] + "/" + f[5].substr(0, 8) + f[6];
}

// Whether a pixel within one of (x, y) has the colour.
bool Near(const platform::Surface& s, float x, float y, int colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (s.Point(ToPixel(x) + dx, ToPixel(y) + dy) == colour) return true;
  return false;
}

class Drive : public ::testing::Test {
 protected:
  Drive() : drive(NmeaLog("drive.nmea")) {}

  // Plays seconds [first, last) of the drive into the device port, one second at a time.
  void Play(platform::LoopbackChannel& gps, size_t first, size_t last) {
    for (size_t second = first; second < last; ++second) {
      for (size_t i = 0; i < kLinesPerSecond; ++i)
        gps.Inject(drive[second * kLinesPerSecond + i] + "\r\n");
      st.Turns(1);
      places.insert(st.OwnField(26, 43));
    }
  }
  std::string Rmc(size_t second) const { return drive[second * kLinesPerSecond + 2]; }

  std::pair<float, float> OwnPixel() {
    float lat, lon;
    RecordToLatLon(st.Own(), lat, lon);
    return {LonToX(st.p, lon), LatToY(st.p, lat)};
  }

  NavStation st;
  std::vector<std::string> drive;
  std::set<std::string> places;  // own positions after each second played
};

TEST_F(Drive, TheOwnStationMovesWithItsCourseVectorAndTheNextReportCarriesIt) {
  platform::LoopbackChannel& tnc = st.AttachTnc();
  platform::LoopbackChannel& gps = st.GpsOnDevice(2);
  Put(st.p.tables.PositsList[0], kColSymbol, ">");  // a car
  st.ShowMapAt(39.003f, 76.54f, 2);
  ASSERT_EQ(drive.size(), 225u * kLinesPerSecond);

  // East for fifty seconds at 30 knots.
  Play(gps, 0, 50);
  EXPECT_EQ(st.OwnField(45, 51), "090/030");
  EXPECT_TRUE(StartsWith(FieldFrom(st.Own(), 52), "/APRS/RMC Fix") ||
              StartsWith(FieldFrom(st.Own(), 52), "/APRS/GGA FIX/ALT=12.4"))
      << FieldFrom(st.Own(), 52);
  const std::string east = st.OwnField(26, 43);
  EXPECT_GE(places.size(), 20u) << "a new place at every read, two seconds apart";

  testing::SaveScreen(st.tp.screen, "own_gps_drive_trail");
  // The car on the map, its course vector pointing east (the map drawn again without call
  // labels, which are white too).
  st.p.drawing.Features.Calls = kOff;
  SelectAndDrawMap(st.p);
  auto [x, y] = OwnPixel();
  const platform::Surface& s = st.tp.screen;
  int vector = 0;
  for (int dx = 12; dx <= 24; ++dx) vector += Near(s, x + dx, y, 15) ? 1 : 0;
  EXPECT_GE(vector, 11) << "a white line east of the car";
  int north = 0;
  for (int dy = 12; dy <= 24; ++dy) north += Near(s, x, y - dy, 15) ? 1 : 0;
  EXPECT_LE(north, 2) << "and none to the north";
  testing::SaveScreen(s, "own_gps_drive_east");

  // The next position report goes out with the new place.
  st.p.core.TransmitOn = kOn;
  st.p.transmit.NextBeaconTime = Clock(st.p) + 3600;
  st.p.transmit.NextDeviceTxTime = 0;
  st.p.loop.LastHousekeepingTime = 0;
  tnc.written.clear();
  MainLoopTurn(st.p);
  EXPECT_NE(tnc.written.find(east.substr(0, 8)), std::string::npos) << tnc.written;
  EXPECT_NE(tnc.written.find(east.substr(9)), std::string::npos) << tnc.written;
  EXPECT_NE(tnc.written.find(">090/030"), std::string::npos) << tnc.written;
  st.p.core.TransmitOn = kOff;

  // The left turn, north, the stop at the light and away west: the vector follows.
  Play(gps, 50, 120);
  EXPECT_EQ(st.OwnField(45, 47), "000") << "north";
  Play(gps, 120, 150);
  EXPECT_EQ(st.OwnField(45, 51), "000/000") << "stopped";
  Play(gps, 150, 225);
  EXPECT_EQ(st.OwnField(45, 51), "270/025");
  const std::set<std::string> end = {RmcPosition(Rmc(222)), RmcPosition(Rmc(223)),
                                     RmcPosition(Rmc(224))};
  EXPECT_EQ(end.count(st.OwnField(26, 43)), 1u) << st.OwnField(26, 43) << " at the end";
  SelectAndDrawMap(st.p);
  auto [wx, wy] = OwnPixel();
  int west = 0;
  for (int dx = 12; dx <= 24; ++dx) west += Near(s, wx - dx, wy, 15) ? 1 : 0;
  EXPECT_GE(west, 11) << "the vector now points west";
  testing::SaveScreen(s, "own_gps_drive_west");
}

// --- A USB receiver is a serial device: a pseudo-terminal stands in for /dev/ttyACM0.

class UsbGps : public Drive, public ::testing::WithParamInterface<int> {};

TEST_P(UsbGps, TheDriveThroughASerialDevice) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  std::string error;
  st.p.ports.device =
      platform::OpenChannel(::ptsname(master), GetParam(), kDeviceBufferSize, st.tp.clock, &error);
  ASSERT_NE(st.p.ports.device, nullptr) << error;
  st.p.core.GpsMode = kOn;
  st.p.core.DeviceRefreshPeriod = 5;
  for (size_t second = 0; second < 60; ++second) {
    std::string text;
    for (size_t i = 0; i < kLinesPerSecond; ++i)
      text += drive[second * kLinesPerSecond + i] + "\r\n";
    ASSERT_EQ(::write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    st.Turns(1);
    places.insert(st.OwnField(26, 43));
  }
  ::close(master);
  EXPECT_GE(places.size(), 10u) << "a new place every five seconds";
  const std::set<std::string> end = {RmcPosition(Rmc(54)), RmcPosition(Rmc(55)),
                                     RmcPosition(Rmc(56)), RmcPosition(Rmc(57)),
                                     RmcPosition(Rmc(58)), RmcPosition(Rmc(59))};
  EXPECT_EQ(end.count(st.OwnField(26, 43)), 1u) << st.OwnField(26, 43);
}

INSTANTIATE_TEST_SUITE_P(Bauds, UsbGps, ::testing::Values(4800, 9600),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Baud" + std::to_string(info.param);
                         });

// --- The same drive through gpsd.

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A TCP port nobody listens on just now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

TEST_F(Drive, TheSameDriveThroughGpsfakeAndTheGpsdSpec) {
  if (!OnPath("gpsfake") || (!OnPath("gpsd") && ::access("/usr/sbin/gpsd", X_OK) != 0))
    GTEST_SKIP() << "gpsfake or gpsd is not installed";
  const std::string port = std::to_string(FreePort());
  const std::string log = std::string(VANTRO_FIXTURES) + "/nmea/drive.nmea";
  std::vector<std::string> args = {"gpsfake", "-1", "-q", "-P", port, "-c", "0.01", log};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawnp(&pid, "gpsfake", nullptr, nullptr, argv.data(), environ), 0);

  std::string error;
  st.p.ports.device =
      platform::OpenChannel("gpsd:localhost:" + port, 4800, kDeviceBufferSize, st.tp.clock, &error);
  ASSERT_NE(st.p.ports.device, nullptr) << error;
  st.p.core.GpsMode = kOn;
  st.p.core.DeviceRefreshPeriod = 0.5;

  std::set<std::string> last_fixes;
  for (size_t second = 215; second < 225; ++second) last_fixes.insert(RmcPosition(Rmc(second)));
  std::set<std::string> seen;
  bool reached_end = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (std::chrono::steady_clock::now() < deadline && !reached_end) {
    MainLoopTurn(st.p);
    st.tp.clock.Advance(0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen.insert(st.OwnField(26, 43));
    reached_end = last_fixes.count(st.OwnField(26, 43)) > 0;
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);

  EXPECT_TRUE(reached_end) << "the own station followed the drive to its end: "
                           << st.OwnField(26, 43);
  EXPECT_GE(seen.size(), 10u) << "and moved on the way";
  EXPECT_TRUE(StartsWith(FieldFrom(st.Own(), 52), "/APRS/RMC Fix") ||
              StartsWith(FieldFrom(st.Own(), 52), "/APRS/GGA FIX/ALT=12.4"))
      << FieldFrom(st.Own(), 52);
}

}  // namespace
}  // namespace vantro
