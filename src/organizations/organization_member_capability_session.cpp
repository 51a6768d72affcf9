// The capability session's guards.
#include "src/organizations/organization_member_capability_session.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Decides whether a read result may still be applied and which context the confirmed keys belong
// to. A new auth epoch or context token drops the keys, and canApply holds a request's generation
// and epoch against the present ones. With auth epoch 3, snapshot epoch 5 and no fingerprint the
// token is 3|5||||, so the number of fields stays fixed.
std::string organizationMemberCapabilityContextToken(int authEpoch,
                                                     const ActiveOrganizationContextSnapshot& snapshot) {
  const auto& fp = snapshot.fingerprint;
  std::string token = std::to_string(authEpoch) + "|" + std::to_string(snapshot.epoch) + "|";
  if (fp) {
    token += fp->identityId.value() + "|" + fp->organizationId.value() + "|" +
             std::string(membershipRoleWire(fp->membershipRole)) + "|" +
             (fp->accessScope ? fp->accessScope->cacheKey() : "");
  } else {
    token += "|||";
  }
  return token;
}

// An unchanged epoch returns early and keeps the keys. A new one also invalidates the requests, so
// reads begun under the old epoch fail canApply.
void OrganizationMemberCapabilitySession::syncFromAuthEpoch(int epoch) {
  if (epoch == authEpoch_) return;
  authEpoch_ = epoch;
  requests_.invalidate();
  confirmedKeys_.reset();
  contextToken_.reset();
}

// The token includes the snapshot epoch, so choosing the same organization again still drops the
// keys.
void OrganizationMemberCapabilitySession::bindContext(int authEpoch,
                                                      const ActiveOrganizationContextSnapshot& snapshot) {
  std::string token = organizationMemberCapabilityContextToken(authEpoch, snapshot);
  if (contextToken_ == token) return;
  contextToken_ = std::move(token);
  confirmedKeys_.reset();
}

bool OrganizationMemberCapabilitySession::canApply(
    int currentAuthEpoch, const ActiveOrganizationContextSnapshot& snapshot, int requestAuthEpoch,
    std::int64_t generation, const ActiveOrganizationContextSnapshotTracker& tracker) const {
  return generation == requests_.generation() && currentAuthEpoch == requestAuthEpoch &&
         requestAuthEpoch == authEpoch_ && tracker.isCurrent(snapshot);
}

// Does no check of its own, so canApply comes first. The returned reference is valid until the
// keys are next reset.
const std::set<std::string>& OrganizationMemberCapabilitySession::applyReady(std::set<std::string> keys) {
  confirmedKeys_ = std::move(keys);
  return *confirmedKeys_;
}

bool OrganizationMemberCapabilitySession::isConfirmedFor(
    int authEpoch, const ActiveOrganizationContextSnapshot& snapshot) const {
  // Tests the optional, not the set: a member confirmed to have no keys still counts as confirmed.
  return confirmedKeys_ && contextToken_ &&
         *contextToken_ == organizationMemberCapabilityContextToken(authEpoch, snapshot);
}

}  // namespace talvaris
