// The descriptor of the window system's connection, so a wait can sleep on it together with
// the serial ports.  Kept apart because the window system's headers define many plain names.
#pragma once

struct SDL_Window;

namespace vantro::platform {

// The X connection's descriptor, or -1 when the window is not on X (the caller then waits in
// short slices instead).
int WindowSystemFd(SDL_Window* window);

}  // namespace vantro::platform
