// The symbol menus: the operator picks a symbol code by its kind through one-key menus.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// One symbol menu: its text, the keys it takes and the code each key gives (the character at
// the same position).
struct SymbolMenuPage {
  std::string_view text;
  std::string_view keys;
  std::string_view codes;
};

inline constexpr std::string_view kSymbolsMenuText =
    "SYMBOLS:  Bldings, DF, Fire, Mobiles, Objects, Packet, Special, WX";

// Asks for a symbol; returns its code, or "" when none was picked (the caller then keeps what it
// had).
std::string SymbolMenu(Program& p);

}  // namespace vantro
