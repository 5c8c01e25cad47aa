// Dire Wolf's decode_aprs, run for real as an independent reader of packets: monitored lines
// go in on standard input, its report on each comes back with the numbers picked out.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::testing {

// What decode_aprs said about one line.
struct AprsReading {
  std::string text;  // its whole report, colours removed
  bool has_position = false;
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, WEST positive, as the program keeps them
  std::optional<int> speed_mph;
  std::optional<int> course;
  std::optional<int> altitude_feet;
  std::optional<double> range_miles;
  std::optional<double> wind_mph;  // a weather report's wind
  std::optional<int> wind_direction;
  char overlay = '\0';   // the overlay character it names, if any
  bool invalid = false;  // it reported something "Invalid"
};

// A record's latitude ("DDMM.mmN", degree_digits 2) or longitude ("DDDMM.mmW", 3) in degrees,
// west positive as the readings are; digits hidden by the sender read as 0.
inline double RecordFieldDegrees(std::string_view field, int degree_digits) {
  std::string digits(field);
  for (char& ch : digits) {
    if (ch == ' ') ch = '0';
  }
  const double degrees = std::stod(digits.substr(0, static_cast<size_t>(degree_digits)));
  const double minutes = std::stod(digits.substr(static_cast<size_t>(degree_digits), 5));
  const char h = digits.back();
  const double value = degrees + minutes / 60;
  return h == 'S' || h == 'E' ? -value : value;
}

inline bool DecodeAprsAvailable() {
  return std::system("command -v decode_aprs >/dev/null 2>&1") == 0;
}

inline AprsReading ReadReport(const std::string& report) {
  AprsReading r;
  r.text = report;
  r.invalid = report.find("Invalid") != std::string::npos;
  std::smatch m;
  static const std::regex position(R"(([NS]) (\d+) ([\d.]+), ([EW]) (\d+) ([\d.]+))");
  if (std::regex_search(report, m, position)) {
    r.has_position = true;
    r.latitude = std::stod(m[2]) + std::stod(m[3]) / 60;
    if (m[1] == "S") r.latitude = -r.latitude;
    r.longitude = std::stod(m[5]) + std::stod(m[6]) / 60;
    if (m[4] == "E") r.longitude = -r.longitude;
  }
  static const std::regex speed(R"((\d+) MPH)"), course(R"(course (\d+))"),
      altitude(R"(alt (-?\d+) ft)"), range(R"(range=([\d.]+))"), overlay(R"(w/overlay (\S))");
  if (std::regex_search(report, m, speed)) r.speed_mph = std::stoi(m[1]);
  if (std::regex_search(report, m, course)) r.course = std::stoi(m[1]);
  if (std::regex_search(report, m, altitude)) r.altitude_feet = std::stoi(m[1]);
  if (std::regex_search(report, m, range)) r.range_miles = std::stod(m[1]);
  if (std::regex_search(report, m, overlay)) r.overlay = m[1].str()[0];
  static const std::regex wind(R"(wind ([\d.]+) mph, direction (\d+))");
  if (std::regex_search(report, m, wind)) {
    r.wind_mph = std::stod(m[1]);
    r.wind_direction = std::stoi(m[2]);
  }
  return r;
}

// Runs decode_aprs once over all the lines and returns its report on each, in order.
inline std::vector<AprsReading> DecodeAprs(const std::vector<std::string>& lines) {
  char in_name[] = "/tmp/vantro-decode-aprs-XXXXXX";
  const int fd = mkstemp(in_name);
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream in(in_name, std::ios::binary);
    for (const std::string& line : lines) in << line << "\n";
  }
  // decode_aprs colours its output; the escapes are removed before reading it.
  const std::string command =
      std::string("decode_aprs < ") + in_name + " 2>&1 | sed 's/\\x1b\\[[0-9;]*[A-Za-z]//g'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  std::remove(in_name);

  // Each report starts with the line echoed back on a line of its own.
  std::vector<AprsReading> readings;
  size_t from = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t at = output.find(lines[i] + "\n", from);
    if (at == std::string::npos) {
      readings.push_back(ReadReport(""));
      continue;
    }
    const size_t start = at + lines[i].size() + 1;
    size_t end = output.size();
    if (i + 1 < lines.size()) {
      const size_t next = output.find(lines[i + 1] + "\n", start);
      if (next != std::string::npos) end = next;
    }
    readings.push_back(ReadReport(output.substr(start, end - start)));
    from = start;
  }
  return readings;
}

}  // namespace vantro::testing
