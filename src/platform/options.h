// The command line and the working directory it chooses.
//
//   vantro [/EXT] [--dir DIR] [--port COMn=SPEC]... [--headless] [--keys FILE]
//          [--screenshot FILE] [--text-dump FILE] [--sound-log FILE] [--sound-wav FILE]
//          [--display cga] [--stations N] [--web [ADDR:]PORT]
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::platform {

struct Options {
  std::string command_line;        // every word that is not an option, e.g. "/ABC"
  std::optional<std::string> dir;  // --dir
  std::vector<std::string> ports;  // --port COMn=SPEC, in order
  bool headless = false;
  std::string keys;        // --keys
  std::string screenshot;  // --screenshot
  std::string text_dump;   // --text-dump
  std::string sound_log;   // --sound-log
  std::string sound_wav;   // --sound-wav
  bool cga = false;        // --display cga
  int stations = 0;        // --stations: how many stations the lists hold (0: ports file or 78)
  std::string web;         // --web [ADDR:]PORT: the web view (empty: the ports file's WEB=)
  bool help = false;       // --help
};

// The range of the station capacity (--stations, STATIONS= in the ports file).
constexpr int kFewestStations = 78;
constexpr int kMostStations = 20000;
// A capacity in that range from its digits; false for anything else.
bool ParseStationCapacity(std::string_view text, int* capacity);

// Parses argv[1..].  Options take their value as the next word or after "=".  False with
// *error on an unknown option or a missing value.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

std::string UsageText();

// The per-user data directory: $XDG_DATA_HOME/vantro, else ~/.local/share/vantro.
std::filesystem::path DefaultDataDir();

// The path of the running program (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path RunningExecutable();

// Where a template of a new working directory can be: the build tree the program was built
// in with its source tree's data/, and the data folder of the installation (PREFIX/share/vantro).
struct TemplatePlaces {
  std::filesystem::path build_dir;
  std::filesystem::path source_data;
  std::filesystem::path installed_data;
};
// The places this program was built with.
TemplatePlaces BuiltTemplatePlaces();

// The shipped template of a new working directory for the program at `executable`: the
// source tree's data/ only for the program in its own build tree; else PREFIX/share/vantro
// beside an executable in PREFIX/bin, the installation's data folder, or a data/ folder beside
// the executable; empty when none exists.
std::filesystem::path FindTemplateDir(const std::filesystem::path& executable,
                                      const TemplatePlaces& places = BuiltTemplatePlaces());

// Makes sure `dir` exists.  A directory that is missing or empty is filled from `templ` (when
// given); files already there are never overwritten.  False with *error when it cannot be made.
bool PrepareWorkingDir(const std::filesystem::path& dir, const std::filesystem::path& templ,
                       std::string* error);

}  // namespace vantro::platform
