// The one recovery routine every failing operation reaches with its error number.
#pragma once

#include <string>

namespace vantro {

struct Program;

// Error numbers the recovery routine tells apart.
constexpr int kErrSyntax = 2;           // bad numeric text read from a file
constexpr int kErrIllegalFunction = 5;  // a display mode or page the hardware lacks
constexpr int kErrOutOfMemory = 7;
constexpr int kErrBadFileNumber = 52;
constexpr int kErrFileNotFound = 53;
constexpr int kErrDeviceIo = 57;
constexpr int kErrPastEnd = 62;
constexpr int kErrBadFileName = 64;
constexpr int kErrBufferOverflow = 69;
constexpr int kErrPathNotFound = 76;

enum class Recovery { ResumeNext, Retry, End };

// Handles error `number` as the station must (report, count, set ErrorFlag) and says how the
// failing step goes on.  For End the diagnostic screen has been shown and the program ends.
Recovery ErrorRecovery(Program& p, int number);

// A failing file operation: sets FileName, then ErrorRecovery.  The caller abandons the file.
void FileError(Program& p, const std::string& file_name, int number);

}  // namespace vantro
