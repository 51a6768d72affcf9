// The typed ids of commercial records, in the form of src/core/ids.h: checked once where their text enters
// (a reply, an address) and passed on as they are. Shared by the operator's commerce tools and the
// organization owner's commerce screens.
//
//   const std::optional<talvaris::SubscriptionOrderId> order = talvaris::SubscriptionOrderId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct SubscriptionOrderIdTag;
struct CommerceOfferIdTag;
struct CommerceContractIdTag;
struct CommerceSnapshotIdTag;
struct SubscriptionPaymentIdTag;
struct CommercialBasePlanIdTag;
struct CommercialAccessProgramIdTag;
struct CatalogModuleIdTag;

// An organization's subscription order.
using SubscriptionOrderId = TypedId<SubscriptionOrderIdTag>;
// One payment made for a subscription order (what a refund names).
using SubscriptionPaymentId = TypedId<SubscriptionPaymentIdTag>;
// An offer prepared for an organization, ordered by id and revision.
using CommerceOfferId = TypedId<CommerceOfferIdTag>;
// An organization's renewing contract.
using CommerceContractId = TypedId<CommerceContractIdTag>;
// The commerce snapshot a catalogue was read from.
using CommerceSnapshotId = TypedId<CommerceSnapshotIdTag>;
// A subscription base plan the operator configures.
using CommercialBasePlanId = TypedId<CommercialBasePlanIdTag>;
// A commercial access programme (beta, early access).
using CommercialAccessProgramId = TypedId<CommercialAccessProgramIdTag>;
// An entry of the platform's module catalogue (a commercial module definition).
using CatalogModuleId = TypedId<CatalogModuleIdTag>;

}  // namespace talvaris
