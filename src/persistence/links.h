// What the configuration, backup and set-up code needs from subsystems that are not part of
// the program yet: the message stores a backup carries, and the settings and operations some
// SETUP choices reach.
//
// Each function is the one place that work is reached from here.  Until its subsystem exists
// the body does the least that keeps the station whole (an empty store, "not available"), as
// said on it; the subsystem that lands replaces the body with a call to its own operation.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stations/record.h"

namespace vantro {

struct Program;

namespace persist {

constexpr int kTrafficSlots = 23;  // the traffic ring, slots 1..23

// The messages and the traffic ring as a backup holds them.
struct MessageStores {
  std::vector<std::string> Sent;                       // the sent-message texts, oldest first
  std::vector<std::string> Received;                   // the received-message texts, oldest first
  std::array<PositRecord, kTrafficSlots + 1> Traffic;  // slots 1..23 of the ring
  int TrafficIndex = 0;                                // the slot written last, 0 none
};

// Messages: the stores as they are now (empty until messaging is part of the program).
MessageStores TakeMessages(const Program& p);
// Messages: the stores replaced by a backup's (nothing is kept until messaging is part of the
// program).
void RestoreMessages(Program& p, const MessageStores& stores);

// DF: the magnetic variation that corrects magnetic DF beam headings.
bool MagVarAvailable();
void SetMagVar(Program& p, int degrees);

// Grid squares and hooking: the grid-square mode switch hooks the own station, which moves the
// cursor to it, and takes the operator's locator from the grid overlay drawn there.
bool GridSquareAvailable();
void HookOwnStation(Program& p);
std::string OwnGridSquare(Program& p);

}  // namespace persist
}  // namespace vantro
