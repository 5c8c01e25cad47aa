// A program on the test platform whose working directory is a copy of the shipped template
// data/ (map lists, maps, lookup files), with helpers to read the shipped files directly.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/station.h"
#include "core/program.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/view.h"

namespace vantro::testing {

inline std::filesystem::path ShippedData() {
  return std::filesystem::path(VANTRO_SOURCE_DIR) / "data";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a file without their CR LF.
inline std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// View centres on land, a grid over the area each shipped list is made for, by list name
// ("MAPLIST.VNT"); latitude and longitude (west positive).
inline std::map<std::string, std::vector<std::pair<float, float>>> LandCentres() {
  std::map<std::string, std::vector<std::pair<float, float>>> centres;
  for (const std::string& line :
       Lines(std::filesystem::path(VANTRO_FIXTURES) / "geo" / "land_points.txt")) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string list;
    float lat = 0, lon = 0;
    in >> list >> lat >> lon;
    centres["MAPLIST." + list].emplace_back(lat, lon);
  }
  return centres;
}

class ShippedStation : public Station {
 public:
  ShippedStation() : Station({.dir = Dir::kEmpty}) {
    std::filesystem::copy(ShippedData(), tp.dir, std::filesystem::copy_options::recursive);
  }

  // Reads a shipped list with its own default view, as after "ChgMpLst".
  void LoadList(const std::string& name) {
    p.core.MapListName = name;
    LoadMapList(p, true);
  }

  // Loads the map of entry i into slot 0 (the program's own map reader) and returns the slot.
  const MapSlot& LoadEntry(int i) {
    p.maps.CurrentEntry = i;
    p.maps.NextSlot = 0;
    p.core.ErrorFlag = 0;
    LoadMapFile(p);
    return p.maps.Slots[0];
  }

  // The entry the hierarchy chooses for a view, by the program's own coverage test: the last
  // covering one, or 1.
  int ChosenEntry(float lat, float lon, float range) {
    p.view.MapCenterLat = lat;
    p.view.MapCenterLon = lon;
    p.view.ViewRange = range;
    p.view.CosLat = std::cos(lat / kRadiansPerDegree);
    int chosen = 1;
    for (int i = 1; i <= p.maps.MapCount; ++i)
      if (EntryCoversView(p, i)) chosen = i;
    return chosen;
  }

  std::string EntryName(int i) const { return Trimmed(p.maps.MapEntries[i].Name); }
};

}  // namespace vantro::testing
