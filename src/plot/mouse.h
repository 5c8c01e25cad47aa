// The mice that drive the map cursor: the serial mouse on the device port (3-byte packets) and
// the desktop pointer.  Both do the same: moving moves the cursor (or the list pointer on a
// list screen), the left button is Enter (or picks the zoom factor while the zoom bar is open,
// or lists the positions when clicked on the read-out), the right button opens the zoom bar on
// the map and is Home elsewhere.
#pragma once

#include <string>

namespace vantro {

namespace platform {
class Mouse;
}

struct Program;

struct MouseReading {
  std::string key;  // the key a click gave, or ""
  int dx = 0;       // pixels; 0 when a key was given
  int dy = 0;
};

// Decodes the packets waiting on the device port; only the last one counts, and a button
// press ends the reading (what follows it is dropped at the next call).
MouseReading ReadMouse(Program& p);

// Moves the cursor or the list pointer by a reading.
void ApplyMouseMotion(Program& p, const MouseReading& m);

// The main loop's turn with the serial mouse: the motion applied, a click left in PendingInput.
void SerialMouseTurn(Program& p);
// The one-key menus' look at the serial mouse: the key a click gives ("" for none).
std::string SerialMouseKey(Program& p);

// The desktop pointer: the cursor follows it, and a press of a button acts as the serial
// mouse's does.  Returns the key a press gave ("" for none).
std::string DesktopMouse(Program& p, platform::Mouse& mouse);
// The same in the main loop's turn: a click left in PendingInput.
void DesktopMouseTurn(Program& p, platform::Mouse& mouse);

}  // namespace vantro
