// The web view's messages: browser key names to the PC keyboard's key texts, what a browser
// may send, and the frames of changed rectangles.
#include "platform/web/protocol.h"

#include <gtest/gtest.h>

#include "common/case_name.h"
#include "platform/keyboard.h"

namespace vantro::platform::web {
namespace {

using vantro::testing::CaseName;

// One key press as the browser names it, with its modifiers. An empty expected text means that the
// press gives the program no key.
struct KeyCase {
  const char* name;
  std::string key;
  bool ctrl, alt, shift;
  std::string expected;
};

// Takes an int so that the table can write codes above 0x7F, such as 0x84, without a narrowing
// error where char is signed.
std::string Ext(int scan) {
  return ExtendedKey(static_cast<char>(scan));
}

class BrowserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, GiveThePcKeyText) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(PcKeyForBrowserKey(c.key, c.ctrl, c.alt, c.shift), c.expected);
}

// Ctrl with a letter gives its place in the alphabet whatever the case, so N, the 14th, is 0x0E;
// Ctrl [ gives 0x1B, the same text as Escape. Ctrl and Alt together are how AltGr arrives, so the
// character passes through unchanged. The last cases give nothing: names that are no key here, and
// text outside printable ASCII. CaseName is applied because the test library takes only letters,
// digits and underscores in a case's name.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowserKeys,
    ::testing::Values(KeyCase{"letter", "s", false, false, false, "s"},
                      KeyCase{"shifted letter", "S", false, false, true, "S"},
                      KeyCase{"digit", "7", false, false, false, "7"},
                      KeyCase{"space", " ", false, false, false, " "},
                      KeyCase{"Enter", "Enter", false, false, false, "\r"},
                      KeyCase{"Ctrl Enter", "Enter", true, false, false, "\n"},
                      KeyCase{"Escape", "Escape", false, false, false, "\x1b"},
                      KeyCase{"Backspace", "Backspace", false, false, false, "\b"},
                      KeyCase{"Tab", "Tab", false, false, false, "\t"},
                      KeyCase{"Shift Tab", "Tab", false, false, true, Ext(0x0F)},
                      KeyCase{"F1", "F1", false, false, false, Ext(0x3B)},
                      KeyCase{"F10", "F10", false, false, false, Ext(0x44)},
                      KeyCase{"Alt F4", "F4", false, true, false, Ext(0x6B)},
                      KeyCase{"arrow up", "ArrowUp", false, false, false, Ext(0x48)},
                      KeyCase{"arrow left", "ArrowLeft", false, false, false, Ext(0x4B)},
                      KeyCase{"PageUp", "PageUp", false, false, false, Ext(0x49)},
                      KeyCase{"PageDown", "PageDown", false, false, false, Ext(0x51)},
                      KeyCase{"Ctrl PageUp", "PageUp", true, false, false, Ext(0x84)},
                      KeyCase{"Ctrl PageDown", "PageDown", true, false, false, Ext(0x76)},
                      KeyCase{"Home", "Home", false, false, false, Ext(0x47)},
                      KeyCase{"End", "End", false, false, false, Ext(0x4F)},
                      KeyCase{"Insert", "Insert", false, false, false, Ext(0x52)},
                      KeyCase{"Delete", "Delete", false, false, false, Ext(0x53)},
                      KeyCase{"Ctrl N", "n", true, false, false, "\x0e"},
                      KeyCase{"Ctrl shifted N", "N", true, false, true, "\x0e"},
                      KeyCase{"Alt S", "s", false, true, false, Ext(0x1F)},
                      KeyCase{"Alt T", "t", false, true, false, Ext(0x14)},
                      KeyCase{"Alt 1", "1", false, true, false, Ext(0x78)},
                      KeyCase{"Ctrl bracket", "[", true, false, false, "\x1b"},
                      KeyCase{"AltGr character", "@", true, true, false, "@"},
                      KeyCase{"lone Shift", "Shift", false, false, true, ""},
                      KeyCase{"dead key", "Dead", false, false, false, ""},
                      KeyCase{"Ctrl digit", "5", true, false, false, ""},
                      KeyCase{"non ASCII", "\xc3\xa9", false, false, false, ""},
                      KeyCase{"control byte", "\x01", false, false, false, ""},
                      KeyCase{"unknown name", "LaunchMail", false, false, false, ""}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(ClientMessages, KeysCarryTheirModifiers) {
  // The parts are the kind, the modifier letters and the key name. Shift makes no difference here:
  // the result is the code that Ctrl PageUp alone has in the table above.
  auto m = ParseClientMessage("k cs PageUp", 640, 350);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->kind, ClientMessage::Kind::Key);
  EXPECT_EQ(m->key, Ext(0x84));
  // The dash stands for no modifiers, and after the one separating space the key is itself a
  // space. Trimming the message or splitting it on runs of spaces would lose it.
  m = ParseClientMessage("k -  ", 640, 350);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->key, " ");
}

TEST(ClientMessages, PointerInsideThePage) {
  // 639 and 349 are the last column and row of a 640 by 350 page, since counting starts at 0. The
  // 3 sets both button bits.
  auto m = ParseClientMessage("m 639 349 3", 640, 350);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->kind, ClientMessage::Kind::Pointer);
  EXPECT_EQ(m->x, 639);
  EXPECT_EQ(m->y, 349);
  EXPECT_TRUE(m->left);
  EXPECT_TRUE(m->right);
  EXPECT_EQ(ParseClientMessage("m out", 640, 350)->kind, ClientMessage::Kind::PointerOut);
  EXPECT_EQ(ParseClientMessage("d", 640, 350)->kind, ClientMessage::Kind::TakeKeyboard);
}

class BadClientMessages : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(BadClientMessages, AreDropped) {
  // The page is 200 rows high here, not 350, so the pointer case with y = 200 is the first row
  // past the bottom.
  EXPECT_FALSE(ParseClientMessage(GetParam().second, 640, 200));
}

// "k - Shift" is well formed but dropped, because the key translation gives an empty text for it.
// The nul case passes its length of 5: without it the string would end before the nul and test a
// different message. The huge number does not fit in 32 bits, so it must be refused rather than
// wrapped into the page.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClientMessages,
    ::testing::Values(std::pair<const char*, std::string>{"empty", ""},
                      std::pair<const char*, std::string>{"unknown kind", "x 1 2"},
                      std::pair<const char*, std::string>{"key without modifiers", "k Enter"},
                      std::pair<const char*, std::string>{"unknown modifier", "k q Enter"},
                      std::pair<const char*, std::string>{"modifier twice", "k cc a"},
                      std::pair<const char*, std::string>{"key nobody takes", "k - Shift"},
                      std::pair<const char*, std::string>{"pointer below the page", "m 10 200 0"},
                      std::pair<const char*, std::string>{"pointer left of it", "m -1 5 0"},
                      std::pair<const char*, std::string>{"huge number", "m 99999999999 1 0"},
                      std::pair<const char*, std::string>{"unknown buttons", "m 1 1 4"},
                      std::pair<const char*, std::string>{"trailing text", "m 1 1 1 x"},
                      std::pair<const char*, std::string>{"over long",
                                                          "k - " + std::string(300, 'a')},
                      std::pair<const char*, std::string>{"nul byte", std::string("k - \0", 5)}),
    [](const auto& info) { return CaseName(info.param.first); });

Frame TestFrame(int w, int h) {
  Frame f;
  f.width = w;
  f.height = h;
  // The width is widened before the multiplication, so the product is computed as size_t. Every
  // pixel starts as 1, so a test makes a change by writing any other value.
  f.pixels.assign(static_cast<size_t>(w) * h, 1);
  return f;
}

TEST(ChangedRects, NothingChangedGivesNone) {
  const Frame f = TestFrame(640, 350);
  EXPECT_TRUE(ChangedRects(f, f).empty());
}

TEST(ChangedRects, BandsCoverEveryChangeAndLittleElse) {
  const Frame before = TestFrame(640, 350);
  Frame after = before;
  // A pixel's index is row times width plus column, so this is column 20 of row 10.
  after.pixels[10 * 640 + 20] = 4;
  after.pixels[12 * 640 + 30] = 4;    // two rows further: the same band
  after.pixels[300 * 640 + 600] = 9;  // far below: a band of its own
  // A rectangle is x, y, width, height. Columns 20 to 30 and rows 10 to 12 give {20, 10, 11, 3},
  // one box round both nearby changes; the lone pixel at column 600 of row 300 gives a box of 1 by
  // 1.
  EXPECT_EQ(ChangedRects(before, after), (std::vector<Rect>{{20, 10, 11, 3}, {600, 300, 1, 1}}));
}

TEST(ChangedRects, ANewSizeOrPaletteIsTheWholePage) {
  const Frame before = TestFrame(640, 350);
  EXPECT_EQ(ChangedRects(before, TestFrame(640, 200)), (std::vector<Rect>{{0, 0, 640, 200}}));
  Frame recoloured = before;
  // The pixels hold palette indexes and stay equal here, so comparing them alone would find no
  // change although index 3 now shows another colour.
  recoloured.palette[3] = 0x123456;
  EXPECT_EQ(ChangedRects(before, recoloured), (std::vector<Rect>{{0, 0, 640, 350}}));
}

// What the page rebuilds from the messages is the program's frame, pixel for pixel.
TEST(FrameMessages, WholeThenChangesRebuildTheFrame) {
  Frame first = TestFrame(640, 350);
  // Uses all 16 values, so an encoding that loses or swaps some of them cannot pass the comparison
  // below.
  for (size_t i = 0; i < first.pixels.size(); ++i) first.pixels[i] = static_cast<uint8_t>(i % 16);
  Frame second = first;
  for (int x = 100; x < 200; ++x) second.pixels[50 * 640 + x] = 15;
  // The last pixel of the page, index 223999 of 224000, tests the far corner. It held 639 % 16 =
  // 15, so writing 2 is a real change.
  second.pixels[349 * 640 + 639] = 2;

  Frame page;
  // The page starts empty, so its size, palette and aspect have to come from the whole-frame
  // message itself.
  ASSERT_TRUE(ApplyFrame(EncodeWholeFrame(first), &page));
  EXPECT_EQ(page.pixels, first.pixels);
  EXPECT_EQ(page.palette, first.palette);
  EXPECT_NEAR(page.display_aspect, 4.0 / 3.0, 0.001);
  // A change is applied on top of the page already held, so it works only after the whole frame
  // has been taken.
  const std::string change = EncodeFrame(second, ChangedRects(first, second), false);
  ASSERT_TRUE(ApplyFrame(change, &page));
  EXPECT_EQ(page.pixels, second.pixels);
  // The page has 224,000 pixels, so staying under 200 bytes means that only the changed rectangles
  // are sent.
  EXPECT_LT(change.size(), 200u) << "a small change costs a small message";
}

TEST(FrameMessages, BrokenMessagesChangeNothing) {
  const Frame f = TestFrame(64, 32);
  const std::string whole = EncodeWholeFrame(f);
  Frame page;
  EXPECT_FALSE(ApplyFrame(whole.substr(0, whole.size() - 3), &page)) << "cut short";
  EXPECT_FALSE(ApplyFrame("", &page));
  // Column 60 plus a width of 10 reaches 70 on a page 64 wide. The message is complete, so its
  // length alone does not give the error away.
  std::string outside = EncodeFrame(f, {Rect{60, 0, 10, 1}}, true);
  EXPECT_FALSE(ApplyFrame(outside, &page)) << "a rectangle past the edge";
  ASSERT_TRUE(ApplyFrame(whole, &page));
  // The one-pixel rectangle would fit on the 64 by 32 page too, so the message must be refused for
  // the page size it carries, not for where the rectangle lies.
  EXPECT_FALSE(ApplyFrame(EncodeFrame(TestFrame(32, 32), {Rect{0, 0, 1, 1}}, false), &page))
      << "a change for a page of another size";
}

}  // namespace
}  // namespace vantro::platform::web
