// The map list and the four memory slots of loaded map files.
#pragma once

namespace vantro {

struct MapStore {};

}  // namespace vantro
