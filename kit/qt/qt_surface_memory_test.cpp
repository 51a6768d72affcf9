// The surface warm-up: which platforms it serves, the surface's size, and a released block's pages
// resident for the next allocation of its size.
#include "kit/qt/qt_surface_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kit::qt {
namespace {

// Checks the warm-up from its pure helpers up to its effect on the real heap. Tables cover how the
// platform name is chosen, which platforms qualify and how many bytes a surface needs. The last
// two tests take real blocks, where bytes() tells whether the heap lent one; a zero there skips
// the rest instead of failing, because it depends on the allocator the test runs with.
TEST(SurfaceMemory, ThePlatformIsTheArgumentsElseTheEnvironments) {
  const struct {
    std::vector<const char*> argv;
    const char* environment;
    std::string platform;
  } cases[] = {{{"app"}, nullptr, ""},
               {{"app"}, "offscreen", "offscreen"},
               {{"app", "-platform", "xcb"}, "offscreen", "xcb"},
               {{"app", "--platform", "minimal"}, nullptr, "minimal"},
               {{"app", "-platform"}, "xcb", "xcb"},  // no name after it
               {{"app"}, "wayland;xcb", "wayland"},
               {{"app"}, "offscreen:fontconfig", "offscreen"}};
  for (const auto& c : cases)
    EXPECT_EQ(requestedQtPlatform(static_cast<int>(c.argv.size()), c.argv.data(), c.environment), c.platform)
        << (c.environment != nullptr ? c.environment : "(unset)");
}

// The empty name stands for Qt's own default platform and gets no warm-up.
TEST(SurfaceMemory, OnlyPlatformsThatPaintIntoHeapImagesAreServed) {
  const struct {
    std::string platform;
    bool onHeap;
  } cases[] = {{"offscreen", true}, {"minimal", true}, {"xcb", false}, {"wayland", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(surfacesOnHeap(c.platform), c.onHeap) << c.platform;
}

// Each side is scaled and rounded up before the two are multiplied: 100x10 at 1.25 gives 125 by
// 12.5, so 125 x 13 x 4 = 6500 bytes. A negative side counts as zero.
TEST(SurfaceMemory, ASurfaceIsFourBytesAWholeDevicePixel) {
  const struct {
    ui::Size size;
    double ratio;
    std::size_t bytes;
  } cases[] = {{{1280, 720}, 1, 1280u * 720 * 4},
               {{1280, 720}, 2, 2560u * 1440 * 4},
               {{100, 10}, 1.25, 125u * 13 * 4},  // 12.5 rows round up
               {{0, 720}, 1, 0},
               {{-5, 720}, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(surfaceBytes(c.size, c.ratio), c.bytes)
        << c.size.width << "x" << c.size.height << "@" << c.ratio;
}

// The share of the pages of [at, at + bytes) in memory.
double residentShare(void* at, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The start is rounded up and the end down, so only pages wholly inside the range count. With
  // 4096-byte pages, 12288 bytes at address 4112 give the range 8192 to 16384, two pages.
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
  std::vector<unsigned char> pages((to - from) / page);
  // A share is never negative, so -1 cannot pass for a result and fails the caller's comparison
  // with 1.0.
  if (pages.empty() || mincore(reinterpret_cast<void*>(from), to - from, pages.data()) != 0) return -1;
  std::size_t in = 0;
  // Only the lowest bit of each mincore entry tells whether the page is resident.
  for (unsigned char p : pages) in += p & 1;
  return static_cast<double>(in) / static_cast<double>(pages.size());
}

TEST(SurfaceMemory, TheNextAllocationOfTheSurfacesSizeFindsItsPagesInMemory) {
  constexpr std::size_t kSurface = 1280u * 720 * 4;
  SurfaceMemoryWarmup warm(kSurface);
  if (warm.bytes() == 0) GTEST_SKIP() << "the heap cannot lend the block here (another allocator)";
  EXPECT_GE(warm.bytes(), kSurface);
  // Must come before release, which stops the helper at whatever page it has reached and would
  // leave the rest untouched.
  warm.waitUntilWarm();
  warm.release();
  EXPECT_EQ(warm.bytes(), 0u);
  void* surface = std::malloc(kSurface);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(residentShare(surface, kSurface), 1.0);
  std::free(surface);
  warm.release();  // twice: nothing more
}

TEST(SurfaceMemory, TheWarmUpFollowsThePlatformQtIsAskedFor) {
  const char* offscreen[] = {"talvaris", "-platform", "offscreen"};
  const char* xcb[] = {"talvaris", "-platform", "xcb"};
  SurfaceMemoryWarmup none({1280, 720}, 3, xcb);
  EXPECT_EQ(none.bytes(), 0u);
  SurfaceMemoryWarmup warm({1280, 720}, 3, offscreen);
  warm.release();  // at once: the helper stops where it is
  EXPECT_EQ(warm.bytes(), 0u);
  SurfaceMemoryWarmup taken({1280, 720}, 3, offscreen);
  if (taken.bytes() == 0) GTEST_SKIP() << "the heap cannot lend the block here (another allocator)";
  EXPECT_GE(taken.bytes(), surfaceBytes({1280, 720}, 1));
}

}  // namespace
}  // namespace kit::qt
