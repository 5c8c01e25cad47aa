// Everything the program needs from the machine, in one bundle handed to the program state.
#pragma once

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/serial.h"
#include "platform/shell.h"
#include "platform/speaker.h"
#include "platform/surface.h"

namespace vantro::platform {

struct Platform {
  Surface& screen;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Files& files;
  Shell& shell;
  Host& host;
  ChannelOpener& ports;
  Random& random;
  // The desktop pointer; null when the front end has none (headless runs, tests).
  Mouse* mouse = nullptr;
};

}  // namespace vantro::platform
