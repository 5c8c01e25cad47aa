// Morse ident: short texts sounded in Morse code on the speaker, so that an operator who is not
// watching the screen hears what arrived.  The CW submenu sends a test ident; new beacons and
// DX-cluster announcements are sent while CwEnabled is on.
//
// The speed (CwSpeed, words per minute) and the switch (CwEnabled) are settings of the station
// core that the configuration file keeps; sending has no state of its own.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace vantro {

struct Program;

// Each entry is the character sent followed by its sound, element by element: "-" one unit of
// tone, a blank one unit of silence.  The first entry is the word space.
extern const std::array<std::string_view, 42> MorseTable;

constexpr double kMorseTone = 800;       // Hz
constexpr double kMorseSilence = 20000;  // Hz, inaudible: keeps the speaker queue without gaps
constexpr double kSlowestCwSpeed = 5;    // words per minute

// One unit of Morse at `cw_speed` words per minute, in clock ticks (18.2 a second).
double MorseUnitTicks(double cw_speed);

// The units `text` sounds as, in order: true for tone, false for silence.  Characters without
// an entry are left out; every sent character is followed by three silent units.
std::vector<bool> MorseUnits(std::string_view text);

// Sounds `text` and returns when it has sounded; " Paused - Sending CW" shows on the top row
// meanwhile.  A CwSpeed below 5 becomes 5 first.  While BeepsOff is on nothing sounds.
void SendMorse(Program& p, std::string_view text);

}  // namespace vantro
