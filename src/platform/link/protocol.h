// What a link speaks over its byte stream: the protocol turns received bytes into heard packets
// and the station's packets into bytes.  KISS, AGW and APRS-IS each implement it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/link/ax25.h"

namespace vantro::platform::link {

// A packet the station sends: from its call to a destination through a path.
struct Packet {
  Address source, destination;
  std::vector<Address> path;
  std::string info;
};

// What the link knows of its own station, for logging in and for the default filter.
struct Station {
  std::string call;                           // empty until the program has set it
  std::optional<double> latitude, longitude;  // decimal degrees, north and east positive
};

// What one batch of received bytes gave.
struct Received {
  std::vector<Heard> heard;
  std::string reply;   // bytes to send back to the peer
  std::string report;  // a short note for the operator, or empty
};

class LinkProtocol {
 public:
  virtual ~LinkProtocol() = default;
  // A new connection begins; returns the bytes to send first.
  virtual std::string Start() { return {}; }
  // Called on every pump while connected; returns bytes to send (a login once the call is
  // known, a new filter after the position moved).
  virtual std::string Poll(const Station& station) {
    (void)station;
    return {};
  }
  virtual void Receive(std::string_view bytes, Received* out) = 0;
  // The bytes that send a packet; empty when this link must not send it now, with *why set to
  // a note for the operator.
  virtual std::string Encode(const Packet& packet, std::string* why) = 0;
  // The bytes that send a line of a network feed as it stands; empty when this link has no
  // such lines or must not send now.
  virtual std::string EncodeLine(std::string_view line) {
    (void)line;
    return {};
  }
  // True once the peer has taken what Start sent (it hears and sends for us now).
  virtual bool Ready() const { return true; }
  // True when the stream cannot be followed any more: the link is dropped and made anew.
  virtual bool Broken() const { return false; }
  // Seconds without any byte from the peer after which the connection counts as dead, or a
  // negative value when a quiet peer is normal.
  virtual double SilenceLimit() const { return -1; }
};

}  // namespace vantro::platform::link
