// What the screen tests share: a station with a recorded session played through the real
// receive path, the screen as text, reviewed expected dumps and PNG files to look at.
//
// An expected dump lives in tests/fixtures/screens/NAME.txt: the shown text page, one row a
// line, trailing blanks removed.  After a deliberate change run the tests with
// VANTRO_REBUILD_EXPECTED=1 to write the files again, read the diff, and commit it with the
// reason for the change.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "common/reviewed.h"

#include "common/session.h"
#include "core/program.h"
#include "maps/maplist.h"
#include "platform/surface.h"
#include "stations/station_fixture.h"

namespace vantro::testing {

inline const std::string kScreenFixtures = std::string(VANTRO_FIXTURES) + "/screens/";

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Plays a session file: each line an optional delay in seconds and a tab, then the monitored
// line; "#" lines are notes.
inline void PlaySession(TestStation& s, const std::string& path) {
  for (const SessionLine& l : ParseSession(ReadText(path))) {
    if (l.delay != 0) s.Advance(l.delay);
    s.Inject(l.line + "\r\n");
  }
}

// The fixture maps of the imaginary bay and their map list in the station's working folder,
// loaded and drawn (the map is then on screen).
inline void InstallTestMaps(TestStation& s) {
  const std::string maps = std::string(VANTRO_FIXTURES) + "/maps/";
  s.p.io.files.MakeDir("MAPS");
  for (const char* name : {"WORLD.MAP", "REGION.MAP", "CITY.MAP", "HARBOR.MAP"})
    s.p.io.files.WriteAtomic(std::string("MAPS\\") + name, ReadText(maps + "MAPS/" + name));
  s.p.io.files.WriteAtomic("MAPLIST.VNT", ReadText(maps + "MAPLIST.VNT"));
  LoadMapList(s.p, true);
}

// The shown page as text, one row a line, trailing blanks removed.
inline std::string ScreenText(const platform::Surface& screen) {
  std::istringstream in(screen.TextDump());
  std::ostringstream out;
  std::string row;
  while (std::getline(in, row)) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out << row << "\n";
  }
  return out.str();
}

inline std::string OutputDir() {
  const std::string dir = std::string(VANTRO_TEST_OUTPUT) + "/screens/";
  std::filesystem::create_directories(dir);
  return dir;
}

// Writes NAME.png of the shown page to the test output folder, for a person to look at.
inline void SavePng(const platform::Surface& screen, const std::string& name) {
  platform::WritePng(screen.Render(), OutputDir() + name + ".png");
}

// The shown page compared with its reviewed dump; the PNG is written too.
inline void ExpectScreen(const platform::Surface& screen, const std::string& name) {
  SavePng(screen, name);
  const std::string shown = ScreenText(screen);
  const std::string path = kScreenFixtures + name + ".txt";
  ExpectAsReviewed(shown, path);
}

}  // namespace vantro::testing
