// ActiveOrganizationDirectoryRequestClock: one counter per container shared by all directory requests; a
// request keeps the value it took and is discarded when the clock has moved on by the time it completes.
//
//   const auto ticket = clock->next();
//   auto rows = co_await source->fetchForCurrentAccount();
//   if (!clock->isCurrent(ticket)) ...   // a newer request or a context switch came meanwhile
#pragma once
#include <cstdint>
#include <memory>

#include "kit/state/provider.h"

namespace talvaris {

class ActiveOrganizationDirectoryRequestClock {
 public:
  // Adds one and returns the new value, the request's ticket.
  std::int64_t next() { return ++counter_; }
  // Returns the current value and adds one, so that every request in flight finds the clock moved on.
  std::int64_t invalidateInFlight() { return counter_++; }
  bool isCurrent(std::int64_t ticket) const { return ticket == counter_; }
  std::int64_t value() const { return counter_; }

 private:
  std::int64_t counter_ = 0;
};

// Lives as long as the container.
extern const kit::Provider<std::shared_ptr<ActiveOrganizationDirectoryRequestClock>>
    activeOrganizationDirectoryRequestClockProvider;

}  // namespace talvaris
