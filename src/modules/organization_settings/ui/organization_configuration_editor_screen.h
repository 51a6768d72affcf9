// OrganizationConfigurationEditorScreen: the screen over OrganizationConfigurationEditor for one
// organization: its modules with the configured set (for an actor who may change it) and the recorded
// preferences, the preview of the drafted change with what it adds, removes and lacks, and apply with
// its outcome. A newer load or selection drops older answers (the editor's generations).
//
//   make<OrganizationConfigurationEditorScreen>("org-1", OrganizationConfigurationCommandActor{
//       .platformInternalFullAccess = true, .mayEditConfiguredModules = true})
#pragma once

#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/organizations/configuration/organization_configuration_preview.h"

namespace talvaris::organization_settings {

class OrganizationConfigurationEditorScreen final : public kit::ui::ConsumerStatefulWidget {
 public:
  OrganizationConfigurationEditorScreen(OrganizationId organizationId,
                                        OrganizationConfigurationCommandActor actor)
      : organizationId(std::move(organizationId)), actor(actor) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
  const OrganizationConfigurationCommandActor actor;
};

}  // namespace talvaris::organization_settings
