// The TNC channel (1) and the device channel (2), and the port operations on them.
#pragma once

namespace vantro {

struct Ports {};

}  // namespace vantro
