// Helper threads started off their starter's CPU.
#include "kit/os/helper_thread.h"

#include <semaphore>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace kit::detail {

struct HelperStart {
  std::binary_semaphore placed{0};
#ifdef __linux__
  cpu_set_t allowed{};  // the starter's CPUs
  cpu_set_t away{};     // those but the one it runs on
  bool moves = false;   // whether there is another CPU to start on
#endif
};

std::shared_ptr<HelperStart> beginHelperStart() {
  auto start = std::make_shared<HelperStart>();
#ifdef __linux__
  const int cpu = sched_getcpu();
  if (cpu >= 0 && cpu < CPU_SETSIZE && sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0) {
    start->away = start->allowed;
    CPU_CLR(cpu, &start->away);
    start->moves = CPU_COUNT(&start->away) > 0;
  }
#endif
  return start;
}

void placeHelper(HelperStart& start, std::thread& helper) {
#ifdef __linux__
  // The helper waits at its first step, so it is not running on the starter's CPU when it moves. Where the
  // move fails it starts where it is.
  if (start.moves && pthread_setaffinity_np(helper.native_handle(), sizeof start.away, &start.away) != 0)
    start.moves = false;
#else
  (void)helper;
#endif
  start.placed.release();
}

void enterHelper(HelperStart& start) {
  start.placed.acquire();
#ifdef __linux__
  // Running on its own CPU now, it may use all of its starter's; this does not move it.
  if (start.moves) sched_setaffinity(0, sizeof start.allowed, &start.allowed);
#endif
}

}  // namespace kit::detail
