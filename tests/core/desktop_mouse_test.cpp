// The desktop pointer in the main loop's turn and in the one-key menus.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/mainloop.h"
#include "common/station.h"
#include "core/menu.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "platform/mouse.h"

namespace vantro {
namespace {

using testing::Station;

// A pointer that gives its states one look at a time; the last one stays.
class StepMouse : public platform::Mouse {
 public:
  platform::MouseState Poll() override {
    ++polls;
    if (states.empty()) return {};
    const platform::MouseState s = states.front();
    if (states.size() > 1) states.erase(states.begin());
    return s;
  }
  std::vector<platform::MouseState> states;
  int polls = 0;
};

// A map page with the view on the fixture maps' bay and the pointer handed to the program.
struct PointerStation : Station {
  PointerStation() {
    io.mouse = &mouse;
    LoadMapList(p, false);
    p.core.DisplayPage = "MAP";
    p.core.LastKeyTime = -100;
    p.view.MapCenterLat = p.view.CursorLat = 39.25f;
    p.view.MapCenterLon = p.view.CursorLon = 76.6f;
    p.view.ViewRange = 16;
    p.view.CosLat = std::cos(39.25f / kRadiansPerDegree);
    PrepareRedraw(p);
    MakeTimeStamp(p);
  }
  void Turn() {
    p.loop.LastHousekeepingTime = Clock(p);
    MainLoopTurn(p);
  }
  StepMouse mouse;
};

TEST(DesktopMouseInTheLoop, PointerMovesTheCursorAndItsClicksRunAsKeys) {
  PointerStation st;
  Program& p = st.p;
  st.mouse.states = {{.inside = true, .x = 400, .y = 200}};
  st.Turn();
  EXPECT_NEAR(LonToX(p, p.view.CursorLon), 400, 0.01f);
  EXPECT_NEAR(LatToY(p, p.view.CursorLat), 200, 0.01f);

  // Right button: the zoom bar; the left button over a factor picks it and redraws there.
  st.mouse.states = {{.inside = true, .x = 400, .y = 200, .right = true}};
  st.Turn();
  EXPECT_TRUE(p.view.ZoomBarOpen);
  st.mouse.states = {{.inside = true, .x = 380, .y = 200},
                     {.inside = true, .x = 380, .y = 200, .left = true}};
  st.Turn();
  st.Turn();
  EXPECT_FALSE(p.view.ZoomBarOpen);
  EXPECT_EQ(p.view.ViewRange, 64);

  // The left button over the cursor read-out is the positions list's key.
  st.mouse.states = {{.inside = true, .x = 50, .y = 20},
                     {.inside = true, .x = 50, .y = 20, .left = true}};
  st.Turn();
  st.Turn();
  EXPECT_EQ(p.core.DisplayPage.substr(0, 6), "POSITS");
}

TEST(DesktopMouseInTheLoop, WithoutAPointerTheTurnLeavesTheCursorAlone) {
  PointerStation st;
  st.io.mouse = nullptr;
  st.mouse.states = {{.inside = true, .x = 400, .y = 200, .left = true}};
  st.Turn();
  EXPECT_EQ(st.mouse.polls, 0);
  EXPECT_EQ(st.p.view.CursorLon, 76.6f);
}

TEST(DesktopMouseInMenus, AClickAnswersTheMenuAsTheSerialMouseDoes) {
  struct Case {
    const char* page;
    int x, y;
    bool left, right;
    const char* want;
  };
  const Case cases[] = {
      {"POSITS", 100, 100, false, true, "S"},  // Home away from the map
      {"MAP", 50, 20, true, false, "P"},       // on the cursor read-out
      {"MAP", 400, 200, true, false, ""},      // Enter, which a menu takes as no answer
  };
  for (const Case& c : cases) {
    PointerStation st;
    st.p.core.DisplayPage = c.page;
    // The press comes only after the reader has waited once.
    const platform::MouseState still{.inside = true, .x = c.x, .y = c.y};
    platform::MouseState press = still;
    press.left = c.left;
    press.right = c.right;
    st.mouse.states = {still, press, still};
    EXPECT_EQ(ReadMenuKey(st.p), c.want) << c.page << " " << c.x << "," << c.y;
    EXPECT_EQ(st.mouse.polls, 2) << c.page << " " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace vantro
