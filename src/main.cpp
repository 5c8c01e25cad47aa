// The program: reads the command line, builds the platform facilities (the desktop window, or
// the headless front end), and runs start-up until the program ends.
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/filing.h"
#include "core/program.h"
#include "platform/headless/frontend.h"
#include "platform/headless/keyscript.h"
#include "platform/headless/sound_wav.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "platform/web/frontend.h"
#include "platform/web/server.h"
#include "stations/geojson.h"
#include "stations/tables.h"

#if __has_include("platform/sdl/desktop.h")
#include "platform/sdl/desktop.h"
#define VANTRO_HAVE_DESKTOP 1
#endif

namespace {

using namespace vantro::platform;

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "vantro: %s\n", message.c_str());
  return code;
}

int Run(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "vantro: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  // A peer that closes a socket must not kill the program; the channel reports it instead.
  ::signal(SIGPIPE, SIG_IGN);

  std::optional<std::vector<ScriptStep>> script;
  if (!options.keys.empty()) {
    script = LoadKeyScript(options.keys, &error);
    if (!script) return Fail(2, error);
  }

  std::filesystem::path dir = options.dir ? std::filesystem::path(*options.dir) : DefaultDataDir();
  if (!PrepareWorkingDir(dir, FindTemplateDir(RunningExecutable()), &error)) return Fail(1, error);
  // One run to a working directory: two would write over each other's backups.
  DirectoryLock dir_lock;
  if (!dir_lock.Take(dir, &error)) return Fail(1, error);

  Files files(dir);
  PortMap port_map;
  if (!port_map.LoadFile(files.Resolve("ports.cfg").string(), &error)) return Fail(2, error);
  for (const std::string& port : options.ports) {
    if (!port_map.Override(port))
      return Fail(2, "--port " + port + ": expected COMn=SPEC with n from 1 to 4");
  }

  // The web view, when asked for; it refuses to listen beyond this machine without a password.
  std::unique_ptr<web::WebServer> web_server;
  {
    std::optional<web::WebAddress> address = port_map.web_settings().address;
    if (!options.web.empty()) address = web::ParseWebAddress(options.web);
    if (address) {
      const std::string refusal = web::RefusalReason(*address, port_map.web_settings());
      if (!refusal.empty()) return Fail(2, "not starting the web view: " + refusal);
      web_server = web::WebServer::Start(*address, port_map.web_settings(), &error);
      if (!web_server) return Fail(1, error);
      const bool v6 = address->host.find(':') != std::string::npos;
      std::fprintf(stderr, "vantro: web view at http://%s%s%s:%u/\n", v6 ? "[" : "",
                   address->host.c_str(), v6 ? "]" : "", static_cast<unsigned>(web_server->port()));
    }
  }

  DisplayCaps caps;
  if (options.cga) caps.ega = false;
  Surface screen(caps);
  SystemClock clock;
  Random random;
  SystemPorts ports(port_map, clock);
  int signal_fd = InstallEndSignals();

  // The front end: the desktop window unless headless was asked for or no display opens.
  Keyboard* keyboard = nullptr;
  Speaker* speaker = nullptr;
  Host* host = nullptr;
  Mouse* mouse = nullptr;
  std::unique_ptr<ScriptKeyboard> script_keyboard;
  if (script) script_keyboard = std::make_unique<ScriptKeyboard>(std::move(*script), clock, screen);
  SilentKeyboard silent_keyboard;
  SoundLog quiet_speaker;
#ifdef VANTRO_HAVE_DESKTOP
  std::unique_ptr<Desktop> desktop;
  if (!options.headless) {
    desktop = Desktop::Open(screen, clock, &error);
    if (desktop) {
      keyboard = &desktop->keyboard();
      speaker = &desktop->speaker();
      host = &desktop->host();
      mouse = &desktop->mouse();
    } else {
      std::fprintf(stderr, "vantro: no window (%s); running headless\n", error.c_str());
    }
  }
#else
  if (!options.headless)
    std::fprintf(stderr, "vantro: this build has no desktop window; running headless\n");
#endif
  HeadlessHost headless_host;
  if (host == nullptr) {
    host = &headless_host;
    keyboard = &silent_keyboard;
    speaker = &quiet_speaker;
    // Without a window and a key script nobody can answer the first-time set-up's questions.
    const std::string config = vantro::ConfigFileNameFor(options.command_line);
    if (!script && !web_server && !files.Exists(vantro::DiskName(config))) {
      return Fail(2, "no configuration file " + vantro::DiskName(config).substr(1) + " in " +
                         dir.string() +
                         ", and no window, web view or key script to answer the first-time "
                         "set-up: start it on a display, with --web PORT, or give the answers "
                         "with --keys FILE");
    }
  }
  // A key script replays the same run every time; a pointer resting over the window must not
  // move the cursor in it.
  if (script_keyboard) {
    keyboard = script_keyboard.get();
    mouse = nullptr;
  }
  // The browsers see the page and type beside the window or the key script.
  std::unique_ptr<web::WebFront> web_front;
  if (web_server) {
    web_front =
        std::make_unique<web::WebFront>(*web_server, screen, *host, *keyboard, mouse, speaker);
    host = &web_front->host();
    keyboard = &web_front->keyboard();
    mouse = &web_front->mouse();
    speaker = &web_front->speaker();
  }
  ScriptHost script_host(*host, script_keyboard.get(), signal_fd);
  host = &script_host;
  SoundLog sound_log(speaker);
  if (!options.sound_log.empty()) {
    if (!sound_log.Open(options.sound_log))
      return Fail(1, options.sound_log + ": cannot create the sound log");
    speaker = &sound_log;
  }
  SoundWav sound_wav(speaker);
  if (!options.sound_wav.empty()) {
    if (!sound_wav.Open(options.sound_wav))
      return Fail(1, options.sound_wav + ": cannot create the sound recording");
    speaker = &sound_wav;
  }
  TerminalShell terminal_shell(*host);
  NoShell no_shell;
  Shell& shell = script_keyboard ? static_cast<Shell&>(no_shell) : terminal_shell;

  Platform platform{screen, *keyboard, clock, *speaker, files, shell, *host, ports, random, mouse};
  int code = 0;
  {
    vantro::Program program(platform);
    // The command line wins over the ports file; an RF station needs neither.
    const int stations = options.stations > 0 ? options.stations : port_map.station_capacity();
    if (stations > 0) vantro::SetStationCapacity(program.tables, stations);
    if (port_map.log_days() >= 0) program.persist.LogKeepDays = port_map.log_days();
    if (web_server)
      web_server->SetStationsProvider(
          [&program] { return vantro::StationsGeoJson(program, std::time(nullptr)); });
    try {
      vantro::Startup(program, options.command_line);
    } catch (const ExitRequest& end) {
      code = end.code;
      if (!end.message.empty()) std::fprintf(stderr, "vantro: %s\n", end.message.c_str());
    } catch (const EndRequest&) {
      // Asked to end during the start-up, or once more while the end's saving steps ran.
    }
    if (web_server) web_server->SetStationsProvider(nullptr);
  }
  if (!WriteScreenFiles(screen, options.screenshot, options.text_dump) && code == 0) code = 1;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(1, std::string("stopped by an unexpected fault: ") + e.what());
  }
}
