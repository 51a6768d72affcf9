// The data requests dialog: after the second-factor check, the person files return and erase requests
// for their personal account (or, there, any organization the backend offers) or for one owned
// organization, follows the confirmed ones and saves what an open return request covers.
//
//   make<DataLifecycleSettingsButton>()                           // the personal account's privacy section
//   make<DataLifecycleSettingsButton>(organizationId)  // an owner's organization settings
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::personal_account {

// The second-factor step-up: true when the person verified; verifyIdentityMfa by default.
using DataLifecycleVerify = std::function<kit::Future<bool>(kit::ui::BuildContext& context)>;
extern const kit::Provider<DataLifecycleVerify> dataLifecycleVerifyProvider;

// Saves bytes under a suggested file name; the default asks the platform's save dialog
// (appFilePickerProvider) and writes nothing when it is cancelled.
using DataLifecycleSave = std::function<kit::Future<void>(std::string fileName, std::string bytes)>;
extern const kit::Provider<DataLifecycleSave> dataLifecycleSaveProvider;

class DataLifecycleSettingsButton final : public kit::ui::StatelessWidget {
 public:
  explicit DataLifecycleSettingsButton(std::optional<OrganizationId> organizationId = std::nullopt)
      : organizationId(std::move(organizationId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::optional<OrganizationId> organizationId;
};

// The dialog's content (what the button opens); none: the personal account.
class DataLifecycleDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit DataLifecycleDialog(std::optional<OrganizationId> organizationId = std::nullopt)
      : organizationId(std::move(organizationId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<OrganizationId> organizationId;
};

}  // namespace talvaris::personal_account
