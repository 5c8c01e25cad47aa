// Weather readings of other stations stored into their known records.
#include "weather/remote.h"

#include "core/program.h"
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

std::optional<PositRecord> RemoteWx(Program& p, std::string_view line, int colon) {
  p.decode.StatusCode = "WX:";
  // From the header's ":" on, so that the data-type character is the line's character 2.
  const std::string text = DecodeWxStationLine(p, MidFrom(line, colon), kNoRainGauge);
  if (!KnownStation(p)) return std::nullopt;
  const PositRecord& stored = p.tables.PositsList[static_cast<size_t>(p.tables.PositsIndex)];
  if (stored.at(kColSymbol) != '_') return std::nullopt;
  PositRecord candidate = stored;
  const std::string& now = p.stamps.StationTime;
  PutField(candidate, kColStamps, kColStampsEnd, now + " @" + now + "/");
  Put(candidate, kColSymbol, text);
  Put(candidate, kColRemoteLabel, kRemoteLabel);
  return candidate;
}

}  // namespace vantro
