// Where tests leave their screenshots and text dumps, for a person to look at.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/surface.h"

namespace vantro::testing {

inline std::filesystem::path OutputPath(const std::string& name) {
  std::filesystem::path dir = VANTRO_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  return dir / name;
}

// The shown page as NAME.png and its text grid as NAME.txt.
inline void SaveScreen(const platform::Surface& s, const std::string& name) {
  platform::WritePng(s.Render(), OutputPath(name + ".png").string());
  std::ofstream(OutputPath(name + ".txt")) << s.TextDump();
}

}  // namespace vantro::testing
