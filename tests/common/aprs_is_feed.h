// A made-up APRS-IS feed for the whole-program benchmarks: fixed stations, mobiles with course
// and speed, status texts and weather stations around Paris, as an APRS-IS filter of 100 km
// brings them; 400 stations at a time that keep coming and going.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace vantro::testing {

inline std::string Coordinate(double value, int degree_digits, char positive, char negative) {
  const char hemisphere = value >= 0 ? positive : negative;
  value = std::abs(value);
  const int degrees = static_cast<int>(value);
  char text[20];
  std::snprintf(text, sizeof text, "%0*d%05.2f%c", degree_digits, degrees, (value - degrees) * 60,
                hemisphere);
  return text;
}

// A call of six characters at most, as an AX.25 address takes it: "DL4ABC", "F7XYZ-9".
inline std::string Call(int station) {
  const int q = station / 10;
  std::string suffix = {static_cast<char>('A' + q % 26), static_cast<char>('A' + q / 26 % 26),
                        static_cast<char>('A' + q / 676 % 26)};
  if (station % 3 != 0) return "DL" + std::to_string(station % 10) + suffix;
  return "F" + std::to_string(station % 10) + suffix + "-9";
}

// The feed: fixed stations, mobiles with course and speed, status texts and weather stations
// around Paris, as an APRS-IS filter of 100 km brings them; one station leaves and a new one
// comes every 50 lines; none sends more than 95 lines (a heard-log cell holds 99).
inline std::vector<std::string> Feed(int count) {
  std::mt19937 rng(5);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto jitter = [&] { return std::uniform_real_distribution<double>(-0.01, 0.01)(rng); };
  std::vector<int> active;
  for (int i = 0; i < 400; ++i) active.push_back(i);
  int next = 400;
  std::map<int, int> sent;
  std::vector<std::string> lines;
  char info[200];
  for (int i = 0; static_cast<int>(lines.size()) < count; ++i) {
    if (i % 50 == 0) {
      active.erase(active.begin() + pick(static_cast<int>(active.size())));
      active.push_back(next++);
    }
    const int s = active[static_cast<size_t>(pick(static_cast<int>(active.size())))];
    if (sent[s] >= 95) continue;
    ++sent[s];
    const std::string lat = Coordinate(48.8 + (s * 37 % 100) / 100.0 + jitter(), 2, 'N', 'S');
    const std::string lon = Coordinate(2.3 + (s * 53 % 100) / 100.0 + jitter(), 3, 'E', 'W');
    switch (s % 4) {
      case 0:
        std::snprintf(info, sizeof info, "!%s/%s-Home station %d", lat.c_str(), lon.c_str(), s);
        break;
      case 1:
        std::snprintf(info, sizeof info, "@2014%02dz%s/%s>%03d/%03d/A=000120 Mobile", pick(60),
                      lat.c_str(), lon.c_str(), pick(360), pick(80));
        break;
      case 2:
        std::snprintf(info, sizeof info, ">Net tonight at %d on 145.500", 1900 + pick(4) * 30);
        break;
      default:
        std::snprintf(info, sizeof info, "=%s/%s_%03d/%03dg%03dt%03dr000p000P000h60b10149 WX",
                      lat.c_str(), lon.c_str(), pick(360), pick(20), pick(30), pick(90));
    }
    lines.push_back(Call(s) + ">APRS,TCPIP*,qAC,T2EU" + std::to_string(s % 5) + ":" + info);
  }
  return lines;
}

}  // namespace vantro::testing
