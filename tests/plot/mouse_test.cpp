// The serial mouse's packets and the desktop pointer driving the cursor and the buttons.
#include <gtest/gtest.h>

#include "common/case_name.h"
#include "screens/list_cursor.h"

#include <memory>

#include "platform/mouse.h"
#include "plot/mouse.h"
#include "plot_fixture.h"
#include "tnc/ports.h"

namespace vantro {
namespace {

using testing::PlotScreen;

// Fixture that puts a loopback channel in the place of the serial port, so a test injects raw
// packet bytes and the mouse code reads them back through the program's own device port. The
// cursor starts at pixel (320, 175) with matching map coordinates; tests that need another spot
// overwrite CursorX and CursorY before sending a click.
class SerialMouse : public ::testing::Test {
 protected:
  SerialMouse() {
    auto channel = std::make_unique<platform::LoopbackChannel>(kDeviceBufferSize);
    // The raw pointer must be taken before the move below empties the unique_ptr; the program then
    // owns the channel, and port only borrows it.
    port = channel.get();
    s.p.ports.device = std::move(channel);
    s.p.core.MouseMode = kOn;
    s.p.view.CursorLat = 39.25f;
    s.p.view.CursorLon = 76.6f;
    s.p.view.CursorX = 320;
    s.p.view.CursorY = 175;
  }
  MouseReading Send(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) text += static_cast<char>(b);
    port->Inject(text);
    return ReadMouse(s.p);
  }
  PlotScreen s;
  platform::LoopbackChannel* port = nullptr;
};

TEST_F(SerialMouse, LeftButtonIsEnterWithoutMovement) {
  // The second byte carries a count of 2 (130 - 128), yet the reading must report no movement,
  // because a press gives only its key.
  const MouseReading m = Send({224, 130, 128});
  EXPECT_EQ(m.key, "\r");
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);
}

// A count as a name part: "m" in front of a negative one.
std::string Signed(int n) {
  // Google Test accepts only letters, digits and underscores in parameterised names, so -3 becomes
  // "m3" instead of containing a minus sign.
  return n < 0 ? "m" + std::to_string(-n) : std::to_string(n);
}

struct MotionCase {
  std::vector<int> bytes;
  int dx, dy;
  // Its name in test names and output.
  friend std::string CaseNameOf(const MotionCase& c) {
    return "dx" + Signed(c.dx) + "_dy" + Signed(c.dy);
  }
  friend void PrintTo(const MotionCase& c, std::ostream* os) { *os << CaseNameOf(c); }
};

class MotionTest : public SerialMouse, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, MovementCarriesItsTopBitsInTheHeadByte) {
  std::string text;
  // Send takes an initializer_list, which cannot be made from the case's vector, so the bytes are
  // packed here.
  for (int b : GetParam().bytes) text += static_cast<char>(b);
  port->Inject(text);
  const MouseReading m = ReadMouse(s.p);
  EXPECT_EQ(m.key, "");
  EXPECT_EQ(m.dx, GetParam().dx);
  EXPECT_EQ(m.dy, GetParam().dy);
}

// Each count is eight bits in two's complement: two top bits from the head, six low bits from its
// own byte. With head 195 and byte 189, x is 3 * 64 + 61 = 253, which reads as -3; y takes its top
// bits from the next two bits of the head, as in 204.
INSTANTIATE_TEST_SUITE_P(
    Packets, MotionTest,
    ::testing::Values(MotionCase{{192, 133, 130}, 5, 2},
                      MotionCase{{195, 189, 133}, -3, 5},         // x's top bits set: negative
                      MotionCase{{204, 128, 190}, 0, -2},         // y's top bits set
                      MotionCase{{193, 128, 128}, 64, 0},         // one top bit: a big move
                      MotionCase{{17, 99, 192, 129, 129}, 1, 1},  // bytes before a head skipped
                      MotionCase{{192, 133, 130, 192, 129, 191}, 1, 63}),
    ::vantro::testing::ByCaseName());  // the last counts

TEST_F(SerialMouse, RightButtonOpensTheZoomBarAndTheNextLeftPicksTheFactor) {
  s.p.view.ViewRange = 16;
  MouseReading m = Send({208, 128, 128});
  EXPECT_EQ(m.key, "");
  EXPECT_TRUE(s.p.view.ZoomBarOpen);
  EXPECT_EQ(s.Row(12).substr(26, 29), "ZOOM .1 .2 .5  1  2  4  8  16");
  m = Send({192, 128, 128});  // what follows a button press is dropped
  EXPECT_EQ(s.p.tables.PositsCount, 0);
  // Bytes left waiting here would be read together with the next click.
  EXPECT_EQ(Waiting(s.p, kDeviceChannel), 0);
  // The bar's text starts at column 26 and "4" is 21 characters in, so it covers pixels 376 to
  // 383; picking it turns range 16 into 64.
  s.p.view.CursorX = 380;  // over "4"
  m = Send({224, 128, 128});
  EXPECT_EQ(m.key, platform::ExtendedKey(platform::scan::kHome));
  EXPECT_FALSE(s.p.view.ZoomBarOpen);
  EXPECT_EQ(s.p.view.ViewRange, 64);
}

TEST_F(SerialMouse, ClickOnTheReadOutListsThePositions) {
  s.p.view.CursorX = 60;
  s.p.view.CursorY = 30;
  EXPECT_EQ(Send({224, 128, 128}).key, "P");
}

TEST_F(SerialMouse, RightButtonAwayFromTheMapIsHome) {
  s.p.core.DisplayPage = "LSL";
  EXPECT_EQ(Send({208, 128, 128}).key, platform::ExtendedKey(platform::scan::kHome));
  EXPECT_FALSE(s.p.view.ZoomBarOpen);
}

TEST_F(SerialMouse, MotionMovesTheMapCursorAndAClickBecomesTheNextKey) {
  // Low six bits of 10 and 5 move the cursor right and down; west longitude is positive, so both
  // coordinates decrease.
  port->Inject(std::string{static_cast<char>(192), static_cast<char>(138), static_cast<char>(133)});
  SerialMouseTurn(s.p);
  EXPECT_NEAR(s.p.view.CursorLon, 76.6f - 10 / s.p.view.PixPerDegY, 1e-5f);
  EXPECT_NEAR(s.p.view.CursorLat, 39.25f - 5 / s.p.view.PixPerDegY, 1e-5f);
  EXPECT_EQ(s.p.core.PendingInput, "");
  port->Inject(std::string{static_cast<char>(224), static_cast<char>(128), static_cast<char>(128)});
  SerialMouseTurn(s.p);
  EXPECT_EQ(s.p.core.PendingInput, "\r");
}

TEST_F(SerialMouse, MenusTakeAClickAsTheirAnswer) {
  port->Inject(std::string{static_cast<char>(224), static_cast<char>(128), static_cast<char>(128)});
  // Here the key is returned directly, whereas SerialMouseTurn leaves it in PendingInput.
  EXPECT_EQ(SerialMouseKey(s.p), "\r");
}

TEST(DesktopMouse, CursorFollowsThePointerAndButtonsActOnPress) {
  PlotScreen s;
  testing::ScriptedMouse mouse;
  s.p.view.CursorLat = 39.25f;
  s.p.view.CursorLon = 76.6f;
  mouse.state = {.inside = true, .x = 400, .y = 100};
  EXPECT_EQ(DesktopMouse(s.p, mouse), "");
  EXPECT_NEAR(LonToX(s.p, s.p.view.CursorLon), 400, 0.01f);
  EXPECT_NEAR(LatToY(s.p, s.p.view.CursorLat), 100, 0.01f);
  EXPECT_EQ(s.At(404, 100), 14) << "the cursor glyph is drawn there";

  mouse.state.left = true;
  EXPECT_EQ(DesktopMouse(s.p, mouse), "\r");
  // The state is unchanged between the two polls, so only the change from up to down may produce a
  // key.
  EXPECT_EQ(DesktopMouse(s.p, mouse), "") << "held, not pressed again";
  mouse.state.left = false;
  mouse.state.right = true;
  EXPECT_EQ(DesktopMouse(s.p, mouse), "");
  EXPECT_TRUE(s.p.view.ZoomBarOpen);

  // A pointer resting still leaves a cursor that the keys moved where they put it.
  s.p.view.CursorLon = 76.5f;
  mouse.state.right = false;
  DesktopMouse(s.p, mouse);
  EXPECT_EQ(s.p.view.CursorLon, 76.5f);
}

TEST(DesktopMouse, OnAListThePointerMovesTheListCursorByRows) {
  PlotScreen s;
  testing::ScriptedMouse mouse;
  s.p.core.DisplayPage = "POSITS";
  s.p.screens.ListCursorY = 6 * 14 - 7;
  mouse.state = {.inside = true, .x = 131, .y = 100};
  DesktopMouse(s.p, mouse);
  // Taken after the first poll, so that only the pointer's later movement is measured.
  const int before = s.p.screens.ListCursorY;
  // 31 pixels make two whole 14-pixel rows; the 3 left over must not shift the list cursor.
  mouse.state.y = 100 + 2 * 14 + 3;
  DesktopMouse(s.p, mouse);
  EXPECT_EQ(s.p.screens.ListCursorY, before + 2 * 14);
}

}  // namespace
}  // namespace vantro
