// A small generator (xorshift64*) for the program's random numbers.
#include "platform/random.h"

#include <cstring>

namespace vantro::platform {

void Random::Seed(double seed) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  // splitmix64 spreads nearby seeds (successive clock readings) over the whole state.
  uint64_t z = bits + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  state_ = z != 0 ? z : 0x853c49e6748fea9bULL;
}

double Random::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  uint64_t out = state_ * 0x2545f4914f6cdd1dULL;
  return static_cast<double>(out >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace vantro::platform
