// The station of the persistence tests, and helpers for the CR LF files they read.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/screen_output.h"
#include "common/station.h"

namespace vantro::testing {

// The station of the persistence tests: the station's three folders beside the fixture maps,
// and a keyboard that fails the test when the program asks for more than it prepared.
struct FilingStation : Station {
  explicit FilingStation(platform::DisplayCaps caps = {})
      : Station(
            {.caps = caps, .station_folders = true, .when_out = NotingKeyboard::WhenOut::kFail}) {}
};

// A text split into its CR LF lines (the last line needs no end).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace vantro::testing
