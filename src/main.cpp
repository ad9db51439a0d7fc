// Quelbo: starts the platform and the program on the installation root.
#include <cstdio>

int main() {
  std::puts("quelbo: the program is being built; nothing to show yet.");
  return 0;
}
