// Settings and shared working state of the station core: identity and path, ports and
// devices, operating modes, screen geometry, the main-loop timers and the error state.
#pragma once

namespace vantro {

struct CoreState {};

}  // namespace vantro
