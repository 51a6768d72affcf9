// The customer case screens: CustomerCasesPage (the organization's page at /customer-cases), the list
// section CustomerCasesSection (on that page, on the customer card and in the portal), the create dialog it
// opens, and CustomerCaseDetailPage (state workflow, thread, conversion, files). Every screen is bound to
// the scope record it was built for and shows "stale" once that record is no longer current.
//
//   make<talvaris::customer_cases::CustomerCasesSection>(talvaris::customer_cases::watchScopeRecord(ref),
//   customer.id);
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"

namespace talvaris::customer_cases {

class CustomerCasesPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

class CustomerCasesSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerCasesSection(ScopeRecord scope, std::optional<CustomerId> customerId)
      : scope(std::move(scope)), customerId(std::move(customerId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const std::optional<CustomerId> customerId;
};

class CustomerCaseDetailPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerCaseDetailPage(ScopeRecord scope, CustomerCaseId caseId)
      : scope(std::move(scope)), caseId(std::move(caseId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const CustomerCaseId caseId;
};

// Opens the create dialog (a tap outside does not close it); the new case, or none when it was closed.
kit::Future<std::optional<CustomerCase>> showCreateCustomerCaseDialog(kit::ui::BuildContext& context,
                                                                      ScopeRecord scope,
                                                                      std::optional<CustomerId> customerId);

// The live scope record, subscribed (a screen rebuilds when it changes).
ScopeRecord watchScopeRecord(kit::ui::WidgetRef& ref);

// The text of a case failure's code, or "loadFailed" for any other error.
std::string caseError(kit::ui::BuildContext& context, std::exception_ptr error);

// Whether a failed command or upload stays pending for a retry under its request id: everything but the
// definite refusals ("denied", "conflict", "invalid").
bool caseAttemptStaysPending(std::exception_ptr error);

// The validated quantity of an order form ("" when both fields are blank), or none: "invalidQuantity".
struct CaseQuantity {
  std::string quantity;
  std::string unit;
};
std::optional<CaseQuantity> readCaseQuantity(std::string_view quantity, std::string_view unit);

}  // namespace talvaris::customer_cases
