// The command line and the working directory.
#include "platform/options.h"

#include <cstdlib>
#include <system_error>

#include "platform/web/settings.h"

namespace vantro::platform {

namespace fs = std::filesystem;

namespace {

// Turns the command line into an Options record and finds and fills the directory the program
// works in. ParseOptions looks each "--" word up in kOptions to learn whether it needs a value,
// then has Apply check and store it; other words, apart from -h, are collected for the program
// itself. For the directory, FindTemplateDir picks a template folder from the executable's path,
// and PrepareWorkingDir copies such a folder into a directory that is missing or empty. Parsing
// and preparing report failure as false with a message in *error.
enum class Value { None, Text };

struct OptionSpec {
  const char* name;
  Value value;
};

// Each option needs an entry here and a branch in Apply: without the entry it is refused as
// unknown, and without the branch it is accepted but has no effect.
const OptionSpec kOptions[] = {
    {"--dir", Value::Text},       {"--port", Value::Text},       {"--headless", Value::None},
    {"--keys", Value::Text},      {"--screenshot", Value::Text}, {"--text-dump", Value::Text},
    {"--sound-log", Value::Text}, {"--display", Value::Text},    {"--help", Value::None},
    {"--stations", Value::Text},  {"--sound-wav", Value::Text},  {"--web", Value::Text},
};

// A repeated option overwrites its earlier value, so "--dir a --dir b" leaves b; only --port adds
// to a list.
bool Apply(const std::string& name, const std::string& value, Options* o, std::string* error) {
  if (name == "--dir") {
    o->dir = value;
  } else if (name == "--port") {
    o->ports.push_back(value);
  } else if (name == "--headless") {
    o->headless = true;
  } else if (name == "--keys") {
    o->keys = value;
  } else if (name == "--screenshot") {
    o->screenshot = value;
  } else if (name == "--text-dump") {
    o->text_dump = value;
  } else if (name == "--sound-log") {
    o->sound_log = value;
  } else if (name == "--sound-wav") {
    o->sound_wav = value;
  } else if (name == "--display") {
    if (value != "cga" && value != "ega") {
      *error = "--display takes cga or ega, not \"" + value + "\"";
      return false;
    }
    o->cga = value == "cga";
  } else if (name == "--stations") {
    if (!ParseStationCapacity(value, &o->stations)) {
      *error = "--stations takes a number of stations from " + std::to_string(kFewestStations) +
               " to " + std::to_string(kMostStations);
      return false;
    }
  } else if (name == "--web") {
    // Only the form is checked here; the text is kept as typed.
    if (!web::ParseWebAddress(value)) {
      *error =
          "--web takes [ADDRESS:]PORT (for example 8080 or 0.0.0.0:8080), not \"" + value + "\"";
      return false;
    }
    o->web = value;
  } else if (name == "--help") {
    o->help = true;
  }
  return true;
}

}  // namespace

bool ParseStationCapacity(std::string_view text, int* capacity) {
  // Six digits at most keep n under a million, so the sum below cannot overflow an int. Leading
  // zeros count as digits: "000078" is accepted as 78, but one more zero is refused.
  if (text.empty() || text.size() > 6) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < kFewestStations || n > kMostStations) return false;
  *capacity = n;
  return true;
}

// Stops at the first bad word; options before it have already been stored in *options.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h") {
      options->help = true;
      continue;
    }
    // A word with a single dash, other than -h, also goes to the program's command line.
    if (arg.rfind("--", 0) != 0) {
      // "/ABC" and any other plain word belong to the program's own command line.
      if (!options->command_line.empty()) options->command_line += ' ';
      options->command_line += arg;
      continue;
    }
    // Only the first "=" separates name and value, so "--port=COM1=tcp:host:23" keeps
    // "COM1=tcp:host:23" whole. With no "=" the name is the entire word.
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : kOptions) {
      if (name == s.name) spec = &s;
    }
    if (spec == nullptr) {
      *error = "unknown option " + name;
      return false;
    }
    std::string value;
    if (spec->value == Value::Text) {
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // Advancing i here keeps the loop from reading the value again as a word of its own.
        value = args[++i];
      } else {
        *error = name + " needs a value";
        return false;
      }
      // Catches both "--dir=" and an empty next word, so an empty string in Options can mean that
      // the option was not given.
      if (value.empty()) {
        *error = name + " needs a value";
        return false;
      }
    } else if (eq != std::string::npos) {
      *error = name + " takes no value";
      return false;
    }
    if (!Apply(name, value, options, error)) return false;
  }
  return true;
}

std::string UsageText() {
  // The station limits are written out in this text, so a change to kFewestStations or
  // kMostStations has to be made here too.
  return "usage: vantro [/EXT] [--dir DIR] [--port COMn=SPEC]... [--headless]\n"
         "              [--keys FILE] [--screenshot FILE] [--text-dump FILE]\n"
         "              [--sound-log FILE] [--sound-wav FILE] [--display cga] [--stations N]\n"
         "              [--web [ADDR:]PORT]\n"
         "  /EXT               configuration file \\CFIG65D.EXT (default VNT)\n"
         "  --dir DIR          working directory (default: the per-user data directory)\n"
         "  --port COMn=SPEC   attach COM1..COM4 to a port spec (or in ports.cfg), one of:\n"
         "                     a device path         a serial port (/dev/ttyUSB0)\n"
         "                     exec:COMMAND          a program of your own on a terminal\n"
         "                     tcp:HOST:PORT         a TCP stream (a serial server)\n"
         "                     replay:FILE           a recorded session played back\n"
         "                     kiss-tcp:HOST[:PORT]  KISS over TCP (Dire Wolf, port 8001)\n"
         "                     agw:HOST[:PORT]       AGW protocol (Dire Wolf, port 8000)\n"
         "                     kiss:DEVICE[@BAUD]    a KISS TNC or radio on a serial port\n"
         "                     aprs-is:HOST[:PORT]   an APRS-IS server (port 14580)\n"
         "                     gpsd:[HOST[:PORT]]    the GPS that gpsd serves (port 2947)\n"
         "  --headless         no window\n"
         "  --keys FILE        play a key script\n"
         "  --screenshot FILE  PNG of the screen at the end\n"
         "  --text-dump FILE   text of the screen at the end\n"
         "  --sound-log FILE   one line per tone: FREQUENCY TICKS\n"
         "  --sound-wav FILE   the tones as a WAV file, at the time they sound\n"
         "  --display cga      run on a 640 x 200 display\n"
         "  --stations N       stations the lists hold, 78 to 20000 (default 78, or\n"
         "                     STATIONS=N in ports.cfg)\n"
         "  --web [ADDR:]PORT  the screen and keyboard in a browser (or WEB= in ports.cfg);\n"
         "                     localhost unless ADDR is given, which needs WEB_PASSWORD=\n"
         "                     in ports.cfg\n";
}

fs::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An XDG_DATA_HOME that is empty or relative is ignored and HOME is tried next.
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "vantro";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "vantro";
  return fs::current_path() / "vantro-data";
}

fs::path RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // An empty path makes FindTemplateDir return empty as well, and PrepareWorkingDir then only
  // creates the directory.
  return ec ? fs::path() : self;
}

fs::path FindTemplateDir(const fs::path& executable, const TemplatePlaces& places) {
  std::error_code ec;
  if (executable.empty()) return {};
  // Links and ".." are resolved here and in build_dir below, so that the two compare equal however
  // the program was started. A failed lookup yields an empty path or false, and the search moves
  // on to the next place.
  const fs::path folder = fs::weakly_canonical(fs::absolute(executable, ec), ec).parent_path();
  // Only the program that was built in this build tree takes the source tree's data; an
  // installed copy never looks there, whatever happens to be on the disk.
  if (!places.build_dir.empty() && !places.source_data.empty() &&
      folder == fs::weakly_canonical(places.build_dir, ec) &&
      fs::is_directory(places.source_data, ec))
    return places.source_data;
  // Installed: PREFIX/bin/vantro finds PREFIX/share/vantro, wherever PREFIX was moved to.
  if (folder.filename() == "bin") {
    // For example, /opt/v/bin/vantro looks in /opt/v/share/vantro.
    fs::path installed = folder.parent_path() / "share" / "vantro";
    if (fs::is_directory(installed, ec)) return installed;
  }
  if (!places.installed_data.empty() && fs::is_directory(places.installed_data, ec))
    return places.installed_data;
  fs::path beside = folder / "data";
  if (fs::is_directory(beside, ec)) return beside;
  return {};
}

// Places whose macro is not defined stay empty, and FindTemplateDir skips them. VANTRO_SOURCE_DIR
// must be defined whenever VANTRO_BUILD_DIR is, since only the latter is tested.
TemplatePlaces BuiltTemplatePlaces() {
  TemplatePlaces places;
#ifdef VANTRO_BUILD_DIR
  places.build_dir = VANTRO_BUILD_DIR;
  places.source_data = fs::path(VANTRO_SOURCE_DIR) / "data";
#endif
#ifdef VANTRO_INSTALL_DATA_DIR
  places.installed_data = VANTRO_INSTALL_DATA_DIR;
#endif
  return places;
}

bool PrepareWorkingDir(const fs::path& dir, const fs::path& templ, std::string* error) {
  std::error_code ec;
  // Existence is tested first because is_empty fails on a missing path.
  bool fresh = !fs::exists(dir, ec) || fs::is_empty(dir, ec);
  fs::create_directories(dir, ec);
  // The outcome is judged by whether a directory is there now, which also catches a plain file of
  // that name.
  if (!fs::is_directory(dir, ec)) {
    *error = dir.string() + ": cannot create the working directory";
    return false;
  }
  // One existing entry is enough to leave the directory as it is. With no template a new directory
  // stays empty, and that counts as success.
  if (!fresh || templ.empty()) return true;
  // skip_existing keeps whatever a user already has, should the folder fill meanwhile.
  fs::copy(templ, dir, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  if (ec) {
    *error = dir.string() + ": cannot copy the template " + templ.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace vantro::platform
