// RentalScope: the shared scope record (src/organizations/scope_record.h) a rentals screen or dialog was
// built for. Results and dialogs of a scope that is no longer current are dropped.
//
//   const talvaris::rentals::RentalScope scope = talvaris::readScopeRecord(ref);
//   auto page = co_await store->list(*scope.organization(), std::nullopt);
//   if (!talvaris::scopeRecordIsCurrent(ref, scope)) co_return;
#pragma once

#include <optional>
#include <string>

#include "src/core/ids.h"
#include "src/organizations/scope_record.h"

namespace talvaris::rentals {

using RentalScope = ScopeRecord;

// The scope's signed-in person (none without a fingerprint).
std::optional<ProfileId> rentalScopeProfileId(const RentalScope& scope);

}  // namespace talvaris::rentals
