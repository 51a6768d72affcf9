// The catalogue's browse access in the state container: the constant resolver and the decision for the
// active organization context, recomputed whenever that context changes.
//
//   const talvaris::TalvarisCatalogBrowseAccessDecision decision =
//       ref.watch(talvaris::currentTalvarisCatalogBrowseAccessProvider);
//   if (decision.canBrowse) showCatalogueEntry();
#pragma once

#include "kit/state/provider.h"
#include "src/commerce/talvaris_catalog_rules.h"

namespace talvaris {

extern const kit::Provider<TalvarisCatalogAccessResolver> talvarisCatalogAccessResolverProvider;

// resolveBrowseAccess of the active organization's context and its active organization id.
extern const kit::Provider<TalvarisCatalogBrowseAccessDecision> currentTalvarisCatalogBrowseAccessProvider;

}  // namespace talvaris
