// Faulting in a window's first surface ahead, on a helper thread.
#include "kit/qt/qt_surface_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#define KIT_HEAP_WARMUP 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#undef KIT_HEAP_WARMUP
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#undef KIT_HEAP_WARMUP
#endif
#endif

#include "kit/os/helper_thread.h"

namespace kit::qt {

namespace {

#ifdef KIT_HEAP_WARMUP
// What is allocated between the release and the surface takes the block's front.
constexpr std::size_t kSlack = 512 * 1024;
// Blocks this large come from the heap and a freed one stays there: glibc's own thresholds once it has
// raised them (a freed mapped block raises them up to these).
constexpr std::size_t kMmapThreshold = 32u << 20;
constexpr std::size_t kTrimThreshold = 64u << 20;

// A write per page, from the first: the kernel's populate call would hold the address space's lock, which
// the main thread's mappings (Qt's plugins, fontconfig's caches) wait for.
void touch(char* block, std::size_t bytes, const std::atomic<bool>& stop) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  for (std::uintptr_t at = (begin + page - 1) / page * page; at < begin + bytes; at += page) {
    if (stop.load(std::memory_order_relaxed)) return;
    *reinterpret_cast<volatile char*>(at) = 0;
  }
}
#endif

}  // namespace

std::string requestedQtPlatform(int argc, const char* const* argv, const char* environmentValue) {
  std::string requested = environmentValue != nullptr ? environmentValue : "";
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform") requested = argv[++i];
  }
  // "wayland;xcb" tries the first; "offscreen:fontconfig" gives the plugin options.
  return requested.substr(0, requested.find_first_of(";:"));
}

bool surfacesOnHeap(std::string_view platformName) {
  return platformName == "offscreen" || platformName == "minimal";
}

std::size_t surfaceBytes(ui::Size logicalSize, double devicePixelRatio) {
  const double width = std::ceil(std::max(0.0, logicalSize.width) * devicePixelRatio);
  const double height = std::ceil(std::max(0.0, logicalSize.height) * devicePixelRatio);
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

SurfaceMemoryWarmup::SurfaceMemoryWarmup(ui::Size logicalSize, int argc, const char* const* argv) {
  if (!surfacesOnHeap(requestedQtPlatform(argc, argv, std::getenv("QT_QPA_PLATFORM")))) return;
  // Qt's scale factors are not known before it starts: a larger surface finds a part of its pages warm.
  start(surfaceBytes(logicalSize, 1.0));
}

SurfaceMemoryWarmup::SurfaceMemoryWarmup(std::size_t bytes) {
  start(bytes);
}

SurfaceMemoryWarmup::~SurfaceMemoryWarmup() {
  release();
}

void SurfaceMemoryWarmup::start([[maybe_unused]] std::size_t bytes) {
#ifdef KIT_HEAP_WARMUP
  if (bytes == 0) return;
  const std::size_t total = bytes + kSlack;
  if (total >= kMmapThreshold) return;
  if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThreshold)) == 0 ||
      mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThreshold)) == 0)
    return;
  block_ = std::malloc(total);
  if (block_ == nullptr) return;
  bytes_ = total;
  try {
    helper_ =
        startHelperThread([block = static_cast<char*>(block_), total, this] { touch(block, total, stop_); });
  } catch (const std::system_error&) {
    // No thread: the block goes back untouched.
    release();
  }
#endif
}

void SurfaceMemoryWarmup::waitUntilWarm() {
  if (helper_.joinable()) helper_.join();
}

void SurfaceMemoryWarmup::release() {
  stop_.store(true, std::memory_order_relaxed);
  if (helper_.joinable()) helper_.join();
  std::free(std::exchange(block_, nullptr));
  bytes_ = 0;
}

}  // namespace kit::qt
