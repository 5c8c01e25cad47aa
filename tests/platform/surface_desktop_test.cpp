// The desktop front end's pure parts: key presses to PC key texts, and the tone queue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl/keymap.h"
#include "platform/tones.h"

namespace vantro::platform {
namespace {

std::string Ext(int scan_code) {
  return ExtendedKey(static_cast<char>(scan_code));
}

std::string Printable(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    char buf[8];
    std::snprintf(buf, sizeof buf, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    out += buf;
  }
  return out;
}

TEST(DesktopKeys, KeyPressesBecomePcKeyTexts) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    std::string want;
  };
  const Uint16 num = KMOD_NUM;
  const Case cases[] = {
      // Control keys.
      {SDLK_RETURN, 0, "\r"},
      {SDLK_KP_ENTER, num, "\r"},
      {SDLK_ESCAPE, 0, "\x1B"},
      {SDLK_BACKSPACE, 0, "\b"},
      {SDLK_TAB, 0, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, Ext(0x0F)},
      // Function keys, plain and shifted, with Ctrl and with Alt.
      {SDLK_F1, 0, ExtendedKey(scan::kF1)},
      {SDLK_F5, num, ExtendedKey(scan::kF5)},
      {SDLK_F10, 0, ExtendedKey(scan::kF10)},
      {SDLK_F1, KMOD_RSHIFT, Ext(0x54)},
      {SDLK_F1, KMOD_LCTRL, Ext(0x5E)},
      {SDLK_F10, KMOD_LALT, Ext(0x71)},
      // The cursor block.
      {SDLK_UP, 0, ExtendedKey(scan::kUp)},
      {SDLK_DOWN, 0, ExtendedKey(scan::kDown)},
      {SDLK_LEFT, KMOD_SHIFT, ExtendedKey(scan::kLeft)},
      {SDLK_RIGHT, 0, ExtendedKey(scan::kRight)},
      {SDLK_HOME, 0, ExtendedKey(scan::kHome)},
      {SDLK_END, 0, ExtendedKey(scan::kEnd)},
      {SDLK_PAGEUP, 0, ExtendedKey(scan::kPgUp)},
      {SDLK_PAGEDOWN, 0, ExtendedKey(scan::kPgDn)},
      {SDLK_INSERT, 0, ExtendedKey(scan::kIns)},
      {SDLK_DELETE, 0, ExtendedKey(scan::kDel)},
      {SDLK_PAGEUP, KMOD_LCTRL, ExtendedKey(scan::kCtrlPgUp)},
      {SDLK_PAGEDOWN, KMOD_RCTRL, ExtendedKey(scan::kCtrlPgDn)},
      // The keypad moves the cursor with Num Lock off and types digits (as text) with it on.
      {SDLK_KP_8, 0, ExtendedKey(scan::kUp)},
      {SDLK_KP_3, 0, ExtendedKey(scan::kPgDn)},
      {SDLK_KP_PERIOD, 0, ExtendedKey(scan::kDel)},
      {SDLK_KP_8, num, ""},
      // Ctrl + letter is the control code; Shift does not change it.
      {SDLK_a, KMOD_LCTRL, "\x01"},
      {SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, "\x03"},
      {SDLK_z, KMOD_RCTRL, "\x1A"},
      // Alt + letter or digit: the PC Alt scan codes.
      {SDLK_q, KMOD_LALT, Ext(0x10)},
      {SDLK_p, KMOD_LALT, Ext(0x19)},
      {SDLK_a, KMOD_LALT, Ext(0x1E)},
      {SDLK_l, KMOD_LALT, Ext(0x26)},
      {SDLK_z, KMOD_LALT, Ext(0x2C)},
      {SDLK_x, KMOD_RALT, Ext(0x2D)},
      {SDLK_m, KMOD_LALT | KMOD_LSHIFT, Ext(0x32)},
      {SDLK_1, KMOD_LALT, Ext(0x78)},
      {SDLK_0, KMOD_LALT, Ext(0x81)},
      // Typed characters are left to the text input; AltGr types characters too.
      {SDLK_a, 0, ""},
      {SDLK_a, KMOD_LSHIFT, ""},
      {SDLK_SLASH, 0, ""},
      {SDLK_q, KMOD_MODE, ""},
      {SDLK_q, KMOD_LCTRL | KMOD_LALT, ""},
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {SDLK_CAPSLOCK, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(PcKeyForKeyDown(c.key, c.mod)), Printable(c.want))
        << "keycode 0x" << std::hex << c.key << " mod 0x" << std::hex << c.mod;
  }
}

TEST(DesktopKeys, TextGivesOneKeyPerPrintableCharacter) {
  EXPECT_EQ(PcKeysForText("a"), "a");
  EXPECT_EQ(PcKeysForText("Q?"), "Q?");
  EXPECT_EQ(PcKeysForText(" ~"), " ~");
  EXPECT_EQ(PcKeysForText("\xC3\xA9"), "") << "é is not a key the program takes";
  EXPECT_EQ(PcKeysForText("x\xE2\x82\xACy"), "xy");
  EXPECT_EQ(PcKeysForText("\t\x7F"), "");
}

TEST(DesktopTones, DurationsAreTicksOfTheClock) {
  struct Case {
    double ticks;
    int rate;
    int64_t samples;
  };
  const Case cases[] = {
      {18.2, 22050, 22050},
      {4, 22050, 4846},
      {1, 44100, 2423},
      {0, 22050, 0},
      {-3, 22050, 0},
      {18.2, 0, 0},
      {1e12, 100, 360082},
      {0.001, 22050, 1},
      {std::numeric_limits<double>::quiet_NaN(), 22050, 0},
      {std::numeric_limits<double>::infinity(), 100, 360082},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToneQueue::Samples(c.ticks, c.rate), c.samples) << c.ticks << " at " << c.rate;
}

TEST(DesktopTones, QueuePlaysTonesAndRestsInOrderThenSilence) {
  constexpr int kRate = 8000;
  ToneQueue queue(kRate, 1000);
  queue.Push(1000, 18.2);  // one second of 1000 Hz: 8000 samples, 2000 half-cycles
  queue.Push(30, 9.1);     // under 37 Hz: half a second of rest
  queue.Push(500, 1.82);   // a tenth of a second of 500 Hz
  queue.Push(800, 0);      // nothing
  queue.Push(800, -2);     // nothing
  std::vector<int16_t> all(8000 + 4000 + 800 + 1000, 1234);
  // Filled in pieces as the audio device asks for them, of a size that does not divide the
  // tones evenly.
  for (size_t at = 0; at < all.size(); at += 333)
    queue.Fill(all.data() + at, std::min<size_t>(333, all.size() - at));
  EXPECT_TRUE(queue.empty());

  auto flips = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (all[i] > 0) != (all[i - 1] > 0);
    return n;
  };
  for (size_t i = 0; i < 8000; ++i) ASSERT_TRUE(all[i] == 1000 || all[i] == -1000) << i;
  EXPECT_NEAR(flips(0, 8000), 1999, 1);
  for (size_t i = 8000; i < 12000; ++i) ASSERT_EQ(all[i], 0) << "rest at " << i;
  for (size_t i = 12000; i < 12800; ++i) ASSERT_NE(all[i], 0) << i;
  EXPECT_NEAR(flips(12000, 12800), 99, 1);
  for (size_t i = 12800; i < all.size(); ++i) ASSERT_EQ(all[i], 0) << "silence at " << i;

  // Back-to-back tones continue the wave: no half-cycle shorter than the faster tone's.
  ToneQueue joined(kRate, 1000);
  joined.Push(400, 0.45);  // 198 samples, not a whole number of half-cycles
  joined.Push(400, 0.45);
  std::vector<int16_t> two(static_cast<size_t>(2 * ToneQueue::Samples(0.45, kRate)));
  joined.Fill(two.data(), two.size());
  int run = 1, shortest = 1 << 30;
  for (size_t i = 1; i < two.size(); ++i) {
    if (two[i] == two[i - 1]) {
      ++run;
    } else {
      shortest = std::min(shortest, run);
      run = 1;
    }
  }
  EXPECT_GE(shortest, 9) << "a 400 Hz half-cycle at 8000 Hz is 10 samples";
}

}  // namespace
}  // namespace vantro::platform
