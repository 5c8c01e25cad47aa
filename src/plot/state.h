// State of the station plot: the SSID symbols, the plot modes, the last plotted station, the hook,
// the cursor read-out and the mouse.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"
#include "plot/labels.h"
#include "plot/onscreen.h"

namespace vantro {

// The symbol of SSID n (1..15) is character n; SSID 0 or none gives "/".
inline constexpr std::string_view kInitialSsidSymbols = "aBfbYX's>SOjRkv";

// The plot modes: none, the power-height-gain range plot, the DF signal plot while it runs and
// after it.
constexpr int kPlotNone = 0;
constexpr int kPlotPhg = -1;
constexpr int kPlotDfRunning = 2;
constexpr int kPlotDfDone = 3;

// How a single station is plotted: normally, as the own position just updated by a fix, or as
// a previous position (a point of its track).
constexpr int kPlotNormal = 0;
constexpr int kPlotOwnFix = 1;
constexpr int kPlotPrevious = 2;

struct PlotState {
  std::string SsidSymbolTable{kInitialSsidSymbols};

  int PlotMode = kPlotNone;
  // The DF signal plot of the PLOTS menu ("DF", "Heard", "NotHrd"): drawn by every map redraw
  // while it is on, for all reports (-1), the heard ones (1) or the not-heard ones (0).
  int DfPlotOn = kOff;
  int DfPlotWhich = -1;

  // Where the last station was drawn and where its course vector ended.
  float LastPlotX = 0, LastPlotY = 0;
  float LastVectorX = 0, LastVectorY = 0;

  // The hook circle now on the screen, and the station the +/- keys step from.
  float HookCircleX = 0, HookCircleY = 0;
  bool HookCircleShown = false;
  int HookCircleColour = 14;
  int HookStep = 0;

  // The cursor read-out waits for the keys to pause before it is printed.
  bool ReadoutPending = false;
  bool GridRefShown = false;  // row 4 of the read-out holds a national grid reference

  // The own position has not been placed yet: every map redraw asks for it.
  int OwnPositionUnset = kOff;

  // The serial mouse: the last packet read was a button press, so what follows it is dropped.
  bool MouseButtonEvent = false;
  // The desktop pointer as last polled, and the part of a vertical move on a list screen that
  // has not made a whole row yet.
  bool PointerSeen = false;
  int PointerX = 0, PointerY = 0;
  bool PointerLeft = false, PointerRight = false;
  int ListRowRemainder = 0;

  // What the stations left on the screen, their tracks, and the cells their labels take.
  OnScreen Drawn;
  LabelGrid Labels;
  // A station moved while the map waited on its own page: that page is out of date.
  bool KeptMapStale = false;
};

}  // namespace vantro
