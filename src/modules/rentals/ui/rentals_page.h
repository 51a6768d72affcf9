// RentalsPage: the "/rentals" screen. It lets a member with "rentals.view" see the organization's rentals
// as paged cards; with "rentals.manage" (and a page that is not read-only) each card offers its status's
// operations, and a write whose outcome is unknown stays on a tile until it is confirmed, re-sent under
// the same request id, or dropped.
//
//   routes.bind("/rentals", [] { return kit::ui::make<talvaris::rentals::RentalsPage>(); });
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::rentals {

class RentalsPage final : public kit::ui::ConsumerWidget {
 public:
  RentalsPage() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::rentals
