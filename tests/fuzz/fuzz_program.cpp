// Heard lines through the whole station: each input line is heard on the TNC port and taken
// through the receive path; then every list screen and the status lines are drawn, the map
// with the stations and their labels, the track history and the beacon log are saved, and a
// backup is written and read back into a fresh station, which must save the very same backup.
// Nothing may be written outside the BAKS, HSTS and LOGS folders.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/keys.h"
#include "fuzz_station.h"
#include "maps/maplist.h"
#include "persistence/backup.h"
#include "persistence/logs.h"
#include "plot/plot.h"
#include "screens/lists.h"
#include "screens/status.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Every path under the working directory, relative to it.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    names.insert(entry.path().lexically_relative(dir).generic_string());
  return names;
}

bool InStationFolder(const std::string& name) {
  const std::string top = name.substr(0, name.find('/'));
  return top == "BAKS" || top == "HSTS" || top == "LOGS";
}

void DrawEveryList(vantro::Program& p) {
  vantro::ShowLatest(p);
  vantro::PageKey(p, 'Q');
  vantro::ShowPosits(p);
  vantro::PageKey(p, 'V');
  vantro::ShowPositsJust(p, "DoW");
  vantro::ShowHeardLog(p);
  vantro::ShowDigis(p);
  vantro::ShowAllBeacons(p, true);
  vantro::ShowStationBeacons(p);
  vantro::ShowView(p, true);
  vantro::DrawStatusLine1(p);
  vantro::DrawStatusLine2(p);
  vantro::DrawTopStatus(p);
}

// The map centred on the first heard station that has a place, so that its labels are drawn.
void DrawMap(vantro::Program& p) {
  const vantro::StationTables& t = p.tables;
  for (int slot = 1; slot <= t.PositsCount; ++slot) {
    float lat = 0, lon = 0;
    vantro::RecordToLatLon(t.PositsList[slot], lat, lon);
    if (lat == 0 && lon == 0) continue;
    p.view.CursorLat = p.view.MapCenterLat = lat;
    p.view.CursorLon = p.view.MapCenterLon = lon;
    break;
  }
  vantro::MarkMapForRedraw(p);
  vantro::ShowMap(p);
}

// The backup written as the quit writes it, read into a fresh station, saved there again.
void CheckBackupComesBack(vantro::fuzz::FuzzStation& s) {
  if (!vantro::SaveQuitBackup(s.p)) Fault("the backup could not be written");
  const std::optional<std::string> saved = s.tp.files.ReadAll("BAKS\\BACKUP.BK");
  if (!saved) Fault("the backup written is not there");
  vantro::fuzz::FuzzStation fresh;
  vantro::ReadBackupText(fresh.p, *saved, true);
  const std::string again = vantro::BackupText(fresh.p);
  if (again != *saved) Fault("the backup read back is not the same:\n" + *saved + "\n--\n" + again);
}

}  // namespace

// The saves make sure of every file they write (fsync), which on a disk costs tens of
// milliseconds an input: the working directories go to memory when the machine has it there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  if (!std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.WithMaps();
  for (const char* folder : {"BAKS", "HSTS", "LOGS"}) fs::create_directory(s.tp.dir / folder);
  vantro::LoadMapList(s.p, true);
  const std::set<std::string> before = FilesIn(s.tp.dir);
  vantro::fuzz::ForEachLine(vantro::fuzz::Bytes(data, size), 256, 32,
                            [&](std::string_view line) { s.Hear(line); });
  vantro::fuzz::MayEnd([&] {
    DrawEveryList(s.p);
    DrawMap(s.p);
    s.p.core.LogOn = vantro::kOn;
    vantro::SaveTrackHistory(s.p);
    vantro::SaveBeaconLog(s.p);
    CheckBackupComesBack(s);
  });
  for (const std::string& name : FilesIn(s.tp.dir))
    if (!before.contains(name) && !InStationFolder(name)) Fault("a file outside: " + name);
  return 0;
}
