// The map view: centre, range, the projection to screen pixels, cursor and saved views.
#pragma once

namespace vantro {

struct MapView {};

}  // namespace vantro
