// Real peers for the link tests: Debian's Dire Wolf on loopback (installed when missing and
// allowed), and a small APRS-IS server run by the test itself.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial.h"

namespace vantro::linktest {

// A free TCP (or UDP) port on the loopback address, for a peer started by the test.
int FreePort(bool udp = false);

// Pumps the channels and waits on their descriptors, a few milliseconds at a time, until
// `done` holds or `seconds` of real time have passed.  `each` runs on every turn.
bool PumpUntil(const std::function<bool()>& done,
               const std::vector<platform::SerialChannel*>& channels,
               const std::function<void()>& each = {}, double seconds = 15);

class DireWolf {
 public:
  // Finds direwolf and gen_packets, installing Debian's package when they are missing and the
  // test runs as root (or with sudo that needs no password) and VANTRO_NO_INSTALL is unset.
  static bool Available(std::string* why);

  DireWolf() = default;
  ~DireWolf();
  DireWolf(const DireWolf&) = delete;
  DireWolf& operator=(const DireWolf&) = delete;

  // Starts it on free ports with audio from UDP (on the ports it had before when `again`);
  // false (and *why) when it did not come up.
  bool Start(const std::string& dir, std::string* why, bool again = false);
  // Makes audio of the monitor lines with gen_packets and plays it into the UDP port; returns
  // once it is played.  Between such sounds the port gets silence at the pace of a sound card,
  // because Dire Wolf's timing (when it may transmit) runs on the samples it receives.
  bool Play(const std::vector<std::string>& lines, std::string* why);
  void Stop();
  std::string Log() const;

  int kiss_port = 0, agw_port = 0, udp_port = 0;
  // Its call, and lines added to its configuration (an IGate's IGSERVER and IGLOGIN).
  std::string mycall = "N0CALL";
  std::string extra_config;

 private:
  enum class Launched { kUp, kPortTaken, kFailed };
  Launched Launch(const std::string& dir, std::string* why);
  bool WarmUp(std::string* why);
  void Sound();

  std::string dir_;
  std::string log_;
  pid_t pid_ = -1;
  std::thread sound_;
  std::mutex mutex_;
  std::condition_variable played_;
  std::string queued_;  // audio still to play, ahead of the silence
  bool quit_ = false;
};

// An APRS-IS server for one client at a time: a banner on connect, the login line kept, the
// answer "verified" or "unverified" as the test says, and every later line kept.
class AprsIsServer {
 public:
  AprsIsServer();
  ~AprsIsServer();
  int port() const { return port_; }
  // Accepts a waiting client and reads what it sent; call it on every turn.
  void Pump();
  void Send(const std::string& text);
  void DropClient();
  bool has_client() const { return client_ >= 0; }

  bool verify = false;
  int connections = 0;
  std::vector<std::string> logins;  // every login line, in order
  std::vector<std::string> lines;   // every other line from the client

 private:
  int listen_ = -1;
  int client_ = -1;
  int port_ = 0;
  std::string partial_;
};

}  // namespace vantro::linktest
