// The web view's messages.
#include "platform/web/protocol.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace vantro::platform::web {

namespace {

// The browser's names of the PC's extended keys, in the order of PcKey.
constexpr std::string_view kExtendedNames[] = {
    "F1",         "F2",  "F3",        "F4",       "F5",     "F6",      "F7",     "F8",
    "F9",         "F10", "F11",       "F12",      "Home",   "ArrowUp", "PageUp", "ArrowLeft",
    "ArrowRight", "End", "ArrowDown", "PageDown", "Insert", "Delete",
};
// NamedKey turns an index into this table straight into a PcKey: "Home" sits at 12, so it becomes
// the value 12. The assert catches a missing or surplus name, with Del as the last value at 21,
// but it cannot notice two names that have changed places.
static_assert(std::size(kExtendedNames) == static_cast<size_t>(PcKey::Del) + 1);

std::string Code(char c) {
  return std::string(1, c);
}

// Keys with a name and no character of their own.
std::string NamedKey(std::string_view key, bool ctrl, bool alt, bool shift) {
  for (size_t i = 0; i < std::size(kExtendedNames); ++i)
    if (key == kExtendedNames[i])
      return PcExtendedKeyText(static_cast<PcKey>(i), {shift, ctrl, alt});
  // Alt plays no part in the keys from here on, and Shift matters for Tab alone.
  if (key == "Enter") return Code(ctrl ? kCtrlEnterCode : kEnterCode);
  if (key == "Escape" || key == "Esc") return Code(kEscCode);
  if (key == "Backspace") return Code(ctrl ? kCtrlBackspaceCode : kBackspaceCode);
  if (key == "Tab") return shift ? ExtendedKey(kShiftTabScan) : Code(kTabCode);
  if (key == "Spacebar") return " ";
  // The empty text makes ParseKey refuse the message, which is how a lone Shift or a dead key gets
  // dropped.
  return {};
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A key that types one printable ASCII character.
std::string CharacterKey(char c, bool ctrl, bool alt) {
  // AltGr arrives as Ctrl and Alt together with the character it types.
  if (ctrl && alt) return Code(c);
  if (alt) {
    if (IsLetter(c)) return PcAltLetterKey(c);
    // An empty result means there is no Alt form for this character, and it is then typed as if
    // Alt were not held.
    std::string top_row = PcAltTopRowKey(c);
    return top_row.empty() ? Code(c) : top_row;
  }
  if (ctrl) {
    // Setting bit 0x20 folds upper case into lower, so Shift makes no difference: 'C' (0x43)
    // becomes 'c' (0x63), and 0x63 - 0x61 + 1 gives 3. Letters thus yield 1 to 26, and the three
    // characters below continue with 27 to 29.
    if (IsLetter(c)) return Code(static_cast<char>((c | 0x20) - 'a' + 1));
    if (c == '[') return Code(27);
    if (c == '\\') return Code(28);
    if (c == ']') return Code(29);
    return {};
  }
  return Code(c);
}

// Takes a decimal number off the front of `text`, leaving what follows it; on failure `text` stays
// as it was. from_chars allows a minus sign but no leading blank or plus, and a number too large
// for an int fails here, so the caller still has to check the range.
bool ReadNumber(std::string_view& text, int* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  if (ec != std::errc() || ptr == text.data()) return false;
  text.remove_prefix(static_cast<size_t>(ptr - text.data()));
  return true;
}

bool Skip(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

std::optional<ClientMessage> ParseKey(std::string_view rest) {
  const size_t space = rest.find(' ');
  // The first space ends the modifiers, which are one to three characters long. The key may itself
  // be a space: "-" followed by two spaces gives the modifiers "-" and the key " ".
  if (space == std::string_view::npos || space == 0 || space > 3) return std::nullopt;
  const std::string_view mods = rest.substr(0, space);
  bool ctrl = false, alt = false, shift = false;
  if (mods != "-") {
    for (char m : mods) {
      bool* flag = m == 'c' ? &ctrl : m == 'a' ? &alt : m == 's' ? &shift : nullptr;
      if (flag == nullptr || *flag) return std::nullopt;  // unknown or twice
      *flag = true;
    }
  }
  ClientMessage message;
  message.key = PcKeyForBrowserKey(rest.substr(space + 1), ctrl, alt, shift);
  if (message.key.empty()) return std::nullopt;
  return message;
}

std::optional<ClientMessage> ParsePointer(std::string_view rest, int width, int height) {
  ClientMessage message;
  if (rest == "out") {
    message.kind = ClientMessage::Kind::PointerOut;
    return message;
  }
  int buttons = 0;
  // Each step runs only if the one before it succeeded, and nothing may follow the third number,
  // so "5 7 1" is read while "5 7" and "5 7 1 " are refused.
  if (!ReadNumber(rest, &message.x) || !Skip(rest, ' ') || !ReadNumber(rest, &message.y) ||
      !Skip(rest, ' ') || !ReadNumber(rest, &buttons) || !rest.empty())
    return std::nullopt;
  // Positions count from zero: on a page 640 wide, 639 is taken and 640 refused. The buttons are a
  // two-bit mask, so 3 means both are down.
  if (message.x < 0 || message.y < 0 || message.x >= width || message.y >= height || buttons < 0 ||
      buttons > 3)
    return std::nullopt;
  message.kind = ClientMessage::Kind::Pointer;
  message.left = (buttons & 1) != 0;
  message.right = (buttons & 2) != 0;
  return message;
}

// Writes the low byte first: 640 (0x0280) goes out as 0x80, 0x02. Higher bits are cut off, so a
// value has to lie in 0 to 65535 to arrive unchanged.
void PutU16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Reads little-endian numbers off the front of a message.
struct Reader {
  std::string_view data;
  // Once false it stays false. A read past the end gives 0 and clears it, so ApplyFrame can read a
  // run of fields and test once afterwards.
  bool ok = true;
  int U8() {
    if (data.empty()) return ok = false, 0;
    const int v = static_cast<unsigned char>(data[0]);
    data.remove_prefix(1);
    return v;
  }
  int U16() {
    // A statement of its own, because C++ does not fix which operand of | is evaluated first and
    // the two bytes could otherwise be swapped.
    const int lo = U8();
    return lo | (U8() << 8);
  }
};

constexpr int kFrameMessage = 1;
constexpr int kWholeFlag = 1;
constexpr int kLargestSide = 4096;
// 16 << 20 is 16777216, exactly a page of 4096 x 4096. It bounds the sum over the rectangles,
// which may overlap and so could ask for far more memory than the page has pixels.
constexpr int64_t kLargestPixels = 16 << 20;

}  // namespace

std::string PcKeyForBrowserKey(std::string_view key, bool ctrl, bool alt, bool shift) {
  if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F) return CharacterKey(key[0], ctrl, alt);
  return NamedKey(key, ctrl, alt, shift);
}

std::optional<ClientMessage> ParseClientMessage(std::string_view text, int width, int height) {
  if (text.size() > kLongestClientMessage || text.empty()) return std::nullopt;
  if (text == "d") {
    ClientMessage message;
    message.kind = ClientMessage::Kind::TakeKeyboard;
    return message;
  }
  if (text.size() < 2 || text[1] != ' ') return std::nullopt;
  if (text[0] == 'k') return ParseKey(text.substr(2));
  if (text[0] == 'm') return ParsePointer(text.substr(2), width, height);
  return std::nullopt;
}

std::vector<Rect> ChangedRects(const Frame& before, const Frame& after) {
  const int w = after.width, h = after.height;
  // The size tests also protect the loop below, which reads rows from both buffers using the width
  // of `after`. A new palette alters how pixels look even where their indices are equal, so
  // comparing rows would miss it.
  if (before.width != w || before.height != h || before.palette != after.palette ||
      before.pixels.size() != after.pixels.size())
    return {Rect{0, 0, w, h}};
  // Bands of changed rows; a gap of a few unchanged rows stays inside the band, which costs
  // less than another rectangle's header.
  constexpr int kJoinGap = 3;
  std::vector<Rect> rects;
  int band_top = -1, band_bottom = -1, left = w, right = -1;
  // Does nothing when no band is open, so the call after the loop is harmless for an unchanged
  // page and the result is then empty. Setting left to w and right to -1 lets the next changed row
  // set both edges.
  auto close_band = [&] {
    if (band_top >= 0)
      rects.push_back({left, band_top, right - left + 1, band_bottom - band_top + 1});
    band_top = -1;
    left = w;
    right = -1;
  };
  for (int y = 0; y < h; ++y) {
    const uint8_t* a = before.pixels.data() + static_cast<size_t>(y) * w;
    const uint8_t* b = after.pixels.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(a, b, static_cast<size_t>(w)) == 0) continue;
    // memcmp has found a difference in this row, so both scans below stop inside it.
    int first = 0, last = w - 1;
    while (a[first] == b[first]) ++first;
    while (a[last] == b[last]) --last;
    // With a band ending at row 10, a change in row 13 still joins it (13 - 10 is 3), while one in
    // row 14 starts a new band.
    if (band_top >= 0 && y - band_bottom > kJoinGap) close_band();
    if (band_top < 0) band_top = y;
    band_bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  close_band();
  return rects;
}

std::string EncodeFrame(const Frame& frame, const std::vector<Rect>& rects, bool whole) {
  std::string out;
  out += static_cast<char>(kFrameMessage);
  out += static_cast<char>(whole ? kWholeFlag : 0);
  PutU16(out, frame.width);
  PutU16(out, frame.height);
  // Adding 0.5 rounds to the nearest thousandth instead of cutting off: 1.3336 is sent as 1334.
  PutU16(out, static_cast<int>(frame.display_aspect * 1000 + 0.5));
  for (uint32_t rgb : frame.palette) {
    out += static_cast<char>((rgb >> 16) & 0xFF);
    out += static_cast<char>((rgb >> 8) & 0xFF);
    out += static_cast<char>(rgb & 0xFF);
  }
  PutU16(out, static_cast<int>(rects.size()));
  std::string pixels;
  for (const Rect& r : rects) {
    PutU16(out, r.x);
    PutU16(out, r.y);
    PutU16(out, r.w);
    PutU16(out, r.h);
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* row = frame.pixels.data() + static_cast<size_t>(y) * frame.width + r.x;
      pixels.append(reinterpret_cast<const char*>(row), static_cast<size_t>(r.w));
    }
  }
  // `size` goes into compress2 as the room available and comes out as the length used, so the
  // buffer is cut down to it afterwards.
  uLongf size = compressBound(static_cast<uLong>(pixels.size()));
  std::string packed(size, '\0');
  // The bound is always enough, so the stream is whole.
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(pixels.data()), static_cast<uLong>(pixels.size()), 6);
  packed.resize(size);
  return out + packed;
}

std::string EncodeWholeFrame(const Frame& frame) {
  return EncodeFrame(frame, {Rect{0, 0, frame.width, frame.height}}, true);
}

// Nothing in `frame` is altered until every check has passed, so a refused message leaves the old
// page as it was.
bool ApplyFrame(std::string_view message, Frame* frame) {
  Reader in{message};
  if (in.U8() != kFrameMessage) return false;
  const bool whole = (in.U8() & kWholeFlag) != 0;
  const int w = in.U16(), h = in.U16(), aspect = in.U16();
  std::array<uint32_t, 16> palette{};
  for (uint32_t& rgb : palette) {
    const uint32_t r = in.U8(), g = in.U8(), b = in.U8();
    rgb = r << 16 | g << 8 | b;
  }
  const int count = in.U16();
  if (!in.ok || w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return false;
  if (!whole && (w != frame->width || h != frame->height)) return false;
  std::vector<Rect> rects(static_cast<size_t>(count));
  int64_t total = 0;
  for (Rect& r : rects) {
    // Braces evaluate their items from left to right, unlike the arguments of a function call, so
    // the fields are read in the order x, y, w, h.
    r = {in.U16(), in.U16(), in.U16(), in.U16()};
    if (r.x + r.w > w || r.y + r.h > h) return false;
    total += static_cast<int64_t>(r.w) * r.h;
  }
  if (!in.ok || total > kLargestPixels) return false;
  std::vector<uint8_t> pixels(static_cast<size_t>(total));
  uLongf size = static_cast<uLongf>(pixels.size());
  if (total > 0) {
    const int status =
        uncompress(pixels.data(), &size, reinterpret_cast<const Bytef*>(in.data.data()),
                   static_cast<uLong>(in.data.size()));
    // The stream must unpack to exactly the pixels the rectangles call for; a shorter one would
    // leave part of them unfilled.
    if (status != Z_OK || size != pixels.size()) return false;
  }
  if (whole) {
    frame->width = w;
    frame->height = h;
    // A whole page starts out as index 0, so pixels that no rectangle covers have a defined value.
    frame->pixels.assign(static_cast<size_t>(w) * h, 0);
  }
  frame->palette = palette;
  frame->display_aspect = aspect / 1000.0;
  // The rectangles' pixels lie one after another without gaps, so `from` simply moves on by one
  // rectangle row at a time.
  const uint8_t* from = pixels.data();
  for (const Rect& r : rects) {
    for (int y = r.y; y < r.y + r.h; ++y, from += r.w)
      std::copy_n(from, r.w, frame->pixels.data() + static_cast<size_t>(y) * w + r.x);
  }
  return true;
}

}  // namespace vantro::platform::web
