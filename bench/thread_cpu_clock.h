// The calling thread's CPU time in microseconds, for benchmarks that set two steps of one run against
// each other: the machine may be shared, and each step runs on one thread.
#pragma once

#include <ctime>

namespace talvaris::bench {

inline double threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace talvaris::bench
