// InvitationAcceptancePage: a signed-in person looks at an access invitation and accepts it, from the
// material that came with the entry address or from a pasted link or code; afterwards the page offers to
// open the organization. Three request clocks (identity, preview, accept) drop late answers.
//
//   make<InvitationAcceptancePage>(material, [] { /* the organization was opened */ });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::invitations {

class InvitationAcceptancePage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit InvitationAcceptancePage(std::optional<std::string> material = std::nullopt,
                                    std::function<void()> onOrganizationOpened = {})
      : material(std::move(material)), onOrganizationOpened(std::move(onOrganizationOpened)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<std::string> material;
  // Called after the organization was opened; none: the page removes its own route.
  const std::function<void()> onOrganizationOpened;
};

}  // namespace talvaris::invitations
