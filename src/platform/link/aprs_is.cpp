// The APRS-IS client protocol.
#include "platform/link/aprs_is.h"
#include "platform/text.h"

#include <cctype>
#include <cstdio>

namespace vantro::platform::link {

namespace {

// Longest call or path element a server line may carry ("qAR", "T2TEST", "N0CALL-15*").
constexpr size_t kMaxPathElement = 15;
// Room for a six-character call, a dash and two digits, as in "N0CALL-15".
constexpr size_t kMaxSourceCall = 9;

// Letters, digits and dashes only, from 1 to `max` characters.
bool IsCallText(std::string_view text, size_t max) {
  if (text.empty() || text.size() > max) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

// One trailing star is allowed and not counted in the length; a star alone leaves nothing and is
// refused.
bool IsPathElement(std::string_view text) {
  if (!text.empty() && text.back() == '*') text.remove_suffix(1);
  return IsCallText(text, kMaxPathElement);
}

// The words of a "# logresp CALL verified, server NAME" line.
bool LoginAnswer(std::string_view line, std::string* call, bool* verified) {
  const size_t at = line.find("logresp ");
  if (at == std::string_view::npos) return false;
  // 8 is the length of "logresp ", so rest begins at the call.
  std::string_view rest = line.substr(at + 8);
  const size_t blank = rest.find(' ');
  // A call with nothing after it gives no verdict and is not taken as an answer.
  if (blank == std::string_view::npos) return false;
  *call = std::string(rest.substr(0, blank));
  rest.remove_prefix(blank + 1);
  *verified = StartsWith(rest, "verified");  // "unverified" does not start so
  return true;
}

class AprsIsProtocol : public LinkProtocol {
 public:
  explicit AprsIsProtocol(const LinkSettings& settings) : settings_(settings) {}

  std::string Start() override {
    // Clears what belonged to the earlier connection: a partial line, the login, the filter and
    // the server's verdict. The login itself is left to Poll, because the call may not be known
    // yet.
    lines_ = LineSplitter(kAprsIsMaxLine);
    logged_in_as_.clear();
    filter_.clear();
    verified_ = false;
    refusal_told_ = false;
    return {};
  }

  // Returns at most one line per call. An empty logged_in_as_ means that no login has been sent
  // since Start.
  std::string Poll(const Station& station) override {
    if (station.call.empty()) return {};
    const std::string filter = FilterFor(settings_, station);
    if (logged_in_as_.empty()) {
      logged_in_as_ = station.call;
      filter_ = filter;
      return LoginLine(station.call, settings_.AprsIsPasscode, filter);
    }
    // FilterFor rounds the position to two decimals, so moves too small to change the text send
    // nothing.
    if (filter != filter_) {
      filter_ = filter;  // the own position is known now, or has moved
      return "#filter " + filter + "\r\n";
    }
    return {};
  }

  void Receive(std::string_view bytes, Received* out) override {
    lines_.Feed(bytes, [&](std::string_view line) {
      // CR LF line ends make the splitter report an empty line between the two characters.
      if (line.empty()) return;
      if (line.front() == '#') {
        ServerComment(line, out);
        return;
      }
      Heard heard;
      // Lines that do not parse as packets are skipped without a report.
      if (ParseServerPacket(line, &heard)) out->heard.push_back(std::move(heard));
    });
  }

  std::string Encode(const Packet& p, std::string* why) override {
    // Nothing goes out until the server has verified the login. The reason is given once after
    // each Start, so a series of refused packets does not repeat it.
    if (!verified_) {
      if (!refusal_told_ && why) *why = "aprs-is: receive only";
      refusal_told_ = true;
      return {};
    }
    // Straight from the station to the server: the path is TCPIP*, radio paths mean nothing
    // here.  A line end inside the text would split it into two lines.
    std::string line = AddressText(p.source) + ">" + AddressText(p.destination) + ",TCPIP*:";
    for (char c : p.info) line += (c == '\r' || c == '\n') ? ' ' : c;
    // Leaves room for the CR LF within kAprsIsMaxLine; what is cut is the end of the text.
    if (line.size() > kAprsIsMaxLine - 2) line.resize(kAprsIsMaxLine - 2);
    return line + "\r\n";
  }

  std::string EncodeLine(std::string_view line) override {
    if (!verified_) return {};
    // One line: it ends at its first line end, and a server keeps no more than its limit.
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.empty() || line.size() > kAprsIsMaxLine - 2) return {};
    return std::string(line) + "\r\n";
  }

  double SilenceLimit() const override { return kAprsIsSilence; }

 private:
  void ServerComment(std::string_view line, Received* out) {
    std::string call;
    bool verified = false;
    // Ordinary comments from the server fail LoginAnswer and end here.
    if (logged_in_as_.empty() || !LoginAnswer(line, &call, &verified)) return;
    // An answer naming another call says nothing about this login; case does not matter in the
    // comparison.
    if (Upper(call) != Upper(logged_in_as_)) return;
    verified_ = verified;
    out->report = verified ? "aprs-is: verified" : "aprs-is: receive only";
  }

  const LinkSettings settings_;
  LineSplitter lines_{kAprsIsMaxLine};
  std::string logged_in_as_;
  std::string filter_;
  bool verified_ = false;
  bool refusal_told_ = false;
};

}  // namespace

void LineSplitter::Feed(std::string_view bytes,
                        const std::function<void(std::string_view)>& on_line) {
  lines_.Take(bytes);
  std::string line;
  while (lines_.Next(line)) on_line(line);
}

// The result contains the passcode in readable form, so it is meant for the connection and not for
// a log.
std::string LoginLine(std::string_view call, const Secret& passcode, std::string_view filter) {
  std::string line = "user " + std::string(call) + " pass " + passcode.Reveal() + " vers " +
                     std::string(kProgramName) + " " + std::string(kProgramVersion);
  if (!filter.empty()) line += " filter " + std::string(filter);
  return line + "\r\n";
}

// A configured filter wins and is used unchanged. Otherwise a known position gives a circle around
// it, such as "r/51.50/-0.12/50" for 50 km, and without one the range is centred by the server on
// the station's own last position, "m/50".
std::string FilterFor(const LinkSettings& settings, const Station& station) {
  if (!settings.AprsIsFilter.empty()) return settings.AprsIsFilter;
  if (station.latitude && station.longitude) {
    char text[64];
    std::snprintf(text, sizeof text, "r/%.2f/%.2f/%d", *station.latitude, *station.longitude,
                  settings.AprsIsRangeKm);
    return text;
  }
  return "m/" + std::to_string(settings.AprsIsRangeKm);
}

// "N0CALL>APRS,TCPIP*,qAC,T2TEST:hi" gives source N0CALL, destination APRS, the path TCPIP*, qAC,
// T2TEST and the text "hi". *out is written only when the whole header is good.
bool ParseServerPacket(std::string_view line, Heard* out) {
  // The first colon ends the header; later ones belong to the text.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view header = line.substr(0, colon);
  const size_t gt = header.find('>');
  if (gt == std::string_view::npos) return false;
  Heard h;
  std::string_view source = header.substr(0, gt);
  if (!IsCallText(source, kMaxSourceCall)) return false;
  h.source = std::string(source);
  std::string_view rest = header.substr(gt + 1);
  bool first = true;
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view element = rest.substr(0, comma);
    // An empty element, from two commas in a row or one at the end, fails here and rejects the
    // line.
    if (!IsPathElement(element)) return false;
    if (first) {
      h.destination = std::string(element);
      first = false;
    } else {
      // The star is kept in the stored element; IsPathElement removed it only from its own copy of
      // the view.
      h.path.emplace_back(element);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  h.info = std::string(line.substr(colon + 1));
  *out = std::move(h);
  return true;
}

std::unique_ptr<LinkProtocol> MakeAprsIsProtocol(const LinkSettings& settings) {
  return std::make_unique<AprsIsProtocol>(settings);
}

}  // namespace vantro::platform::link
