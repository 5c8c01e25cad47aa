// The emulated TNC-2.
#include "platform/link/tnc2.h"
#include "platform/text.h"

#include <cctype>
#include <limits>
#include <sstream>
#include <utility>

namespace vantro::platform::link {

namespace {

// Plays a TNC-2 toward the program by running its bytes, one at a time, through a command mode and
// a converse mode. Take feeds each byte to TakeChar, which edits the line being typed; a carriage
// return hands that line to Command in command mode or to SendLine in converse mode. Answers
// gather in output_ and typed packets in packets_ until TakeOutput and TakePackets fetch and empty
// them. Commands change the settings, call and path that later packets, echoes and monitored lines
// go by.
constexpr char kCtrlC = 3;
constexpr char kBackspace = 8;
constexpr char kDelete = 127;
constexpr std::string_view kPrompt = "cmd:";
// A command line keeps its first characters; a converse line goes out at PACLEN characters.
constexpr LineLimits kCommandLine{.most_line = 256};
// The framer sets no limit here because TakeChar cuts converse lines itself, at a PACLEN that may
// change while the program runs.
constexpr LineLimits kConverseLine{.most_line = std::numeric_limits<size_t>::max()};

// TNC-2 commands and how many letters select each.  Commands of other TNC families that the
// program may send ("ALFP", "~a") are not among them and get "?EH", as on a TNC-2.
struct CommandName {
  std::string_view name;
  size_t least;
};
constexpr CommandName kCommands[] = {
    {"AUTOLF", 2}, {"AX25L2V2", 2}, {"BBSMSGS", 3},  {"BEACON", 1},   {"BKONDEL", 2},
    {"BTEXT", 2},  {"CONNECT", 1},  {"CONVERSE", 4}, {"DIGIPEAT", 3}, {"DISCONNE", 1},
    {"ECHO", 1},   {"EXPERT", 3},   {"FLOW", 2},     {"HEADERLN", 3}, {"K", 1},
    {"LFADD", 2},  {"MAXFRAME", 3}, {"MCOM", 4},     {"MCON", 4},     {"MONITOR", 3},
    {"MRPT", 2},   {"MSTAMP", 3},   {"MYALIAS", 3},  {"MYCALL", 2},   {"NEWMODE", 3},
    {"PACLEN", 4}, {"SCREENLN", 3}, {"TXDELAY", 2},  {"UNPROTO", 2},
};

// The first match in table order wins, so both the order and the least counts matter: MY gives
// MYCALL because MYALIAS asks for three letters, and CON gives CONNECT because CONVERSE asks for
// four. The word must already be in upper case. An empty result means no such command.
std::string FullName(const std::string& word) {
  for (const CommandName& c : kCommands) {
    if (word.size() >= c.least && c.name.substr(0, word.size()) == word) return std::string(c.name);
  }
  return {};
}

// Execute lets these names take only what OnOffValue accepts; a name missing here would have its
// argument stored as free text.
bool IsOnOff(const std::string& name) {
  static const std::string_view kFlags[] = {
      "AUTOLF",   "AX25L2V2", "BBSMSGS", "BKONDEL", "DIGIPEAT", "ECHO",   "EXPERT",  "FLOW",
      "HEADERLN", "LFADD",    "MCOM",    "MCON",    "MRPT",     "MSTAMP", "NEWMODE", "MONITOR"};
  for (std::string_view f : kFlags) {
    if (f == name) return true;
  }
  return false;
}

// "on", "YES", "off", "NO"; monitor levels of other families ("MON 2") count as on.
bool OnOffValue(const std::string& args, std::string* value) {
  // A lone 0 is tested before the digit rule, so "MON 0" stores OFF while "MON 2" stores ON.
  // Rejected text leaves *value untouched.
  const std::string a = Upper(args);
  if (a == "ON" || a == "YES") {
    *value = "ON";
  } else if (a == "OFF" || a == "NO" || a == "0") {
    *value = "OFF";
  } else if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0]))) {
    *value = "ON";
  } else {
    return false;
  }
  return true;
}

}  // namespace

Tnc2::Tnc2() {
  // The state the program expects of its TNC: converse mode, monitoring with the path shown,
  // no echo.
  for (const auto& [name, value] :
       std::initializer_list<std::pair<const char*, const char*>>{{"MONITOR", "ON"},
                                                                  {"MRPT", "ON"},
                                                                  {"ECHO", "OFF"},
                                                                  {"LFADD", "OFF"},
                                                                  {"PACLEN", "128"},
                                                                  {"HEADERLN", "OFF"},
                                                                  {"MSTAMP", "OFF"},
                                                                  {"BEACON", "EVERY 0"}})
    settings_[name] = value;
  // Set directly and not through MYCALL, so call_set_ stays false and station_call() stays empty
  // until the program sends a call.
  mycall_.call = "NOCALL";
  destination_.call = "APRS";
}

// A name that was never set reads as empty, which Flag takes as off and PacketLength as 0.
std::string Tnc2::Setting(const std::string& name) const {
  auto it = settings_.find(name);
  return it == settings_.end() ? std::string() : it->second;
}

bool Tnc2::Flag(const std::string& name) const {
  return Setting(name) == "ON";
}

int Tnc2::PacketLength() const {
  // PACLEN 0 stands for the longest packet, kMaxInfo, not for an empty one.
  const int n = std::atoi(Setting("PACLEN").c_str());
  return n <= 0 ? static_cast<int>(kMaxInfo) : n;
}

std::string Tnc2::LineEnd() const {
  return Flag("LFADD") ? "\r\n" : "\r";
}

void Tnc2::Take(std::string_view bytes) {
  for (char c : bytes) TakeChar(c);
}

std::string Tnc2::TakeOutput() {
  return std::exchange(output_, std::string());
}

std::vector<Packet> Tnc2::TakePackets() {
  return std::exchange(packets_, {});
}

void Tnc2::TakeChar(char c) {
  if (c == kCtrlC) {
    // Ctrl-C drops a half-typed line without sending it, and the prompt follows even if command
    // mode was already on.
    Converse(false);
    line_.Clear();
    output_ += LineEnd();
    output_ += kPrompt;
    return;
  }
  if (c == '\r') {
    if (Flag("ECHO")) output_ += LineEnd();
    EndOfLine();
    return;
  }
  // The carriage return alone ends a line, so a CR LF pair does not count as two.
  if (c == '\n') return;
  if (c == kBackspace || c == kDelete) {
    if (line_.Rubout() && Flag("ECHO")) output_ += "\b \b";
    return;
  }
  if (Flag("ECHO")) output_ += c;
  line_.Take(std::string_view(&c, 1));
  // A full packet goes out at once, as the TNC does at PACLEN characters.
  if (converse_ && static_cast<int>(line_.partial_length()) >= PacketLength()) SendLine();
}

void Tnc2::Converse(bool on) {
  converse_ = on;
  line_.SetLimits(on ? kConverseLine : kCommandLine);
}

void Tnc2::EndOfLine() {
  if (converse_) {
    SendLine();
    return;
  }
  Command(line_.TakeAll());
}

// TakeChar also calls this when the text reaches PACLEN. With PACLEN 128 the 128th character sends
// the packet, and a carriage return right after it finds an empty line and adds no second packet.
void Tnc2::SendLine() {
  std::string text = line_.TakeAll();
  if (!text.empty()) packets_.push_back({mycall_, destination_, path_, std::move(text)});
}

void Tnc2::Prompt(const std::string& answer) {
  // One answer line (empty for most commands) and the prompt; with echo on, the echoed line
  // end already ended the command line.
  if (!answer.empty() || !Flag("ECHO")) output_ += answer + LineEnd();
  output_ += kPrompt;
}

void Tnc2::Command(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::string args;
  std::getline(in >> std::ws, args);
  while (!args.empty() && std::isspace(static_cast<unsigned char>(args.back()))) args.pop_back();
  if (word.empty()) {
    Prompt("");
    return;
  }
  const std::string name = FullName(Upper(word));
  if (name.empty()) {
    Prompt("?EH");
    return;
  }
  if (name == "CONVERSE" || name == "K") {
    Converse(true);  // no prompt in converse mode
    return;
  }
  Prompt(Execute(name, args));
}

// Returns the answer line for Prompt; empty means the command was taken and only the prompt
// follows. UNPROTO, MYCALL and MYALIAS keep their values outside settings_, so they must be
// handled before the general query and store below.
std::string Tnc2::Execute(const std::string& name, const std::string& args) {
  if (name == "UNPROTO") return UnprotoCommand(args);
  if (name == "MYCALL") {
    if (args.empty()) return "MYCALL " + AddressText(mycall_);
    Address call;
    if (!ParseAddress(args, &call)) return "?bad";
    mycall_ = call;
    call_set_ = true;
    return {};
  }
  if (name == "MYALIAS") {
    if (args.empty()) return "MYALIAS " + alias_;
    Address alias;
    if (!ParseAddress(args, &alias)) return "?bad";
    alias_ = AddressText(alias);
    return {};
  }
  if (name == "DISCONNE") return {};  // never connected
  if (name == "CONNECT") return args.empty() ? std::string() : "?not while monitoring only";
  if (args.empty()) return name + " " + Setting(name);
  if (IsOnOff(name)) {
    std::string value;
    if (!OnOffValue(args, &value)) return "?bad";
    settings_[name] = value;
    return {};
  }
  if (name == "PACLEN") {
    // The digit test turns away "-5" and also words, which atoi would read as 0. Storing the
    // number and not the text makes "007" read back as 7.
    const int n = std::atoi(args.c_str());
    if (!std::isdigit(static_cast<unsigned char>(args[0])) || n < 0 || n > 255) return "?bad";
    settings_[name] = std::to_string(n);
    return {};
  }
  settings_[name] = args.substr(0, kCommandLine.most_line);
  return {};
}

// "UNPROTO APRS VIA WIDE1-1,WIDE2-1", "UN SPCL V RELAY", "UNPROTO APRS".
std::string Tnc2::UnprotoCommand(const std::string& args) {
  if (args.empty()) {
    std::string answer = "UNPROTO " + AddressText(destination_);
    for (size_t i = 0; i < path_.size(); ++i)
      answer += (i == 0 ? " VIA " : ",") + AddressText(path_[i]);
    return answer;
  }
  std::string text = Upper(args);
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(text);
  std::string word;
  in >> word;
  // Destination and path are parsed into locals and stored only at the end, so a bad digipeater
  // late in the list leaves the old route whole. Without VIA the path stays empty, and "UNPROTO
  // APRS" therefore clears an earlier one.
  Address destination;
  if (!ParseAddress(word, &destination)) return "?bad";
  std::vector<Address> path;
  if (in >> word) {
    if (word != "VIA" && word != "V") return "?bad";
    while (in >> word) {
      Address digi;
      if (!ParseAddress(word, &digi) || path.size() == kMaxDigipeaters) return "?bad";
      path.push_back(digi);
    }
    if (path.empty()) return "?bad";
  }
  destination_ = destination;
  path_ = path;
  return {};
}

std::string Tnc2::MonitorLine(const Heard& heard) const {
  if (!monitoring()) return {};
  return MonitorText(heard, Flag("MRPT")) + LineEnd();
}

}  // namespace vantro::platform::link
