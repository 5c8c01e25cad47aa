// The program: command line, platform facilities, start-up.
#include <cstdio>

int main() {
  std::fprintf(stderr, "vantro: not ready yet\n");
  return 1;
}
