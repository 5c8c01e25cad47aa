// Direction finding: bearings from a DF unit on the device port (the Doppler-type unit that
// sends numbers, the DFKIT unit that sends one letter per sample), bearings and omni signal
// reports typed by hand, the three-hour expiry of a temporary bearing, fade points and the
// perpendicular bisectors of the FadeDF plot.
//
// A DF report lives in the own position record: "\" in column 44, then from column 52 "/" +
// bearing (3 digits) + "/" + hits, range and quality digits, and from column 60 where it came
// from ("/DSInc DF", "/DFKIT DF", "/DF-BRG/QAL", followed from column 71 by " on " + frequency).
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"
#include "df/state.h"

namespace vantro {

struct Program;

// The unit-vector average of compass bearings as the device read forms it.
struct BearingSums {
  float SumNorth = 0;
  float SumEast = 0;
  int Hits = 0;
};
// Adds one sample whose angle is measured from east, counter-clockwise, in radians.
void AddSample(BearingSums& sums, float angle);
// The averaged bearing in whole degrees, 0 to 359 (rounded down).  A sum with no east part
// points due north (0) or, with a negative north part, due south (180); no samples give 0.
int AveragedBearing(const BearingSums& sums);
// 0 to 8: 8 when every sample points the same way.
int BearingQuality(const BearingSums& sums);

// The samples one DFKIT letter stands for: true with its angle, false for a character that is
// not a bearing.
bool DfkitAngle(char c, float& angle);
// The angle of a Doppler unit's bearing in degrees; false for the rejection value 361 and up.
bool DopplerAngle(float degrees, float& angle);

// Reads the DF unit's waiting samples into `record` (a copy of the own position record, which
// is stored into PositsList slot 0 first).  `elapsed` is the time since the last read; when it
// exceeds DeviceTxPeriod the own position report is made due at once.
void ReadDfDevice(Program& p, PositRecord& record, double elapsed);

// The hand entry of a DF bearing or an omni signal report into `record`.
void EnterDfBearing(Program& p, PositRecord& record);

// The hourly check: a temporary bearing older than three hours is withdrawn from the own
// record.
void CancelBeamHeading(Program& p);

// The record of a new fade point at `position` (the 18-character position text of columns 26
// to 43); asks whether a new pass begins.  The record's first 10 columns are its name.
PositRecord MakeFadePoint(Program& p, std::string_view position);
// The fade command: a fade point at the cursor, stored as an own object and drawn.
void FadePointAtCursor(Program& p);

// The FadeDF plot: a circle round every fade point and, for every two points of one pass, the
// line between them and its perpendicular bisector, dashed.
void PlotFades(Program& p);

}  // namespace vantro
