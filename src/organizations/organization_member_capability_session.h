// OrganizationMemberCapabilitySession: the last confirmed capability keys of the member, with the auth
// epoch and the context token they belong to, and the request clock whose generation makes old reads stale.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "kit/async/request_clock.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {

// "authEpoch|snapshotEpoch|identity|organization|role|scopeCacheKey", missing parts empty.
std::string organizationMemberCapabilityContextToken(int authEpoch,
                                                     const ActiveOrganizationContextSnapshot& snapshot);

class OrganizationMemberCapabilitySession {
 public:
  void syncFromAuthEpoch(int epoch);
  void bindContext(int authEpoch, const ActiveOrganizationContextSnapshot& snapshot);
  std::int64_t beginRequest() { return requests_.begin().generation; }
  void invalidateCurrentRequest() { requests_.invalidate(); }
  bool canApply(int currentAuthEpoch, const ActiveOrganizationContextSnapshot& snapshot, int requestAuthEpoch,
                std::int64_t generation, const ActiveOrganizationContextSnapshotTracker& tracker) const;
  const std::set<std::string>& applyReady(std::set<std::string> keys);
  void applyDenial() { confirmedKeys_.reset(); }
  bool isConfirmedFor(int authEpoch, const ActiveOrganizationContextSnapshot& snapshot) const;

  const std::optional<std::set<std::string>>& confirmedKeys() const { return confirmedKeys_; }
  int authEpoch() const { return authEpoch_; }
  std::int64_t requestGeneration() const { return requests_.generation(); }

 private:
  std::optional<std::set<std::string>> confirmedKeys_;
  kit::RequestClock<> requests_;
  int authEpoch_ = 0;
  std::optional<std::string> contextToken_;
};

}  // namespace talvaris
