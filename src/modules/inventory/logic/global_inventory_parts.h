// The global parts catalogue as the active organization sees it: the offered parts (for an owner, or a
// member with the view capability) and the browser's answer.
//
//   auto offered = ref.watch(talvaris::inventory::activeGlobalInventoryPartsProvider);   // AsyncValue
#pragma once

#include <optional>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/part.h"

namespace talvaris::inventory {

// The chosen catalogue part and, when the organization already holds it, its local copy.
struct GlobalPartSelection {
  GlobalInventoryPart globalPart;
  std::optional<Part> localPart;
};

// Empty without a workspace organization or the view capability, or once stale; an error when the read
// fails. Recomputed on every context snapshot and, for a member, change of the capability keys.
extern const kit::FutureProvider<std::vector<GlobalInventoryPart>> activeGlobalInventoryPartsProvider;

}  // namespace talvaris::inventory
