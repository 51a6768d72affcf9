// The cost command: what the edit dialog sends to create, update, archive or restore a cost. It is
// prepared once per user intent (a new request id), sent through CostsStore::command, and kept unchanged
// for a retry only after an unconfirmed outcome (PendingWrite). The form's texts become the payload here,
// with the same conversions the dialog validates with.
//
//   CostCommand command = prepareCostCommand(scope, cost, target, CostCommandKind::update, form,
//                                              newOperationRequestId());
//   CostEntry saved = requireSavedCost(co_await store->command(...command...), scope, cost);
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/cost_entry.h"

namespace talvaris::costs {

// What the user typed and chose in the form.
struct CostForm {
  CostCategory category = CostCategory::material;
  std::string description;
  std::string date;  // "YYYY-MM-DD"
  std::string currency;
  std::string amount;
  std::optional<AmountBasis> basis;  // none: not chosen
};

struct CostCommand {
  OrganizationId organizationId;
  std::optional<CostId> costId;       // none for a create
  std::int64_t expectedRevision = 0;  // 0 for a create
  CostCommandKind command = CostCommandKind::update;
  kit::Json payload;
  std::string requestId;
};

// The payload: {} for archive and restore; for create and update the keys category, description
// (trimmed), occurredOn, amountMinor, amountBasis and currency (trimmed, upper-cased), and for a create the
// target (null for a standalone cost). A form that does not convert fails with the conversion's
// kit::FormatError, and a missing basis with kit::FormatError "basisRequired".
kit::Json costCommandPayload(CostCommandKind command, const CostForm& form,
                             const std::optional<CostTargetRef>& target);

CostCommand prepareCostCommand(const CostsScope& scope, const std::optional<CostEntry>& cost,
                               const std::optional<CostTargetRef>& target, CostCommandKind command,
                               const CostForm& form, std::string requestId);

// The reply counts as saved only when it is the scope's organization's and, for an existing cost, that
// cost; else kit::FormatError "Invalid saved Costs scope".
const CostEntry& requireSavedCost(const CostEntry& reply, const CostsScope& scope,
                                  const std::optional<CostEntry>& cost);

}  // namespace talvaris::costs
