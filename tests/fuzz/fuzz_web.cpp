// What the web view reads from a browser: WebSocket messages (keys, pointer, the keyboard
// request), a login form's body, a Cookie header against the sessions, and frame messages
// as the page reads them.  The first byte chooses the reader; the rest is the input.
#include <cstdint>
#include <string_view>

#include "platform/web/access.h"
#include "platform/web/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantro::platform::web;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      const auto m = ParseClientMessage(input, 640, 350);
      if (m && m->kind == ClientMessage::Kind::Key && m->key.empty()) __builtin_trap();
      if (m && m->kind == ClientMessage::Kind::Pointer &&
          (m->x < 0 || m->y < 0 || m->x >= 640 || m->y >= 350))
        __builtin_trap();
      break;
    }
    case 1:
      (void)FormValue(input, "password");
      break;
    case 2: {
      static WebSettings settings = [] {
        WebSettings s;
        std::string error;
        s.Take("WEB_PASSWORD=drive", &error);
        return s;
      }();
      static Access access(settings);
      if (access.RoleOf(input) != Role::None) __builtin_trap();  // no session was opened
      break;
    }
    default: {
      vantro::platform::Frame frame;
      (void)ApplyFrame(input, &frame);
      break;
    }
  }
  return 0;
}
