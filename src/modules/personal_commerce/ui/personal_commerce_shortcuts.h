// PersonalCommerceShortcuts: the compact face of the personal commerce panel on the tools catalogue: four
// tiles (offers, orders, results to download again, the wallet card with the balance and a top-up) in a
// grid of 4, 3, 2 or 1 columns by width; each opens the commerce dialog at its section.
//
//   make<PersonalCommerceShortcuts>([](PersonalToolCommerceSection s) { ... }, balanceWidget);
#pragma once

#include <functional>

#include "kit/ui/widget.h"
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"

namespace talvaris::personal_commerce {

// 4 from 840 wide, 3 from 600, 2 from 300, else 1.
int shortcutColumns(double width);

class PersonalCommerceShortcuts final : public kit::ui::StatelessWidget {
 public:
  PersonalCommerceShortcuts(std::function<void(PersonalToolCommerceSection)> onOpenSection,
                            kit::ui::WidgetPtr balance)
      : onOpenSection(std::move(onOpenSection)), balance(std::move(balance)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::function<void(PersonalToolCommerceSection)> onOpenSection;
  const kit::ui::WidgetPtr balance;
};

}  // namespace talvaris::personal_commerce
