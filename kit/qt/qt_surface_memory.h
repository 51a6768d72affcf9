// The window's first surface faulted in off the main thread. Where the platform paints a window into an
// image on the heap (offscreen, minimal), touching that image's pages for the first time (about 900 of
// them at 1280x720) is a large part of the first frame. A warm-up takes a block of the surface's size from
// the heap before Qt starts, has a helper thread touch its pages while the main thread starts Qt and
// prepares the window, and gives the block back when released: the surface allocated next takes those
// pages.
//
//   kit::qt::SurfaceMemoryWarmup warm({1280, 720}, argc, argv);   // the window's logical size
//   QApplication qt(argc, argv);
//   ...                                                            // the window prepared
//   warm.release();                                                // before the window shows
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

#include "kit/paint/geometry.h"

namespace kit::qt {

// The platform plugin Qt will start as its arguments and environment name it (`-platform`, else
// QT_QPA_PLATFORM; the first of a list, without its options), empty where they name none (Qt's default).
std::string requestedQtPlatform(int argc, const char* const* argv, const char* environmentValue);

// Whether a window of the platform plugin `platformName` paints into an image allocated on the heap.
bool surfacesOnHeap(std::string_view platformName);

// The bytes of a 32-bit surface for `logicalSize` at `devicePixelRatio`, rounded up to whole pixels.
std::size_t surfaceBytes(ui::Size logicalSize, double devicePixelRatio);

class SurfaceMemoryWarmup {
 public:
  // Before the QApplication, from its arguments; takes nothing where surfaces are not on the heap or the
  // heap cannot lend the block (another allocator, a surface too large).
  SurfaceMemoryWarmup(ui::Size logicalSize, int argc, const char* const* argv);
  // A block of `bytes` on any platform (tests).
  explicit SurfaceMemoryWarmup(std::size_t bytes);
  ~SurfaceMemoryWarmup();
  SurfaceMemoryWarmup(const SurfaceMemoryWarmup&) = delete;
  SurfaceMemoryWarmup& operator=(const SurfaceMemoryWarmup&) = delete;

  // Stops the helper where it is and gives the block back to the heap; later calls do nothing.
  void release();
  // Waits until every page of the block was touched.
  void waitUntilWarm();
  // The block's size; 0 where nothing was taken, or once released.
  std::size_t bytes() const { return bytes_; }

 private:
  void start(std::size_t bytes);

  void* block_ = nullptr;
  std::size_t bytes_ = 0;
  std::atomic<bool> stop_{false};  // read by the helper, which it outlives
  std::thread helper_;
};

}  // namespace kit::qt
