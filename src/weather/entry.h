// The operator's own weather typed by hand (WX menu, EnterWX): wind, temperature, dew point,
// rain or snow, pressure and a line of other conditions, put into the own records and sent
// soon.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// A temperature answer as its 3 characters: right-aligned with zeros, a negative value with a
// blank before its "-" when it is short (" -6"); "C" at the end, or the metric setting, takes
// it as Celsius.  `metric` is set by a "C".
std::string EnteredTemperature(std::string_view answer, int& metric);
// A wind speed answer as 3 digits; "K" at the end takes it as km/h and sets `metric`.
std::string EnteredSpeed(std::string_view answer, int& metric);

void EnterWx(Program& p);

}  // namespace vantro
