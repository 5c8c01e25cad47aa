// Link specs to link channels.
#include "platform/link/open.h"

#include <cctype>

#include "platform/link/agw.h"
#include "platform/link/aprs_is.h"
#include "platform/link/channel.h"
#include "platform/link/connect.h"
#include "platform/link/gpsd.h"
#include "platform/link/kiss.h"

namespace vantro::platform::link {

namespace {

// Maps a port spec to a ready channel by its prefix. OpenLinkChannel looks the prefix up in one
// table, parses the rest as a device or as host and port, and then joins a connector to a protocol
// in a LinkChannel; gpsd goes its own way, without a LinkProtocol. Malformed text is refused here,
// before a connector is made.
struct Kind {
  std::string_view prefix;  // with its colon
  std::string_view name;
  std::string_view default_port;
};
// The colon belongs to the prefix, so "kiss:" cannot match "kiss-tcp:" and the order of entries
// does not matter.
constexpr Kind kKinds[] = {
    {"kiss:", "kiss", ""},     {"kiss-tcp:", "kiss-tcp", "8001"},
    {"agw:", "agw", "8000"},   {"aprs-is:", "aprs-is", "14580"},
    {"gpsd:", "gpsd", "2947"},
};

const Kind* KindOf(std::string_view spec) {
  for (const Kind& k : kKinds) {
    if (spec.substr(0, k.prefix.size()) == k.prefix) return &k;
  }
  return nullptr;
}

// Empty text is refused too, so "host:" is malformed, and std::stoi behind this check finds a
// digit to read.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

// Both outputs may already be overwritten when this returns false.
bool SplitHostPort(std::string_view text, std::string_view default_port, std::string* host,
                   std::string* port) {
  *port = std::string(default_port);
  if (!text.empty() && text.front() == '[') {
    // "[::1]:8001" gives close = 4, host "::1" and rest ":8001".
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    *host = std::string(text.substr(1, close - 1));
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':' || !AllDigits(rest.substr(1))) return false;
      *port = std::string(rest.substr(1));
    }
  } else {
    const size_t colon = text.find(':');
    // Exactly one colon separates a port. "::1" has two, so the whole text is the host and the
    // default port stays.
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
      if (!AllDigits(text.substr(colon + 1))) return false;
      *port = std::string(text.substr(colon + 1));
      *host = std::string(text.substr(0, colon));
    } else {
      *host = std::string(text);  // no port, or a bare IPv6 address
    }
  }
  // The length test comes first so that std::stoi cannot overflow; "99999" passes it and fails the
  // range test. The default port must hold digits, as std::stoi throws on empty text.
  if (host->empty() || port->size() > 5 || std::stoi(*port) == 0 || std::stoi(*port) > 65535)
    return false;
  for (char c : *host) {
    if (std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsLinkSpec(std::string_view spec) {
  return KindOf(spec) != nullptr;
}

std::unique_ptr<SerialChannel> OpenLinkChannel(const std::string& spec, int baud,
                                               size_t buffer_size, const LinkSettings& settings,
                                               std::string* why) {
  const Kind* kind = KindOf(spec);
  if (kind == nullptr) {
    *why = "not a link";
    return nullptr;
  }
  const std::string_view rest = std::string_view(spec).substr(kind->prefix.size());
  // Must come before the host check below, which refuses an empty rest; "gpsd:" alone means
  // localhost.
  if (kind->name == "gpsd") return OpenGpsdChannel(rest, buffer_size, why);
  std::unique_ptr<Connector> connector;
  if (kind->name == "kiss") {
    // The last @ counts, so a device path may contain one itself. Without any, substr takes the
    // whole rest and the caller's baud stands.
    const size_t at = rest.rfind('@');
    std::string path(rest.substr(0, at));
    if (at != std::string_view::npos) {
      // The difference counts the @ as well: "@115200" is 7, so at most six digits pass and
      // std::stoi stays in range.
      if (!AllDigits(rest.substr(at + 1)) || rest.size() - at > 7) {
        *why = "expected kiss:DEVICE[@BAUD]";
        return nullptr;
      }
      baud = std::stoi(std::string(rest.substr(at + 1)));
    }
    if (path.empty()) {
      *why = "expected kiss:DEVICE[@BAUD]";
      return nullptr;
    }
    connector = MakeDeviceConnector(path, baud);
  } else {
    std::string host, port;
    if (!SplitHostPort(rest, kind->default_port, &host, &port)) {
      *why = "expected " + std::string(kind->prefix) + "HOST[:PORT]";
      return nullptr;
    }
    connector = MakeTcpConnector(host, port, SteadySeconds);
  }
  std::unique_ptr<LinkProtocol> protocol;
  if (kind->name == "agw") {
    protocol = MakeAgwProtocol();
  } else if (kind->name == "aprs-is") {
    protocol = MakeAprsIsProtocol(settings);
  } else {
    // Serial and TCP KISS both end here; they differ only in the connector.
    protocol = MakeKissProtocol();
  }
  return std::make_unique<LinkChannel>(std::string(kind->name), std::move(connector),
                                       std::move(protocol), buffer_size);
}

}  // namespace vantro::platform::link
