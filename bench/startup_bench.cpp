// Start-up of kit-gallery against a bare Qt window with one label, launched alternately in the same run:
// the time from launch to the first painted frame and the peak memory of each, and their ratios.
// Runs on the platform the environment names (QT_QPA_PLATFORM; offscreen when unset).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
  double firstFrameMs = 0;
  double peakMiB = 0;
};

// Starts `program`, waits for its "first-frame" line and for its exit; the time to the line, and the
// process's peak resident memory.
Launch launch(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + program);
  }

  std::string seen;
  std::optional<std::chrono::steady_clock::time_point> firstFrame;
  const auto deadline = started + std::chrono::seconds(60);
  while (!firstFrame && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buffer[256];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find("first-frame\n") != std::string::npos) firstFrame = std::chrono::steady_clock::now();
  }
  close(out[0]);
  if (!firstFrame) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!firstFrame) throw std::runtime_error(program + " painted no frame");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " failed");
  return Launch{std::chrono::duration<double, std::milli>(*firstFrame - started).count(),
                static_cast<double>(usage.ru_maxrss) / 1024.0};  // ru_maxrss is in KiB
}

void BM_StartupGalleryAgainstBareWindow(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::vector<std::string> size{"--size", "1280x800"};
  std::vector<std::string> gallery = size;
  gallery.push_back("--exit-after-first-frame");
  Launch bareTotal, galleryTotal;
  try {
    launch(TALVARIS_BARE_WINDOW, size);  // warm the page cache for both
    launch(TALVARIS_KIT_GALLERY, gallery);
    for (auto _ : state) {
      Launch bare = launch(TALVARIS_BARE_WINDOW, size);
      Launch kit = launch(TALVARIS_KIT_GALLERY, gallery);
      state.SetIterationTime(kit.firstFrameMs / 1000.0);
      bareTotal.firstFrameMs += bare.firstFrameMs;
      bareTotal.peakMiB += bare.peakMiB;
      galleryTotal.firstFrameMs += kit.firstFrameMs;
      galleryTotal.peakMiB += kit.peakMiB;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bareTotal.firstFrameMs / runs;
  state.counters["gallery_ms"] = galleryTotal.firstFrameMs / runs;
  state.counters["time_ratio"] = galleryTotal.firstFrameMs / bareTotal.firstFrameMs;
  state.counters["bare_MiB"] = bareTotal.peakMiB / runs;
  state.counters["gallery_MiB"] = galleryTotal.peakMiB / runs;
  state.counters["memory_ratio"] = galleryTotal.peakMiB / bareTotal.peakMiB;
}
BENCHMARK(BM_StartupGalleryAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
