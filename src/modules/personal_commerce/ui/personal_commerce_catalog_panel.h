// The compact personal commerce panel as the tools catalogue shows it, over the running app's store,
// tool session, export port, URL launcher and credit balance.
#pragma once

#include <functional>

#include "kit/ui/consumer.h"

namespace talvaris::personal_commerce {

class PersonalCommerceCatalogPanel final : public kit::ui::ConsumerWidget {
 public:
  // `openAccount` opens the sign-in page (the signed-out panel's button); none: the button does nothing.
  explicit PersonalCommerceCatalogPanel(std::function<void()> openAccount = {})
      : openAccount_(std::move(openAccount)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;

 private:
  std::function<void()> openAccount_;
};

}  // namespace talvaris::personal_commerce
