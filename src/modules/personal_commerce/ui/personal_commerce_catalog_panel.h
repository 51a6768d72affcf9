// The compact personal commerce panel as the tools catalogue shows it, over the running app's store,
// tool session, export port, URL launcher and credit balance.
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::personal_commerce {

class PersonalCommerceCatalogPanel final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::personal_commerce
