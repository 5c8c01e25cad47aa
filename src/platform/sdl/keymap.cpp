// The PC keyboard as the program reads it, from SDL key events.
#include "platform/sdl/keymap.h"

#include <iterator>

#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace vantro::platform {

namespace {

// The SDL keys of the PC's extended keys, in the order of PcKey.
constexpr SDL_Keycode kExtended[] = {
    SDLK_F1,   SDLK_F2,       SDLK_F3,     SDLK_F4,     SDLK_F5,    SDLK_F6,
    SDLK_F7,   SDLK_F8,       SDLK_F9,     SDLK_F10,    SDLK_F11,   SDLK_F12,
    SDLK_HOME, SDLK_UP,       SDLK_PAGEUP, SDLK_LEFT,   SDLK_RIGHT, SDLK_END,
    SDLK_DOWN, SDLK_PAGEDOWN, SDLK_INSERT, SDLK_DELETE,
};

// The keypad with Num Lock off works as the cursor keys.
constexpr struct {
  SDL_Keycode pad, as;
} kKeypad[] = {
    {SDLK_KP_7, SDLK_HOME},        {SDLK_KP_8, SDLK_UP},       {SDLK_KP_9, SDLK_PAGEUP},
    {SDLK_KP_4, SDLK_LEFT},        {SDLK_KP_6, SDLK_RIGHT},    {SDLK_KP_1, SDLK_END},
    {SDLK_KP_2, SDLK_DOWN},        {SDLK_KP_3, SDLK_PAGEDOWN}, {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
};

std::string Code(int c) {
  return std::string(1, static_cast<char>(c));
}

}  // namespace

std::string PcKeyForKeyDown(SDL_Keycode key, Uint16 mod) {
  // AltGr (reported as Mode, or as Ctrl and Alt together) types characters: leave it to text.
  const bool altgr = (mod & KMOD_MODE) || ((mod & KMOD_CTRL) && (mod & KMOD_ALT));
  const bool alt = (mod & KMOD_ALT) && !altgr;
  const bool ctrl = (mod & KMOD_CTRL) && !altgr;
  const bool shift = (mod & KMOD_SHIFT) != 0;

  if (!(mod & KMOD_NUM))
    for (const auto& k : kKeypad)
      if (key == k.pad) key = k.as;
  for (size_t i = 0; i < std::size(kExtended); ++i)
    if (kExtended[i] == key) return PcExtendedKeyText(static_cast<PcKey>(i), {shift, ctrl, alt});

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? Code(10) : Code(13);
    case SDLK_ESCAPE:
      return Code(27);
    case SDLK_BACKSPACE:
      return ctrl ? Code(127) : Code(8);
    case SDLK_TAB:
      return shift ? ExtendedKey(0x0F) : Code(9);
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    if (alt) return PcAltLetterKey(static_cast<char>(key));
    if (ctrl) return Code(key - SDLK_a + 1);
    return {};
  }
  if (alt && key >= 0 && key < 0x80) {
    std::string top_row = PcAltTopRowKey(static_cast<char>(key));
    if (!top_row.empty()) return top_row;
  }
  if (ctrl) {
    if (key == SDLK_LEFTBRACKET) return Code(27);
    if (key == SDLK_BACKSLASH) return Code(28);
    if (key == SDLK_RIGHTBRACKET) return Code(29);
  }
  return {};
}

std::string PcKeysForText(std::string_view utf8) {
  std::string keys;
  for (char c : utf8)
    if (c >= 0x20 && c < 0x7F) keys += c;  // bytes of multi-byte characters are all >= 0x80
  return keys;
}

}  // namespace vantro::platform
