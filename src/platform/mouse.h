// The desktop pointer: where it is on the screen and which buttons are down, read by polling.
//
// The serial mouse on the device port is a different thing: it sends packets the program
// decodes itself.  This is the window system's pointer, for a user with no serial mouse.
#pragma once

namespace vantro::platform {

struct MouseState {
  bool inside = false;  // the pointer is over the shown picture
  int x = 0;            // screen pixels of the surface (0..639)
  int y = 0;            // (0..349, or 0..199 on the 200-line screen)
  bool left = false;    // buttons held down now
  bool right = false;
};

class Mouse {
 public:
  virtual ~Mouse() = default;
  // The pointer and buttons as they are now; never blocks.
  virtual MouseState Poll() = 0;
};

}  // namespace vantro::platform
