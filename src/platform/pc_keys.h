// The PC keyboard's codes for the keys that have no character of their own: which scan code an
// extended key sends plain, with Shift, Ctrl or Alt, and the Alt combinations of letters and
// digits.  Every front end turns its own key events into these, so they all type alike.
#pragma once

#include <string>

namespace vantro::platform {

enum class PcKey {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key text ("\0" + scan code) of an extended key with its modifiers; "" when that
// combination sends nothing.  Alt wins over Ctrl, Ctrl over Shift, as on the PC.
std::string PcExtendedKeyText(PcKey key, KeyModifiers mods);

// Alt with a letter ('a'..'z' or 'A'..'Z'): the scan code of the letter's key; "" otherwise.
std::string PcAltLetterKey(char letter);

// Alt with '1'..'9', '0', '-' or '=' (the top row); "" for anything else.
std::string PcAltTopRowKey(char c);

// The plain control codes of the PC keyboard.
constexpr char kEnterCode = 13, kCtrlEnterCode = 10, kEscCode = 27, kBackspaceCode = 8,
               kCtrlBackspaceCode = 127, kTabCode = 9;
constexpr char kShiftTabScan = 0x0F;

}  // namespace vantro::platform
