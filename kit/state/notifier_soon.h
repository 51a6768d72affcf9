// A notifier's step that starts on the next microtask (so after its provider adopted it), and only when the
// notifier is still mounted then: one that was rebuilt or disposed meanwhile runs nothing.
//
//   kit::spawnSoon(sharedSelf<DeviceController>(), [](DeviceController& self) { return self.loadDevices();
//   });
#pragma once

#include <memory>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"

namespace kit {

// `step(notifier)` gives the future to run; its failure goes to the loop's error handler.
template <class N, class Step>
void spawnSoon(const std::shared_ptr<N>& notifier, Step step) {
  std::weak_ptr<N> weak = notifier;
  EventLoop::current().postMicrotask([weak, step = std::move(step)] {
    if (auto self = weak.lock(); self && self->mounted()) spawn(step(*self));
  });
}

}  // namespace kit
