// Dire Wolf's decode_aprs as an independent reader of the messages the station sends: the
// monitored lines go in on its standard input, and what it says of each message, ack or
// reject comes back as (kind, number, addressee, text).
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vantro::testing {

struct DecodedMessage {
  std::string kind;  // "message", "ack" or "rej"
  std::string number;
  std::string addressee;
  std::string text;  // the text line decode_aprs prints after a message

  bool operator==(const DecodedMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DecodedMessage& m) {
  return out << m.kind << " " << m.number << " for " << m.addressee << ": " << m.text;
}

inline bool DecodeAprsAvailable() {
  return ::system("command -v decode_aprs >/dev/null 2>&1") == 0;
}

// Runs decode_aprs on the lines; one entry per line that it read as a message.
inline std::vector<DecodedMessage> DecodeAprs(const std::vector<std::string>& lines) {
  char path[] = "/tmp/vantro-decode-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  ::close(fd);
  {
    std::ofstream in(path);
    for (const std::string& line : lines) in << line << "\n";
  }
  std::string output;
  const std::string command = std::string("decode_aprs < ") + path + " 2>&1";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  ::unlink(path);
  // Its colours are terminal escapes.
  output = std::regex_replace(output, std::regex("\x1b\\[[0-9;]*[A-Za-z]"), "");

  std::vector<DecodedMessage> found;
  const std::regex head(R"re((APRS Message|ACK message|REJ message) (\S*) ?for "([^"]*)")re");
  std::istringstream text(output);
  std::string line;
  while (std::getline(text, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, head)) continue;
    DecodedMessage d;
    d.kind = m[1] == "APRS Message" ? "message" : m[1] == "ACK message" ? "ack" : "rej";
    d.number = m[2];
    d.addressee = m[3];
    if (d.kind == "message") std::getline(text, d.text);
    found.push_back(d);
  }
  return found;
}

}  // namespace vantro::testing
