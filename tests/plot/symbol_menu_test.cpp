// The symbol menus answered by keys.
#include <gtest/gtest.h>

#include "common/case_name.h"

#include "plot/symbol_menu.h"
#include "plot_fixture.h"

namespace vantro {
namespace {

using testing::PlotScreen;

// The keys of a case, one name part each.
std::string KeysName(const char* keys) {
  std::string name = "keys";
  for (const char* k = keys; *k; ++k) name += "_" + ::vantro::testing::CharName(*k);
  return name;
}

struct MenuCase {
  const char* keys;  // one key per menu
  const char* code;  // "" when nothing was picked
  // Its name in test names and output.
  friend std::string CaseNameOf(const MenuCase& c) { return KeysName(c.keys); }
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class SymbolMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SymbolMenuTest, KeysLeadToTheirSymbol) {
  PlotScreen s;
  s.tp.keyboard.PushText(GetParam().keys);
  EXPECT_EQ(SymbolMenu(s.p), GetParam().code) << GetParam().keys;
  EXPECT_TRUE(s.tp.keyboard.empty()) << "every menu asked took its key";
}

INSTANTIATE_TEST_SUITE_P(
    Menus, SymbolMenuTest,
    ::testing::Values(MenuCase{"d", "\\"}, MenuCase{"F", ":"}, MenuCase{"L", "L"},
                      MenuCase{"BY", "y"}, MenuCase{"bq", "-"}, MenuCase{"SI", "i"},
                      MenuCase{"O7", "7"}, MenuCase{"OA", "l"}, MenuCase{"OK", "+"},
                      MenuCase{"PX", "%"}, MenuCase{"MA", "'"}, MenuCase{"MS", "Y"},
                      MenuCase{"MVF", "f"}, MenuCase{"MVLC", "C"}, MenuCase{"W$", "$"},
                      MenuCase{"WR", "\""}, MenuCase{"WSH", "@"}, MenuCase{"WST", "T"},
                      MenuCase{"MZ", ""}, MenuCase{"X", ""}, MenuCase{"B7", ""}),
    ::vantro::testing::ByCaseName());

}  // namespace
}  // namespace vantro
