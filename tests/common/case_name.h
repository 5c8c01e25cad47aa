// Readable names for the cases of parameterised tests.  Test names take only letters, digits
// and underscores; a case is named from what it is about, so its name says the same in every
// run (never the bytes of the case, which hold pointers).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace vantro::testing {

// The text with every run of other characters made one underscore, none at either end;
// "empty" when nothing is left.
inline std::string CaseName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

// One character: itself when a letter or a digit, else "x" and its code in hex ("x2F").
inline std::string CharName(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return std::string(1, c);
  char hex[8];
  std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
  return hex;
}

// The name generator for a suite whose case type has a CaseNameOf(case) found beside it.
struct ByCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseNameOf(info.param);
  }
};

}  // namespace vantro::testing
