// AccountOnboardingPage: the personal account's page for a person looking for a way in: the status of
// the person's last recruitment application and three ways on (find a system, activate an invitation,
// refresh the account's status). It asks and creates nothing itself.
//
//   make<AccountOnboardingPage>([] { openSystemSelection(); });
#pragma once

#include <functional>

#include "kit/ui/consumer.h"

namespace talvaris::personal_account {

class AccountOnboardingPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit AccountOnboardingPage(std::function<void()> onFindSystem)
      : onFindSystem(std::move(onFindSystem)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::function<void()> onFindSystem;
};

}  // namespace talvaris::personal_account
