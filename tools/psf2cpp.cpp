// Turns two Linux console fonts (PSF 1 or 2, gzipped) into the C++ glyph tables of the text
// layer: the 8 x 14 cells of the 350-line screen and the 8 x 8 cells of the 43-row and 200-line
// screens.
//
//   psf2cpp FONT14.psf.gz FONT8.psf.gz OUT.cpp [--report]
//
// The console fonts are indexed by their own glyph order and carry a Unicode table; the program
// prints code page 437 bytes, so each of the 256 codes is looked up by its Unicode character.
// A character the font lacks falls back to the nearest shape it has (a single-line box piece for
// a double-line one, a full block for a half block) and else to '?'.  --report lists the codes
// that fell back on standard error.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Code page 437 as Unicode.  Code 0 and 255 are blanks on the PC.
constexpr uint16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,  // F8
};

// Nearest shapes for characters a font may lack, tried in order.
const std::map<uint32_t, std::vector<uint32_t>> kFallbacks = {
    // Double and mixed box pieces become the single-line piece of the same shape.
    {0x2550, {0x2500}},
    {0x2551, {0x2502}},
    {0x2552, {0x250C}},
    {0x2553, {0x250C}},
    {0x2554, {0x250C}},
    {0x2555, {0x2510}},
    {0x2556, {0x2510}},
    {0x2557, {0x2510}},
    {0x2558, {0x2514}},
    {0x2559, {0x2514}},
    {0x255A, {0x2514}},
    {0x255B, {0x2518}},
    {0x255C, {0x2518}},
    {0x255D, {0x2518}},
    {0x255E, {0x251C}},
    {0x255F, {0x251C}},
    {0x2560, {0x251C}},
    {0x2561, {0x2524}},
    {0x2562, {0x2524}},
    {0x2563, {0x2524}},
    {0x2564, {0x252C}},
    {0x2565, {0x252C}},
    {0x2566, {0x252C}},
    {0x2567, {0x2534}},
    {0x2568, {0x2534}},
    {0x2569, {0x2534}},
    {0x256A, {0x253C}},
    {0x256B, {0x253C}},
    {0x256C, {0x253C}},
    // Shades and partial blocks.
    {0x2591, {0x2592, 0x2593}},
    {0x2592, {0x2591, 0x2593}},
    {0x2593, {0x2592, 0x2588}},
    {0x2584, {0x2588}},
    {0x2580, {0x2588}},
    {0x258C, {0x2588}},
    {0x2590, {0x2588}},
    {0x25A0, {0x25AE, 0x2588}},
    {0x25AC, {0x25A0, 0x2584}},
    // Dots, arrows and marks.
    {0x2219, {0x00B7, 0x2022}},
    {0x2022, {0x2219, 0x00B7}},
    {0x25D8, {0x2588}},
    {0x25CB, {0x006F}},
    {0x25D9, {0x2588}},
    {0x25BA, {0x25B6, 0x003E}},
    {0x25C4, {0x25C0, 0x003C}},
    {0x25B2, {0x005E}},
    {0x25BC, {0x0076}},
    {0x2191, {0x005E}},
    {0x2193, {0x0076}},
    {0x2192, {0x003E}},
    {0x2190, {0x003C}},
    {0x2194, {0x002D}},
    {0x2195, {0x007C}},
    {0x21A8, {0x007C}},
    {0x203C, {0x0021}},
    {0x221F, {0x2514}},
    {0x2302, {0x005E}},
    {0x2310, {0x00AC}},
    {0x2261, {0x003D}},
    {0x2248, {0x007E}},
    {0x221E, {0x0038}},
    // Greek letters shown by the Latin letter they look like.
    {0x03B1, {0x0061}},
    {0x0393, {0x0072}},
    {0x03C0, {0x006E}},
    {0x03A3, {0x0045}},
    {0x03C3, {0x006F}},
    {0x03C4, {0x0074}},
    {0x03A6, {0x00D8, 0x004F}},
    {0x0398, {0x004F}},
    {0x03A9, {0x004F}},
    {0x03B4, {0x0064}},
    {0x03C6, {0x00F8, 0x006F}},
    {0x03B5, {0x0065}},
    {0x2229, {0x006E}},
    {0x2265, {0x003E}},
    {0x2264, {0x003C}},
    {0x221A, {0x0076}},
    {0x207F, {0x006E}},
    {0x20A7, {0x0050}},
    {0x0192, {0x0066}},
};

struct Font {
  int height = 0;
  int width = 0;
  int bytes_per_row = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // each height * bytes_per_row bytes
  std::map<uint32_t, int> by_unicode;        // first glyph that shows the character
  bool has_table = false;
};

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  if (!ok) return std::nullopt;
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

void AddMapping(Font& font, uint32_t code, int glyph) {
  font.by_unicode.emplace(code, glyph);
}

// PSF 1: a 4-byte header, 256 or 512 glyphs 8 pixels wide, then per glyph 16-bit codes ending
// in 0xFFFF with 0xFFFE starting combining sequences (which a cell cannot show, so skipped).
bool ParsePsf1(const std::vector<uint8_t>& d, Font& font, std::string* error) {
  const int mode = d[2];
  const int count = (mode & 1) ? 512 : 256;
  font.height = d[3];
  font.width = 8;
  font.bytes_per_row = 1;
  size_t at = 4;
  if (d.size() < at + static_cast<size_t>(count) * font.height) {
    *error = "glyph data cut short";
    return false;
  }
  for (int g = 0; g < count; ++g, at += font.height)
    font.glyphs.emplace_back(d.begin() + at, d.begin() + at + font.height);
  font.has_table = (mode & 2) != 0;
  if (!font.has_table) return true;
  for (int g = 0; g < count && at + 1 < d.size(); ++g) {
    bool in_sequence = false;
    while (at + 1 < d.size()) {
      const uint32_t u = d[at] | d[at + 1] << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE)
        in_sequence = true;
      else if (!in_sequence)
        AddMapping(font, u, g);
    }
  }
  return true;
}

// Decodes one UTF-8 character at d[at]; false on a malformed byte (which is then skipped).
bool NextUtf8(const std::vector<uint8_t>& d, size_t& at, size_t end, uint32_t* out) {
  const uint8_t b = d[at++];
  int extra = b < 0x80             ? 0
              : (b & 0xE0) == 0xC0 ? 1
              : (b & 0xF0) == 0xE0 ? 2
              : (b & 0xF8) == 0xF0 ? 3
                                   : -1;
  if (extra < 0) return false;
  uint32_t u = extra == 0 ? b : b & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (at >= end || (d[at] & 0xC0) != 0x80) return false;
    u = u << 6 | (d[at++] & 0x3F);
  }
  *out = u;
  return true;
}

// PSF 2: a 32-byte little-endian header, glyphs of any width, then per glyph UTF-8 characters
// ending in 0xFF with 0xFE starting combining sequences.
bool ParsePsf2(const std::vector<uint8_t>& d, Font& font, std::string* error) {
  if (d.size() < 32) {
    *error = "header cut short";
    return false;
  }
  const uint32_t header_size = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16),
                 char_size = Le32(d, 20);
  font.height = static_cast<int>(Le32(d, 24));
  font.width = static_cast<int>(Le32(d, 28));
  font.bytes_per_row = (font.width + 7) / 8;
  if (count == 0 || count > 65536 || font.height <= 0 || font.width <= 0 ||
      char_size != static_cast<uint32_t>(font.bytes_per_row * font.height) ||
      d.size() < header_size + static_cast<uint64_t>(count) * char_size) {
    *error = "inconsistent header";
    return false;
  }
  size_t at = header_size;
  for (uint32_t g = 0; g < count; ++g, at += char_size)
    font.glyphs.emplace_back(d.begin() + at, d.begin() + at + char_size);
  font.has_table = (flags & 1) != 0;
  if (!font.has_table) return true;
  for (uint32_t g = 0; g < count && at < d.size(); ++g) {
    bool in_sequence = false;
    while (at < d.size()) {
      if (d[at] == 0xFF) {
        ++at;
        break;
      }
      if (d[at] == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      uint32_t u;
      if (NextUtf8(d, at, d.size(), &u) && !in_sequence) AddMapping(font, u, static_cast<int>(g));
    }
  }
  return true;
}

bool LoadFont(const std::string& path, Font& font, std::string* error) {
  auto data = ReadGzip(path);
  if (!data) {
    *error = "cannot read";
    return false;
  }
  const auto& d = *data;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return ParsePsf1(d, font, error);
  if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    return ParsePsf2(d, font, error);
  *error = "not a PSF font";
  return false;
}

// The glyph shown for a code page 437 byte; *fell_back tells whether it is a stand-in.
int GlyphFor(const Font& font, int code, bool* fell_back) {
  *fell_back = false;
  if (!font.has_table) return code < static_cast<int>(font.glyphs.size()) ? code : 0;
  const uint32_t want = kCp437[code];
  if (auto it = font.by_unicode.find(want); it != font.by_unicode.end()) return it->second;
  *fell_back = true;
  if (auto alt = kFallbacks.find(want); alt != kFallbacks.end())
    for (uint32_t u : alt->second)
      if (auto it = font.by_unicode.find(u); it != font.by_unicode.end()) return it->second;
  if (auto it = font.by_unicode.find('?'); it != font.by_unicode.end()) return it->second;
  return 0;
}

// The zero with a slash through it, so that call signs such as N0CALL do not read as NOCALL:
// the console fonts draw 0 as an O with at most a dot inside.  The slash runs inside the
// glyph's outline, from its top right to its bottom left, over the rows between the first and
// the last that the glyph sets.
std::vector<uint8_t> SlashedZero(const Font& font, int glyph) {
  std::vector<uint8_t> rows(static_cast<size_t>(font.height));
  for (int row = 0; row < font.height; ++row)
    rows[static_cast<size_t>(row)] = font.glyphs[glyph][row * font.bytes_per_row];
  int top = -1, bottom = -1;
  for (int row = 0; row < font.height; ++row) {
    if (rows[static_cast<size_t>(row)] == 0) continue;
    if (top < 0) top = row;
    bottom = row;
  }
  if (top < 0 || bottom - top < 3) return rows;
  // Columns 1 (left) to 5 (right) of the 8: inside the sides of a 7-pixel-wide O.
  const int span = bottom - top - 2;
  for (int row = top + 1; row < bottom; ++row) {
    const int column = 5 - ((row - top - 1) * 4 + span / 2) / span;
    rows[static_cast<size_t>(row)] |= static_cast<uint8_t>(0x80 >> column);
  }
  return rows;
}

// Writes one table: the leftmost 8 pixels of each row, bit 7 = leftmost.
void WriteTable(std::ofstream& out, const Font& font, const char* name, bool report) {
  out << "const uint8_t " << name << "[256][" << font.height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    bool fell_back;
    const int g = GlyphFor(font, code, &fell_back);
    if (fell_back && report)
      std::fprintf(stderr, "psf2cpp: %s code 0x%02X (U+%04X) uses a stand-in glyph\n", name, code,
                   kCp437[code]);
    out << "    {";
    std::vector<uint8_t> rows(static_cast<size_t>(font.height));
    for (int row = 0; row < font.height; ++row)
      rows[static_cast<size_t>(row)] = font.glyphs[g][row * font.bytes_per_row];
    if (code == '0') rows = SlashedZero(font, g);
    for (int row = 0; row < font.height; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", rows[static_cast<size_t>(row)]);
      out << (row ? ", " : "") << hex;
    }
    out << "},  // 0x";
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", code);
    out << hex << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: psf2cpp FONT14.psf.gz FONT8.psf.gz OUT.cpp [--report]\n");
    return 2;
  }
  const bool report = argc > 4 && std::string(argv[4]) == "--report";
  Font tall, small;
  const struct {
    const char* path;
    Font* font;
    int height;
  } inputs[] = {{argv[1], &tall, 14}, {argv[2], &small, 8}};
  for (const auto& in : inputs) {
    std::string error;
    if (!LoadFont(in.path, *in.font, &error)) {
      std::fprintf(stderr, "psf2cpp: %s: %s\n", in.path, error.c_str());
      return 1;
    }
    if (in.font->height != in.height || in.font->width < 8) {
      std::fprintf(stderr, "psf2cpp: %s: need 8 x %d glyphs, font has %d x %d\n", in.path,
                   in.height, in.font->width, in.font->height);
      return 1;
    }
  }
  std::ofstream out(argv[3]);
  out << "// Generated by tools/psf2cpp from " << argv[1] << " and " << argv[2]
      << ". Do not edit.\n"
      << "#include \"platform/fonts.h\"\n\nnamespace vantro::platform {\n\n";
  WriteTable(out, tall, "kFont8x14", report);
  WriteTable(out, small, "kFont8x8", report);
  out << "}  // namespace vantro::platform\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "psf2cpp: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
