// The own weather station: its data line, the rain history, and a recorded line log replayed
// into the device port through the main loop.
#include "weather/station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "common/reviewed.h"

#include "app/mainloop.h"
#include "platform/serial.h"
#include "stations/station_fixture.h"

namespace vantro {
namespace {

using testing::TestStation;

const std::string kFixtures = std::string(VANTRO_FIXTURES) + "/weather/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LineCase {
  const char* name;
  const char* line;
  double calibration;
  const char* text;
  // The case by its name in test output, not as raw bytes.
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// First readings (the rain history starts with them, so the rain of the hour is 0).
const LineCase kLines[] = {
    {"direction_0_is_north", "$10055800000000", 99, "_360/005/T032/U-II(auto)        "},
    {"temperature_byte_50", "$140A3200000010", 99, "_090/010/T-06/U-II(auto)        "},
    {"temperature_byte_200", "$1814C800000032", 99, "_180/020/T144/U-II(auto)        "},
    {"kmh_station", "$#C206400000050", 99, "_270/020/T044/U-II(auto)        "},
    {"direction_15", "$1F0A4F0000005A", 99, "_337/010/T023/U-II(auto)        "},
    {"not_hex_counts_0", "$1z05580000zzzz", 99, "_360/005/T032/U-II(auto)        "},
    {"lower_case_is_not_hex", "$1a0a580000000a", 99, "_360/000/T032/U-II(auto)        "},
    {"calibration_0_no_rain", "$10055800000032", 0, "_360/005/T032/U-II(auto)        "},
    {"calibration_100_rain", "$10055800000032", 100, "_360/005/T032/R00/U-II(auto)        "},
};

std::string LineName(const ::testing::TestParamInfo<LineCase>& info) {
  return info.param.name;
}

class StationLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(StationLine, DecodesIntoTheWeatherText) {
  TestStation s;
  EXPECT_EQ(DecodeWxStationLine(s.p, GetParam().line, GetParam().calibration), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lines, StationLine, ::testing::ValuesIn(kLines), LineName);

TEST(RainHistory, HourAndDayComeFromTheMarksOfTheHistory) {
  TestStation s;
  s.tp.clock.Advance(5 * 60);  // 12:05
  const auto line = [](int counter) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$1005580000%04X", counter);
    return std::string(buf);
  };
  // Gauge in hundredths: the counter of 200 is 20 tenths.
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(200), 100), 14, 8), "/R00/U-I")
      << "the first reading starts the history: no rain yet, and no 24-hour field for 0";
  const WeatherState& w = s.p.weather;
  EXPECT_EQ(w.RainTenMinute[kRainLastMark], 0);
  EXPECT_EQ(w.RainHourly[kRainLastHour], 12);
  EXPECT_EQ(w.RainHourly[3], 20) << "every hour starts from the first reading";

  s.tp.clock.Advance(10 * 60);  // 12:15: the "1" mark still holds the first reading
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(250), 100), 14, 8), "/R05/P05");
  EXPECT_EQ(w.RainTenMinute[1], 25) << "the new mark takes the counter";
  EXPECT_EQ(w.RainTenMinute[kRainLastMark], 1);

  s.tp.clock.Advance(50 * 60);  // 13:05: the "0" mark is an hour old
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(300), 100), 14, 8), "/R10/P10");
  EXPECT_EQ(w.RainHourly[13], 30);
  EXPECT_EQ(w.RainHourly[kRainLastHour], 13);

  // 13:06, same mark and hour: both still count from an hour and a day back, 1.1" in the
  // hour.  They counted from 13:05 before ("/R01/P01"), the mark just set.
  s.tp.clock.Advance(60);
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(310), 100), 14, 12), "/R11/P11/M11");
  s.tp.clock.Advance(9 * 60);  // 13:15: the "1" mark is an hour old, set at 12:15 to 250
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(320), 100), 14, 12), "/R07/P12/M12");
}

TEST(RainHistory, SinceMidnightStartsAgainWithTheDay) {
  TestStation s;
  s.tp.clock.Advance(11 * 3600 + 50 * 60);  // 23:50
  const auto line = [](int counter) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$1005580000%04X", counter);
    return std::string(buf);
  };
  DecodeWxStationLine(s.p, line(100), 100);
  s.tp.clock.Advance(5 * 60);  // 23:55
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(130), 100), 14, 12), "/R03/P03/M03");
  s.tp.clock.Advance(10 * 60);  // 00:05 the next day: the day's count starts from 0
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(150), 100), 14, 12), "/R05/P05/U-I");
  s.tp.clock.Advance(10 * 60);  // 00:15
  EXPECT_EQ(Mid(DecodeWxStationLine(s.p, line(160), 100), 14, 12), "/R06/P06/M01");
}

TEST(RainHistory, ACounterThatWentBackGivesNoRain) {
  TestStation s;
  DecodeWxStationLine(s.p, "$10055800000100", 100);
  EXPECT_EQ(DecodeWxStationLine(s.p, "$10055800000000", 100),
            "_360/005/T032/R00/U-II(auto)        ");
}

// The recorded log played into the device port as the station sends it; every poll of the
// main loop writes the own record's weather text and the read-out.  The expected file is the
// reviewed result; VANTRO_REBUILD_EXPECTED writes it anew.
TEST(StationLog, ReplayedIntoTheDevicePortAsReviewed) {
  TestStation s;
  s.p.core.WxMode = kOn;
  s.p.weather.RainCalibration = 100;
  s.p.transmit.NextDeviceTxTime = 86000;  // far away: a changed reading brings it forward

  // The replay reads delays and lines; the log's "#" notes stay in the file for people, and
  // go into the expected file beside the line each poll takes (a group's line, sent twice).
  const std::string log = (std::filesystem::path(s.tp.dir) / "station.log").string();
  std::vector<std::string> notes, sent;
  {
    std::istringstream in(ReadFile(kFixtures + "station.log"));
    std::ofstream out(log);
    // "## " lines say what the file is; each "# " note heads one group.
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("# ")) notes.push_back(line);
      if (line.starts_with("#")) continue;
      out << line << "\n";
      if (sent.size() < notes.size()) sent.push_back(line.substr(line.find('\t') + 1));
    }
  }
  std::string why;
  s.p.ports.device =
      platform::OpenChannel("replay:" + log, 2400, kDeviceBufferSize, s.tp.clock, &why);
  ASSERT_TRUE(s.p.ports.device) << why;
  s.p.ports.device->Start();  // as the end of the start-up does

  std::ostringstream got;
  double last_poll = s.p.loop.LastSensorPoll;
  bool hurried = false;
  size_t polls = 0;
  // Until the log has been played (12:04): after that the last line waits alone, too short to
  // be read.
  while (s.tp.clock.Now().minute < 4) {
    s.tp.clock.Advance(1);
    MainLoopTurn(s.p);
    if (s.p.loop.LastSensorPoll == last_poll) continue;
    last_poll = s.p.loop.LastSensorPoll;
    hurried = hurried || s.p.transmit.NextDeviceTxTime < 86000;
    const size_t k = polls++;
    got << (k < notes.size() ? notes[k] : "#") << "\n"
        << s.tp.clock.TimeText() << "  " << (k < sent.size() ? sent[k] : "") << "  ->  |"
        << RightTrimmed(FieldFrom(s.p.tables.PositsList[0], kColSymbol)) << "|  |"
        << s.tp.screen.TextRow(1).substr(16, 34) << "|\n";
  }
  const std::string path = kFixtures + "station.expected";
  testing::ExpectAsReviewed(got.str(), path);
  EXPECT_TRUE(hurried) << "a changed reading makes the own report due";
}

TEST(StationLog, AShortLineIsNotRead) {
  TestStation s;
  s.p.core.WxMode = kOn;
  auto channel = std::make_unique<platform::LoopbackChannel>(kDeviceBufferSize);
  platform::LoopbackChannel& device = *channel;
  s.p.ports.device = std::move(channel);
  const PositRecord before = s.p.tables.PositsList[0];
  device.Inject("$10055800000000\r");  // 16 characters: fewer than 20 wait
  PositRecord record = s.p.tables.PositsList[0];
  ReadWxStation(s.p, record);
  EXPECT_EQ(record, before);
  device.Inject("$140A3200000010\r");
  ReadWxStation(s.p, record);
  EXPECT_EQ(Field(record, kColSymbol, 56), "_360/005/T032") << "the first line waiting is read";
  EXPECT_EQ(Field(record, kColStationTime, kColStationTimeEnd), s.p.stamps.StationTime);
}

}  // namespace
}  // namespace vantro
