// OrganizationEnvironmentModulesSection: on the settings page, the active organization's modules for its
// owner, with a switch per module preference; before the list can be shown, the message of the first state
// that holds (context loading or failed, no organization, not the owner, terms loading, failed or missing,
// terms of an earlier context). Reads everything from providers.
//
//   make<OrganizationEnvironmentModulesSection>()
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::organization_settings {

class OrganizationEnvironmentModulesSection final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::organization_settings
