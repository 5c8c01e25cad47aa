// Power-height-gain and range: the entry of a station's PHG or DFS code, the decoding of a
// record's data-extension field, the range rings with the bearing and range from the map centre
// to the cursor, and the channel-load read-out.
//
// The data-extension field takes columns 45 to 52 of a position record: course "/" speed
// (CCC/SSS), "PHG" or "DFS" with four digits p h g d, or "Pwr" with the digits, then "/".  The
// comment follows from column 53.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

constexpr int kColExtensionEnd = 52;  // the "/" after a three-letter field and its digits
constexpr int kColAfterExtension = 53;
constexpr int kColBearing = 53;  // DF reports: bearing in 53-55, quality in 57-59
constexpr int kColQuality = 57;

struct DataExtension {
  float Course = 0;  // degrees, 0 when absent
  float Speed = 0;   // 0 when absent; 1000 more when column 48 is "1"
  std::string CourseText = "000";
  std::string SpeedText = "000";
  int CommentStart = kColComment;
  std::string PhgText = "PHG3130";  // "PHG" or "DFS" and the digits p h g d
  std::string BearingText;          // DF reports only
  std::string QualityText;
};

// Decodes columns 45 to 59 of a record whose symbol code is `symbol`.
DataExtension ParseDataExtension(const PositRecord& record, char symbol);

// The four code digits of a power (watts), height (feet), gain (dB) and direction (degrees),
// as the entry computes them.
struct PhgDigits {
  int p = 3, h = 1, g = 3, d = 0;
};
std::string PhgDigitText(const PhgDigits& digits);

// Asks for the code digits on the prompt line and writes "PHG" (or, in signal mode, "DFS") with
// them into columns 45 to 52 of `record`, moving a plain comment to column 53 first.
void EnterPhg(Program& p, PositRecord& record, bool signal_mode);

// The two range rings round the screen centre, and the bearing and range from the map centre to
// the cursor with a dashed line to it.
void PlotRangeRings(Program& p);
// The bearing (degrees) and range (miles) the range rings show.
void BearingAndRange(const Program& p, int& bearing, int& range);

// The channel load since `last_time` from the packet lines counted since then, shown on the
// bottom row when above 30%; both are reset.
void ShowChannelLoad(Program& p, double& last_time, long& packet_count);

}  // namespace vantro
