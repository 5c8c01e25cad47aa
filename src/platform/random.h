// Random numbers uniform on 0 to 1, reseeded from the clock.
#pragma once

#include <cstdint>

namespace vantro::platform {

class Random {
 public:
  void Seed(double seed);
  double Next();  // in [0, 1)

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace vantro::platform
