// Start-up (first form: clears the screen and waits for keys until the program is ended).
#include "core/startup.h"

#include "core/program.h"

namespace vantro {

void Startup(Program& p, std::string_view /*command_line*/) {
  p.io.screen.Cls();
  for (;;) {
    std::string key = p.io.keyboard.ReadKey();
    if (p.io.host.TakeCloseRequest()) ProgramEnd(p);
    if (key.empty()) p.io.host.Idle(0.1, {});
  }
}

void ProgramEnd(Program& p, int code) {
  p.ports.tnc.reset();
  p.ports.device.reset();
  throw platform::ExitRequest{code};
}

}  // namespace vantro
