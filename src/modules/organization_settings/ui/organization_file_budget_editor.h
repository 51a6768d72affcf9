// OrganizationFileBudgetEditor: the platform administrator's dialog that reads an organization's file
// budget, takes a new limit in decimal megabytes (1 MB = 1000000 bytes) and a reason, and saves it. After
// an unconfirmed save only the identical request can be repeated; a change of the organization context or
// of the session closes the dialog without a result.
//
//   bool saved = co_await showOrganizationFileBudgetEditor(context, organizationId);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_value.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/platform/platform_identity.h"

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

// The second factor asked before the editor opens; false: not verified. Unbound it refuses.
using OrganizationFileBudgetStepUp = std::function<kit::Future<bool>(kit::ui::BuildContext& context)>;
extern const kit::Provider<OrganizationFileBudgetStepUp> organizationFileBudgetStepUpProvider;

// The id of the platform identity read when it is loaded without an error and holds "platform_owner";
// none otherwise.
std::optional<ProfileId> loadedPlatformOwner(
    const kit::AsyncValue<std::optional<PlatformIdentity>>& identity);

// The operator's action: the second factor, then the editor. True only when the editor saved and the
// operator `operatorId` still holds "platform_owner" under the organization context and session auth epoch
// of the start, with `context` mounted; false, without the editor, when any of them moved during the
// second factor.
kit::Future<bool> configureFileBudgetAsOperator(kit::ui::BuildContext& context, ProfileId operatorId,
                                                OrganizationId organizationId);

}  // namespace talvaris::organization_settings
