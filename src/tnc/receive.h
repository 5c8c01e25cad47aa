// The receive path: monitored lines from the TNC, framed, kept and dispatched.
#pragma once

namespace vantro {

struct Program;

// Reads one line from the TNC channel and handles it.
void RcvPkt(Program& p);

}  // namespace vantro
