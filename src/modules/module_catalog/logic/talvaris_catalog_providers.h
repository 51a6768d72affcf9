// The catalogue of the active organization: the technical module catalogue joined with the commercial
// definitions visible to it (TalvarisCatalogProjection), and the providers that load, guard and publish
// it. A result computed for a context the person has left, or after browsing was lost, is none.
//
//   const kit::AsyncValue<std::optional<talvaris::TalvarisCatalogSnapshot>>& catalog =
//       ref.watch(talvaris::module_catalog::currentTalvarisCatalogProvider);
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/commerce/talvaris_catalog_rules.h"
#include "src/platform/module_catalog_projection.h"

namespace talvaris::module_catalog {

class TalvarisCatalogProjection {
 public:
  // One item per module entry, with the definition of its key. A ReadFailure "keyBothModuleAndPreset"
  // (detail: the keys) or "duplicateCommercialKey" (detail: the key).
  TalvarisCatalogSnapshot project(const std::vector<CommercialModuleDefinition>& definitions,
                                  const ModuleCatalogSnapshot& moduleCatalog) const;
};

extern const kit::Provider<TalvarisCatalogProjection> talvarisCatalogProjectionProvider;

// Over the module and preset registries of talvarisPlatformCompositionProvider.
extern const kit::Provider<std::shared_ptr<const ModuleCatalogProjection>>
    talvarisModuleCatalogProjectionProvider;

// The module catalogue of the active organization's entitlements, or none.
extern const kit::FutureProvider<std::optional<ModuleCatalogSnapshot>> currentTalvarisModuleCatalogProvider;

// The organization's catalogue, or none (no context, a quiet denial, a context change); a
// TalvarisCatalogAccessDeniedException for the other denials.
extern const kit::FutureProvider<std::optional<TalvarisCatalogSnapshot>> currentTalvarisCatalogProvider;

}  // namespace talvaris::module_catalog
