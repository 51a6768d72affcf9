// PersonalAccountAppUpdatesSection: the personal account's "App and updates" section: the installed
// version, the update button when one is offered, "Check for updates", the check's status line and the
// known release's date and notes.
//
//   make<talvaris::PersonalAccountAppUpdatesSection>();
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris {

class PersonalAccountAppUpdatesSection final : public kit::ui::ConsumerWidget {
 public:
  PersonalAccountAppUpdatesSection() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
