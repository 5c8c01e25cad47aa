// Output compared with a reviewed expected file beside its input. When a change is meant, run
// the tests with VANTRO_REBUILD_EXPECTED=1: the files are rewritten from what the program now
// does, and the diff is reviewed before it is committed.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace vantro::testing {

// Whether this run rewrites the reviewed files instead of checking them.
inline bool RebuildingReviewed() {
  const char* rebuild = std::getenv("VANTRO_REBUILD_EXPECTED");
  return rebuild != nullptr && *rebuild != '\0' && std::string_view(rebuild) != "0";
}

inline std::string ReadReviewed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `actual` against the reviewed file at `path` (rewritten first when rebuilding).
inline void ExpectAsReviewed(const std::string& actual, const std::string& path) {
  if (RebuildingReviewed()) std::ofstream(path, std::ios::binary) << actual;
  EXPECT_EQ(actual, ReadReviewed(path))
      << path << " differs; if the change is meant, rebuild with VANTRO_REBUILD_EXPECTED=1 and "
      << "review the diff";
}

}  // namespace vantro::testing
