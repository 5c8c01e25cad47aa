// The web view's address and passwords from the command line and the ports file.
#include "platform/web/settings.h"

#include <gtest/gtest.h>

#include "common/case_name.h"

namespace vantro::platform::web {
namespace {

using vantro::testing::CaseName;

// Exercises the path from typed text to a refused or accepted web address. A table of addresses
// goes through ParseWebAddress, and setting lines go through WebSettings::Take, which reports a
// bad value in its error string rather than its return value. RefusalReason then judges a parsed
// address together with the collected passwords.
struct AddressCase {
  std::string text;
  bool ok;
  std::string host;
  int port;
};

class WebAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, AreReadOrRefused) {
  const AddressCase& c = GetParam();
  const auto address = ParseWebAddress(c.text);
  // Stops a mismatched case here, before the code below dereferences an empty optional.
  ASSERT_EQ(address.has_value(), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(address->host, c.host);
  EXPECT_EQ(address->port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebAddresses,
    ::testing::Values(AddressCase{"8080", true, "127.0.0.1", 8080},
                      AddressCase{"localhost:81", true, "127.0.0.1", 81},
                      AddressCase{"0.0.0.0:8080", true, "0.0.0.0", 8080},
                      AddressCase{"[::1]:8080", true, "::1", 8080},
                      AddressCase{"[::]:9", true, "::", 9}, AddressCase{"0", true, "127.0.0.1", 0},
                      AddressCase{"65536", false, "", 0}, AddressCase{"80a", false, "", 0},
                      AddressCase{"", false, "", 0}, AddressCase{"::1:8080", false, "", 0},
                      AddressCase{"example.org:80", false, "", 0},
                      AddressCase{"1.2.3:80", false, "", 0}),
    [](const auto& info) { return CaseName(info.param.text) + (info.param.ok ? "" : "_refused"); });

TEST(WebSettings, PasswordsComeFromTheFileAndAreNeverRepeatedInErrors) {
  WebSettings s;
  std::string error;
  EXPECT_TRUE(s.Take("WEB = 0.0.0.0:8080", &error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(s.address->host, "0.0.0.0");
  EXPECT_TRUE(s.Take("web_password=sekrit words", &error));
  EXPECT_EQ(s.password.Reveal(), "sekrit words");
  // True only says the key was recognised; the 201-character value is refused through the error
  // text.
  EXPECT_TRUE(s.Take("WEB_VIEW_PASSWORD=" + std::string(201, 'x'), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("xxx"), std::string::npos);
  error.clear();
  // The escape is a tab followed by "here", so finding "here" would mean the value had leaked.
  EXPECT_TRUE(s.Take("WEB_PASSWORD=tab\there", &error));
  EXPECT_EQ(error.find("here"), std::string::npos) << error;
  EXPECT_EQ(s.password.Reveal(), "sekrit words") << "a bad value leaves the old one";
  EXPECT_FALSE(s.Take("COM1=/dev/ttyS0", &error));
}

TEST(RefusalReason, OtherMachinesNeedAPassword) {
  WebSettings none;
  // An empty reason means the address is accepted.
  EXPECT_EQ(RefusalReason(*ParseWebAddress("8080"), none), "");
  EXPECT_EQ(RefusalReason(*ParseWebAddress("[::1]:8080"), none), "");
  const std::string why = RefusalReason(*ParseWebAddress("0.0.0.0:8080"), none);
  EXPECT_NE(why.find("WEB_PASSWORD"), std::string::npos) << why;
  WebSettings with;
  std::string error;
  with.Take("WEB_PASSWORD=abc", &error);
  EXPECT_EQ(RefusalReason(*ParseWebAddress("0.0.0.0:8080"), with), "");
  // Both passwords are now "abc", which is refused even on loopback, where having none is fine.
  with.Take("WEB_VIEW_PASSWORD=abc", &error);
  EXPECT_NE(RefusalReason(*ParseWebAddress("8080"), with), "") << "the same for both";
  WebSettings view_only;
  view_only.Take("WEB_VIEW_PASSWORD=abc", &error);
  // A view password without the main one is refused, again even on loopback.
  EXPECT_NE(RefusalReason(*ParseWebAddress("8080"), view_only), "");
}

TEST(IsLoopback, KnowsThisMachine) {
  EXPECT_TRUE(IsLoopback("localhost"));
  EXPECT_TRUE(IsLoopback("127.0.0.1"));
  EXPECT_TRUE(IsLoopback("127.5.6.7"));
  EXPECT_TRUE(IsLoopback("::1"));
  EXPECT_FALSE(IsLoopback("0.0.0.0"));
  EXPECT_FALSE(IsLoopback("192.0.2.1"));
  // Guards against matching on the prefix alone.
  EXPECT_FALSE(IsLoopback("localhost.example.org"));
  EXPECT_FALSE(IsLoopback(""));
}

}  // namespace
}  // namespace vantro::platform::web
