// The event loop base: the thread's current loop and the uncaught error handler.
#include "kit/async/event_loop.h"

#include <iostream>

#include "kit/core/errors.h"

namespace kit {
namespace {
thread_local EventLoop* currentLoop = nullptr;
}  // namespace

EventLoop::EventLoop() : previous_(currentLoop) {
  currentLoop = this;
}

EventLoop::~EventLoop() {
  if (currentLoop == this) currentLoop = previous_;
}

EventLoop& EventLoop::current() {
  if (!currentLoop) throw StateError("no event loop runs on this thread");
  return *currentLoop;
}

EventLoop* EventLoop::currentOrNull() {
  return currentLoop;
}

void EventLoop::setErrorHandler(ErrorHandler handler) {
  errorHandler_ = std::move(handler);
}

void EventLoop::reportError(std::exception_ptr error) {
  if (errorHandler_) {
    try {
      errorHandler_(error);
      return;
    } catch (...) {
      // A failing handler must not take the loop down; fall through to the console.
    }
  }
  std::cerr << "Uncaught async error: " << describeException(error) << std::endl;
}

void EventLoop::runGuarded(const Task& task) {
  try {
    task();
  } catch (...) {
    reportError(std::current_exception());
  }
}

}  // namespace kit
