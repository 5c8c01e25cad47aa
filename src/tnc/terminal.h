// The terminal modes: the operator talks to the TNC (or to the GPS on a shared port) or to the
// device on channel 2 directly, while the station's packet processing waits.
#pragma once

#include <string_view>

namespace vantro {

struct Program;

// Seconds without a key after which the TNC terminal ends by itself: 240 on VHF, 360 on HF.
double TerminalTimeout(const Program& p);

// The TNC terminal.  `mode` "G" talks to the GPS on the shared port (DTR off meanwhile), any
// other mode to the TNC.  `text` is the reason: a TNC's "*** CONNECTED..." notice or
// "Entering ..." from the COMM command, both of which first put the TNC in a conversation
// state (FlowOn).  Escape ends it, and so does TerminalTimeout without a key; either way the
// TNC is put back into converse mode.  Alt-X ends it and leaves the TNC as it is.
void TncTerminal(Program& p, std::string_view mode, std::string_view text);

// Puts the TNC into a state fit for a keyboard conversation and shows `text`.
void FlowOn(Program& p, std::string_view text);

// Talks to the device on channel 2 (GPS, weather station or DF unit) until Escape.
void DeviceTerminal(Program& p);

// The screen shown when a terminal mode ends.
void ResumeNotice(Program& p);

}  // namespace vantro
