// BillingProfileController: the owner's billing profile of the active organization. Every change of
// context replaces the state at once (and loads again for an owner); a result is kept only while the
// generation it took is still the newest and its snapshot current.
//
//   auto billing = container.read(talvaris::billingProfileControllerProvider.notifier());
//   auto stored = co_await billing->save(input);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/notifier_provider.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/service_company_billing_profile.h"
#include "src/organizations/service_company_billing_profile_repository.h"

namespace talvaris::organization_settings {

enum class BillingProfileStatus { noActiveOrganization, forbidden, loading, loaded, saving, failure };

struct BillingProfileState {
  BillingProfileStatus status = BillingProfileStatus::noActiveOrganization;
  std::int64_t epoch = 0;
  std::optional<OrganizationId> organizationId{};
  std::optional<ServiceCompanyBillingProfile> profile{};  // loaded/saving; none: no profile yet
};

// The form's values, already trimmed (empty optional fields are empty texts).
struct BillingProfileInput {
  std::string legalName{};
  std::string taxNumber{};
  std::string billingEmail{};
  std::string billingPhone{};
  std::string addressLine1{};
  std::optional<PostalAddress> addressComponents{};
  std::string addressLine2{};
  std::string postalCode{};
  std::string city{};
  std::string countryCode{};
  std::string contactName{};
};

// The state a snapshot starts with: no fingerprint, forbidden for a role other than "owner", else loading.
BillingProfileState billingProfileBaseState(const ActiveOrganizationContextSnapshot& snapshot);

class BillingProfileController : public kit::Notifier<BillingProfileState> {
 public:
  explicit BillingProfileController(std::shared_ptr<const ServiceCompanyBillingProfileRepository> repository)
      : repository_(std::move(repository)) {}
  BillingProfileState build() override;

  kit::Future<void> refresh();
  // StateErrors (Polish) for a non-owner, a state not ready to save and a superseded save;
  // StaleActiveOrganizationContextException when the context moved.
  kit::Future<ServiceCompanyBillingProfile> save(BillingProfileInput input);

 private:
  kit::Future<void> loadFor(ActiveOrganizationContextSnapshot snapshot);
  BillingProfileState current() const { return state(); }

  std::shared_ptr<const ServiceCompanyBillingProfileRepository> repository_{};
  kit::RequestClock<> requests_;
  std::int64_t lastEpoch_ = 0;
};

extern const kit::Provider<std::shared_ptr<const ServiceCompanyBillingProfileRepository>>
    serviceCompanyBillingProfileRepositoryProvider;
extern const kit::NotifierProvider<BillingProfileController> billingProfileControllerProvider;

}  // namespace talvaris::organization_settings
