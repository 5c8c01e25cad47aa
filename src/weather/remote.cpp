// Weather readings of other stations stored into their known records.
#include "weather/remote.h"

#include "core/program.h"
#include "stations/weather_report.h"
#include "weather/alarms.h"
#include "weather/station.h"

namespace vantro {

namespace {

constexpr int kColRemoteLabel = 63;
constexpr int kColStamps = 11;  // 11-25: received time, blank, type, station time, zone
constexpr int kColStampsEnd = 25;

bool KnownStation(const Program& p) {
  const int slot = p.tables.PositsIndex;
  return slot > 0 && slot < p.tables.Slots();
}

}  // namespace

void RemoteWx(Program& p, std::string_view line, int colon, PositRecord& candidate) {
  p.decode.StatusCode = "WX:";
  // From the header's ":" on, so that the data-type character is the line's character 2.
  const std::string text = DecodeWxStationLine(p, MidFrom(line, colon), kNoRainGauge);
  if (!KnownStation(p)) return;
  const PositRecord& stored = p.tables.PositsList[static_cast<size_t>(p.tables.PositsIndex)];
  if (stored.at(kColSymbol) != '_') return;
  candidate = stored;
  const std::string& now = p.stamps.StationTime;
  PutField(candidate, kColStamps, kColStampsEnd, now + " @" + now + "/");
  Put(candidate, kColSymbol, text);
  Put(candidate, kColRemoteLabel, kRemoteLabel);
  p.decode.PosAccepted = kOn;
}

bool PositionlessWx(Program& p, std::string_view line, int colon) {
  std::string time;  // MMDDHHMM
  const std::optional<WeatherReport> report =
      ParsePositionlessWeather(MidFrom(line, colon + 1), time);
  if (!report) return false;
  DecodeState& d = p.decode;
  d.StatusCode = "WX:";
  if (!KnownStation(p)) return true;
  StationTables& t = p.tables;
  PositRecord& c = d.CandidateRecord;
  c = t.PositsList[static_cast<size_t>(t.PositsIndex)];
  // The report's day, hour and minute, in UTC as the positionless form sends them.
  PutField(c, kColStamps, kColStampsEnd, p.stamps.StationTime + " @" + time.substr(2) + "z");
  PutField(c, kColSymbol, kPositWidth, WeatherText(*report));
  if (WxAlarmCheck(p, c, 0) == kAlarmResult) t.AlarmIndex = t.PositsIndex;
  d.PosAccepted = kOn;
  return true;
}

}  // namespace vantro
