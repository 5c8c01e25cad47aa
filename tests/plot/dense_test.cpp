// A busy evening around Boston on the shipped maps: 500 stations within 30 miles of the town at
// ranges 8, 16 and 32.  Labels never print over each other (each run of label text is one whole
// call, with a blank on both sides, and the boxes of the text pixels keep apart), and nothing
// of a station lands on a row that holds the program's text.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/timestamp.h"
#include "data/shipped_data.h"
#include "plot/cursor.h"
#include "plot/plot.h"
#include "plot_fixture.h"
#include "stations/tables.h"

namespace vantro {
namespace {

constexpr float kTownLat = 42.36f, kTownLon = 71.06f;
constexpr int kStations = 500;
constexpr int kColumns = 80;

struct Kind {
  char symbol;
  const char* comment;
};
constexpr Kind kKinds[] = {{'-', "Home"},    {'>', "045/032/Mobile"}, {'#', "PHG5360/Digi"},
                           {'_', "Weather"}, {'k', "270/045/Truck"},  {'y', "Yagi QTH"},
                           {'&', "Gate"},    {'v', "180/025/Van"},    {'/', "Portable"},
                           {';', "Tent"}};

// Calls like N1ABC and KC1XYZ-9, one for each number.
std::string CallOf(int i) {
  static const char* kPrefixes[] = {"N1", "W1", "K1", "KC1", "AB1", "WA1", "KB1", "NA1"};
  std::string call = kPrefixes[i % 8];
  int n = i / 8;
  for (int k = 0; k < 3; ++k, n /= 26) call += static_cast<char>('A' + n % 26);
  if (i % 5 == 0) call += "-" + std::to_string(i % 15 + 1);
  return call;
}

class DenseView : public ::testing::TestWithParam<float> {
 protected:
  DenseView() {
    Program& p = st.p;
    SetStationCapacity(p.tables, kStations + 20);
    p.core.DisplayPage = "MAP";
    p.core.LastKeyTime = -100;  // the read-out prints at once
    p.core.DeadReckoning = kOff;
    p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    MakeTimeStamp(p);
    st.LoadList("MAPLIST.VNT");
    // A spiral of stations out to 30 miles, heard over the last hour, crowded in the town and
    // thinning out around it.
    const float cos_lat = std::cos(kTownLat / kRadiansPerDegree);
    for (int i = 1; i <= kStations; ++i) {
      const float r = 30.0f * static_cast<float>(i) / kStations;
      const float a = static_cast<float>(i) * 2.39996f;  // the golden angle
      const float lat = kTownLat + r * std::cos(a) / 69;
      const float lon = kTownLon + r * std::sin(a) / (69 * cos_lat);
      const Kind& k = kKinds[static_cast<size_t>(i) % std::size(kKinds)];
      const std::string& now = p.stamps.StationTime;  // DDHHMM
      const int heard = std::max(0, std::stoi(now.substr(2, 2)) * 60 + std::stoi(now.substr(4, 2)) -
                                        (i * 7) % 60);  // minutes of the day
      char stamp[16];
      std::snprintf(stamp, sizeof stamp, "%02d%02d", heard / 60 % 100, heard % 60);
      p.tables.PositsList[static_cast<size_t>(i)] = PositRecord(
          CallField(CallOf(i)) + now.substr(0, 2) + stamp + " !******/" + LatitudeText(lat) + "/" +
          LongitudeText(lon) + std::string(1, k.symbol) + k.comment);
      calls.insert(CallOf(i));
    }
  }

  void Draw(float range, int count, bool place_names) {
    Program& p = st.p;
    p.tables.PositsCount = count;
    p.drawing.Features.Labels = place_names ? kOn : kOff;
    p.view.MapCenterLat = kTownLat;
    p.view.MapCenterLon = kTownLon;
    p.view.ViewRange = range;
    SelectAndDrawMap(p);
  }

  std::vector<std::string> Grid() const {
    std::vector<std::string> rows(1);
    for (int row = 1; row <= st.tp.screen.text_rows(); ++row)
      rows.push_back(st.tp.screen.TextRow(row));
    return rows;
  }

  testing::ShippedStation st;
  std::set<std::string> calls;
};

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

TEST_P(DenseView, LabelsNeverOverprintAndTheTextKeepsItsRows) {
  const float range = GetParam();
  const platform::Surface& screen = st.tp.screen;
  const int rows = screen.text_rows(), ch = st.p.core.CharHeight;

  // The rows that hold the program's text: what the map screen prints without place names.
  Draw(range, 0, false);
  const std::vector<std::string> bare = Grid();
  std::vector<bool> text_row(static_cast<size_t>(rows) + 1, false);
  for (int row = 1; row <= rows; ++row)
    text_row[static_cast<size_t>(row)] =
        bare[static_cast<size_t>(row)].find_first_not_of(' ') != std::string::npos;
  ASSERT_TRUE(text_row[1] && text_row[2] && text_row[static_cast<size_t>(rows)]);

  Draw(range, 0, true);
  const platform::Frame map = screen.Render();
  const std::vector<std::string> named = Grid();
  Draw(range, kStations, true);
  const platform::Frame plotted = screen.Render();
  const std::vector<std::string> grid = Grid();
  st.p.tables.PositsCount = kStations;
  const std::string name = "dense_boston_" + std::to_string(static_cast<int>(range));
  EXPECT_TRUE(platform::WritePng(
      plotted, (testing::PlotScreen::OutputDir() / (name + ".png")).string(), true));

  // Nothing of a station on a text row, and the text there unchanged.
  int station_pixels = 0;
  for (int y = 0; y < plotted.height; ++y)
    for (int x = 0; x < plotted.width; ++x) {
      const size_t at = static_cast<size_t>(y) * plotted.width + x;
      if (map.pixels[at] == plotted.pixels[at]) continue;
      ++station_pixels;
      const int row = y / ch + 1;
      ASSERT_FALSE(text_row[static_cast<size_t>(row)])
          << "a station pixel at (" << x << ", " << y << ") on text row " << row;
    }
  EXPECT_GT(station_pixels, 1000);
  for (int row = 1; row <= rows; ++row) {
    if (text_row[static_cast<size_t>(row)]) {
      EXPECT_EQ(grid[static_cast<size_t>(row)], named[static_cast<size_t>(row)]) << row;
    }
  }

  // Each run of label text is one whole call with a blank before and after it.
  std::vector<Box> boxes;
  for (int row = 1; row <= rows; ++row) {
    const std::string& now = grid[static_cast<size_t>(row)];
    const std::string& before = named[static_cast<size_t>(row)];
    for (int col = 0; col < kColumns;) {
      if (now[static_cast<size_t>(col)] == before[static_cast<size_t>(col)]) {
        ++col;
        continue;
      }
      int end = col;
      while (end < kColumns && now[static_cast<size_t>(end)] != ' ') ++end;
      const std::string label = now.substr(static_cast<size_t>(col), end - col);
      EXPECT_TRUE(calls.contains(label) || label == "N0CALL")
          << "\"" << label << "\" on row " << row;
      EXPECT_TRUE(col == 0 || now[static_cast<size_t>(col - 1)] == ' ') << label;
      // The box of its text pixels.
      Box b;
      for (int y = (row - 1) * ch; y < row * ch; ++y)
        for (int x = col * 8; x < end * 8; ++x)
          if (plotted.pixels[static_cast<size_t>(y) * plotted.width + x] == 15) {
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
          }
      boxes.push_back(b);
      col = end;
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      const bool apart = a.right + 1 < b.left || b.right + 1 < a.left || a.bottom + 1 < b.top ||
                         b.bottom + 1 < a.top;
      ASSERT_TRUE(apart) << "labels " << i << " and " << j << " touch";
    }
  EXPECT_GE(boxes.size(), 5u) << "a crowded view still names some stations";
}

INSTANTIATE_TEST_SUITE_P(Ranges, DenseView, ::testing::Values(8.0f, 16.0f, 32.0f),
                         [](const auto& info) {
                           return "range_" + std::to_string(static_cast<int>(info.param));
                         });

// Zooming in from 16 to 8 and 4 names more of the stations: the crowd in the town spreads out.
TEST_F(DenseView, ZoomingInNamesMore) {
  int named_before = 0;
  for (float range : {16.0f, 8.0f, 4.0f}) {
    Draw(range, kStations, true);
    int named = 0;
    const std::string text = st.tp.screen.TextDump();
    for (int i = 1; i <= kStations; ++i)
      named += text.find(" " + CallOf(i) + " ") != std::string::npos;
    EXPECT_GT(named, named_before) << "range " << range;
    named_before = named;
  }
}

}  // namespace
}  // namespace vantro
