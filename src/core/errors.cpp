// Run-time error recovery (first form: counts and records the error; the station goes on).
#include "core/errors.h"

#include "core/program.h"

namespace vantro {

Recovery ErrorRecovery(Program& p, int number) {
  p.core.ErrorFlag = number;
  ++p.core.ErrorCount;
  return Recovery::ResumeNext;
}

void FileError(Program& p, const std::string& file_name, int number) {
  p.core.FileName = file_name;
  ErrorRecovery(p, number);
}

}  // namespace vantro
