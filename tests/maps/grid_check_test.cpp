// The grid decoders against programs nobody here wrote: Maidenhead locators against Dire Wolf's
// decode_aprs (which reads a locator at the start of a status report), the national grid
// against proj's cs2cs with the national grid's own parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/decode_aprs.h"
#include "../plot/plot_fixture.h"
#include "maps/grid.h"

namespace vantro {
namespace {

using testing::PlotScreen;

bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` with `input` on its standard input and returns what it printed.
std::string Run(const std::string& command, const std::string& input) {
  const std::filesystem::path in =
      std::filesystem::temp_directory_path() / ("vantro_grid_" + std::to_string(::getpid()));
  std::ofstream(in) << input;
  std::string out;
  if (FILE* f = popen((command + " < " + in.string() + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
  }
  std::filesystem::remove(in);
  return out;
}

struct Centre {
  double lat = 0, lon = 0;  // north and WEST positive, as the program keeps them
};

// decode_aprs's centre of each locator, in the order given (none when it found no position).
std::vector<Centre> DireWolfCentres(const std::vector<std::string>& locators) {
  std::vector<std::string> lines;
  for (const std::string& loc : locators) lines.push_back("N0CALL>APRS:>" + loc + "/- status");
  std::vector<Centre> centres;
  for (const testing::AprsReading& r : testing::DecodeAprs(lines)) {
    if (!r.has_position || r.text.find("Grid square") == std::string::npos) continue;
    centres.push_back({r.latitude, r.longitude});
  }
  return centres;
}

// The position text "/DDMM.mmN/DDDMM.mmW" with blanks read as zeros.
Centre FromPositionText(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '0';
  Centre c;
  c.lat = std::stod(text.substr(1, 2)) + std::stod(text.substr(3, 5)) / 60;
  if (text[8] == 'S') c.lat = -c.lat;
  c.lon = std::stod(text.substr(10, 3)) + std::stod(text.substr(13, 5)) / 60;
  if (text[18] == 'E') c.lon = -c.lon;
  return c;
}

TEST(LocatorCheck, DecodedPositionsLieInTheSquareDireWolfCentres) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  // Both hemispheres, both sides of the date line and of Greenwich, 4 and 6 characters.
  const std::vector<std::string> locators = {"FM18",   "FM18LV", "QF56",   "QF56OD", "IO91",
                                             "IO91WM", "JJ00",   "JJ00AA", "II99XX", "AL01",
                                             "AL01AA", "RL91",   "RL91XX", "GG66",   "GG66RR",
                                             "RB32",   "BL11BH", "KP20LE", "FD55",   "RE78IR"};
  const std::vector<Centre> centres = DireWolfCentres(locators);
  ASSERT_EQ(centres.size(), locators.size());
  PlotScreen s;
  for (size_t i = 0; i < locators.size(); ++i) {
    const std::string& loc = locators[i];
    // Two jitter keys: the find command's and a received station's call.
    for (const char* key : {"ABCD", "K1PQ", "VK2 "}) {
      std::string position, symbol;
      int range = 0;
      ASSERT_TRUE(parseGdSq(s.p, "[" + loc + "]comment", 0, key, position, range, symbol)) << loc;
      const Centre mine = FromPositionText(position);
      // The squares are 2 by 1 degrees and the sub-squares 5 by 2.5 minutes; decode_aprs puts
      // its point in the middle, this program somewhere inside, so they differ by at most half
      // a square (and the hundredths the position text leaves out).
      const bool six = loc.size() == 6;
      const double half_lon = six ? 2.5 / 60 : 1, half_lat = six ? 1.25 / 60 : 0.5;
      const double slack = six ? 0.1 / 60 : 1.0 / 60;
      EXPECT_NEAR(mine.lon, centres[i].lon, half_lon + slack) << loc << " key " << key;
      EXPECT_NEAR(mine.lat, centres[i].lat, half_lat + slack) << loc << " key " << key;
      EXPECT_EQ(range, six ? 8 : 128);
      EXPECT_EQ(symbol, std::string(six ? "?" : "q") + "comment");
    }
  }
}

TEST(LocatorCheck, CursorLocatorHoldsThePointByDireWolf) {
  if (!testing::DecodeAprsAvailable()) GTEST_SKIP() << "decode_aprs is not installed";
  struct Point {
    float lat, lon;  // west positive
  };
  const std::vector<Point> points = {
      {38.5f, 76.5f},  {51.5f, 0.13f},  {-33.87f, -151.21f}, {64.1f, 21.9f},
      {-54.8f, 68.3f}, {21.3f, 157.8f}, {-41.3f, -174.8f},   {35.68f, -139.69f},
      {0.1f, -0.1f},   {-0.1f, 0.1f},   {65.6f, 168.1f},     {-18.1f, -178.4f},
      {50.0f, 2.0f},   {40.0f, -20.0f}, {-12.34f, 45.67f},   {59.99f, -179.99f}};
  std::vector<std::string> locators;
  for (const Point& pt : points) {
    std::string loc = LocatorOf(pt.lat, pt.lon);
    for (char& c : loc) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    locators.push_back(loc);
  }
  const std::vector<Centre> centres = DireWolfCentres(locators);
  ASSERT_EQ(centres.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // The point lies in the sub-square decode_aprs centres: within half of 5 by 2.5 minutes.
    EXPECT_NEAR(points[i].lon, centres[i].lon, 2.5 / 60 + 1e-4) << locators[i];
    EXPECT_NEAR(points[i].lat, centres[i].lat, 1.25 / 60 + 1e-4) << locators[i];
  }
}

// The national grid of cs2cs: "lon lat" (east positive) in, "easting northing" in metres out.
std::vector<std::pair<double, double>> Cs2cs(const std::vector<std::pair<float, float>>& points) {
  std::ostringstream input;
  input.precision(10);
  for (auto [lat, lon] : points) input << -lon << " " << lat << "\n";
  const std::string out =
      Run("cs2cs -f %.4f +proj=latlong +ellps=airy +to +proj=tmerc +lat_0=49 +lon_0=-2 "
          "+k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy",
          input.str());
  std::vector<std::pair<double, double>> en;
  std::istringstream lines(out);
  double e, n, z;
  while (lines >> e >> n >> z) en.emplace_back(e, n);
  return en;
}

TEST(NationalGridCheck, AgreesWithCs2csToTheMetre) {
  if (!HaveProgram("cs2cs")) GTEST_SKIP() << "cs2cs is not installed";
  // Across Great Britain: London, Edinburgh, Land's End, Sumburgh, Norwich, Aberdeen, Cardiff,
  // the Scillies, Stornoway, Dover, Belfast, Jersey (south of the false origin), the corners.
  struct Place {
    float lat, lon;
    const char* letters;
  };
  const std::vector<Place> places = {
      {51.5f, 0.13f, "TQ"},  {55.95f, 3.19f, "NT"},  {50.07f, 5.71f, "SW"}, {59.88f, 1.29f, "HU"},
      {52.63f, -1.3f, "TG"}, {57.15f, 2.09f, "NJ"},  {51.48f, 3.18f, "ST"}, {49.92f, 6.3f, "SV"},
      {58.21f, 6.39f, "NB"}, {51.13f, -1.31f, "TR"}, {54.6f, 5.93f, "NW"},  {49.2f, 2.1f, "XD"},
      {49.0f, -2.0f, ""},    {60.0f, 8.0f, ""},      {53.0f, 2.5f, "SJ"}};
  std::vector<std::pair<float, float>> points;
  for (const Place& pl : places) points.emplace_back(pl.lat, pl.lon);
  const auto en = Cs2cs(points);
  ASSERT_EQ(en.size(), places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    double e, n;
    NationalGridEastNorth(places[i].lat, places[i].lon, e, n);
    EXPECT_NEAR(e * 100, en[i].first, 1.0) << i;
    EXPECT_NEAR(n * 100, en[i].second, 1.0) << i;
    // The reference's digits are cs2cs's position in whole 100 metres.
    const std::string ref = NationalGridText(places[i].lat, places[i].lon);
    ASSERT_EQ(ref.size(), 10u) << i;
    auto digits = [](double metres) {
      const long v = std::lround(metres / 100);
      char t[8];
      std::snprintf(t, sizeof t, "%03ld", ((v % 1000) + 1000) % 1000);
      return std::string(t);
    };
    EXPECT_EQ(ref.substr(3, 3), digits(en[i].first)) << ref;
    EXPECT_EQ(ref.substr(7, 3), digits(en[i].second)) << ref;
    if (*places[i].letters) {
      EXPECT_EQ(ref.substr(0, 2), places[i].letters) << i;
    }
  }
}

}  // namespace
}  // namespace vantro
