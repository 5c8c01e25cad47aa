// The status lines and the top row: every mode and option in fixed-width fields (upper case
// means on for most of them), the transmit countdowns, the clock and the special modes; and the
// CONTROLS menu that switches the operating modes they show.
//
// With R text rows, status line 1 is row R - 2 (the prompt line doubles as it), status line 2
// is row R - 1, and the top row is row 1.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// A countdown of v seconds as the top row shows it: below 99 its digits without the sign (at
// most two), 99 to 599 the minutes' first digit and "m", 600 and more ">9".
std::string CountdownText(double v);

// The texts of the two status lines, 80 columns or fewer (what Draw* prints).
std::string StatusLine1Text(const Program& p);
std::string StatusLine2Text(Program& p);  // switches TransmitOn off without a TNC

// Status line 1, then status line 2.
void DrawStatusLine1(Program& p);
void DrawStatusLine2(Program& p);
// The top row: countdowns, clock, special modes, the pending query and the digipeat watch.
void DrawTopStatus(Program& p);
// The part of the top row from column 52 on: the transmit countdowns and the clock.  Notices
// that borrow that field call it when they are done.
void DrawTopClock(Program& p);

// The CONTROLS menu ("C").  Returns the key chosen.
std::string ControlsMenu(Program& p);
// One CONTROLS choice (the answer of the menu, upper case).
void ControlsAnswer(Program& p, std::string_view key);
// The DX-cluster mode switch (CONTROLS D).
void SwitchDxClusterMode(Program& p);
// The CW submenu (CONTROLS W).
void CwMenu(Program& p);

inline constexpr std::string_view kControlsMenuText =
    "CONTROLS:   Bcns, DX, Fade, HF, loG, Othr, PosFil, dR, Xmt, Uplnks, VHF, cW";
inline constexpr std::string_view kCwMenuText =
    "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test";

}  // namespace vantro
