// The resources hooks, unbound.
#include "src/modules/resources/ui/resource_hooks.h"

namespace talvaris::resources {

const kit::Provider<std::optional<ResourceSectionBuilder>> resourceSectionsProvider =
    kit::Provider<std::optional<ResourceSectionBuilder>>([](kit::Ref&)
                                                             -> std::optional<ResourceSectionBuilder> {
      return std::nullopt;
    }).named("resourceSectionsProvider");

const kit::Provider<std::optional<ResourceServiceCardBuilder>> resourceServiceCardProvider =
    kit::Provider<std::optional<ResourceServiceCardBuilder>>(
        [](kit::Ref&) -> std::optional<ResourceServiceCardBuilder> { return std::nullopt; })
        .named("resourceServiceCardProvider");

const kit::Provider<std::optional<OpenResourceReference>> openResourceReferenceProvider =
    kit::Provider<std::optional<OpenResourceReference>>([](kit::Ref&)
                                                            -> std::optional<OpenResourceReference> {
      return std::nullopt;
    }).named("openResourceReferenceProvider");

const kit::Provider<std::optional<OpenResourceCard>> openResourceCardProvider =
    kit::Provider<std::optional<OpenResourceCard>>([](kit::Ref&) -> std::optional<OpenResourceCard> {
      return std::nullopt;
    }).named("openResourceCardProvider");

}  // namespace talvaris::resources
