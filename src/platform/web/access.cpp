// Passwords, sessions and what a login sends.
#include "platform/web/access.h"

#include <sys/random.h>

#include <cerrno>

namespace vantro::platform::web {

namespace {

// OpenSession keeps at most this many sessions: with 64 open, the next login drops the front of
// the deque, the oldest, before adding its own.
constexpr size_t kMostSessions = 64;
constexpr size_t kTokenBytes = 32;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "+" into a space and "%XX" into one byte, so "a%41" gives "aA" (4 * 16 + 1 = 65). One
// malformed escape fails the whole text.
std::optional<std::string> UrlDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Both digits must lie inside the text: "%4" has size 2 and i + 2 = 2, so it is refused
      // before text[i + 2] is read.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool ConstantTimeEqual(std::string_view guess, std::string_view secret) {
  // An unset password matches nothing, not even an empty guess; this also keeps the modulo below
  // from dividing by zero.
  if (secret.empty()) return false;
  // A length mismatch is recorded up front, because the wrapped index alone would let "abab" equal
  // "ab".
  unsigned diff = guess.size() == secret.size() ? 0u : 1u;
  for (size_t i = 0; i < guess.size(); ++i)
    diff |= static_cast<unsigned char>(guess[i]) ^
            static_cast<unsigned char>(secret[i % secret.size()]);
  return diff == 0;
}

std::string RandomToken() {
  unsigned char bytes[kTokenBytes];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on until the buffer is full.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    got += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

std::optional<std::string> FormValue(std::string_view body, std::string_view name) {
  while (!body.empty()) {
    const size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const size_t eq = pair.find('=');
    // The first pair with this name decides, even if its value fails to decode. Names are compared
    // as sent, without decoding.
    if (eq != std::string_view::npos && pair.substr(0, eq) == name)
      return UrlDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::string_view CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const size_t semi = header.find(';');
    std::string_view pair = header.substr(0, semi);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const size_t eq = pair.find('=');
    // The result is a view into the header, so it must not outlive the header's text.
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
    if (semi == std::string_view::npos) break;
    header.remove_prefix(semi + 1);
  }
  return {};
}

Access::Access(const WebSettings& settings)
    : password_(settings.password.Reveal()), view_password_(settings.view_password.Reveal()) {}

Role Access::Login(std::string_view password) const {
  // Both are compared every time, so the answer takes as long whichever one matches.
  const bool driver = ConstantTimeEqual(password, password_);
  const bool viewer = ConstantTimeEqual(password, view_password_);
  // If both passwords are the same, the driver role wins.
  return driver ? Role::Driver : viewer ? Role::Viewer : Role::None;
}

std::string Access::OpenSession(Role role) {
  std::string token = RandomToken();
  if (token.empty() || role == Role::None) return {};
  // The token is made before the lock is taken, so the mutex covers only the change to the deque.
  std::lock_guard lock(mutex_);
  if (sessions_.size() >= kMostSessions) sessions_.pop_front();
  sessions_.push_back({token, role});
  return token;
}

Role Access::RoleOf(std::string_view cookie_header) const {
  if (open()) return Role::Driver;
  const std::string_view token = CookieValue(cookie_header, kSessionCookie);
  // A missing cookie gives an empty token and stops here; a real one has 64 characters, two per
  // random byte.
  if (token.size() != 2 * kTokenBytes) return Role::None;
  std::lock_guard lock(mutex_);
  Role role = Role::None;
  // The scan does not stop at a match, so its time does not tell which session matched.
  for (const Session& s : sessions_)
    if (ConstantTimeEqual(token, s.token)) role = s.role;
  return role;
}

}  // namespace vantro::platform::web
