// Where a helper thread starts, where it may run afterwards, and that its work runs.
#include "kit/os/helper_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace kit {
namespace {

TEST(StartHelperThread, RunsMoveOnlyWork) {
  auto answer = std::make_unique<int>(42);
  int seen = 0;
  std::thread helper = startHelperThread([answer = std::move(answer), &seen] { seen = *answer; });
  helper.join();
  EXPECT_EQ(seen, 42);
}

#ifdef __linux__
// Two CPUs of this process, or fewer where it has only one.
std::vector<int> twoCpus() {
  cpu_set_t allowed;
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  return cpus;
}

struct Started {
  int starterCpu = -1;
  int helperCpu = -1;  // where its work began
  cpu_set_t helperAllowed{};
};

// From a thread that may run on `cpus` only.
Started startFrom(const std::vector<int>& cpus) {
  Started seen;
  std::thread starter([&seen, &cpus] {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (int cpu : cpus) CPU_SET(cpu, &mask);
    ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
    seen.starterCpu = sched_getcpu();
    std::thread helper = startHelperThread([&seen] {
      seen.helperCpu = sched_getcpu();
      sched_getaffinity(0, sizeof seen.helperAllowed, &seen.helperAllowed);
    });
    helper.join();
  });
  starter.join();
  return seen;
}

TEST(StartHelperThread, StartsOffTheStartersCpuThenMayUseAllOfItsCpus) {
  const std::vector<int> cpus = twoCpus();
  if (cpus.size() < 2) GTEST_SKIP() << "one CPU";
  const Started seen = startFrom(cpus);
  EXPECT_NE(seen.helperCpu, seen.starterCpu);
  EXPECT_EQ(CPU_COUNT(&seen.helperAllowed), 2);
  for (int cpu : cpus) EXPECT_TRUE(CPU_ISSET(cpu, &seen.helperAllowed)) << cpu;
}

TEST(StartHelperThread, StartsWhereItIsWithOneCpu) {
  const std::vector<int> cpus = twoCpus();
  if (cpus.empty()) GTEST_SKIP();
  const Started seen = startFrom({cpus[0]});
  EXPECT_EQ(seen.helperCpu, cpus[0]);
  EXPECT_EQ(CPU_COUNT(&seen.helperAllowed), 1);
}
#endif

}  // namespace
}  // namespace kit
