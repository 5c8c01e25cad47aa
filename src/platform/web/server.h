// The web view's server: one thread that serves the page, the login and the station list over
// HTTP and the live screen over a WebSocket, on Boost.Beast.  The thread blocks in the
// network library's wait when nothing comes in.  The program's own thread hands it frames and
// tones and takes the keys and pointer moves browsers sent; a descriptor becomes readable when
// there is something for the program, so its wait can include it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/mouse.h"
#include "platform/surface.h"
#include "platform/web/settings.h"

namespace vantro::platform::web {

class WebServer {
 public:
  // Listens at `address`; null with *error when the settings refuse it (see RefusalReason) or
  // the address cannot be had.
  static std::unique_ptr<WebServer> Start(const WebAddress& address, const WebSettings& settings,
                                          std::string* error);
  virtual ~WebServer() = default;

  // The port listened on (the one asked for, or the one the system chose for port 0).
  virtual uint16_t port() const = 0;

  // Everything below is called on the program's thread.
  // The shown page; browsers get what changed since the last one.
  virtual void PublishFrame(Frame frame) = 0;
  virtual void PublishTone(double frequency, double ticks) = 0;
  // True once after a browser joined that needs a page now, even an unchanged one.
  virtual bool TakeFrameWanted() = 0;

  // The next key a driving browser typed; "" when none waits.
  virtual std::string TakeKey() = 0;
  virtual bool KeyWaiting() const = 0;
  // The driving browser's pointer; `inside` false when it is not over the page.  A press is
  // kept until this look, so a quick click still counts.
  virtual MouseState PollPointer() = 0;

  // Readable when keys, a pointer move or a request for the program came in; Drain empties it.
  virtual int wake_fd() const = 0;
  virtual void Drain() = 0;

  // What /stations.geojson serves, asked on the program's thread when a browser wants it (the
  // station lists belong to that thread); without one the address is not found.
  virtual void SetStationsProvider(std::function<std::string()> provider) = 0;
  // Answers the requests that need the program's thread.
  virtual void ServeRequests() = 0;
};

}  // namespace vantro::platform::web
