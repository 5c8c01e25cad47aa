// Reading the web view's address and passwords.
#include "platform/web/settings.h"

#include <arpa/inet.h>

#include "platform/text.h"

namespace vantro::platform::web {

namespace {

// A password goes through a form field: one line of printable text of a sane length.
constexpr size_t kLongestPassword = 200;

// Tests bytes, not characters: only ' ' to '~' pass, so a tab, a control code or a UTF-8 letter
// refuses the whole password, while a blank inside it is fine.
bool ValidPassword(std::string_view text) {
  if (text.empty() || text.size() > kLongestPassword) return false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') return false;
  }
  return true;
}

std::optional<uint16_t> ParsePort(std::string_view text) {
  // Five digits at most keep n under 100000, so the sum below cannot overflow an int; 65536 still
  // gets past here and is refused after the loop.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > 65535) return std::nullopt;  // 0: a port the system chooses
  return static_cast<uint16_t>(n);
}

bool IsIpAddress(const std::string& host) {
  unsigned char buffer[16];
  return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
         ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

}  // namespace

std::optional<WebAddress> ParseWebAddress(std::string_view text) {
  text = Trim(text);
  WebAddress address;
  std::string_view port = text;
  if (!text.empty() && text.front() == '[') {
    // "[::1]:8080" has its "]:" at 4, so the host is the three characters from 1 and the port
    // starts at 6.
    const size_t close = text.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    address.host = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
    if (address.host.find(':') == std::string::npos) return std::nullopt;
  } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    address.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    if (address.host.find(':') != std::string::npos) return std::nullopt;  // IPv6 needs [ ]
  }
  // Done before the check below, which takes numeric addresses only and looks up no names.
  if (address.host == "localhost") address.host = "127.0.0.1";
  if (!IsIpAddress(address.host)) return std::nullopt;
  const std::optional<uint16_t> number = ParsePort(port);
  if (!number) return std::nullopt;
  address.port = *number;
  return address;
}

bool IsLoopback(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  const std::string text(host);
  if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return false;
}

bool WebSettings::Take(std::string_view line, std::string* error) {
  // The first '=' splits the line, so a password may hold more of them: WEB_PASSWORD=a=b gives
  // a=b.
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string key = Upper(Trim(line.substr(0, eq)));
  const std::string_view value = Trim(line.substr(eq + 1));
  auto fail = [&](const char* why) {
    // Returning true means the line was recognised, not that its value was good. *error is left
    // alone on success, so a caller must pass it in empty to tell the two apart.
    if (error) *error = why;
    return true;
  };
  if (key == "WEB") {
    address = ParseWebAddress(value);
    if (!address)
      return fail("WEB must be PORT or ADDRESS:PORT (for example 8080 or 0.0.0.0:8080)");
    return true;
  }
  if (key == "WEB_PASSWORD" || key == "WEB_VIEW_PASSWORD") {
    if (!ValidPassword(value))
      return fail(key == "WEB_PASSWORD"
                      ? "WEB_PASSWORD must be one line of printable text, at most 200 characters"
                      : "WEB_VIEW_PASSWORD must be one line of printable text, at most 200 "
                        "characters");
    (key == "WEB_PASSWORD" ? password : view_password) = link::Secret(std::string(value));
    return true;
  }
  return false;
}

std::string RefusalReason(const WebAddress& address, const WebSettings& settings) {
  const bool has_password = !settings.password.Reveal().empty();
  if (!settings.view_password.Reveal().empty() && !has_password)
    return "WEB_VIEW_PASSWORD is set without WEB_PASSWORD: set both, so someone can drive";
  // Without the has_password test, two empty passwords would count as the same and refuse a plain
  // local start.
  if (has_password && settings.password.Reveal() == settings.view_password.Reveal())
    return "WEB_PASSWORD and WEB_VIEW_PASSWORD are the same: a viewer could drive";
  if (!IsLoopback(address.host) && !has_password)
    return "the web view on " + address.host +
           " would be open to other machines: set WEB_PASSWORD= in ports.cfg (or listen on "
           "localhost and reach it through an SSH tunnel)";
  return {};
}

}  // namespace vantro::platform::web
