// What the web view's page and the program say to each other over the WebSocket, as plain
// functions with no network in them: the browser's key names turned into the PC keyboard's
// key texts, the messages a browser sends read (with every size bounded), and the shown page
// sent as palette-indexed rectangles of what changed.
//
// From the browser (text messages):
//   "k MODS KEY"  a key pressed: MODS is "-" or some of "c" (Ctrl), "a" (Alt), "s" (Shift);
//                 KEY is the browser's key name ("a", "Enter", "F1", "PageUp", " ")
//   "m X Y B"     the pointer over the page at pixel (X, Y), buttons B (1 left, 2 right)
//   "m out"       the pointer left the page
//   "d"           this browser takes the keyboard (when it may drive)
// To the browser:
//   binary        a frame (EncodeFrame below)
//   "role R"      driving, watching (may take the keyboard) or viewing (read only)
//   "tone F T"    a tone of F Hz for T clock ticks
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace vantro::platform::web {

// The longest message a browser may send; longer ones close its connection.
constexpr size_t kLongestClientMessage = 256;

// The key text Keyboard::ReadKey gives for a browser's key name with its modifiers; "" for a
// key the program does not take (a lone Shift, a dead key, a character outside ASCII).
std::string PcKeyForBrowserKey(std::string_view key, bool ctrl, bool alt, bool shift);

struct ClientMessage {
  enum class Kind { Key, Pointer, PointerOut, TakeKeyboard } kind = Kind::Key;
  std::string key;   // Kind::Key: the PC key text (never empty)
  int x = 0, y = 0;  // Kind::Pointer
  bool left = false, right = false;
};

// Reads one message of a browser; empty for anything malformed, over-long, a key the program
// does not take, or a pointer outside a page of `width` x `height` pixels.
std::optional<ClientMessage> ParseClientMessage(std::string_view text, int width, int height);

// A rectangle of a page, in pixels.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The parts of `after` that differ from `before`, as a few rectangles that cover every changed
// pixel: rows with changes, in bands, each band as wide as its changes.  The whole page when
// the two differ in size or palette.
std::vector<Rect> ChangedRects(const Frame& before, const Frame& after);

// A frame message: the page's size, palette and shape, then the pixels of `rects` row by row,
// compressed with zlib.  All numbers are little-endian:
//   u8 1, u8 flags (1: a whole page), u16 width, u16 height, u16 aspect x 1000,
//   16 x (u8 red, green, blue), u16 rectangle count, count x (u16 x, y, w, h),
//   then the zlib stream of the rectangles' palette indices.
std::string EncodeFrame(const Frame& frame, const std::vector<Rect>& rects, bool whole);
// The same for the whole page.
std::string EncodeWholeFrame(const Frame& frame);

// Applies a frame message to `frame` (as the page does); false for a malformed message.  For
// tests and the fuzzer: the program itself only encodes.
bool ApplyFrame(std::string_view message, Frame* frame);

}  // namespace vantro::platform::web
