// The desktop front end: a window showing the shown page, the keyboard, the pointer, the
// speaker and the waiting host, all on SDL2.  Nothing outside src/platform/sdl/ sees an SDL type.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/surface.h"

namespace vantro::platform {

class Desktop {
 public:
  // Opens the window; null with *error when SDL cannot start (no display).
  static std::unique_ptr<Desktop> Open(Surface& screen, const Clock& clock, std::string* error);
  virtual ~Desktop() = default;
  virtual Keyboard& keyboard() = 0;
  virtual Speaker& speaker() = 0;
  virtual Host& host() = 0;
  // The window's pointer over the shown page.
  virtual Mouse& mouse() = 0;
};

}  // namespace vantro::platform
