// The port specs of the links:
//
//   kiss:DEVICE[@BAUD]      KISS over a serial device (the set-up's speed without @BAUD)
//   kiss-tcp:HOST[:PORT]    KISS over TCP, port 8001 unless given (Dire Wolf)
//   agw:HOST[:PORT]         the AGW protocol over TCP, port 8000 unless given
//   aprs-is:HOST[:PORT]     an APRS-IS server, port 14580 unless given
//   gpsd:[HOST[:PORT]]      gpsd's NMEA sentences, localhost and port 2947 unless given
//
// An IPv6 address goes in brackets ("kiss-tcp:[::1]:8001").  Each of the first four opens a
// channel that behaves as a TNC-2 in converse mode with monitoring on
// (platform/link/channel.h); gpsd: opens one that behaves as a serial GPS (link/gpsd.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/link/settings.h"
#include "platform/serial.h"

namespace vantro::platform::link {

bool IsLinkSpec(std::string_view spec);

// "host", "host:port", "[v6]", "[v6]:port", or a bare IPv6 address; the port is
// `default_port` when none is given.  False when malformed.
bool SplitHostPort(std::string_view text, std::string_view default_port, std::string* host,
                   std::string* port);

// Opens the channel of a link spec.  Only a malformed spec fails (null, *why set); a link that
// cannot be reached yet still opens, reports it and keeps trying.
std::unique_ptr<SerialChannel> OpenLinkChannel(const std::string& spec, int baud,
                                               size_t buffer_size, const LinkSettings& settings,
                                               std::string* why);

}  // namespace vantro::platform::link
