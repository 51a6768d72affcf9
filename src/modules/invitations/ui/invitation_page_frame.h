// The pieces the invitation pages share: the card of at most 520 logical pixels, the message column
// (logo, title, message, an optional primary action) and the plain signed-out frame of the activation page.
#pragma once

#include <functional>
#include <string>

#include "kit/ui/widget.h"

namespace talvaris::invitations {

// Centred, at most 520 wide, in an AppCard.
kit::ui::WidgetPtr invitationCard(kit::ui::WidgetPtr child);

// A plain page with the content centred in a scroll view.
kit::ui::WidgetPtr invitationPlainFrame(kit::ui::WidgetPtr child, const std::string& key);

struct InvitationMessageColumnOptions {
  std::string title;
  std::string message;
  std::string messageKey{};
  std::string actionLabel{};
  std::function<void()> onAction{};
  std::string actionKey = "invitation-acceptance-action";
  std::string actionIcon{};
  kit::ui::WidgetPtr below{};
};

kit::ui::WidgetPtr invitationMessageColumn(kit::ui::BuildContext& context,
                                           InvitationMessageColumnOptions options);

}  // namespace talvaris::invitations
