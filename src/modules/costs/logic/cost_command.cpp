// The cost command's payload, preparation and saved-reply check.
#include "src/modules/costs/logic/cost_command.h"

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/core/request_ids.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::costs {
namespace {

// Turns a cost form into a command for the backend and checks the cost that comes back.
// prepareCostCommand takes its payload from costCommandPayload, which throws on unusable form
// values, so no command is made from them. requireSavedCost is the counterpart for the reply.
std::string normalisedCurrency(const std::string& typed) {
  std::string currency(kit::text::trim(typed));
  for (char& c : currency) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return currency;
}

}  // namespace

kit::Json costCommandPayload(CostCommandKind command, const CostForm& form,
                             const std::optional<CostTargetRef>& target) {
  // Archive and restore return before the form is read, so an incomplete form can't block them.
  if (command == CostCommandKind::archive || command == CostCommandKind::restore) return kit::Json::object();
  // A create needs a stated basis, while an update may keep unspecified.
  if (!form.basis || (command == CostCommandKind::create && *form.basis == AmountBasis::unspecified))
    throw kit::FormatError("basisRequired");
  // Normalised first because the amount is read with this currency: " pln " becomes "PLN".
  const std::string currency = normalisedCurrency(form.currency);
  kit::JsonObjectBuilder payload;
  payload.set("category", std::string(wireValue(form.category)));
  payload.set("description", std::string(kit::text::trim(form.description)));
  payload.set("occurredOn", costDateValue(costDate(kit::Json(std::string(kit::text::trim(form.date))))));
  payload.set("amountMinor", *costAmount(form.amount, currency).minorInt64());
  payload.set("amountBasis", std::string(amountBasisWire(*form.basis)));
  payload.set("currency", currency);
  // Only a create carries the target; an update leaves the key out.
  if (command == CostCommandKind::create)
    payload.set("targetRef", target ? target->toJson() : kit::Json(nullptr));
  return payload.build();
}

CostCommand prepareCostCommand(const CostsScope& scope, const std::optional<CostEntry>& cost,
                               const std::optional<CostTargetRef>& target, CostCommandKind command,
                               const CostForm& form, std::string requestId) {
  const bool creating = command == CostCommandKind::create;
  // A create ignores a given cost and sends no id with revision 0.
  return CostCommand{.organizationId = scopeOrganization(scope),
                     .costId = creating || !cost ? std::nullopt : std::optional<CostId>(cost->costId),
                     .expectedRevision = creating || !cost ? 0 : cost->revision,
                     .command = command,
                     .payload = costCommandPayload(command, form, target),
                     .requestId = std::move(requestId)};
}

const CostEntry& requireSavedCost(const CostEntry& reply, const CostsScope& scope,
                                  const std::optional<CostEntry>& cost) {
  // Without a cost, only the organization is checked.
  if (!scopeRecordHolds(scope, reply.organizationId) || (cost && reply.costId != cost->costId))
    throw kit::FormatError("Invalid saved Costs scope");
  // This is the caller's own object, so it must outlive the returned reference.
  return reply;
}

}  // namespace talvaris::costs
