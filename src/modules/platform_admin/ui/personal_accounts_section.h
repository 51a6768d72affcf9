// PlatformPersonalAccountsSection: the home's "personal accounts" tab, a read-only table of every personal
// account of the platform (person, e-mail, active or not, creation day), read afresh while it is shown.
//
//   make<PlatformPersonalAccountsSection>();
#pragma once

#include <vector>

#include "kit/ui/consumer.h"
#include "src/modules/platform_admin/model/platform_personal_account.h"

namespace talvaris::platform_admin {

class PlatformPersonalAccountsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The accounts' table, one row per account in list order (creation days in the local zone).
class PersonalAccountsTable final : public kit::ui::StatelessWidget {
 public:
  explicit PersonalAccountsTable(std::vector<PlatformPersonalAccount> accounts)
      : accounts(std::move(accounts)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::vector<PlatformPersonalAccount> accounts;
};

}  // namespace talvaris::platform_admin
