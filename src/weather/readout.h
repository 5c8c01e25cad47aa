// The weather read-out on the top row (row 1, from column 17, 34 characters): one weather
// station's call, wind, temperature and rain, in mph and degrees F, or km/h and Celsius while
// the metric setting is on.  The N key steps it through the weather stations.
#pragma once

#include <string>

#include "core/record.h"

namespace vantro {

struct Program;

constexpr int kReadoutWidth = 34;

// The 34 characters the read-out shows for a weather record.
std::string WxReadoutText(const Program& p, const PositRecord& record);
void ShowWxReadout(Program& p, const PositRecord& record);
void BlankWxReadout(Program& p);

// The first weather station ("_" in column 44) from slot `from` to PositsCount: its read-out
// is shown and its slot returned; with none the read-out is blanked and -1 returned.
int NextWxStation(Program& p, int from);
// The N key: the weather station after the one shown last; after the last one the read-out
// is blanked and the next press starts again from the own station.
void NextWxStationKey(Program& p);

}  // namespace vantro
