// Reading and playing key scripts.
#include "platform/headless/keyscript.h"
#include "platform/text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace vantro::platform {

namespace {

// Turns script text into a queue of steps and plays it back as keyboard input. Loading reads the
// file whole and parses it line by line, and one bad line rejects the script. Playback is driven
// by ReadKey: each call first runs the waits, screenshots, dumps and quit at the front of the
// queue, then hands over at most one key. A wait stays at the front until the program's clock
// passes its end, so a script advances only as often as the program reads keys. NextStepIn looks
// at the same front step to tell a host how long it may sleep.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The PC keyboard's Alt scan codes of the letters, A to Z.
constexpr unsigned char kAltScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// One row of the key table. When plain is set it is the key text itself and scan is unused; when
// it is null the key text is built from scan by ExtendedKey.
struct Named {
  const char* name;
  const char* plain;  // a plain key, or null for an extended one
  char scan;
};

// Names are in lower case because NamedKey lowers its input before comparing; a name with a
// capital here would not match.
const Named kNamedKeys[] = {
    {"enter", "\r", 0},
    {"esc", "\x1b", 0},
    {"tab", "\t", 0},
    {"bksp", "\b", 0},
    {"space", " ", 0},
    {"f1", nullptr, scan::kF1},
    {"f2", nullptr, scan::kF2},
    {"f3", nullptr, scan::kF3},
    {"f4", nullptr, scan::kF4},
    {"f5", nullptr, scan::kF5},
    {"f6", nullptr, scan::kF6},
    {"f7", nullptr, scan::kF7},
    {"f8", nullptr, scan::kF8},
    {"f9", nullptr, scan::kF9},
    {"f10", nullptr, scan::kF10},
    {"up", nullptr, scan::kUp},
    {"down", nullptr, scan::kDown},
    {"left", nullptr, scan::kLeft},
    {"right", nullptr, scan::kRight},
    {"pgup", nullptr, scan::kPgUp},
    {"pgdn", nullptr, scan::kPgDn},
    {"home", nullptr, scan::kHome},
    {"end", nullptr, scan::kEnd},
    {"ins", nullptr, scan::kIns},
    {"del", nullptr, scan::kDel},
    {"ctrl-pgup", nullptr, scan::kCtrlPgUp},
    {"ctrl-pgdn", nullptr, scan::kCtrlPgDn},
};

// Accepts a number of seconds with blanks around it and writes *seconds only on success.
bool ParseSeconds(std::string_view text, double* seconds) {
  std::string number(Trim(text));
  if (number.empty()) return false;
  char* end = nullptr;
  // strtod reports a range error only through errno and does not clear it, so an older value has
  // to be wiped first.
  errno = 0;
  double value = std::strtod(number.c_str(), &end);
  // The end check rejects trailing text such as "2.5s". Writing the test as !(value >= 0) turns
  // away NaN as well as negative numbers, since a comparison with NaN is false.
  if (errno != 0 || end != number.c_str() + number.size() || !(value >= 0)) return false;
  *seconds = value;
  return true;
}

// One line of a script, appended to *steps; false and *problem when it is not understood.
bool ParseLine(std::string_view line, std::vector<ScriptStep>* steps, std::string* problem) {
  // Text that is not wholly enclosed in brackets is typed literally, one step per byte, so "a<b"
  // gives three keys and a lone "<" is a key too. An empty line adds no step.
  if (line.size() < 2 || line.front() != '<' || line.back() != '>') {
    for (char c : line) steps->push_back({ScriptStep::Key, std::string(1, c), 0});
    return true;
  }
  std::string_view body = line.substr(1, line.size() - 2);
  // Without a blank, space is npos, and the substr below then takes the whole body as the word.
  size_t space = body.find_first_of(" \t");
  std::string word = Lower(body.substr(0, space));
  std::string_view argument = space == std::string_view::npos ? "" : Trim(body.substr(space));
  if (word == "wait") {
    double seconds = 0;
    if (!ParseSeconds(argument, &seconds)) {
      *problem = "<wait SECONDS> needs a number of seconds, found \"" + std::string(line) + "\"";
      return false;
    }
    steps->push_back({ScriptStep::Wait, "", seconds});
    return true;
  }
  if (word == "shot" || word == "dump") {
    if (argument.empty()) {
      *problem = "<" + word + " FILE> needs a file name";
      return false;
    }
    // Only the command word was lowered; the file name keeps its case and its inner blanks.
    steps->push_back(
        {word == "shot" ? ScriptStep::Shot : ScriptStep::Dump, std::string(argument), 0});
    return true;
  }
  // With an argument, as in "<quit now>", this does not match and the line ends up as an unknown
  // token.
  if (word == "quit" && argument.empty()) {
    steps->push_back({ScriptStep::Quit, "", 0});
    return true;
  }
  // The whole body is looked up, not just its first word, so "<Enter x>" is refused instead of
  // being taken for Enter.
  if (auto key = NamedKey(body)) {
    steps->push_back({ScriptStep::Key, *key, 0});
    return true;
  }
  *problem = "unknown token " + std::string(line);
  return false;
}

}  // namespace

// Tries the table first, then the Alt and Ctrl letter patterns.
std::optional<std::string> NamedKey(std::string_view name) {
  std::string lower = Lower(name);
  for (const Named& key : kNamedKeys) {
    if (lower == key.name) return key.plain ? std::string(key.plain) : ExtendedKey(key.scan);
  }
  // The length test leaves exactly one character after the prefix and the letter test keeps the
  // table index within 0 to 25: "alt-x" gives 'x' - 'a' = 23.
  if (lower.size() == 5 && lower.rfind("alt-", 0) == 0 &&
      std::isalpha(static_cast<unsigned char>(lower[4])))
    return ExtendedKey(static_cast<char>(kAltScan[lower[4] - 'a']));
  // Control characters count from 1 for A, so "ctrl-c" gives 3 and "ctrl-m" gives 13, the same
  // text as Enter.
  if (lower.size() == 6 && lower.rfind("ctrl-", 0) == 0 &&
      std::isalpha(static_cast<unsigned char>(lower[5])))
    return std::string(1, static_cast<char>(lower[5] - 'a' + 1));
  return std::nullopt;
}

// Collects the steps of all lines and returns them only when each line was understood; `error` may
// be null.
std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view text,
                                                      const std::string& source_name,
                                                      std::string* error) {
  std::vector<ScriptStep> steps;
  int line_number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The rest after the last newline is empty and ends the loop, so a final newline does not
    // count as one more line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    // Scripts with CR LF line ends work too; a CR left in place would hide the closing bracket
    // from ParseLine and be typed as a key.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string problem;
    if (!ParseLine(line, &steps, &problem)) {
      if (error) *error = source_name + " line " + std::to_string(line_number) + ": " + problem;
      return std::nullopt;
    }
  }
  return steps;
}

std::optional<std::vector<ScriptStep>> LoadKeyScript(const std::string& path, std::string* error) {
  // Binary mode hands the bytes over as they are; ParseKeyScript deals with the line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A stream that fails to open need not set errno, so zero is reported as a missing file.
    if (error) *error = path + ": " + std::strerror(errno != 0 ? errno : ENOENT);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseKeyScript(text.str(), path, error);
}

ScriptKeyboard::ScriptKeyboard(std::vector<ScriptStep> steps, const Clock& clock,
                               const Surface& screen)
    : steps_(steps.begin(), steps.end()), clock_(clock), screen_(screen) {
  last_reading_ = clock_.SecondsSinceMidnight();
}

// Makes a time that keeps growing out of a clock that restarts at midnight. A reading more than
// half a day (43200 s) below the last one counts as a new day: after 86399, a reading of 1 returns
// 86401. Smaller backward steps are taken as clock corrections and add no day. The day change is
// noticed only if Now is called often enough to see the drop.
double ScriptKeyboard::Now() const {
  double reading = clock_.SecondsSinceMidnight();
  if (reading < last_reading_ - 43200) day_offset_ += 86400;  // past midnight
  last_reading_ = reading;
  return reading + day_offset_;
}

void ScriptKeyboard::RunDueSteps() {
  while (!steps_.empty() && steps_.front().kind != ScriptStep::Key) {
    const ScriptStep& step = steps_.front();
    switch (step.kind) {
      case ScriptStep::Wait:
        if (!wait_until_) wait_until_ = Now() + step.seconds;
        if (Now() < *wait_until_) return;
        wait_until_.reset();
        break;
      case ScriptStep::Shot:
        if (!WritePng(screen_.Render(), step.text))
          std::fprintf(stderr, "vantro: cannot write the screenshot %s\n", step.text.c_str());
        break;
      case ScriptStep::Dump: {
        std::ofstream out(step.text, std::ios::binary);
        out << screen_.TextDump();
        if (!out)
          std::fprintf(stderr, "vantro: cannot write the text dump %s\n", step.text.c_str());
        break;
      }
      case ScriptStep::Quit:
        steps_.clear();
        throw ExitRequest{};
      case ScriptStep::Key:
        break;
    }
    steps_.pop_front();
  }
}

std::string ScriptKeyboard::ReadKey() {
  // Counted before the steps run, so a read that returns no key or throws for <quit> counts as
  // well.
  ++reads_;
  RunDueSteps();
  if (steps_.empty() || steps_.front().kind != ScriptStep::Key) return {};
  // The text is moved out first because pop_front destroys the step that holds it.
  std::string key = std::move(steps_.front().text);
  steps_.pop_front();
  return key;
}

// Does not run anything itself. A shot, dump, quit or key at the front gives 0, as does a wait not
// yet begun, so the host returns and the next ReadKey can act on it.
double ScriptKeyboard::NextStepIn() const {
  if (steps_.empty()) return -1;
  // A step not yet begun is begun by the next ReadKey.
  if (steps_.front().kind != ScriptStep::Wait || !wait_until_) return 0;
  double left = *wait_until_ - Now();
  return left > 0 ? left : 0;
}

}  // namespace vantro::platform
