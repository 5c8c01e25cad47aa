// The lookup files and folders of the template: the DX prefix table, the NWS sites, the
// sample RESTORE.TNC and the empty working folders.
#include <cmath>
#include <sstream>

#include "shipped_data.h"

namespace vantro::testing {
namespace {

struct Prefix {
  std::string prefix;  // 3 characters, blank padded
  int lat = 0, lon = 0;
};

// dxcalls.dat as the DX-cluster lookup reads it: a prefix and two numbers a line up to "END".
std::vector<Prefix> ReadDxCalls() {
  std::vector<Prefix> table;
  for (const std::string& line : Lines(ShippedData() / "dxcalls.dat")) {
    std::istringstream in(line);
    std::string prefix, lat, lon;
    std::getline(in, prefix, ',');
    std::getline(in, lat, ',');
    std::getline(in, lon);
    if (prefix == "END") break;
    EXPECT_LE(prefix.size(), 3u) << line;
    prefix.resize(3, ' ');
    table.push_back({prefix, std::stoi(lat), std::stoi(lon)});
    EXPECT_EQ(std::to_string(table.back().lat) + "," + std::to_string(table.back().lon),
              lat + "," + lon)
        << "whole degrees only: " << line;
  }
  return table;
}

// The lookup rule: the last entry whose prefix (up to its first blank) is not greater than
// the key's characters of the same length; both numbers 0 means no position.
std::pair<int, int> Lookup(const std::vector<Prefix>& table, const std::string& key) {
  std::pair<int, int> found{0, 0};
  for (const Prefix& e : table) {
    const size_t blank = e.prefix.find(' ');
    const size_t n = blank == std::string::npos ? 3 : blank;
    if (e.prefix.substr(0, n) > key.substr(0, n)) break;
    found = {e.lat, e.lon};
  }
  return found;
}

TEST(DxCallsTest, AnAscendingTableThatFitsAndEndsWithEnd) {
  const std::vector<Prefix> table = ReadDxCalls();
  EXPECT_LE(table.size(), 451u);
  EXPECT_GT(table.size(), 200u);
  for (size_t i = 1; i < table.size(); ++i)
    EXPECT_LT(table[i - 1].prefix, table[i].prefix) << table[i].prefix;
  bool ends = false;
  for (const std::string& line : Lines(ShippedData() / "dxcalls.dat"))
    ends = ends || line.starts_with("END");
  EXPECT_TRUE(ends);
}

TEST(DxCallsTest, CallsFindTheirCountry) {
  const std::vector<Prefix> table = ReadDxCalls();
  struct Case {
    const char* key;  // as the spot decoding builds it: "#" or "*" and the district digit
                      // for US and Canadian calls, otherwise the call itself
    double lat, lon;  // roughly where the station is (longitude west positive)
    double within;    // degrees
  } cases[] = {
      {"#1", 43, 71, 4},          {"#6", 37, 120, 4},           {"*3", 45, 79, 4},
      {"*7", 50, 123, 4},         {"JA1ABC   ", 36, -138, 6},   {"G4ABC    ", 53, 1, 5},
      {"DL1ABC   ", 51, -10, 5},  {"VK2ABC   ", -28, -145, 15}, {"ZL1ABC   ", -40, -175, 6},
      {"PY1ABC   ", -12, 50, 15}, {"LU1ABC   ", -36, 63, 12},   {"UA3ABC   ", 55, -40, 15},
      {"KH6ABC   ", 20, 157, 20}, {"KL7ABC   ", 61, 150, 10},   {"EA4ABC   ", 40, 4, 5},
      {"ZS6ABC   ", -29, -25, 8}, {"OH2ABC   ", 62, -25, 8},    {"OK1ABC   ", 50, -15, 5},
  };
  for (const Case& c : cases) {
    auto [lat, lon] = Lookup(table, c.key);
    EXPECT_FALSE(lat == 0 && lon == 0) << c.key;
    EXPECT_LE(std::hypot(lat - c.lat, (lon - c.lon) * std::cos(c.lat / 57.3)), c.within)
        << c.key << " lands at " << lat << " " << lon;
  }
}

TEST(NwsSitesTest, FixedColumnsWithPositionsInDegreesAndMinutes) {
  const std::vector<std::string> lines = Lines(ShippedData() / "NWSposns.dat");
  ASSERT_GT(lines.size(), 1000u);
  bool bwi = false;
  for (const std::string& line : lines) {
    ASSERT_GE(line.size(), 20u) << line;
    // Columns 1-5 identifier, 8-11 latitude DDMM, 13-17 longitude DDDMM, 20- name.
    const std::string lat = line.substr(7, 4), lon = line.substr(12, 5);
    EXPECT_EQ(line.substr(5, 2), "  ") << line;
    EXPECT_EQ(lat.find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_EQ(lon.find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_LT(std::stoi(lat.substr(2)), 60) << line;
    EXPECT_LT(std::stoi(lon.substr(3)), 60) << line;
    if (line.starts_with("KBWI ")) {
      bwi = true;
      EXPECT_EQ(lat, "3910");   // 39.17 N
      EXPECT_EQ(lon, "07641");  // 76.68 W
      EXPECT_NE(line.find("Baltimore"), std::string::npos);
    }
  }
  EXPECT_TRUE(bwi);
}

TEST(TemplateTest, RestoreTncAndTheEmptyWorkingFolders) {
  const std::vector<std::string> restore = Lines(ShippedData() / "RESTORE.TNC");
  ASSERT_GE(restore.size(), 2u);
  // The first line is skipped by the quit sequence; the rest are sent as TNC commands, so
  // none of them may be an explanation meant for the reader.
  for (size_t i = 1; i < restore.size(); ++i) {
    EXPECT_FALSE(restore[i].empty()) << "line " << i + 1;
    EXPECT_EQ(restore[i].find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
        << "line " << i + 1 << ": " << restore[i];
  }
  for (const char* folder : {"BAKS", "HSTS", "LOGS"})
    EXPECT_TRUE(std::filesystem::is_directory(ShippedData() / folder)) << folder;
  uintmax_t size = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(ShippedData()))
    if (f.is_regular_file()) size += f.file_size();
  EXPECT_LT(size, 25u * 1000 * 1000);
}

}  // namespace
}  // namespace vantro::testing
