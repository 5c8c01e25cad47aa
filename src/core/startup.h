// Start-up and program end.
#pragma once

#include <string_view>

namespace vantro {

struct Program;

// Runs the start-up sequence, then the main loop.  Returns only by a platform::ExitRequest
// (thrown by ProgramEnd or a key script's <quit>), which the caller catches.
void Startup(Program& p, std::string_view command_line);

// Closes all files and ends the program (throws platform::ExitRequest).
[[noreturn]] void ProgramEnd(Program& p, int code = 0);

}  // namespace vantro
