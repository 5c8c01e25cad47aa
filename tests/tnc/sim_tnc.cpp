// The test TNC.
#include "tnc/sim_tnc.h"

#include <cctype>
#include <sstream>
#include <utility>

namespace vantro::test {

namespace {

// Plays the TNC's end of the serial line. Bytes the program writes pass through Send to Take,
// which builds a line and, at each carriage return, runs it as a command or records it as a
// packet, depending on the mode. Replies gather in a buffer and reach the program only when Pump
// delivers them. Commands change the public settings, which tests may also set directly, and each
// packet copies the settings in force when it leaves.
constexpr char kCtrlC = 3;
constexpr std::string_view kPrompt = "cmd:";

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The TNC-2 command names with the least number of letters that select each.
struct CommandName {
  std::string_view name;
  size_t least;
};
constexpr CommandName kCommands[] = {
    {"AUTOLF", 2},   {"AX25L2V2", 4}, {"BBSMSGS", 4},  {"BEACON", 1},   {"BKONDEL", 2},
    {"BTEXT", 2},    {"CONVERSE", 4}, {"DIGIPEAT", 3}, {"DISCONNE", 1}, {"ECHO", 1},
    {"EXPERT", 3},   {"FLOW", 2},     {"HEADERLN", 3}, {"K", 1},        {"LFADD", 2},
    {"MAXFRAME", 3}, {"MCOM", 4},     {"MCON", 4},     {"MONITOR", 3},  {"MRPT", 2},
    {"MSTAMP", 3},   {"MYALIAS", 3},  {"MYCALL", 2},   {"NEWMODE", 3},  {"PACLEN", 4},
    {"SCREENLN", 3}, {"TXDELAY", 2},  {"UNPROTO", 2},
};

// A word matches when it is a prefix of the name and has at least the required letters: "CONV"
// gives CONVERSE, but "CON" gives nothing. A word longer than the stored name fails too, so
// "DISCONNECT" does not match DISCONNE.
std::string_view FullName(std::string_view word) {
  for (const CommandName& c : kCommands) {
    if (word.size() >= c.least && c.name.substr(0, word.size()) == word) return c.name;
  }
  return {};
}

bool IsOn(std::string_view arg) {
  return Upper(arg) == "ON";
}

}  // namespace

void SimTnc::Hear(std::string_view monitored_line) {
  if (dead) return;
  Output(monitored_line);
  Output("\r\n");
}

std::vector<SimTnc::Packet> SimTnc::SentStartingWith(std::string_view head) const {
  std::vector<Packet> found;
  for (const Packet& p : sent) {
    if (p.info.substr(0, head.size()) == head) found.push_back(p);
  }
  return found;
}

void SimTnc::Pump() {
  if (output_.empty()) return;
  Deliver(output_);
  output_.clear();
}

void SimTnc::Send(std::string_view bytes) {
  // Recorded before the dead check, so a test can still see what was sent to a silent TNC.
  written += bytes;
  if (dead) return;
  for (char c : bytes) Take(c);
}

void SimTnc::Take(char c) {
  if (c == kCtrlC) {
    converse_ = false;
    // Ctrl-C throws away a half-typed line, so its text cannot run into the next command.
    line_.clear();
    Output("\r\n");
    Output(kPrompt);
    return;
  }
  if (c != '\r') {
    // Line feeds are dropped without echo, so CR LF ends one line, not two.
    if (c == '\n') return;
    if (c == '\b') {
      if (!line_.empty()) line_.pop_back();
    } else {
      line_ += c;
    }
    if (echo) Output(std::string(1, c));
    return;
  }
  if (echo) Output("\r\n");
  // Takes the line and leaves the buffer empty for the next one, whichever branch follows.
  const std::string line = std::exchange(line_, std::string());
  if (!converse_) {
    Command(line);
    return;
  }
  if (line.empty()) return;
  sent.push_back({clock_.SecondsSinceMidnight(), mycall, unproto_destination, unproto_path, line});
}

void SimTnc::Command(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::string args;
  std::getline(in >> std::ws, args);
  if (word.empty()) {
    Output(kPrompt);
    return;
  }
  // Keeps unrecognised lines too; those are also added to `unknown`.
  commands.push_back(line);
  const std::string_view name = FullName(Upper(word));
  if (name.empty()) {
    unknown.push_back(line);
    Output("?EH\r\n");
  } else if (name == "CONVERSE" || name == "K") {
    converse_ = true;
    return;  // no prompt in converse mode
  } else if (name == "UNPROTO") {
    if (args.empty()) {
      Output("UNPROTO " + unproto_destination +
             (unproto_path.empty() ? "" : " VIA " + unproto_path) + "\r\n");
    } else {
      std::istringstream a(Upper(args));
      std::string via;
      // "APRS VIA WIDE,GATE" sets the destination to APRS and the path to "WIDE,GATE". Because the
      // old path is cleared first, "APRS" alone leaves no path.
      a >> unproto_destination >> via;
      unproto_path.clear();
      if (via == "VIA") std::getline(a >> std::ws, unproto_path);
    }
  } else if (name == "MYCALL") {
    if (args.empty()) {
      Output("MYCALL " + mycall + "\r\n");
    } else {
      mycall = Upper(args);
    }
  } else if (name == "MYALIAS") {
    myalias = Upper(args);
  } else if (name == "ECHO") {
    echo = IsOn(args);
  } else if (name == "MONITOR") {
    // Both forms switch monitoring on: "MON ON" and a nonzero level such as "MON 2".
    monitor = IsOn(args) ||
              (!args.empty() && std::isdigit(static_cast<unsigned char>(args[0])) && args != "0");
  } else if (name == "BTEXT") {
    beacon_text = args;
  }
  // Recognised commands without a branch above change nothing and just get the prompt.
  Output(kPrompt);
}

}  // namespace vantro::test
