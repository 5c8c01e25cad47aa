// The gateway between the radio and APRS-IS, beside the acting step on heard lines: what the
// radio hears goes to the internet link (when the station has a passcode and a call), what the
// internet link hears goes through the receive path as the radio's lines do, and messages from
// the internet to stations the radio hears go out on the radio (only with IGATE_TX=ON).
#pragma once

namespace vantro {

struct Program;

// Takes what both links heard since the last turn and gates it.  Does nothing while there is
// no internet link beside the TNC.
void IgateTurn(Program& p);

}  // namespace vantro
