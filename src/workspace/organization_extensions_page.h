// OrganizationExtensionsPage: the workspace page where an organization connects outside services; a frame
// around the sections the product composition hands it, built afresh for every session and organization.
//
//   make<talvaris::OrganizationExtensionsPage>(std::vector<talvaris::ExtensionSectionBuilder>{financeCard});
#pragma once
#include <functional>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace talvaris {

// Builds one section in its own context; a null element leaves the section out.
using ExtensionSectionBuilder = std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&)>;

// The sections of "/extensions", in order; the composition root collects them from the product's modules
// (a section reads the location's query, such as "googleCalendar", from appRouterProvider).
extern const kit::Provider<std::vector<ExtensionSectionBuilder>> organizationExtensionSectionsProvider;

class OrganizationExtensionsPage final : public kit::ui::ConsumerWidget {
 public:
  explicit OrganizationExtensionsPage(std::vector<ExtensionSectionBuilder> sections = {})
      : sections(std::move(sections)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::vector<ExtensionSectionBuilder> sections;
};

}  // namespace talvaris
