// National Weather Service data: the reporting sites within range of the cursor loaded from
// "NWSposns.dat" as weather stations, and an hourly data file ("NWSDATA.TXT") whose readings
// are written into those sites' records.
//
// "NWSposns.dat", one site a line: characters 1-5 the site identifier, 8-11 latitude DDMM,
// 13-17 longitude DDDMM (west), from 20 the site's name.
//
// The data file, one observation a line: characters 1-4 the site identifier, 5-7 the report
// kind, 8-11 the observation time HHMM, from 13 the report, which ends in
// "PPP/TT/DD/ddff/BBB": sea-level pressure, temperature and dew point (degrees F), wind
// direction in tens of degrees and speed, and the altimeter's last 3 digits.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

constexpr std::string_view kNwsSitesFile = "NWSposns.dat";
constexpr std::string_view kNwsDataFile = "NWSDATA.TXT";

// The record text from column 45 for one data line: "ddd/0ff/TTTT/DDDD/BBBB/NWS data", or
// "NWS Wx garbled..." when a value is implausible or the line has another layout.
std::string NwsWeatherText(std::string_view line);

// Whether a position record is an NWS site as the site loader wrote it: an object with the
// weather symbol whose text from column 45 is "NWS in " and the site's name, or the readings
// the data file put there since.
bool IsNwsSite(const PositRecord& record);

// The WX menu entries GetNWSsites and LoadWXfile.
void LoadNwsSites(Program& p);
void LoadNwsData(Program& p);

}  // namespace vantro
