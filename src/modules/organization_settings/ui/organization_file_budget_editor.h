// OrganizationFileBudgetEditor: the platform administrator's dialog that reads an organization's file
// budget, takes a new limit in decimal megabytes (1 MB = 1000000 bytes) and a reason, and saves it. After
// an unconfirmed save only the identical request can be repeated; a change of the organization context or
// of the session closes the dialog without a result.
//
//   bool saved = co_await showOrganizationFileBudgetEditor(context, organizationId);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::organization_settings {

class OrganizationFileBudgetEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrganizationFileBudgetEditor(OrganizationId organizationId)
      : organizationId(std::move(organizationId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
};

// Opens the editor as a dialog a tap outside does not close; true only when it closed with true and the
// acting context is the one it was opened under.
kit::Future<bool> showOrganizationFileBudgetEditor(kit::ui::BuildContext& context,
                                                   OrganizationId organizationId);

// What a module calls to offer "configure": empty unless the composition root binds it (for a platform
// owner only).
using OrganizationFileBudgetConfigure =
    std::function<kit::Future<bool>(kit::ui::BuildContext& context, OrganizationId organizationId)>;
extern const kit::Provider<OrganizationFileBudgetConfigure> organizationFileBudgetConfigureProvider;

}  // namespace talvaris::organization_settings
