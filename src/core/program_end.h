// The program's end: every file and channel closed, then the exit the platform catches.
#pragma once

#include <string_view>

namespace vantro {

struct Program;

// Closes every file and channel the program holds.
void CloseAllFiles(Program& p);

// Closes all files and ends the program (throws platform::ExitRequest); a `message` says why
// the end is not a clean one.
[[noreturn]] void ProgramEnd(Program& p, int code = 0, std::string_view message = {});

}  // namespace vantro
