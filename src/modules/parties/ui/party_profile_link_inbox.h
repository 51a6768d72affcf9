// PartyProfileLinkInbox: the person's side of a profile link on the personal account. The person types
// the linking code from the custodian, reviews the card to be kept and their own account card, consents
// after a step-up, and follows their requests (a pending one can be cancelled; after an approval the
// host refreshes the account card). Shown only to the signed-in owner of `profileId`.
//
//   make<talvaris::parties::PartyProfileLinkInbox>(user.id.value(), [this] { load(); });
#pragma once

#include <functional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::parties {

class PartyProfileLinkInbox final : public kit::ui::ConsumerWidget {
 public:
  PartyProfileLinkInbox(ProfileId profileId, std::function<void()> onRefreshAccount)
      : profileId(std::move(profileId)), onRefreshAccount(std::move(onRefreshAccount)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ProfileId profileId;
  const std::function<void()> onRefreshAccount;
};

}  // namespace talvaris::parties
