// The commands that execute_commerce_command runs once the caller and the step-up grant are checked,
// served by the areas that keep their rows.
//
//   kit::Json next = ownerAccessCommand(backend, parameters, expectedRevision);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"

namespace talvaris::localbackend {

// Whether `command` asks for the second factor: every commerce command does, so its grant is issued, and
// it runs, only on a session that verified one (aal2).
bool commandRequiresSecondFactor(const std::string& command);
// Refuses (42501) a caller whose session has not verified a second factor.
void requireSecondFactor(const kit::backend::testing::CallContext& context);

// "organization.owner_access" (the people area): the next revision of the organization's owner access,
// refused 40001 when the revision or the configuration version moved on.
kit::Json ownerAccessCommand(kit::backend::testing::FakeBackend& backend, const kit::Json& parameters,
                             const kit::Json& expectedRevision);

// The stored PLN price of a price input {currency "PLN", priceInput {enteredMinor, basis, rateBasisPoints,
// taxExempt}}, rounded half up in integers; refused (22023, or the PLN key) when it is none.
kit::Json storedPlnPrice(const kit::Json& input, bool allowZero);

// A new version of a price family in `table` (the target "new" at revision 0, else the family's id at its
// revision, 40001 otherwise), its definition as `stored` keeps it; `publish_input` puts it on sale (a saved
// draft unchanged is published itself). The reply {familyId, revision, versionId, definition}.
kit::Json saveFamilyVersion(kit::backend::testing::FakeBackend& backend, const char* table,
                            const kit::Json& parameters, const kit::Json& target,
                            const kit::Json& expectedRevision,
                            const std::function<kit::Json(const kit::Json&)>& stored);
// `family_id_input` of `table` taken off sale against its revision.
kit::Json withdrawFamily(kit::backend::testing::FakeBackend& backend, const char* table,
                         const kit::Json& parameters, const kit::Json& expectedRevision);

// The tool pricing of the pricing area: the administration's tool fields (execution policies, capabilities,
// tool offer families and credit packs, history limits) and the commands "tool.execution_policy",
// "tool.history_policy", "tool.sku_version", "tool.sku_withdraw" and "tool.prices_batch".
void seedToolPricing(kit::backend::testing::FakeBackend& backend);
kit::Json toolCommerceFields(const kit::backend::testing::FakeBackend& backend);
std::optional<kit::Json> toolPriceCommand(kit::backend::testing::FakeBackend& backend,
                                          const std::string& command, const kit::Json& parameters,
                                          const kit::Json& target, const kit::Json& expectedRevision);
// The history limits that hold for a person: their override, else the default.
kit::Json toolHistoryLimitsOf(const kit::backend::testing::FakeBackend& backend, const std::string& personId);
// What a person's tool history holds against those limits: {records, maxRecords, bytes, maxBytes}.
kit::Json toolHistoryQuotaOf(const kit::backend::testing::FakeBackend& backend, const std::string& personId);
// Whether one more record of `bytes` stays within the person's limits.
bool toolHistoryHasRoomFor(const kit::backend::testing::FakeBackend& backend, const std::string& personId,
                           std::int64_t bytes);

// "organization.price_version", "organization.price_withdraw", "organization.offer_prepare",
// "commerce.preset_base_price" and "commerce.currency_policy" (the pricing area): the reply, or none for
// another command.
std::optional<kit::Json> organizationPriceCommand(kit::backend::testing::FakeBackend& backend,
                                                  const std::string& command, const kit::Json& parameters,
                                                  const kit::Json& target, const kit::Json& expectedRevision);

}  // namespace talvaris::localbackend

namespace talvaris::localbackend {

// "discount.save" and "discount.archive" (the commercial area): a new code targets "new" at revision 0,
// an existing one its id at its revision (40001 otherwise); terms outside what the stand-in sells are
// refused with P1791.
kit::Json saveDiscountCommand(kit::backend::testing::FakeBackend& backend, const kit::Json& parameters,
                              const kit::Json& target, const kit::Json& expectedRevision);
kit::Json archiveDiscountCommand(kit::backend::testing::FakeBackend& backend, const kit::Json& parameters,
                                 const kit::Json& expectedRevision);

// The administration read "get_commerce_discount_administration" (platform operators only) and the demo
// codes: a percent, an amount in EUR, one in JPY and an archived code.
kit::Json discountAdministration(const kit::backend::testing::FakeBackend& backend,
                                 const kit::backend::testing::CallContext& context, const kit::Json& params);
void seedDiscounts(kit::backend::testing::FakeBackend& backend);

// A code's definition for everyone, in every payment environment, without limits or dates: `value` is the
// percent's basis points or the amount's minor units (`currency` null for a percent).
kit::Json discountDefinition(const char* label, const char* kind, kit::Json value, kit::Json currency,
                             const char* status);

// The administered discount row of `code` (upper-cased as stored), if any.
std::optional<kit::Json> administeredDiscount(const kit::backend::testing::FakeBackend& backend,
                                              const std::string& code);
// One more reserved use of the administered `code` (an order priced with it).
void reserveDiscountUse(kit::backend::testing::FakeBackend& backend, const std::string& code);
// Open from "startsAt" (inclusive) until "expiresAt" (exclusive; a missing side is open): an expiry stored
// as a day's local midnight ends the discount as that day begins.
bool discountOpenAt(const kit::Json& definition, const kit::DateTime& now);

}  // namespace talvaris::localbackend
