// The browse access providers.
#include "src/commerce/talvaris_catalog_access_providers.h"

#include "src/organizations/platform_context_providers.h"

namespace talvaris {

// Depends on no other provider, so the resolver is never rebuilt because of a change elsewhere.
const kit::Provider<TalvarisCatalogAccessResolver> talvarisCatalogAccessResolverProvider =
    kit::Provider<TalvarisCatalogAccessResolver>([](kit::Ref&) {
      return TalvarisCatalogAccessResolver{};
    }).named("talvarisCatalogAccessResolverProvider");

const kit::Provider<TalvarisCatalogBrowseAccessDecision> currentTalvarisCatalogBrowseAccessProvider =
    kit::Provider<TalvarisCatalogBrowseAccessDecision>([](kit::Ref& ref) {
      // Watching, not just reading, is what makes the decision run again when the active context
      // changes.
      const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
      const TalvarisCatalogAccessResolver resolver = ref.watch(talvarisCatalogAccessResolverProvider);
      std::optional<OrganizationId> organizationId;
      if (context) organizationId = context->activeOrganizationId();
      // Without a context the resolver gets a null pointer and denies with missingContext. The
      // pointer refers to the local copy and is valid for this call only.
      return resolver.resolveBrowseAccess(context ? &*context : nullptr, organizationId);
    })
        .named("currentTalvarisCatalogBrowseAccessProvider")
        .autoDispose();

}  // namespace talvaris
