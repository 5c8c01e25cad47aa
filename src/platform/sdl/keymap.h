// SDL key events turned into the key texts Keyboard::ReadKey gives: plain characters, control
// codes, and "\0" + PC scan code for the extended keys.
#pragma once

#include <SDL_keycode.h>

#include <string>
#include <string_view>

namespace vantro::platform {

// The key text for a key press with its modifiers, or "" when the key is left to the text
// input that follows it (a printable character typed plainly) or means nothing here.
std::string PcKeyForKeyDown(SDL_Keycode key, Uint16 mod);

// The key texts for typed text (UTF-8): one key per printable ASCII character; characters the
// program cannot take are dropped.
std::string PcKeysForText(std::string_view utf8);

}  // namespace vantro::platform
