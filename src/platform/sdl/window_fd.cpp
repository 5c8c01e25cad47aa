// The window system connection behind an SDL window.
#include "platform/sdl/window_fd.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace vantro::platform {

int WindowSystemFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace vantro::platform
