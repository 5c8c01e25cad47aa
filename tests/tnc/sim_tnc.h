// A small TNC-2-style TNC for the tests, attached as the program's TNC channel.
//
// It has a command mode with a "cmd:" prompt and a converse mode.  In command mode it takes
// the commands the station sends (in their TNC-2 abbreviations), answers the UNPROTO and
// MYCALL queries, prints "?EH" for anything else and keeps every command line it got.  "CONV"
// (or "K") enters converse mode, where every line is sent as a packet from MYCALL to the
// UNPROTO destination and path, and is recorded with the time it left.  Ctrl-C returns to
// command mode.  The test makes it hear packets (monitored lines) and can switch it off, so
// that it takes everything and answers nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"

namespace vantro::test {

class SimTnc : public platform::SerialChannel {
 public:
  struct Packet {
    double time = 0;  // seconds since midnight when it was sent
    std::string source, destination, path, info;
  };

  explicit SimTnc(const platform::Clock& clock, size_t buffer_size = 2048)
      : SerialChannel(buffer_size), clock_(clock) {}

  // Makes the TNC report a heard packet, as its monitor does ("SRC>DEST,PATH:info").
  void Hear(std::string_view monitored_line);

  bool converse() const { return converse_; }
  // The packets sent whose information field starts with `head` (all when empty).
  std::vector<Packet> SentStartingWith(std::string_view head) const;

  // Settings as the TNC holds them.
  std::string mycall = "NOCALL";
  std::string myalias;
  std::string unproto_destination = "APRS";
  std::string unproto_path;
  std::string beacon_text;
  bool echo = true;
  bool monitor = false;
  // Switched off: takes everything, answers nothing, sends nothing.
  bool dead = false;

  std::string written;                // every byte the program wrote
  std::vector<std::string> commands;  // command lines, as typed
  std::vector<std::string> unknown;   // command lines it did not understand
  std::vector<Packet> sent;

 protected:
  void Pump() override;
  void Send(std::string_view bytes) override;

 private:
  void Take(char c);
  void Command(const std::string& line);
  void Output(std::string_view text) { output_ += text; }

  const platform::Clock& clock_;
  bool converse_ = false;
  std::string line_;    // the line being typed
  std::string output_;  // what the TNC has to say, handed over at the next Pump
};

}  // namespace vantro::test
