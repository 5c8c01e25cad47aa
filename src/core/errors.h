// The one recovery routine every failing operation reaches with its error number.
//
// An operation that finds a fault calls ErrorRecovery (or FileError for a file) itself and goes
// on as the answer says, or throws RunError from deep inside; RunStep catches it at the edge of
// the step and asks ErrorRecovery there.  Resume next means the step is abandoned and the caller
// goes on with the next one; retry runs the step again (at most kMaxRetries times); an error the
// routine does not know ends the program through the diagnostic screen.
#pragma once

#include <exception>
#include <new>
#include <string>

namespace vantro {

struct Program;

// Error numbers the recovery routine tells apart.
constexpr int kErrSyntax = 2;           // bad numeric text read from a file
constexpr int kErrIllegalFunction = 5;  // a display mode or page the hardware lacks
constexpr int kErrOutOfMemory = 7;
constexpr int kErrInternal = 51;  // a fault inside the program itself
constexpr int kErrBadFileNumber = 52;
constexpr int kErrFileNotFound = 53;
constexpr int kErrDeviceIo = 57;
constexpr int kErrPastEnd = 62;
constexpr int kErrBadFileName = 64;
constexpr int kErrBufferOverflow = 69;
constexpr int kErrPathNotFound = 76;

// A serial glitch (57) or overflow (69) that happens again on every retry would be retried for
// ever; after this many retries the step is skipped instead, as if resumed.
constexpr int kMaxRetries = 3;

// Thrown by a failing step; caught by RunStep.
struct RunError {
  int number = 0;
};

// How the failing step goes on.  End is never returned: the program has ended by then.
enum class Recovery { ResumeNext, Retry, End };

// Handles error `number` as the station must (report, count, set ErrorFlag) and says how the
// failing step goes on.  During a display probe of the start-up, error 5 turns into that
// probe's fallback.  Unknown errors end the program: files closed, diagnostic screen, a wait
// for Enter, then ProgramEnd (which throws platform::ExitRequest).
Recovery ErrorRecovery(Program& p, int number);

// A failing file operation: FileName = file_name, then ErrorRecovery.  The caller abandons the
// file (a missing file shows "name-NotFound" at row 1, column 52; ErrorFlag keeps the number).
void FileError(Program& p, const std::string& file_name, int number);

// Runs one step of the program.  A RunError thrown inside (or an exhausted memory, error 7, or
// any other fault of the program, error 51) reaches ErrorRecovery; a retry runs the step again,
// up to kMaxRetries times.
template <class Step>
void RunStep(Program& p, Step&& step) {
  for (int retries = 0;; ++retries) {
    int number = 0;
    try {
      step();
      return;
    } catch (const RunError& e) {
      number = e.number;
    } catch (const std::bad_alloc&) {
      number = kErrOutOfMemory;
    } catch (const std::exception&) {
      number = kErrInternal;
    }
    if (ErrorRecovery(p, number) != Recovery::Retry || retries >= kMaxRetries) return;
  }
}

}  // namespace vantro
