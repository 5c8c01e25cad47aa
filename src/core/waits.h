// The program's clock and its waits.
//
// Every time the program keeps is a value of Clock: seconds since midnight as a single-precision
// number, restarting at 0 at midnight.  A plain difference of two such times goes negative over
// midnight; an age (Age) is the absolute difference, so a mark left before midnight still ages.
#pragma once

#include <string_view>

namespace vantro {

struct Program;

// Seconds since midnight, single precision.
double Clock(const Program& p);
// |Clock - time|: how long ago `time` was, across midnight too.
double Age(const Program& p, double time);

// Waits until Clock exceeds the start by `seconds`; when the clock goes backwards (midnight) the
// start is taken again.  Sleeps through the host between checks, which keeps the window alive.
void Wait(Program& p, double seconds);

// How much a short wait between TNC commands is stretched at the TNC's rate: x2 for "4800", x4
// for "2400", x8 for "1200" and every rate text that sorts before "1200"; x1 otherwise.
double TncWaitFactor(std::string_view tnc_baud);
// As Wait; a time below 0.1 second is first stretched by TncWaitFactor(TncBaud).
void TncWait(Program& p, double seconds);

}  // namespace vantro
