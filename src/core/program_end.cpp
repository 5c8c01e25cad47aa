#include "core/program_end.h"

#include "core/program.h"

namespace vantro {

void CloseAllFiles(Program& p) {
  // File readers and writers hold no file open between calls; the channels are what stays open.
  p.ports.tnc.reset();
  p.ports.device.reset();
}

void ProgramEnd(Program& p, int code, std::string_view message) {
  CloseAllFiles(p);
  throw platform::ExitRequest{code, std::string(message)};
}

}  // namespace vantro
