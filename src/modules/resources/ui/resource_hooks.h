// The hooks the resources screens offer the composition root: a section appended to a resource's detail,
// the service card shown in place of a service-specialized resource, the opening of a linked project or
// worker and of a resource's card. Each is none (or does nothing) until the root binds it.
//
//   resourceServiceCardProvider.overrideWithValue(ResourceServiceCardBuilder([](auto& record, auto& scope)
//   {...}));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/modules/resources/logic/resources_providers.h"

namespace kit::ui {
class BuildContext;
class WidgetRef;
}  // namespace kit::ui

namespace talvaris::resources {

using ResourceSectionBuilder = std::function<kit::ui::WidgetPtr(const ResourceRecord&, const ResourceScope&,
                                                                std::function<void()> onChanged)>;
// Gives the element shown in place of the resource's own page, or null.
using ResourceServiceCardBuilder =
    std::function<kit::ui::WidgetPtr(kit::ui::WidgetRef&, const ResourceRecord&, const ResourceScope&)>;
using OpenResourceReference =
    std::function<void(kit::ui::BuildContext&, const ResourceReference&, const ResourceScope&)>;
using OpenResourceCard =
    std::function<void(kit::ui::BuildContext&, const ResourceId& resourceId, const ResourceScope&)>;

extern const kit::Provider<std::optional<ResourceSectionBuilder>> resourceSectionsProvider;
extern const kit::Provider<std::optional<ResourceServiceCardBuilder>> resourceServiceCardProvider;
extern const kit::Provider<std::optional<OpenResourceReference>> openResourceReferenceProvider;
extern const kit::Provider<std::optional<OpenResourceCard>> openResourceCardProvider;

}  // namespace talvaris::resources
