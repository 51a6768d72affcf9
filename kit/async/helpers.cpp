// Waiting on the loop's clock.
#include "kit/async/helpers.h"

namespace kit {

Future<void> delay(Duration duration) {
  Completer<void> completer;
  EventLoop::current().startTimer(duration, std::nullopt, [completer] {
    if (!completer.isCompleted()) completer.complete();
  });
  return completer.future();
}

Future<void> delay(Duration duration, const CancellationToken& token) {
  Completer<void> completer;
  if (token.isCancelled()) {
    completer.completeError(CancelledError());
    return completer.future();
  }
  EventLoop& loop = EventLoop::current();
  // The timer's callback needs the registration and the cancel callback needs the timer's id, so
  // an empty registration is shared first and filled once the timer exists.
  auto registration = std::make_shared<CancellationRegistration>();
  EventLoop::TimerId timer = loop.startTimer(duration, std::nullopt, [completer, registration] {
    registration->reset();
    if (!completer.isCompleted()) completer.complete();
  });
  *registration = token.onCancel([completer, timer] {
    // With no current loop, the timer is left alone but the future still fails; the timer's own
    // callback would then find the completer completed.
    if (auto* current = EventLoop::currentOrNull()) current->cancelTimer(timer);
    if (!completer.isCompleted()) completer.completeError(CancelledError());
  });
  return completer.future();
}

}  // namespace kit
