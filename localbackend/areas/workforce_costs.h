// What the workforce area asks of the costing area when time is approved or corrected.
#pragma once

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

// Costs an approved time entry with its worker's rate at this moment, as a reconcile would: the entry's cost
// status (no rate, below the smallest unit, too large or applied) and, when applied, its labour cost in the
// costs area (a corrected entry's earlier cost takes the new amount). Nothing without the costing area.
void costApprovedTime(kit::backend::testing::FakeBackend& backend, const kit::Json& entry);

}  // namespace talvaris::localbackend
