// OrganizationMemberCapabilityPollingHost: while a member acts in the active organization, re-verifies
// the capability keys at an interval (30 seconds in the shell) and when the application resumes. The
// shell's invisible host element owns one.
//
//   talvaris::OrganizationMemberCapabilityPollingHost host(container, std::chrono::seconds(30));
#pragma once
#include <optional>
#include <string>

#include "kit/async/event_loop.h"
#include "kit/async/timer.h"
#include "kit/core/weak_ref.h"
#include "kit/state/provider_container.h"

namespace talvaris {

class OrganizationMemberCapabilityPollingHost {
 public:
  OrganizationMemberCapabilityPollingHost(const kit::ProviderContainer& container, kit::Duration interval);
  ~OrganizationMemberCapabilityPollingHost();
  OrganizationMemberCapabilityPollingHost(const OrganizationMemberCapabilityPollingHost&) = delete;
  OrganizationMemberCapabilityPollingHost& operator=(const OrganizationMemberCapabilityPollingHost&) = delete;

  void onResumed();
  bool isPolling() const { return timer_.isActive(); }

 private:
  void update();

  const kit::ProviderContainer& container_;
  kit::Duration interval_;
  kit::Timer timer_;
  bool signedIn_ = false;
  bool member_ = false;
  std::vector<std::unique_ptr<kit::ProviderSubscriptionBase>> subscriptions_;
  kit::WeakFactory<OrganizationMemberCapabilityPollingHost> weak_{this};  // last: dies first
};

}  // namespace talvaris
