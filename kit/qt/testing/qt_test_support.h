// Test helpers for code on Qt's loop: a process-wide QCoreApplication and bounded real waits.
//
//   kit::qt::testing::ensureCoreApplication();
//   kit::qt::QtEventLoop loop;
//   ASSERT_TRUE(kit::qt::testing::runUntilReady(client.send(request)));   // false after 5 s
#pragma once

#include <chrono>
#include <functional>

#include "kit/async/future.h"

namespace kit::qt::testing {

// Creates the QCoreApplication once (offscreen tests need no GUI); it lives until the process ends.
void ensureCoreApplication();

// Runs Qt's event loop until `done` returns true or `limit` has passed; false on the time-out.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

// Runs Qt's event loop for about `duration`, e.g. to see that nothing more happens.
void runFor(std::chrono::milliseconds duration);

template <class T>
bool runUntilReady(const Future<T>& future, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  return runUntil([&future] { return future.isReady(); }, limit);
}

}  // namespace kit::qt::testing
