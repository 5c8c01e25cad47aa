// The keyboard dispatcher (first form: takes one key and records it).
#include "core/keys.h"

#include <cctype>

#include "core/program.h"

namespace vantro {

void KeyboardDispatch(Program& p) {
  std::string key = p.io.keyboard.ReadKey();
  if (key.empty()) return;
  p.core.LastKeyTime = p.io.clock.SecondsSinceMidnight();
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  p.core.LastKey = key;
}

}  // namespace vantro
