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

namespace talvaris {

class OrganizationLogoEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The text key of a failed save or remove: "logoConflict" for a refusal with code 40001 or an edge
// function's 409, else "logoFailure".
std::string organizationLogoFailureKey(std::exception_ptr failure);

}  // namespace talvaris
