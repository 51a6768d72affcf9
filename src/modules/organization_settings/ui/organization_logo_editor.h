// OrganizationLogoEditor: the owner's logo editor on the organization settings page: choose an image (a
// draft, checked before anything is sent), save it against the announced version, or remove the logo.
// Shows nothing to anyone but the owner of the active organization. A change of the organization context
// or of the session drops the draft; leaving the page with a draft asks first.
//
//   make<OrganizationLogoEditor>()
#pragma once

#include <memory>
#include <string>

#include <exception>

#include "kit/ui/consumer.h"
#include "src/modules/organization_settings/data/organization_logo_failure.h"

namespace talvaris::organization_settings {

class OrganizationLogoEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::organization_settings
