// FinanceDraftDialog: prepares or edits an ordinary VAT sales invoice as a draft held by one provider
// connection: the buyer (a party card of the organization, picked or read from the stored draft), the
// provider's counterparty (loaded page by page; a stored id not among them is offered by its id), the
// currency, three dates, the price basis and 1 to 100 line items. Validation runs only on "Save draft".
// One pending save: after an unconfirmed outcome every input freezes and "Save draft" resends the same
// request id, payload and party; a definite failure unfreezes the form and the next save gets a new id.
// Back and Escape close it only while it is neither dirty nor busy; "Cancel" asks first when dirty. A
// save invalidates every documents list and closes with the saved document.
//
//   std::optional<FinanceDocument> saved =
//       co_await showFinanceDraftDialog(context(), scope, connection, std::nullopt);
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/finance/logic/finance_providers.h"

namespace kit::ui::material {
class Route;
}  // namespace kit::ui::material

namespace talvaris::finance {

class FinanceDraftDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  FinanceDraftDialog(FinanceScope scope, FinanceConnection connection,
                     std::optional<FinanceDocument> document)
      : scope(std::move(scope)), connection(std::move(connection)), document(std::move(document)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const FinanceScope scope;
  const FinanceConnection connection;
  const std::optional<FinanceDocument> document;
};

// Shows the dialog inside FinanceDialogGuard (a tap outside does not close it); `route` receives its route.
kit::Future<std::optional<FinanceDocument>> showFinanceDraftDialog(
    kit::ui::BuildContext& context, FinanceScope scope, FinanceConnection connection,
    std::optional<FinanceDocument> document, std::shared_ptr<kit::ui::material::Route>* route = nullptr);

}  // namespace talvaris::finance
