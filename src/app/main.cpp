// quorvane: the desktop game and the headless scenario runner.
#include <cstdio>

int main() {
  std::puts("quorvane");
  return 0;
}
