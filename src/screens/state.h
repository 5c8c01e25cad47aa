// What the list screens, the show-just filter and the list cursor keep between keys.
#pragma once

#include <string>

#include "screens/list_cursor.h"

namespace vantro {

struct ScreensState {
  // First slot shown of each list.  LatestTop is shared by the LATEST list, the heard log and
  // the digipeater list; DxMailTop is the DX-mail list's (the DigiList records in DX mode).
  int LatestTop = 0;
  int PositsTop = 0;
  int AllTop = 0;
  int DxMailTop = 0;
  int PageLast = 0;     // the last slot shown on the page drawn last
  int DxMailCount = 0;  // lines of the DX-mail list; follows LatestCount outside DX mode

  // Stations drawn on the map: all of them, or only those the show-just filter lets through
  // (a symbol code, "DoL" latest, "DoM" mobiles, "DoW" weather; empty for none).
  int ShowAll = -1;
  std::string ShowJustFilter;

  // The map must be drawn again before it is shown (the kept map page is out of date).
  bool MapRedrawDue = true;

  // Morse announcements of DX spots carry the frequency (CW FREQ(dx), only in DX mode).
  int CwDxFreqs = 0;

  // The list cursor: a small circle moved down the rows of a list to pick a slot.  Drawn by
  // exclusive-or, so drawing it again at the same place takes it away.
  int ListCursorX = 131;  // over column 17, blank on every list row
  int ListCursorY = 0;    // 0 until a list has placed it
  bool ListCursorDrawn = false;
};

}  // namespace vantro
