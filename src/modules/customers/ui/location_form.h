// CustomerLocationFormDialog: adds or edits one site of one customer (name, postal address, contact
// person and phone, notes). Bound to the fingerprint it was opened with and to "locations.manage": when
// either is gone the form turns into the fixed notice and cannot save. A failed save keeps every entry
// and shows the error at the top.
//
//   CustomerLocationSave save = [controller](CustomerLocation l) { return controller->addLocation(l); };
//   co_await showCustomerLocationForm(context, customerId, std::nullopt, fingerprint, std::move(save));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/customers/model/customer_location.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::customers {

using CustomerLocationSave = std::function<kit::Future<void>(CustomerLocation)>;

class CustomerLocationFormDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerLocationFormDialog(CustomerId customerId, std::optional<CustomerLocation> location,
                             ActiveOrganizationContextFingerprint fingerprint, CustomerLocationSave onSave)
      : customerId(std::move(customerId)),
        location(std::move(location)),
        fingerprint(std::move(fingerprint)),
        onSave(std::move(onSave)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CustomerId customerId;
  const std::optional<CustomerLocation> location;  // none: adding
  const ActiveOrganizationContextFingerprint fingerprint;
  const CustomerLocationSave onSave;
};

// Shows the form as a modal dialog; completes when it closes.
kit::Future<void> showCustomerLocationForm(kit::ui::BuildContext& context, CustomerId customerId,
                                           std::optional<CustomerLocation> location,
                                           ActiveOrganizationContextFingerprint fingerprint,
                                           CustomerLocationSave onSave);

// The one fixed notice of the location screens: the text and a Close action.
kit::ui::WidgetPtr customerLocationsNotice(kit::ui::BuildContext& context, std::string title);

// True while the active context has the fingerprint and the person may manage locations (watched).
bool watchLocationsContext(kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& fingerprint);

}  // namespace talvaris::customers
