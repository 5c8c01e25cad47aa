// Settings of the web view: where it listens and the passwords that let a browser in.  The
// address comes from --web or "WEB=" in the ports file; the passwords only from the ports file
// ("WEB_PASSWORD=", "WEB_VIEW_PASSWORD="), so that they never sit on a command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/settings.h"

namespace vantro::platform::web {

// Where the web view listens: a host (an IP address or "localhost") and a TCP port.
struct WebAddress {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
};

// "PORT", "ADDR:PORT" or "[IPv6]:PORT"; no address means localhost.  Empty on anything else.
std::optional<WebAddress> ParseWebAddress(std::string_view text);

// True for an address that only this machine reaches: "localhost", 127.0.0.0/8 and ::1.
bool IsLoopback(std::string_view host);

struct WebSettings {
  std::optional<WebAddress> address;  // from "WEB=" (the command line wins over it)
  link::Secret password;              // drives the station; empty for none
  link::Secret view_password;         // watches only; empty for none

  // Takes one line of the ports file.  False when the line is not a web setting; true when it
  // is, with *error set when its value is bad (the message never repeats a password).
  bool Take(std::string_view line, std::string* error);
};

// Whether the web view may start at `address` with these passwords: empty when it may, else
// the reason it may not, for the operator.
std::string RefusalReason(const WebAddress& address, const WebSettings& settings);

}  // namespace vantro::platform::web
