// Weather alarms: the test of a weather report against the operator's limits within a range
// of the map centre, the alarm that the next change of the alarm station raises (a tone on
// every housekeeping pass, and the map centred on the station once), and the Alarms menu.
#pragma once

#include "core/record.h"

namespace vantro {

struct Program;

constexpr int kAlarmResult = 12;  // also the colour the map draws an alarm station in

// A report aligned as a position record (its data-type character in column 18): returns 12
// when it lies within AlarmRange of the map centre and a reading is beyond a limit, otherwise
// `result` unchanged.  A reading the station does not have ("...") is never beyond a limit.
int WxAlarmCheck(const Program& p, const PositRecord& aligned_report, int result);

// The alarm station was stored with a change.
void RaiseAlarm(Program& p);
// The alarm station was cleared: no alarm raised, and the next one centres the map again.
void ClearAlarm(Program& p);
// Part of the housekeeping pass: sounds a raised alarm and centres the map on it once.
void AlarmTick(Program& p);

// The WX menu entry Alarms: shows the limits and changes one of them, or clears the alarm.
void WeatherAlarmsMenu(Program& p);

}  // namespace vantro
