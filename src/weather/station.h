// The own weather station on the device port: its 15-character hexadecimal data line, the rain
// history kept from its rain counter, and the reading of the port.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

// The label that ends the own station's weather text (19 characters).
constexpr std::string_view kOwnStationLabel = "/U-II(auto)        ";
// A calibration that gives no rain fields (besides 0).
constexpr double kNoRainGauge = 99;

// The weather text (from record column 44) of a station data line.  Characters count from 1:
// 3 the wind direction in sixteenths, 4-5 the speed (in km/h when character 2 is "#"), 6-7
// the temperature + 56, 12-15 the rain counter, each a hexadecimal digit.  With a calibration
// of 0 or 99 there are no rain fields and the rain history is left alone; otherwise the
// history of WeatherState is updated at the clock's minute and hour.
std::string DecodeWxStationLine(Program& p, std::string_view line, double calibration);

// One poll of the own weather station: the last complete line waiting on the device port is
// decoded into `record` (a copy of the own record, stored by the caller); a line of another
// length is the station's own message and is shown.
void ReadWxStation(Program& p, PositRecord& record);

}  // namespace vantro
