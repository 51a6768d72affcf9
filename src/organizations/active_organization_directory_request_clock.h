// activeOrganizationDirectoryRequestClockProvider: one request clock per container shared by all directory
// requests; a request keeps the ticket it took and is discarded when the clock has moved on by the time it
// completes (a newer request, or a context switch that invalidated the requests in flight).
//
//   const auto ticket = clock->begin();
//   auto rows = co_await source->fetchForCurrentAccount();
//   if (!clock->isCurrent(ticket)) ...   // a newer request or a context switch came meanwhile
#pragma once
#include <memory>

#include "kit/async/request_clock.h"
#include "kit/state/provider.h"

namespace talvaris {

using ActiveOrganizationDirectoryRequestClock = kit::RequestClock<>;

// Lives as long as the container.
extern const kit::Provider<std::shared_ptr<ActiveOrganizationDirectoryRequestClock>>
    activeOrganizationDirectoryRequestClockProvider;

}  // namespace talvaris
