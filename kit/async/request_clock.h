// RequestClock: the one staleness check of asynchronous work. Each request takes a ticket (the clock's
// generation plus the fingerprint of what it was asked for); after every await the request asks whether
// its ticket is still current, and drops its result when a newer request started, the owner invalidated
// the clock, or the world's fingerprint moved on.
//
//   auto ticket = clock.begin(profileId);
//   auto roles = co_await source->fetchForProfile(profileId);
//   if (!clock.isCurrent(ticket, currentProfileId())) co_return std::nullopt;  // late: drop it
//
// A clock without a fingerprint (`RequestClock<>`) is a plain generation counter.
#pragma once

#include <cstdint>
#include <utility>

namespace kit {

struct NoFingerprint {
  friend bool operator==(NoFingerprint, NoFingerprint) { return true; }
};

template <class Fingerprint = NoFingerprint>
class RequestClock {
 public:
  struct Ticket {
    std::int64_t generation = 0;
    Fingerprint fingerprint{};
  };

  // Starts a request for `fingerprint`: the generation moves on, so every earlier ticket is stale.
  Ticket begin(Fingerprint fingerprint = {}) { return Ticket{++generation_, std::move(fingerprint)}; }
  // A ticket of the latest request without starting one: it stays current until the next begin or
  // invalidation (work queued now checks that nothing newer started before it runs).
  Ticket current(Fingerprint fingerprint = {}) const { return Ticket{generation_, std::move(fingerprint)}; }
  // Makes every ticket in flight stale without starting a request (a context switch, a sign-out, a dispose).
  void invalidate() { ++generation_; }

  // No request started and no invalidation came since the ticket was taken.
  bool isLatest(const Ticket& ticket) const { return ticket.generation == generation_; }
  // The ticket is the latest, and it was taken for the fingerprint the world has now.
  bool isCurrent(const Ticket& ticket, const Fingerprint& now) const {
    return isLatest(ticket) && ticket.fingerprint == now;
  }
  // For a clock without a fingerprint: the same as isLatest.
  bool isCurrent(const Ticket& ticket) const { return isLatest(ticket); }

  // The number of begins and invalidations so far.
  std::int64_t generation() const { return generation_; }

 private:
  std::int64_t generation_ = 0;
};

}  // namespace kit
