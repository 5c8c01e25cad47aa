// The web view as a front end beside the desktop window or the headless host: it wraps their
// host, keyboard, pointer and speaker so the program sees one of each.  The shown page goes
// to the browsers within a fifth of a second of a change (never more often, and not at all
// while nothing changes); keys from the driving browser come after the wrapped keyboard's
// own (a key script or the window), so both may type; the wait also wakes for the browsers.
#pragma once

#include <chrono>
#include <memory>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/surface.h"
#include "platform/web/server.h"

namespace vantro::platform::web {

// How often the browsers get the page at most.
constexpr std::chrono::milliseconds kFrameEvery{200};

class WebFront {
 public:
  // `mouse` and `speaker` may be null (none of their own).
  WebFront(WebServer& server, const Surface& screen, Host& host, Keyboard& keyboard, Mouse* mouse,
           Speaker* speaker);
  ~WebFront();
  WebFront(const WebFront&) = delete;
  WebFront& operator=(const WebFront&) = delete;

  Host& host();
  Keyboard& keyboard();
  Mouse& mouse();
  Speaker& speaker();

  // Sends the page when it changed (or a browser needs one) and the last one went at least
  // kFrameEvery ago.  Returns the seconds until it may be sent, when one is still due; a
  // negative number when nothing waits.
  double PublishIfDue();

 private:
  class Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vantro::platform::web
