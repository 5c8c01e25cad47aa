// The PC keyboard as the program reads it, from SDL key events.
#include "platform/sdl/keymap.h"

#include "platform/keyboard.h"

namespace vantro::platform {

namespace {

// Scan codes of an extended key plain, with Shift, with Ctrl and with Alt (0: none).
struct Extended {
  SDL_Keycode key;
  int plain, shift, ctrl, alt;
};

constexpr Extended kExtended[] = {
    {SDLK_F1, 0x3B, 0x54, 0x5E, 0x68},     {SDLK_F2, 0x3C, 0x55, 0x5F, 0x69},
    {SDLK_F3, 0x3D, 0x56, 0x60, 0x6A},     {SDLK_F4, 0x3E, 0x57, 0x61, 0x6B},
    {SDLK_F5, 0x3F, 0x58, 0x62, 0x6C},     {SDLK_F6, 0x40, 0x59, 0x63, 0x6D},
    {SDLK_F7, 0x41, 0x5A, 0x64, 0x6E},     {SDLK_F8, 0x42, 0x5B, 0x65, 0x6F},
    {SDLK_F9, 0x43, 0x5C, 0x66, 0x70},     {SDLK_F10, 0x44, 0x5D, 0x67, 0x71},
    {SDLK_F11, 0x85, 0x87, 0x89, 0x8B},    {SDLK_F12, 0x86, 0x88, 0x8A, 0x8C},
    {SDLK_HOME, 0x47, 0x47, 0x77, 0x97},   {SDLK_UP, 0x48, 0x48, 0x8D, 0x98},
    {SDLK_PAGEUP, 0x49, 0x49, 0x84, 0x99}, {SDLK_LEFT, 0x4B, 0x4B, 0x73, 0x9B},
    {SDLK_RIGHT, 0x4D, 0x4D, 0x74, 0x9D},  {SDLK_END, 0x4F, 0x4F, 0x75, 0x9F},
    {SDLK_DOWN, 0x50, 0x50, 0x91, 0xA0},   {SDLK_PAGEDOWN, 0x51, 0x51, 0x76, 0xA1},
    {SDLK_INSERT, 0x52, 0x52, 0x92, 0xA2}, {SDLK_DELETE, 0x53, 0x53, 0x93, 0xA3},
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

// Alt + letter: the scan code of the letter's key on the PC keyboard, rows Q..P, A..L, Z..M.
constexpr unsigned char kAltLetters[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // a..m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // n..z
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
  for (const Extended& e : kExtended) {
    if (e.key != key) continue;
    const int scan = alt ? e.alt : ctrl ? e.ctrl : shift ? e.shift : e.plain;
    return scan ? ExtendedKey(static_cast<char>(scan)) : std::string();
  }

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
    if (alt) return ExtendedKey(static_cast<char>(kAltLetters[key - SDLK_a]));
    if (ctrl) return Code(key - SDLK_a + 1);
    return {};
  }
  if (alt) {
    if (key >= SDLK_1 && key <= SDLK_9) return ExtendedKey(static_cast<char>(0x78 + key - SDLK_1));
    if (key == SDLK_0) return ExtendedKey(static_cast<char>(0x81));
    if (key == SDLK_MINUS) return ExtendedKey(static_cast<char>(0x82));
    if (key == SDLK_EQUALS) return ExtendedKey(static_cast<char>(0x83));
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
