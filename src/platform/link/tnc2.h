// The TNC the program sees behind every link: a TNC-2 with a command mode ("cmd:" prompt
// after each command) and a converse mode, where each line typed becomes one packet from
// MYCALL to the UNPROTO destination through its path.  It keeps the settings the program
// sends and answers queries of them; monitoring, the path display (MRPT), echo and the line
// feed after a carriage return (LFADD) work as on the real TNC.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_framer.h"
#include "platform/link/ax25.h"
#include "platform/link/protocol.h"

namespace vantro::platform::link {

class Tnc2 {
 public:
  Tnc2();

  // The program's bytes: commands, converse lines, Ctrl-C.
  void Take(std::string_view bytes);
  // What the TNC says back (echo, answers, prompts) since the last call.
  std::string TakeOutput();
  // The packets typed in converse mode since the last call.
  std::vector<Packet> TakePackets();

  // The monitored line of a heard packet with its line end; empty when monitoring is off.
  std::string MonitorLine(const Heard& heard) const;

  bool converse() const { return converse_; }
  bool monitoring() const { return Flag("MONITOR"); }
  // The call once the program has set it (empty before).
  std::string station_call() const { return call_set_ ? AddressText(mycall_) : std::string(); }
  const Address& mycall() const { return mycall_; }
  const Address& destination() const { return destination_; }
  const std::vector<Address>& path() const { return path_; }
  const std::string& alias() const { return alias_; }
  // A setting by its full name ("ECHO", "PACLEN"), as the TNC would show it.
  std::string Setting(const std::string& name) const;

 private:
  void TakeChar(char c);
  void Converse(bool on);
  void EndOfLine();
  void Command(const std::string& line);
  std::string Execute(const std::string& name, const std::string& args);
  std::string UnprotoCommand(const std::string& args);
  void SendLine();
  bool Flag(const std::string& name) const;
  int PacketLength() const;
  std::string LineEnd() const;
  void Prompt(const std::string& answer);

  bool converse_ = true;
  LineFramer line_{{.most_line = std::numeric_limits<size_t>::max()}};  // being typed
  std::string output_;
  std::vector<Packet> packets_;
  std::map<std::string, std::string> settings_;
  Address mycall_;
  bool call_set_ = false;
  std::string alias_;
  Address destination_;
  std::vector<Address> path_;
};

}  // namespace vantro::platform::link
