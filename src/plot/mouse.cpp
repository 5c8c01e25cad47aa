// The serial mouse and the desktop pointer.
#include "plot/mouse.h"
#include "screens/list_cursor.h"

#include <cmath>

#include "core/channels.h"
#include "core/program.h"
#include "maps/view.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace vantro {

namespace {

// Turns serial packets and desktop pointer polls into cursor motion and key strings. Both paths
// share LeftClick and RightClick, which may act on the zoom bar at once as well as return a key.
// Motion goes to the map cursor or, on list pages, to the list pointer. PlotState carries what
// must last between calls: the button flag, the leftover list motion and the pointer's last
// position and buttons.
constexpr char kEnter = '\r';
constexpr int kPacketHead = 192;  // the first byte of a packet has its two top bits set
constexpr int kLeftBit = 32, kRightBit = 16;
constexpr float kReadoutRight = 104;  // a click on the read-out lists the positions
constexpr float kReadoutBottom = 42;

bool OnMap(const Program& p) {
  return p.core.DisplayPage == "MAP";
}

std::string HomeKey() {
  return platform::ExtendedKey(platform::scan::kHome);
}

std::string LeftClick(Program& p) {
  // An open zoom bar takes the click before the read-out test, whatever lies under the cursor.
  if (p.view.ZoomBarOpen) return PickZoomBar(p);
  const MapView& v = p.view;
  if (OnMap(p) && v.CursorX < kReadoutRight &&
      v.CursorY < kReadoutBottom * static_cast<float>(p.core.VertScale))
    return "P";
  return std::string(1, kEnter);
}

// On the map the bar is opened here and the key stays empty, so callers keep a left button's key
// if both were pressed.
std::string RightClick(Program& p) {
  if (OnMap(p)) {
    OpenZoomBar(p);
    return {};
  }
  return HomeKey();
}

// Reads a byte as two's complement: 127 stays 127, 128 becomes -128 and 255 becomes -1.
int Signed(int v) {
  return v > 127 ? v - 256 : v;
}

}  // namespace

MouseReading ReadMouse(Program& p) {
  MouseReading m;
  PlotState& ps = p.plot;
  // The call after a button press discards the waiting bytes and reports nothing, so one press is
  // not followed by stale motion.
  if (ps.MouseButtonEvent) {
    ps.MouseButtonEvent = false;
    const int waiting = Waiting(p, kDeviceChannel);
    if (waiting > 0) ReadChars(p, kDeviceChannel, waiting);
    return m;
  }
  // Three bytes must be waiting, so that a head byte can be followed by both movement bytes. A
  // byte that is no head is skipped alone, which finds the packet boundary again.
  while (Waiting(p, kDeviceChannel) > 2) {
    const int b = static_cast<unsigned char>(ReadChars(p, kDeviceChannel, 1)[0]);
    if (b < kPacketHead) continue;
    int r = b - kPacketHead;
    MouseReading packet;
    bool button = false;
    if (r >= kLeftBit) {
      r -= kLeftBit;
      button = true;
      packet.key = LeftClick(p);
    }
    if (r >= kRightBit) {
      r -= kRightBit;
      button = true;
      const std::string key = RightClick(p);
      if (!key.empty()) packet.key = key;
    }
    // The two top bits of each movement come with the head byte.
    int hy = 0;
    // Bits 8 and 4 of the head are the top bits of the vertical move; the 0 to 3 left over are
    // those of the horizontal one. Head 195 leaves 3, so hx is 192; a second byte of 187 gives 59
    // + 192 = 251, a move of -5.
    if (r > 7) {
      hy = 128;
      r -= 8;
    }
    if (r > 3) {
      hy += 64;
      r -= 4;
    }
    const int hx = 64 * r;
    const int bx = static_cast<unsigned char>(ReadChars(p, kDeviceChannel, 1)[0]);
    if (bx >= 128) packet.dx = Signed(bx - 128 + hx);
    const int by = static_cast<unsigned char>(ReadChars(p, kDeviceChannel, 1)[0]);
    if (by >= 128) packet.dy = Signed(by - 128 + hy);
    // A right click on the map gives no key, so that packet keeps its motion.
    if (!packet.key.empty()) packet.dx = packet.dy = 0;
    m = packet;
    if (button) {
      ps.MouseButtonEvent = true;
      break;
    }
  }
  return m;
}

void ApplyMouseMotion(Program& p, const MouseReading& m) {
  if (m.dx == 0 && m.dy == 0) return;
  if (OnMap(p)) {
    MoveCursorPixels(p, static_cast<float>(m.dx), static_cast<float>(m.dy));
    return;
  }
  if (!ListCursorPage(p)) return;
  // The list pointer moves by whole rows; the rest of a move waits for the next one.
  PlotState& ps = p.plot;
  const int row = std::max(p.core.CharHeight, 1);
  ps.ListRowRemainder += m.dy;
  // With 14-pixel rows a move of 20 gives one row and leaves 6; a further 10 makes 16, one more
  // row with 2 left. Division truncates towards zero, so upward moves work alike.
  const int rows = ps.ListRowRemainder / row;
  ps.ListRowRemainder -= rows * row;
  if (m.dx != 0) MoveListCursorPixels(p, m.dx);
  if (rows != 0) MoveListCursorRows(p, rows);
}

void SerialMouseTurn(Program& p) {
  const MouseReading m = ReadMouse(p);
  ApplyMouseMotion(p, m);
  if (!m.key.empty()) p.core.PendingInput = m.key;
}

std::string SerialMouseKey(Program& p) {
  const MouseReading m = ReadMouse(p);
  ApplyMouseMotion(p, m);
  return m.key;
}

std::string DesktopMouse(Program& p, platform::Mouse& mouse) {
  PlotState& ps = p.plot;
  const platform::MouseState now = mouse.Poll();
  std::string key;
  // On the map the first sighting already moves the cursor. Elsewhere it just records the
  // position, as there is nothing yet to subtract from.
  if (now.inside && (!ps.PointerSeen || now.x != ps.PointerX || now.y != ps.PointerY)) {
    MouseReading move;
    if (OnMap(p)) {
      // The cursor lands under the pointer: the horizontal step of MoveCursorPixels is in
      // degrees of latitude, so it is scaled to the map's longitude pixels here.
      const MapView& v = p.view;
      const float x = LonToX(p, v.CursorLon), y = LatToY(p, v.CursorLat);
      const float lon_pixels = v.LonFactor / static_cast<float>(p.core.VertScale);
      MoveCursorPixels(p, (static_cast<float>(now.x) - x) / lon_pixels,
                       static_cast<float>(now.y) - y);
    } else if (ps.PointerSeen) {
      move.dx = now.x - ps.PointerX;
      move.dy = now.y - ps.PointerY;
      ApplyMouseMotion(p, move);
    }
  }
  // A press counts when the button was up at the last poll, so holding it down gives one key. The
  // right button's key, if it has one, replaces the left's.
  if (now.left && !ps.PointerLeft) key = LeftClick(p);
  if (now.right && !ps.PointerRight) {
    const std::string right = RightClick(p);
    if (!right.empty()) key = right;
  }
  // Leaving the window clears this, so coming back at another spot is not taken for one long list
  // move.
  ps.PointerSeen = now.inside;
  ps.PointerX = now.x;
  ps.PointerY = now.y;
  ps.PointerLeft = now.left;
  ps.PointerRight = now.right;
  return key;
}

void DesktopMouseTurn(Program& p, platform::Mouse& mouse) {
  const std::string key = DesktopMouse(p, mouse);
  if (!key.empty()) p.core.PendingInput = key;
}

}  // namespace vantro
