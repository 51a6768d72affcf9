// The operations tab of the operator's home and the service notice of the operator's personal account:
// - PlatformOwnerOperationsSection: the customer operations card, the applications inbox and the
//   subscription payments (the payments in SubscriptionPaymentsSection);
// - PlatformCustomerOperations: every customer case, searchable, each with its buyer, order, payment
//   evidence, delivery, e-mail and invoice facts and the service status change (a note of at least three
//   characters, the case's revision, a request id an identical retry reuses; one change at a time);
// - PlatformServiceNotice: while customer operations report new cases, a card that opens the operations
//   tab; the failure tile with a retry when they cannot be read.
//
//   make<PlatformOwnerOperationsSection>();
//   make<PlatformServiceNotice>(identity.id);
#pragma once

#include <memory>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/modules/platform_admin/logic/customer_operations.h"

namespace talvaris::platform_admin {

// The reply of get_platform_customer_operations, read again when the session, the acting surface or the
// organization context changes; disposed when nothing watches it.
extern const kit::FutureProvider<std::shared_ptr<const CustomerOperations>>
    platformCustomerOperationsProvider;

class PlatformOwnerOperationsSection final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

class PlatformCustomerOperations final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

class PlatformServiceNotice final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PlatformServiceNotice(ProfileId profileId) : profileId(std::move(profileId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProfileId profileId;
};

// The status note dialog, titled with the target's text: "Zapisz" closes it with true and the trimmed
// note in `note` once it has three characters; a shorter one shows the error under the field.
class CustomerCaseNoteDialog final : public kit::ui::StatefulWidget {
 public:
  CustomerCaseNoteDialog(std::string target, std::shared_ptr<std::string> note)
      : target(std::move(target)), note(std::move(note)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string target;
  const std::shared_ptr<std::string> note;
};

}  // namespace talvaris::platform_admin
