// ResourcesPage: the resources workspace. At "/resources" (query "kind") the organization's resources
// with search, kind chips, archived ones on request and one page at a time; at "/resources/:resourceId"
// one resource: its facts, edit, archive or restore, rooms of a property, readings and history, links,
// documents and other modules' section. Embedded (inside the device page) it shows only the detail. A
// service-specialized resource opened at its own address shows the bound service card instead.
//
//   make<ResourcesPage>(std::optional<std::string>("vehicle"), std::nullopt, false);
#pragma once

#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::resources {

class ResourcesPage final : public kit::ui::ConsumerWidget {
 public:
  ResourcesPage(std::optional<std::string> kind, std::optional<ResourceId> resourceId, bool embedded)
      : kind(std::move(kind)), resourceId(std::move(resourceId)), embedded(embedded) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::optional<std::string> kind;
  const std::optional<ResourceId> resourceId;
  const bool embedded;
};

}  // namespace talvaris::resources
