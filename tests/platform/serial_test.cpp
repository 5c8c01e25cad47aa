// Serial channels: the receive buffer, each transport against a real peer made in the test,
// and the COM port map.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/headless/fakes.h"
#include "platform/serial.h"

namespace vantro::platform {
namespace {

// Every byte value once, so NUL, control characters and 8-bit bytes all travel.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Collects what the channel receives until `count` bytes are there or it closes.  The deadline
// only keeps a broken transport from hanging the test.
std::string ReadAtLeast(SerialChannel& channel, size_t count) {
  std::string got;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.size() < count && std::chrono::steady_clock::now() < give_up) {
    int waiting = channel.Waiting();
    if (waiting > 0) {
      got += channel.Read(waiting);
      continue;
    }
    if (channel.closed()) break;
    pollfd p{channel.PollFd(), POLLIN, 0};
    ::poll(&p, p.fd >= 0 ? 1 : 0, 100);
  }
  return got;
}

// Waits until the channel notices it lost its peer.
void WaitClosed(SerialChannel& channel) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!channel.closed() && std::chrono::steady_clock::now() < give_up) {
    channel.Read(channel.Waiting());
    pollfd p{channel.PollFd(), POLLIN, 0};
    ::poll(&p, p.fd >= 0 ? 1 : 0, 100);
  }
}

std::string ReadFd(int fd, size_t count) {
  std::string got;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char chunk[512];
  while (got.size() < count && std::chrono::steady_clock::now() < give_up) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    got.append(chunk, static_cast<size_t>(n));
  }
  return got;
}

TEST(SerialBuffer, FullBufferDropsTheRestAndReportsOncePerFilling) {
  LoopbackChannel channel(8);
  channel.Inject("0123456789");
  EXPECT_EQ(channel.Waiting(), 8);
  EXPECT_TRUE(channel.TakeOverflow());
  EXPECT_FALSE(channel.TakeOverflow());

  channel.Inject("more");  // still full: dropped, nothing new to report
  EXPECT_EQ(channel.Waiting(), 8);
  EXPECT_FALSE(channel.TakeOverflow());

  EXPECT_EQ(channel.Read(3), "012");
  channel.Inject("abcdef");  // room for three, then a new overflow
  EXPECT_EQ(channel.Waiting(), 8);
  EXPECT_TRUE(channel.TakeOverflow());
  EXPECT_EQ(channel.Read(100), "34567abc");
  EXPECT_EQ(channel.Read(5), "");
}

// Bytes arriving while earlier ones are read a few at a time come out in order, and the room
// left is counted from what is still unread.
TEST(SerialBuffer, ReadsInPiecesBetweenArrivalsKeepEveryByteInOrder) {
  LoopbackChannel channel(64);
  std::string sent, got;
  for (int i = 0; i < 500; ++i) {
    const std::string chunk = std::to_string(i) + ",";
    channel.Inject(chunk);
    sent += chunk;
    const int waiting = channel.Waiting();
    ASSERT_LE(waiting, 64);
    got += channel.Read(i % 7 == 0 ? waiting : i % 5 + 1);
  }
  got += channel.Read(channel.Waiting());
  EXPECT_FALSE(channel.TakeOverflow());
  EXPECT_EQ(got, sent);
}

TEST(SerialBuffer, ClosedChannelReportsOnceKeepsWhatArrivedAndDropsWrites) {
  LoopbackChannel channel(64);
  channel.Inject("last words\r");
  channel.Close("COM1: peer closed");
  EXPECT_EQ(channel.Waiting(), 11);
  EXPECT_TRUE(channel.closed());
  EXPECT_EQ(channel.TakeError(), "COM1: peer closed");
  EXPECT_EQ(channel.TakeError(), "");
  channel.Write("lost");
  EXPECT_EQ(channel.written, "");
  EXPECT_EQ(channel.Read(64), "last words\r");
}

// A pseudo-terminal stands in for a serial device: the test holds the master side, the
// channel opens the slave by its path exactly as it opens /dev/ttyUSB0.
class PtyDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    path_ = ::ptsname(master_);
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
  }
  int master_ = -1;
  std::string path_;
  FakeClock clock_;
};

TEST_F(PtyDevice, EveryByteValuePassesBothWaysUnchanged) {
  std::string error;
  auto channel = OpenChannel(path_, 9600, 1024, clock_, &error);
  ASSERT_TRUE(channel) << error;
  EXPECT_GE(channel->PollFd(), 0);

  std::string bytes = AllBytes();
  ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(ReadAtLeast(*channel, bytes.size()), bytes);

  channel->Write(bytes);
  EXPECT_EQ(ReadFd(master_, bytes.size()), bytes);
  EXPECT_EQ(channel->TakeError(), "");
}

TEST_F(PtyDevice, ModemLinesKeepTheirValueWhereTheDeviceHasNone) {
  std::string error;
  auto channel = OpenChannel(path_, 4800, 1024, clock_, &error);
  ASSERT_TRUE(channel) << error;
  channel->WriteMcr(kMcrRts);
  EXPECT_EQ(channel->ReadMcr(), kMcrRts);
  channel->WriteMcr(kMcrDtr | kMcrRts);
  EXPECT_EQ(channel->ReadMcr(), kMcrDtr | kMcrRts);
}

// Pumps the channel until `done` says so, sleeping as the channel asks between looks.
template <class Done>
bool PumpUntil(SerialChannel& channel, Done done) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    channel.Read(channel.Waiting());
    if (done()) return true;
    const double next = channel.NextEventIn();
    pollfd p{channel.PollFd(), POLLIN, 0};
    ::poll(&p, p.fd >= 0 ? 1 : 0, next >= 0 && next < 0.1 ? static_cast<int>(next * 1000) : 100);
  }
  return false;
}

// A new pseudo-terminal; `master` gets its master side, the result is its slave's path.
std::string OpenPty(int* master) {
  *master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (*master < 0 || ::grantpt(*master) != 0 || ::unlockpt(*master) != 0) return {};
  return ::ptsname(*master);
}

// A USB serial adapter pulled out and plugged back in: its path vanishes and comes back (here a
// link to a pseudo-terminal, made anew).  The loss is an I/O error reported once, the channel
// stays open for the program, and the device is opened again by itself.
TEST_F(PtyDevice, DeviceThatVanishesAndReturnsComesBackByItself) {
  TestPlatform t;
  const std::filesystem::path adapter = t.dir / "ttyUSB0";
  std::filesystem::create_symlink(path_, adapter);
  std::string error;
  auto channel = OpenChannel(adapter.string(), 9600, 1024, clock_, &error);
  ASSERT_TRUE(channel) << error;
  ASSERT_EQ(::write(master_, "before\r", 7), 7);
  EXPECT_EQ(ReadAtLeast(*channel, 7), "before\r");

  ::close(master_);
  master_ = -1;
  std::filesystem::remove(adapter);
  bool glitch = false;
  ASSERT_TRUE(PumpUntil(*channel, [&] { return glitch = glitch || channel->TakeIoError(); }));
  EXPECT_FALSE(channel->closed()) << "the program keeps its port";
  EXPECT_EQ(channel->TakeError(), adapter.string() + ": device disappeared, trying again");
  EXPECT_EQ(channel->PollFd(), -1);
  EXPECT_GE(channel->NextEventIn(), 0) << "the next try wakes the program's wait";
  channel->Waiting();  // looked for at once: not there yet, so the next look is a second on
  EXPECT_GT(channel->NextEventIn(), 0.5);
  EXPECT_FALSE(channel->TakeIoError()) << "a device still missing is no new error";

  int master = -1;
  const std::string slave = OpenPty(&master);
  ASSERT_FALSE(slave.empty());
  std::filesystem::create_symlink(slave, adapter);
  std::string report;
  ASSERT_TRUE(PumpUntil(*channel, [&] { return !(report = channel->TakeError()).empty(); }));
  EXPECT_EQ(report, adapter.string() + ": back");
  EXPECT_FALSE(channel->TakeIoError());
  ASSERT_EQ(::write(master, "after\r", 6), 6);
  EXPECT_EQ(ReadAtLeast(*channel, 6), "after\r");
  channel->Write("out");
  EXPECT_EQ(ReadFd(master, 3), "out");
  ::close(master);
}

TEST(SerialOpen, FailuresNameThePortAndTheReason) {
  FakeClock clock;
  std::string error;
  EXPECT_FALSE(OpenChannel("/dev/no-such-vantro-port", 9600, 64, clock, &error));
  EXPECT_EQ(error, "/dev/no-such-vantro-port: No such file or directory");

  PortMap map;
  ASSERT_TRUE(map.SetFromOption("COM2=/dev/no-such-vantro-port"));
  SystemPorts ports(map, clock);
  EXPECT_FALSE(ports.Open("COM2:", 9600, 64, &error));
  EXPECT_EQ(error, "COM2: /dev/no-such-vantro-port: No such file or directory");
  EXPECT_FALSE(ports.Open("LPT1:", 9600, 64, &error));
  EXPECT_NE(error.find("LPT1:"), std::string::npos);

  EXPECT_FALSE(OpenChannel("/dev/null", 12345, 64, clock, &error));
  EXPECT_EQ(error, "/dev/null: unsupported speed 12345");
  EXPECT_FALSE(OpenChannel("replay:/no/such/vantro.log", 9600, 64, clock, &error));
  EXPECT_EQ(error, "replay:/no/such/vantro.log: No such file or directory");
  EXPECT_FALSE(OpenChannel("tcp:nohostport", 9600, 64, clock, &error));
  EXPECT_EQ(error, "tcp:nohostport: expected tcp:HOST:PORT");
}

// A recorded session is read whole when the port opens: a device, a directory or a pipe in
// its place would give nothing, grow without end (/dev/zero) or block the start for ever (a
// FIFO with no writer), so only a regular file is taken.
TEST(SerialOpen, AReplayOfAnythingButARegularFileIsRefused) {
  FakeClock clock;
  TestPlatform t;
  const std::string fifo = (t.dir / "feed.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/null"), t.dir.string(), fifo}) {
    std::string error;
    EXPECT_FALSE(OpenChannel("replay:" + path, 9600, 64, clock, &error)) << path;
    EXPECT_EQ(error, "replay:" + path + ": not a regular file");
  }
}

TEST(SerialExec, ChildEchoesEveryByteThroughItsTerminal) {
  FakeClock clock;
  std::string error;
  auto channel = OpenChannel("exec:cat", 9600, 2048, clock, &error);
  ASSERT_TRUE(channel) << error;
  std::string bytes = AllBytes();
  channel->Write(bytes);
  EXPECT_EQ(ReadAtLeast(*channel, bytes.size()), bytes);
}

TEST(SerialExec, ChildThatEndsIsReportedOnce) {
  FakeClock clock;
  std::string error;
  auto channel = OpenChannel("exec:printf 'cmd:\\r'; exit 3", 9600, 2048, clock, &error);
  ASSERT_TRUE(channel) << error;
  EXPECT_EQ(ReadAtLeast(*channel, 5), "cmd:\r");
  WaitClosed(*channel);
  ASSERT_TRUE(channel->closed());
  std::string report = channel->TakeError();
  EXPECT_EQ(report.rfind("exec:printf 'cmd:\\r'; exit 3: program ended", 0), 0u) << report;
  EXPECT_EQ(channel->TakeError(), "");
  EXPECT_EQ(channel->PollFd(), -1);
}

TEST(SerialExec, ClosingTheChannelEndsAndReapsTheChild) {
  FakeClock clock;
  std::string error;
  auto channel = OpenChannel("exec:echo $$; exec sleep 100", 9600, 2048, clock, &error);
  ASSERT_TRUE(channel) << error;
  std::string line = ReadAtLeast(*channel, 3);
  pid_t pid = static_cast<pid_t>(std::stol(line));
  ASSERT_GT(pid, 1);
  EXPECT_EQ(::kill(pid, 0), 0);
  channel.reset();
  // Reaped, not a zombie: the process id is gone.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

class TcpPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener_, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener_, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    spec_ = "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }
  void TearDown() override {
    if (peer_ >= 0) ::close(peer_);
    if (listener_ >= 0) ::close(listener_);
  }
  int listener_ = -1;
  int peer_ = -1;
  std::string spec_;
  FakeClock clock_;
};

TEST_F(TcpPeer, BytesTravelBothWaysAndAPeerThatClosesIsReportedOnce) {
  std::string error;
  auto channel = OpenChannel(spec_, 9600, 2048, clock_, &error);
  ASSERT_TRUE(channel) << error;
  peer_ = ::accept(listener_, nullptr, nullptr);
  ASSERT_GE(peer_, 0);

  std::string bytes = AllBytes();
  ASSERT_EQ(::write(peer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(ReadAtLeast(*channel, bytes.size()), bytes);
  channel->Write(bytes);
  EXPECT_EQ(ReadFd(peer_, bytes.size()), bytes);

  ASSERT_EQ(::write(peer_, "bye\r", 4), 4);
  ::close(peer_);
  peer_ = -1;
  EXPECT_EQ(ReadAtLeast(*channel, 4), "bye\r");
  WaitClosed(*channel);
  ASSERT_TRUE(channel->closed());
  EXPECT_EQ(channel->TakeError(), spec_ + ": connection closed by the other side");
  EXPECT_EQ(channel->TakeError(), "");
  // Nothing left to wait on, so an idle loop cannot spin on a dead socket.
  EXPECT_EQ(channel->PollFd(), -1);
  channel->Write("after the end");  // neither a crash nor a SIGPIPE
  EXPECT_EQ(channel->TakeError(), "");
}

TEST_F(TcpPeer, RefusedConnectionIsAnOpenError) {
  ::close(listener_);
  listener_ = -1;
  std::string error;
  EXPECT_FALSE(OpenChannel(spec_, 9600, 2048, clock_, &error));
  EXPECT_EQ(error, spec_ + ": Connection refused");
}

class Replay : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    std::string path = (platform_.dir / "session.log").string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  TestPlatform platform_;
};

TEST_F(Replay, LinesArriveAtTheirTimesOnTheProgramsClock) {
  std::string path = Write("first\n0.5\tsecond\n2\tthird\tcolumn\n\tstarts with a tab\n");
  std::string error;
  auto channel = OpenChannel("replay:" + path, 9600, 2048, platform_.clock, &error);
  ASSERT_TRUE(channel) << error;
  EXPECT_GE(channel->PollFd(), 0);
  // Nothing plays until the program is ready for it; the times count from then.
  platform_.clock.Advance(10);
  EXPECT_EQ(channel->Waiting(), 0);
  EXPECT_LT(channel->NextEventIn(), 0);
  channel->Start();
  EXPECT_EQ(channel->Read(channel->Waiting()), "first\r");
  EXPECT_DOUBLE_EQ(channel->NextEventIn(), 0.5);

  platform_.clock.Advance(0.4);
  EXPECT_EQ(channel->Waiting(), 0);
  platform_.clock.Advance(0.1);
  EXPECT_EQ(channel->Read(100), "");
  EXPECT_EQ(channel->Read(channel->Waiting()), "second\r");
  EXPECT_DOUBLE_EQ(channel->NextEventIn(), 2);

  platform_.clock.Advance(5);
  // A line without a leading number keeps its text whole and follows at once.
  EXPECT_EQ(channel->Read(channel->Waiting()), "third\tcolumn\r\tstarts with a tab\r");
  EXPECT_LT(channel->NextEventIn(), 0);
  channel->Write("dropped\r");
  EXPECT_FALSE(channel->closed());
}

TEST_F(Replay, TimingCarriesOverMidnight) {
  platform_.clock.SetTimeOfDay(86399);
  std::string path = Write("3\tafter midnight\n");
  std::string error;
  auto channel = OpenChannel("replay:" + path, 9600, 2048, platform_.clock, &error);
  ASSERT_TRUE(channel) << error;
  channel->Start();
  platform_.clock.Advance(2);
  EXPECT_EQ(channel->Waiting(), 0);
  platform_.clock.Advance(1);
  EXPECT_EQ(channel->Read(channel->Waiting()), "after midnight\r");
}

// The timer that wakes the host for the next line is set once per line, not at every look at
// the buffer: a look that finds nothing new leaves it running as it was.
TEST_F(Replay, TimerIsSetOnlyWhenTheNextLineChanges) {
  std::string path = Write("10\tfirst\n10\tsecond\n");
  std::string error;
  auto channel = OpenChannel("replay:" + path, 9600, 2048, platform_.clock, &error);
  ASSERT_TRUE(channel) << error;
  channel->Start();
  auto remaining = [&] {
    itimerspec now{};
    ::timerfd_gettime(channel->PollFd(), &now);
    return static_cast<double>(now.it_value.tv_sec) + now.it_value.tv_nsec / 1e9;
  };
  EXPECT_NEAR(remaining(), 10, 0.5);
  // The program's clock moves on 6 seconds; the real timer, set for 10, is not set again.
  platform_.clock.Advance(6);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(channel->Waiting(), 0);
  EXPECT_GT(remaining(), 9);
  platform_.clock.Advance(4);
  EXPECT_EQ(channel->Read(channel->Waiting()), "first\r");
  EXPECT_NEAR(remaining(), 10, 0.5) << "set for the second line";
  platform_.clock.Advance(10);
  EXPECT_EQ(channel->Read(channel->Waiting()), "second\r");
  EXPECT_EQ(remaining(), 0) << "quiet after the last line";
}

TEST_F(Replay, BytesOfAnyValueReplayUnchanged) {
  const std::string line("A\0B\x80\xff\x1b", 6);
  std::string path = Write(line + "\r\n");  // a CR LF file ending
  std::string error;
  auto channel = OpenChannel("replay:" + path, 9600, 2048, platform_.clock, &error);
  ASSERT_TRUE(channel) << error;
  channel->Start();
  EXPECT_EQ(channel->Read(channel->Waiting()), line + "\r");
}

TEST(PortMapTest, DefaultsOptionsAndLookups) {
  PortMap map;
  EXPECT_EQ(map.SpecFor("COM1:"), "/dev/ttyS0");
  EXPECT_EQ(map.SpecFor("COM4"), "/dev/ttyS3");
  EXPECT_EQ(map.SpecFor("com2:"), "/dev/ttyS1");
  EXPECT_EQ(map.SpecFor("NONE"), "");
  EXPECT_EQ(map.SpecFor("COM5:"), "");

  struct Case {
    const char* option;
    bool ok;
  } cases[] = {
      {"COM1=/dev/ttyUSB0", true},
      {"COM2:=tcp:localhost:8001", true},
      {"com3 = exec:kiss-tnc --port 1", true},
      {"COM5=/dev/ttyS4", false},
      {"COM1", false},
      {"COM1=", false},
      {"=/dev/ttyS0", false},
      {"PORT1=/dev/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(map.SetFromOption(c.option), c.ok) << c.option;
  EXPECT_EQ(map.SpecFor("COM1:"), "/dev/ttyUSB0");
  EXPECT_EQ(map.SpecFor("COM2:"), "tcp:localhost:8001");
  EXPECT_EQ(map.SpecFor("COM3:"), "exec:kiss-tnc --port 1");
}

// The set-up rewrites the ports file while the program runs: the map reads it again, and the
// command line still wins; a file gone bad leaves the map as it was.
TEST(PortMapTest, ReloadFollowsTheRewrittenFileUnderTheCommandLine) {
  TestPlatform platform;
  std::string path = (platform.dir / "ports.cfg").string();
  std::ofstream(path) << "COM1=/dev/ttyUSB0\n";
  PortMap map;
  std::string error;
  ASSERT_TRUE(map.LoadFile(path, &error)) << error;
  ASSERT_TRUE(map.Override("COM3=tcp:h:1"));
  std::ofstream(path) << "COM1=kiss-tcp:localhost\nCOM2=gpsd:\nCOM3=/dev/ttyS2\nSTATIONS=500\n";
  ASSERT_TRUE(map.Reload(&error)) << error;
  EXPECT_EQ(map.SpecFor("COM1:"), "kiss-tcp:localhost");
  EXPECT_EQ(map.SpecFor("COM2:"), "gpsd:");
  EXPECT_EQ(map.SpecFor("COM3:"), "tcp:h:1");
  EXPECT_EQ(map.station_capacity(), 500);
  std::ofstream(path) << "nonsense\n";
  EXPECT_FALSE(map.Reload(&error));
  EXPECT_EQ(map.SpecFor("COM1:"), "kiss-tcp:localhost");
}

TEST(PortMapTest, PortsFileSkipsCommentsAndBlankLinesAndNamesABadLine) {
  TestPlatform platform;
  std::string path = (platform.dir / "ports.cfg").string();
  std::ofstream(path) << "# the station's ports\n\nCOM1=/dev/ttyUSB0\r\n  # indented note\n"
                         "COM2=replay:/tmp/gps.log\n";
  PortMap map;
  std::string error;
  ASSERT_TRUE(map.LoadFile(path, &error)) << error;
  EXPECT_EQ(map.SpecFor("COM1:"), "/dev/ttyUSB0");
  EXPECT_EQ(map.SpecFor("COM2:"), "replay:/tmp/gps.log");
  EXPECT_EQ(map.SpecFor("COM3:"), "/dev/ttyS2");

  std::ofstream(path) << "COM1=/dev/ttyUSB1\n\nttyUSB0\n";
  EXPECT_FALSE(map.LoadFile(path, &error));
  EXPECT_EQ(error, path + " line 3: expected COMn=PORT, found \"ttyUSB0\" without \"=\"");

  // A mistyped passcode setting is named, its value never repeated.
  std::ofstream(path) << "APRS_PASSCODE=12345\n";
  EXPECT_FALSE(map.LoadFile(path, &error));
  EXPECT_EQ(error, path + " line 1: expected COMn=PORT, found \"APRS_PASSCODE\"");

  EXPECT_TRUE(map.LoadFile((platform.dir / "absent.cfg").string(), &error));
}

// A setting written without "=" is named by its line and its name; the rest of the line (a
// passcode, perhaps) never reaches the message.
TEST(PortMapTest, ALineWithoutEqualsNeverQuotesItsValue) {
  TestPlatform platform;
  std::string path = (platform.dir / "ports.cfg").string();
  PortMap map;
  std::string error;
  for (const char* bad : {"APRSIS_PASSCODE 23456", "APRSIS_PASSCODE: 23456",
                          "APRSIS_PASSCODE\t23456", "  APRSIS_PASSCODE   23456  "}) {
    std::ofstream(path) << "COM1=/dev/ttyUSB0\n" << bad << "\n";
    EXPECT_FALSE(map.LoadFile(path, &error)) << bad;
    EXPECT_EQ(error.find("23456"), std::string::npos) << error;
    EXPECT_NE(error.find(" line 2: "), std::string::npos) << error;
    EXPECT_NE(error.find("APRSIS_PASSCODE"), std::string::npos) << error;
  }
  std::ofstream(path) << "23456\n";
  EXPECT_FALSE(map.LoadFile(path, &error));
  EXPECT_EQ(error.find("23456"), std::string::npos) << error;
}

// Only a regular file of sensible size is read: a FIFO would block the start for ever and a
// link to an endless device would fill memory.
TEST(PortMapTest, APortsFileThatIsNoRegularFileIsRefused) {
  TestPlatform platform;
  PortMap map;
  std::string error;
  const std::string fifo = (platform.dir / "fifo.cfg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(map.LoadFile(fifo, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  const std::string zero = (platform.dir / "zero.cfg").string();
  std::filesystem::create_symlink("/dev/zero", zero);
  EXPECT_FALSE(map.LoadFile(zero, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  const std::string big = (platform.dir / "big.cfg").string();
  std::ofstream(big) << std::string(200000, '#') << "\n";
  EXPECT_FALSE(map.LoadFile(big, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;

  const std::string dir = (platform.dir / "dir.cfg").string();
  std::filesystem::create_directory(dir);
  EXPECT_FALSE(map.LoadFile(dir, &error));
}

TEST(PortMapTest, PortsFileSetsTheStationCapacity) {
  TestPlatform platform;
  std::string path = (platform.dir / "ports.cfg").string();
  PortMap map;
  std::string error;
  EXPECT_EQ(map.station_capacity(), 0);
  std::ofstream(path) << "COM1=aprs-is:localhost\nAPRSIS_RANGE=50\nstations = 5000\n";
  ASSERT_TRUE(map.LoadFile(path, &error)) << error;
  EXPECT_EQ(map.station_capacity(), 5000);
  for (const char* bad : {"STATIONS=50", "STATIONS=many", "STATIONS=", "STATIONS"}) {
    std::ofstream(path) << bad << "\n";
    EXPECT_FALSE(map.LoadFile(path, &error)) << bad;
    EXPECT_EQ(error, path + " line 1: STATIONS must be a number from 78 to 20000") << bad;
  }
}

TEST(PortMapTest, PortsFileSetsHowManyDaysTheLogFilesAreKept) {
  TestPlatform platform;
  std::string path = (platform.dir / "ports.cfg").string();
  PortMap map;
  std::string error;
  EXPECT_EQ(map.log_days(), -1) << "not said: the program's default";
  std::ofstream(path) << "COM1=aprs-is:localhost\nlog_days = 7\n";
  ASSERT_TRUE(map.LoadFile(path, &error)) << error;
  EXPECT_EQ(map.log_days(), 7);
  std::ofstream(path) << "LOG_DAYS=0\n";
  ASSERT_TRUE(map.LoadFile(path, &error)) << error;
  EXPECT_EQ(map.log_days(), 0) << "every file kept";
  for (const char* bad : {"LOG_DAYS=-1", "LOG_DAYS=9999", "LOG_DAYS=a week", "LOG_DAYS="}) {
    std::ofstream(path) << bad << "\n";
    EXPECT_FALSE(map.LoadFile(path, &error)) << bad;
    EXPECT_EQ(error, path +
                         " line 1: LOG_DAYS must be a number of days from 0 (keep every file) "
                         "to 3650")
        << bad;
  }
}

}  // namespace
}  // namespace vantro::platform
