// A thread for work beside the thread that starts it, such as reading ahead at start-up. A new thread can
// be placed on its starter's CPU and take it for a whole time slice (about 4 ms on a virtual machine),
// while other CPUs stand idle. A helper is started on another CPU its starter may use, then may run on any
// of them, as its starter; where there is no other CPU (or the platform has no such placement), it is a
// plain thread.
//
//   std::thread reader = kit::startHelperThread([] { readAhead(); });
#pragma once

#include <memory>
#include <thread>
#include <utility>

namespace kit {

namespace detail {
struct HelperStart;
std::shared_ptr<HelperStart> beginHelperStart();
// The starter's side: moves the new thread off the starter's CPU, then lets it run.
void placeHelper(HelperStart& start, std::thread& helper);
// The helper's first step: waits for its placement, then takes its starter's CPUs.
void enterHelper(HelperStart& start);
}  // namespace detail

// Starts `work` (which may be move-only) on a new helper thread; std::thread's errors.
template <class Work>
std::thread startHelperThread(Work&& work) {
  std::shared_ptr<detail::HelperStart> start = detail::beginHelperStart();
  std::thread helper([start, work = std::forward<Work>(work)]() mutable {
    detail::enterHelper(*start);
    work();
  });
  detail::placeHelper(*start, helper);
  return helper;
}

}  // namespace kit
