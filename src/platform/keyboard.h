// The keyboard: a non-blocking read of one key, as the classic INKEY$ gives it.
#pragma once

#include <string>

namespace vantro::platform {

// PC scan codes of the extended keys, sent as "\0" followed by the code.
namespace scan {
constexpr char kF1 = ';', kF2 = '<', kF3 = '=', kF4 = '>', kF5 = '?', kF6 = '@', kF7 = 'A',
               kF8 = 'B', kF9 = 'C', kF10 = 'D';
constexpr char kHome = 'G', kUp = 'H', kPgUp = 'I', kLeft = 'K', kRight = 'M', kEnd = 'O',
               kDown = 'P', kPgDn = 'Q', kIns = 'R', kDel = 'S';
constexpr char kCtrlPgDn = 'v', kCtrlPgUp = static_cast<char>(0x84);
}  // namespace scan

// Builds the two-character text of an extended key.
inline std::string ExtendedKey(char scan_code) { return std::string(1, '\0') + scan_code; }

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // "" when no key is waiting, one character for a plain key, two ("\0" + scan code) for an
  // extended key.  Never blocks.
  virtual std::string ReadKey() = 0;
};

}  // namespace vantro::platform
