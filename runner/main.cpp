// The Talvaris executable. Until the first screen exists it reports what this build holds.
#include <cstdio>

int main() {
  std::puts("Talvaris 0.1.0");
  std::puts("This build holds the foundation (kit) and the first parts of the application library.");
  std::puts("The main window comes with the application shell; run scripts/test to exercise what is built.");
  return 0;
}
