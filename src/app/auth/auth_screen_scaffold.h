// AuthScreenScaffold: the frame of the signed-out screens: a top row with the back link to the public web
// site and the interface-language selector, and the content centred in a scroll view below it.
//
//   return make<talvaris::AuthScreenScaffold>(loginCard);
#pragma once

#include <string>

#include "kit/ui/consumer.h"

namespace talvaris {

class AuthScreenScaffold final : public kit::ui::ConsumerWidget {
 public:
  explicit AuthScreenScaffold(kit::ui::WidgetPtr child) : child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const kit::ui::WidgetPtr child;
};

// "Wróć na stronę": opens the maker's public site with the interface language as `lang`.
class AuthSiteBackLink final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
