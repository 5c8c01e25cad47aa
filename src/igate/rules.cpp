// The gateway's rules.
#include "igate/rules.h"

#include <algorithm>
#include <array>

#include "platform/link/aprs_is.h"
#include "platform/text.h"

namespace vantro::igate {

namespace {

constexpr double kMinute = 60;
constexpr double kFiveMinutes = 300;
constexpr int kMessageFactor = 3;
constexpr size_t kAddresseeWidth = 9;

// A path element that keeps a packet off the internet (with or without the "used" mark).
bool Ungated(std::string_view element) {
  // The mark comes off the local view only, so "NOGATE*" matches like "NOGATE". The whole element
  // must match, in capitals.
  if (!element.empty() && element.back() == '*') element.remove_suffix(1);
  constexpr std::array<std::string_view, 4> kWords = {"TCPIP", "TCPXX", "NOGATE", "RFONLY"};
  return std::find(kWords.begin(), kWords.end(), element) != kWords.end();
}

bool PathUngated(const Heard& heard) {
  return std::any_of(heard.path.begin(), heard.path.end(),
                     [](const std::string& e) { return Ungated(e); });
}

std::string Header(const Heard& heard) {
  std::string out = heard.source + ">" + heard.destination;
  for (const std::string& element : heard.path) out += "," + element;
  return out;
}

}  // namespace

std::optional<Heard> Unwrapped(std::string_view info) {
  if (info.empty() || info.front() != '}') return std::nullopt;
  Heard inner;
  if (!platform::link::ParseServerPacket(info.substr(1), &inner)) return std::nullopt;
  return inner;
}

std::optional<std::string> RadioToInternet(const Heard& heard, std::string_view mycall,
                                           bool transmit_gating) {
  // The outer path is judged before unwrapping, so a barred outer path stops the packet even when
  // the one it carries has a clean path.
  if (PathUngated(heard)) return std::nullopt;
  const Heard* judged = &heard;
  // This lives as long as the function because `judged` and `info` may point into it.
  std::optional<Heard> inner = Unwrapped(heard.info);
  if (inner) {
    if (PathUngated(*inner)) return std::nullopt;
    judged = &*inner;  // the packet carried goes to the internet as its own
  }
  const std::string_view info =
      std::string_view(judged->info).substr(0, judged->info.find_first_of("\r\n"));
  // Tested after the cut, so a field of only CR and LF counts as empty. For a third-party packet
  // this looks at the inner field.
  if (info.empty() || info.front() == '?') return std::nullopt;
  return Header(*judged) + (transmit_gating ? ",qAR," : ",qAO,") + std::string(mycall) + ":" +
         std::string(info);
}

std::optional<std::string> ThirdPartyLine(std::string_view line) {
  const size_t colon = line.find(':');
  // Only a '>' before the first colon marks a header; later colons belong to the information
  // field.
  if (colon == std::string_view::npos || line.substr(0, colon).find('>') == std::string_view::npos)
    return std::nullopt;
  std::optional<Heard> inner = Unwrapped(line.substr(colon + 1));
  if (!inner) return std::nullopt;
  return platform::link::MonitorText(*inner, true);
}

std::string MessageAddressee(std::string_view info) {
  // The minimum of 11 characters makes index 10 readable: in ":N0CALL   :" the second colon sits
  // there, after nine padded characters.
  if (info.size() < kAddresseeWidth + 2 || info[0] != ':' || info[kAddresseeWidth + 1] != ':')
    return {};
  return std::string(Trim(info.substr(1, kAddresseeWidth)));
}

std::string ThirdPartyText(const Heard& heard, std::string_view mycall) {
  return "}" + heard.source + ">" + heard.destination + ",TCPIP," + std::string(mycall) +
         "*:" + heard.info;
}

// Messages and other packets share one queue. With limits 6 and 20, six sends in a minute stop
// ordinary packets, while messages go on up to 18. A refusal is not recorded. `now` must not run
// backwards, since expiry looks only at the oldest entry.
bool RateLimit::Allow(double now, bool message) {
  while (!sent_.empty() && now - sent_.front() >= kFiveMinutes) sent_.pop_front();
  const int factor = message ? kMessageFactor : 1;
  const auto in_minute =
      std::count_if(sent_.begin(), sent_.end(), [&](double t) { return now - t < kMinute; });
  if (in_minute >= per_minute_ * factor) return false;
  if (static_cast<int>(sent_.size()) >= per_five_ * factor) return false;
  sent_.push_back(now);
  return true;
}

// An age of exactly `seconds` still counts, and looking up an unknown call adds no entry.
bool RadioHeard::Within(std::string_view call, double now, double seconds) const {
  const auto it = last_.find(call);
  return it != last_.end() && now - it->second <= seconds;
}

}  // namespace vantro::igate
