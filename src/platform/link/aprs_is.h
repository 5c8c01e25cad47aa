// APRS-IS: lines of text over TCP.  The client logs in with its call, passcode, program name
// and version and a filter; "#" lines are the server's own (the login answer, keep-alives) and
// never reach the station; every other line is a packet in monitor form.  Packets are sent only
// when the server has answered the login with "verified".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/line_framer.h"
#include "platform/link/protocol.h"
#include "platform/link/settings.h"

namespace vantro::platform::link {

constexpr std::string_view kProgramName = "VANTRO";
constexpr std::string_view kProgramVersion = "6.6";
// Servers keep lines (with their line end) to this length.
constexpr size_t kAprsIsMaxLine = 512;
// Servers send a comment line every 20 seconds or so; this long a silence is a dead link.
constexpr double kAprsIsSilence = 120;

// Splits a byte stream into lines at CR or LF (a CR LF pair gives an empty line too); a line
// longer than the limit is dropped whole, so memory stays bounded whatever the peer sends.
class LineSplitter {
 public:
  explicit LineSplitter(size_t max_line)
      : lines_({.most_line = max_line - 1,
                .long_line = LineLimits::LongLine::kDrop,
                .lf_at_start_ends_nothing = false}) {}
  void Feed(std::string_view bytes, const std::function<void(std::string_view)>& on_line);
  int dropped() const { return lines_.dropped_lines(); }
  size_t buffered() const { return lines_.Pending().size(); }

 private:
  LineFramer lines_;
};

// "user CALL pass PASSCODE vers VANTRO 6.6 filter FILTER" and the line end.
std::string LoginLine(std::string_view call, const Secret& passcode, std::string_view filter);
// The filter asked for: the setting, or a range around the own position once it is known
// ("r/49.06/-72.03/100"), or around the position the server knows for the call ("m/100").
std::string FilterFor(const LinkSettings& settings, const Station& station);
// A server line in monitor form taken apart; false when it is not a packet.
bool ParseServerPacket(std::string_view line, Heard* out);

std::unique_ptr<LinkProtocol> MakeAprsIsProtocol(const LinkSettings& settings);

}  // namespace vantro::platform::link
