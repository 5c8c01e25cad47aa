// Who may see and drive the station through the web view: the passwords, the sessions a
// login opens (random tokens from the operating system, kept in a cookie), and the small
// readers of what a browser sends with a login (a form body, a cookie header).
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/settings.h"

namespace vantro::platform::web {

// What a browser may do: nothing but log in, watch the screen, or drive the station too.
enum class Role { None, Viewer, Driver };

// Equal texts, in a time that depends only on the length of `guess`, never on how much of the
// secret it got right.
bool ConstantTimeEqual(std::string_view guess, std::string_view secret);

// 32 bytes from the operating system's random source, as 64 hex digits; empty when the source
// fails (then nobody can log in).
std::string RandomToken();

// The value of `name` in an application/x-www-form-urlencoded body, decoded; empty when it is
// missing or malformed.
std::optional<std::string> FormValue(std::string_view body, std::string_view name);

// The value of the cookie `name` in a Cookie header; empty when it is not there.
std::string_view CookieValue(std::string_view header, std::string_view name);

// The name of the session cookie.
inline constexpr std::string_view kSessionCookie = "vantro_session";

class Access {
 public:
  explicit Access(const WebSettings& settings);

  // True when no password is set: every browser (on this machine) drives.
  bool open() const { return password_.empty(); }
  // The role a password gives; Role::None when it is wrong.
  Role Login(std::string_view password) const;
  // Opens a session of `role` and returns its token (kept until the program ends; the oldest
  // goes when too many are open).  Empty when no token could be made.
  std::string OpenSession(Role role);
  // The role of a request with this Cookie header.
  Role RoleOf(std::string_view cookie_header) const;

 private:
  struct Session {
    std::string token;
    Role role;
  };
  std::string password_;
  std::string view_password_;
  mutable std::mutex mutex_;
  std::deque<Session> sessions_;
};

}  // namespace vantro::platform::web
