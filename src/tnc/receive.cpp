// The receive path (first form: reads and drops one line).
#include "tnc/receive.h"

#include "core/program.h"

namespace vantro {

void RcvPkt(Program& p) { ReadLine(p, kTncChannel); }

}  // namespace vantro
