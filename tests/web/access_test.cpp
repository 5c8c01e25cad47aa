// Who gets in through the web view: passwords, sessions, and what a login sends.
#include "platform/web/access.h"

#include <gtest/gtest.h>

#include <set>

namespace vantro::platform::web {
namespace {

// Each password goes in as a NAME=value setting through Take, and an empty argument skips the
// call, so that password stays unset. The error text is not looked at: a line that Take refused
// would show up only later, as a wrong role.
WebSettings Passwords(const std::string& drive, const std::string& view) {
  WebSettings s;
  std::string error;
  if (!drive.empty()) s.Take("WEB_PASSWORD=" + drive, &error);
  if (!view.empty()) s.Take("WEB_VIEW_PASSWORD=" + view, &error);
  return s;
}

TEST(ConstantTimeEqual, OnlyTheSameTextMatches) {
  EXPECT_TRUE(ConstantTimeEqual("hunter2", "hunter2"));
  EXPECT_FALSE(ConstantTimeEqual("hunter", "hunter2"));
  EXPECT_FALSE(ConstantTimeEqual("hunter22", "hunter2"));
  EXPECT_FALSE(ConstantTimeEqual("hunter3", "hunter2"));
  EXPECT_FALSE(ConstantTimeEqual("", "")) << "an empty secret lets nobody in";
  // A comparison that wraps its index round the shorter text would accept this one, so the lengths
  // have to count as well.
  EXPECT_FALSE(ConstantTimeEqual("hunter2hunter2", "hunter2")) << "a repeat is not the secret";
}

TEST(RandomToken, IsLongAndNeverRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string token = RandomToken();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The set drops duplicates, so its size of 100 at the end shows that no two of the tokens were
    // equal.
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(FormValue, DecodesTheField) {
  // Fields are split before escapes are decoded: %26 becomes an & inside the value, while a bare &
  // ends the field, as in the next case.
  EXPECT_EQ(FormValue("password=a%20b+c%26d", "password"), "a b c&d");
  EXPECT_EQ(FormValue("user=x&password=p%3D1", "password"), "p=1");
  EXPECT_EQ(FormValue("password=", "password"), "");
  // A missing field or a broken escape gives no value at all, which differs from the empty text of
  // a field sent empty.
  EXPECT_FALSE(FormValue("passwords=x", "password"));
  EXPECT_FALSE(FormValue("password=%4", "password")) << "a cut escape";
  EXPECT_FALSE(FormValue("password=%zz", "password"));
}

TEST(CookieValue, FindsTheNamedCookie) {
  EXPECT_EQ(CookieValue("a=1; vantro_session=abc; b=2", "vantro_session"), "abc");
  EXPECT_EQ(CookieValue("vantro_session=abc", "vantro_session"), "abc");
  EXPECT_EQ(CookieValue("xvantro_session=abc", "vantro_session"), "");
  EXPECT_EQ(CookieValue("", "vantro_session"), "");
}

TEST(Access, WithoutAPasswordEveryoneDrives) {
  Access access(WebSettings{});
  EXPECT_TRUE(access.open());
  EXPECT_EQ(access.RoleOf(""), Role::Driver);
}

TEST(Access, PasswordsGiveTheirRoles) {
  Access access(Passwords("drive-me", "look-only"));
  EXPECT_FALSE(access.open());
  EXPECT_EQ(access.Login("drive-me"), Role::Driver);
  EXPECT_EQ(access.Login("look-only"), Role::Viewer);
  EXPECT_EQ(access.Login("drive-m"), Role::None);
  EXPECT_EQ(access.Login(""), Role::None);
}

TEST(Access, ASessionCookieKeepsTheRoleAndNothingElseDoes) {
  Access access(Passwords("drive-me", "look-only"));
  const std::string driver = access.OpenSession(Role::Driver);
  const std::string viewer = access.OpenSession(Role::Viewer);
  EXPECT_EQ(access.RoleOf("vantro_session=" + driver), Role::Driver);
  EXPECT_EQ(access.RoleOf("x=1; vantro_session=" + viewer), Role::Viewer);
  EXPECT_EQ(access.RoleOf(""), Role::None);
  EXPECT_EQ(access.RoleOf("vantro_session=" + std::string(64, '0')), Role::None);
  // A password is good only for Login; the cookie must carry a token that OpenSession returned.
  EXPECT_EQ(access.RoleOf("vantro_session=drive-me"), Role::None);
  std::string forged = driver;
  // Swaps one character for another hex digit, whatever stood there, so the forged token keeps its
  // length and alphabet and can fail only on its value.
  forged[10] = forged[10] == 'a' ? 'b' : 'a';
  EXPECT_EQ(access.RoleOf("vantro_session=" + forged), Role::None);
}

TEST(Access, TheOldestSessionGoesWhenTooManyAreOpen) {
  Access access(Passwords("drive-me", ""));
  const std::string first = access.OpenSession(Role::Driver);
  // With the first one this makes 65 sessions, and the first must have been pushed out by then.
  for (int i = 0; i < 64; ++i) access.OpenSession(Role::Driver);
  EXPECT_EQ(access.RoleOf("vantro_session=" + first), Role::None);
}

}  // namespace
}  // namespace vantro::platform::web
