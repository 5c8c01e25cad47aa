// Recorded TNC sessions as the tests and benchmarks keep them: each line an optional delay in
// seconds and a tab, then the monitored line; empty lines and "#" lines are notes.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::testing {

struct SessionLine {
  double delay = 0;  // seconds after the line before
  std::string line;  // the monitored line, without its line end
};

// A fixture file's text, as it is on disk.
inline std::string ReadFixture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<SessionLine> ParseSession(std::string_view text) {
  std::vector<SessionLine> lines;
  std::istringstream in{std::string(text)};
  std::string entry;
  while (std::getline(in, entry)) {
    if (entry.empty() || entry[0] == '#') continue;
    SessionLine s;
    if (size_t tab = entry.find('\t'); tab != std::string::npos) {
      s.delay = std::stod(entry.substr(0, tab));
      entry.erase(0, tab + 1);
    }
    s.line = entry;
    lines.push_back(s);
  }
  return lines;
}

}  // namespace vantro::testing
