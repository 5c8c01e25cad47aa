// The PC keyboard's scan codes.
#include "platform/pc_keys.h"

#include "platform/keyboard.h"

namespace vantro::platform {

namespace {

// Scan codes of an extended key plain, with Shift, with Ctrl and with Alt (0: none), in the
// order of PcKey.
struct Extended {
  int plain, shift, ctrl, alt;
};

constexpr Extended kExtended[] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},  // F1-F3
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F4-F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},  // F7-F9
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F10-F12
    {0x47, 0x47, 0x77, 0x97}, {0x48, 0x48, 0x8D, 0x98}, {0x49, 0x49, 0x84, 0x99},  // Home Up PgUp
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D}, {0x4F, 0x4F, 0x75, 0x9F},  // Left Right End
    {0x50, 0x50, 0x91, 0xA0}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},  // Down PgDn Ins
    {0x53, 0x53, 0x93, 0xA3},                                                      // Del
};
static_assert(sizeof kExtended / sizeof kExtended[0] == static_cast<int>(PcKey::Del) + 1);

// Alt + letter: the scan code of the letter's key on the PC keyboard, rows Q..P, A..L, Z..M.
constexpr unsigned char kAltLetters[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // a..m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // n..z
};

}  // namespace

std::string PcExtendedKeyText(PcKey key, KeyModifiers mods) {
  const Extended& e = kExtended[static_cast<int>(key)];
  const int scan = mods.alt ? e.alt : mods.ctrl ? e.ctrl : mods.shift ? e.shift : e.plain;
  return scan ? ExtendedKey(static_cast<char>(scan)) : std::string();
}

std::string PcAltLetterKey(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return {};
  return ExtendedKey(static_cast<char>(kAltLetters[letter - 'a']));
}

std::string PcAltTopRowKey(char c) {
  if (c >= '1' && c <= '9') return ExtendedKey(static_cast<char>(0x78 + c - '1'));
  if (c == '0') return ExtendedKey(static_cast<char>(0x81));
  if (c == '-') return ExtendedKey(static_cast<char>(0x82));
  if (c == '=') return ExtendedKey(static_cast<char>(0x83));
  return {};
}

}  // namespace vantro::platform
