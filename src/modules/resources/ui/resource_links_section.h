// The links of resources to projects and workers: ResourceLinksSection on a resource's page (its links,
// unlinking, and linking an existing card found with the reference picker) and ReferencedResourcesSection
// on a project's or worker's page (the resources linked to it). Opening a card goes through the navigation
// hooks (resource_hooks.h); without them a tap does nothing.
//
//   keyed<ResourceLinksSection>(Key(id + ":" + revision), scope, record, refresh);
//   make<ReferencedResourcesSection>(scope, ResourceLinkTarget(projectId));
//   std::optional<ResourceReference> chosen = co_await showResourceReferencePicker(context, scope);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"

#include "kit/ui/consumer.h"
#include "src/modules/resources/logic/resources_providers.h"

namespace talvaris::resources {

class ResourceLinksSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ResourceLinksSection(ResourceScope scope, ResourceRecord record, std::function<void()> onChanged)
      : scope(std::move(scope)), record(std::move(record)), onChanged(std::move(onChanged)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const ResourceRecord record;
  const std::function<void()> onChanged;
};

// The reference picker: a project or worker card found by two or more characters (searched at once when
// `initialQuery` has them); none when cancelled.
kit::Future<std::optional<ResourceReference>> showResourceReferencePicker(kit::ui::BuildContext& context,
                                                                          ResourceScope scope,
                                                                          std::string initialQuery = "");

class ReferencedResourcesSection final : public kit::ui::ConsumerWidget {
 public:
  ReferencedResourcesSection(ResourceScope scope, ResourceLinkTarget target)
      : scope(std::move(scope)), target(std::move(target)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ResourceScope scope;
  const ResourceLinkTarget target;
};

}  // namespace talvaris::resources
