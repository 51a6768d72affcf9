// The scripted programs of tests.
#include "kit/os/testing/fake_process_launcher.h"

#include "kit/core/errors.h"

namespace kit::testing {

// Looks up the handler by program name and turns its result, or whatever it throws, into a future,
// so the caller meets a handler's failure there.
Future<ProcessResult> FakeProcessLauncher::run(ProcessRequest request) {
  requests_.push_back(request);
  auto it = handlers_.find(request.program);
  if (it == handlers_.end()) {
    return Future<ProcessResult>::failed(
        std::make_exception_ptr(StateError("cannot start " + request.program)));
  }
  try {
    return Future<ProcessResult>::ready(it->second(request));
  } catch (...) {
    return Future<ProcessResult>::failed(std::current_exception());
  }
}

// The handler is not called; its presence alone decides the answer, and a missing one gives false,
// not an error.
Future<bool> FakeProcessLauncher::startDetached(ProcessRequest request) {
  requests_.push_back(request);
  return Future<bool>::ready(handlers_.count(request.program) != 0);
}

}  // namespace kit::testing
