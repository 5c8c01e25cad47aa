// The peers of the link tests.
#include "link/peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Handed to posix_spawnp so that Dire Wolf inherits the environment of the test program.
extern char** environ;

namespace vantro::linktest {

namespace {

using Clock = std::chrono::steady_clock;

// The shell's own lookup decides, by its exit status. The name goes into the command unquoted, so
// it has to be a plain word.
bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A file that does not exist yet reads as an empty string, which lets callers poll a log before
// anything is in it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The samples of a WAV file from gen_packets (its "data" chunk).
std::string WavSamples(const std::string& wav) {
  // The samples follow the four letters and a four-byte size, hence 8: with "data" at offset 36
  // they start at 44. The size field is not read; all that follows counts as sound.
  const size_t data = wav.find("data");
  if (data == std::string::npos || data + 8 > wav.size()) return {};
  return wav.substr(data + 8);
}

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace

// A port is tested by binding it on loopback and closing the socket again, so it is only known to
// be free at that moment; Start copes with losing it. Returns 0 after 200 failed tries.
int FreePort(bool udp) {
  // Below the range the system hands out by itself, and within what Dire Wolf accepts.
  constexpr int kFirst = 20000, kCount = 12000;
  // Seeded from the process id so that test programs running side by side try different ports.
  // Being static, it carries on from call to call instead of offering the same port again.
  static unsigned seed = static_cast<unsigned>(::getpid()) * 7919u;
  for (int tries = 0; tries < 200; ++tries) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so eight are shifted out. The
    // result lies between 20000 and 31999.
    const int port = kFirst + static_cast<int>((seed >> 8) % kCount);
    const int fd = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (free) return port;
  }
  return 0;
}

// Each turn lets the channels work, runs the caller's step, then tests the condition, so done sees
// what that turn brought. It is tested once more after the deadline.
bool PumpUntil(const std::function<bool()>& done,
               const std::vector<platform::SerialChannel*>& channels,
               const std::function<void()>& each, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    // The count is ignored; the call is made to let the channel do its work.
    for (platform::SerialChannel* ch : channels) ch->Waiting();
    if (each) each();
    if (done()) return true;
    // Descriptors are collected anew each turn because a channel may have none or change it. The
    // poll ends after 5 ms at the latest, so conditions without a descriptor, such as a log file,
    // are still looked at often.
    std::vector<pollfd> fds;
    for (platform::SerialChannel* ch : channels) {
      if (ch->PollFd() >= 0) fds.push_back({ch->PollFd(), POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), 5);
  }
  return done();
}

bool DireWolf::Available(std::string* why) {
  if (OnPath("direwolf") && OnPath("gen_packets")) return true;
  const bool root = ::geteuid() == 0;
  // The variable only has to exist; its value is not looked at.
  if (std::getenv("VANTRO_NO_INSTALL") != nullptr || (!root && !OnPath("sudo"))) {
    *why = "direwolf is not installed and installing it is not allowed here";
    return false;
  }
  // Test programs run side by side: one installs, the others wait for it.
  const std::string sudo = root ? "" : "sudo -n ";
  // With -n sudo fails instead of asking for a password, which would hang an unattended run.
  const std::string install = sudo + "apt-get install -y -qq --no-install-recommends direwolf";
  // The lookup is repeated under the lock, so a program that waited finds Dire Wolf installed and
  // does nothing. The package lists are updated only if the first install fails, and then it is
  // tried once more.
  const std::string command =
      "flock /tmp/vantro-direwolf-install.lock sh -c 'command -v direwolf >/dev/null || "
      "{ export DEBIAN_FRONTEND=noninteractive; " +
      install + " || { " + sudo + "apt-get update -qq && " + install +
      "; }; }' >/tmp/vantro-direwolf-install.log 2>&1";
  std::system(command.c_str());
  if (OnPath("direwolf") && OnPath("gen_packets")) return true;
  *why = "direwolf could not be installed (see /tmp/vantro-direwolf-install.log)";
  return false;
}

// Destroying a std::thread that is still joinable ends the program, so the sound thread has to be
// joined here at the latest.
DireWolf::~DireWolf() {
  Stop();
}

bool DireWolf::Start(const std::string& dir, std::string* why, bool again) {
  // Test programs run side by side and pick their ports at random: one that is taken makes
  // Dire Wolf say so, and the start is tried again on others.
  for (int tries = 0; tries < 5; ++tries) {
    // With again set, the first try keeps the earlier ports, so a client can find Dire Wolf where
    // it was. If they are taken, later tries pick new ones.
    if (!again || tries > 0) {
      kiss_port = FreePort();
      agw_port = FreePort();
      udp_port = FreePort(true);
    }
    switch (Launch(dir, why)) {
      case Launched::kUp:
        return WarmUp(why);
      case Launched::kPortTaken:
        // Stop must come before the next Launch, which assigns a new thread to sound_; assigning
        // over a running one would end the program. The continue belongs to the for loop, not the
        // switch.
        Stop();
        continue;
      case Launched::kFailed:
        Stop();
        return false;
    }
  }
  *why = "no free ports for direwolf";
  return false;
}

DireWolf::Launched DireWolf::Launch(const std::string& dir, std::string* why) {
  dir_ = dir;
  const std::string config = dir + "/direwolf.conf";
  log_ = dir + "/direwolf.log";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Dire Wolf is started.
  std::ofstream(config) << "MYCALL " << mycall << "\n"
                        << "ADEVICE UDP:" << udp_port << " null\n"
                        << "ARATE 48000\nACHANNELS 1\nCHANNEL 0\nMODEM 1200\n"
                        << "DWAIT 0\nSLOTTIME 1\nPERSIST 255\nTXDELAY 10\nTXTAIL 5\n"
                        << "AGWPORT " << agw_port << "\nKISSPORT " << kiss_port << "\n"
                        << extra_config;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_TRUNC empties the log of an earlier run; otherwise its "already in use" or startup line
  // would be taken for the new one's. Standard error joins the same file below.
  posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> args = {"direwolf", "-c", config, "-t", "0", "-q", "hd", "-a", "0"};
  // posix_spawnp wants writable, null-terminated pointers; these point into args, which must stay
  // unchanged until the call returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&pid_, "direwolf", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    pid_ = -1;
    *why = "direwolf did not start";
    return Launched::kFailed;
  }
  // A previous Stop leaves this true, and the new sound thread would end at once.
  quit_ = false;
  sound_ = std::thread([this] { Sound(); });
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    const std::string log = Log();
    if (log.find("already in use") != std::string::npos) return Launched::kPortTaken;
    if (log.find("KISS TCP client application 0 on port") != std::string::npos)
      return Launched::kUp;
    int status = 0;
    // Dire Wolf has exited by itself and is reaped here. Clearing pid_ keeps Stop from signalling
    // a process id that may since belong to another process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  *why = "direwolf did not come up:\n" + Log();
  return Launched::kFailed;
}

bool DireWolf::WarmUp(std::string* why) {
  // Audio that comes too soon after the start is not decoded: a probe packet is played until
  // Dire Wolf hears it, before any client connects.
  const std::string probe = "N0CALL>APRS:>warming up";
  for (int tries = 0; tries < 20; ++tries) {
    if (!Play({probe}, why)) return false;
    // Play returns when the sound has been handed over, not when it is decoded, so the log gets
    // half a second to show the probe before it is played again.
    const auto end = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < end) {
      if (Log().find(probe) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  *why = "Dire Wolf decodes nothing of the audio played to it:\n" + Log();
  return false;
}

// May be called repeatedly: the joinable and pid_ checks skip what is already done. Dire Wolf gets
// five seconds to end on SIGINT before it is killed.
void DireWolf::Stop() {
  if (sound_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    sound_.join();
  }
  if (pid_ < 0) return;
  ::kill(pid_, SIGINT);
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (::waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // If the loop above already reaped the process, this call returns -1 rather than 0 and the kill
  // is skipped.
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

std::string DireWolf::Log() const {
  return ReadFile(log_);
}

bool DireWolf::Play(const std::vector<std::string>& lines, std::string* why) {
  constexpr int kRate = 48000;
  std::string audio;
  for (size_t i = 0; i < lines.size(); ++i) {
    // gen_packets keeps a line end inside the packet, so each line goes in its own file.
    const std::string text = dir_ + "/packet" + std::to_string(i) + ".txt";
    const std::string wav = dir_ + "/packet" + std::to_string(i) + ".wav";
    std::ofstream(text, std::ios::binary) << lines[i];
    const std::string command =
        "gen_packets -r 48000 -o '" + wav + "' '" + text + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      *why = "gen_packets failed for " + lines[i];
      return false;
    }
    audio += WavSamples(ReadFile(wav));
    // 48000 / 5 samples of two bytes make 19200 zero bytes, or 0.2 seconds of silence.
    audio += std::string(kRate / 5 * 2, '\0');  // a fifth of a second between packets
  }
  // The lock is taken only after gen_packets has run, so the sound thread keeps sending silence in
  // the meantime.
  std::unique_lock<std::mutex> lock(mutex_);
  queued_ += audio;
  // Waits until the sound thread has taken the last piece. It also wakes when the thread is told
  // to quit, so true does not mean that anything was decoded.
  played_.wait(lock, [&] { return queued_.empty() || quit_; });
  return true;
}

void DireWolf::Sound() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in to = Loopback(udp_port);
  // 1024-byte datagrams: 512 samples, 10.7 ms of sound.  Packets go at ten times real time.
  constexpr size_t kDatagram = 1024;
  const auto real_time = std::chrono::microseconds(10667);
  const auto fast = real_time / 10;
  const std::string silence(kDatagram, '\0');
  auto next = Clock::now();
  for (;;) {
    std::string chunk;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) break;
      // The last piece may be shorter than a full datagram. An empty queue gives an empty chunk,
      // which is replaced by silence below.
      chunk = queued_.substr(0, kDatagram);
      queued_.erase(0, chunk.size());
      if (queued_.empty()) played_.notify_all();
    }
    const bool sound = !chunk.empty();
    if (!sound) chunk = silence;
    ::sendto(fd, chunk.data(), chunk.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // The next time is counted from the planned one, not from now, so small delays do not add up.
    // A thread that has fallen behind starts afresh instead of sending a burst.
    next += sound ? fast : real_time;
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  }
  ::close(fd);
  std::lock_guard<std::mutex> lock(mutex_);
  // What was not played is dropped and a waiting Play is woken, so it does not wait for a thread
  // that has ended.
  queued_.clear();
  played_.notify_all();
}

AprsIsServer::AprsIsServer() {
  // Non-blocking, so that Pump can look for a client and return at once when there is none.
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  int one = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = Loopback(0);
  ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listen_, 4);
  // Binding to port 0 lets the system choose a free port; it is read back here for the tests to
  // connect to.
  socklen_t len = sizeof a;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

AprsIsServer::~AprsIsServer() {
  DropClient();
  ::close(listen_);
}

void AprsIsServer::Send(const std::string& text) {
  // Without a client the text is dropped. MSG_NOSIGNAL turns a connection closed by the other side
  // into an error instead of a SIGPIPE that would end the test program.
  if (client_ >= 0) ::send(client_, text.data(), text.size(), MSG_NOSIGNAL);
}

void AprsIsServer::DropClient() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
  // Half a line from the old client must not be joined to the first line of the next. The recorded
  // logins and lines are kept.
  partial_.clear();
}

// Serves one client at a time without blocking; others stay in the listen queue until it is gone.
// The greeting is sent as soon as a client is accepted.
void AprsIsServer::Pump() {
  if (client_ < 0) {
    client_ = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK);
    if (client_ < 0) return;
    ++connections;
    Send("# vantro test server 1.0\r\n");
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
    if (n == 0) {
      DropClient();
      return;
    }
    if (n < 0) break;
    partial_.append(buffer, static_cast<size_t>(n));
  }
  // Only complete lines are taken out: from "user A\r\nK1" comes "user A", and "K1" stays until
  // the rest arrives.
  for (size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1)) {
    std::string line = partial_.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The call is the second word, so "user N0CALL-5 pass 12345" is answered with N0CALL-5. The
    // passcode is not examined; the verify flag alone decides the answer.
    if (line.rfind("user ", 0) == 0) {
      logins.push_back(line);
      std::istringstream words(line);
      std::string user, call;
      words >> user >> call;
      Send("# logresp " + call + (verify ? " verified" : " unverified") + ", server VTEST\r\n");
    } else {
      lines.push_back(line);
    }
  }
}

}  // namespace vantro::linktest
