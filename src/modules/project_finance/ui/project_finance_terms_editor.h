// The "Price and budget" editor: the agreed amount, the cost budget, their currency and basis, saved as a
// new revision of the terms through the generic project mutation dialog (one pending write: an
// unconfirmed save is retried with the same request id and expected revision). Empty amounts clear the
// terms: both null, no currency, basis "unspecified".
//
//   std::optional<ProjectFinanceTerms> saved = co_await showProjectFinanceTermsEditor(context, scope, terms);
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"

namespace talvaris::project_finance {

// The payload of a save: parseProjectAmount of each amount (null when empty), the trimmed upper-cased
// currency and the basis while an amount is given, else null and "unspecified". The amount and currency
// errors of parseProjectAmount, and kit::FormatError "Invalid finance basis" for amounts without a basis.
kit::Json projectFinanceTermsPayload(const std::string& price, const std::string& budget,
                                     const std::string& currency, std::optional<AmountBasis> basis);

kit::Future<std::optional<ProjectFinanceTerms>> showProjectFinanceTermsEditor(kit::ui::BuildContext& context,
                                                                              ProjectScope scope,
                                                                              ProjectFinanceTerms terms);

}  // namespace talvaris::project_finance
