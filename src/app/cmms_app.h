// CmmsApp: the root view. On every rebuild it picks the first screen from the entry address and the session
// (dispatchRootBranch) and frames it with the application's theme and language.
//
//   app.setRootWidget(kit::ui::make<talvaris::CmmsApp>(talvaris::desktopEntryPath()));
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris {

class CmmsApp final : public kit::ui::ConsumerStatefulWidget {
 public:
  // `entryPath`: the path of the address the application was started at.
  explicit CmmsApp(std::string entryPath) : entryPath(std::move(entryPath)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string entryPath;
};

// The signed-in home for a language, bound by the composition root (the workspace package builds it);
// unbound, the root view shows a placeholder with the person's name and a sign-out button.
using AuthenticatedHomeBuilder = std::function<kit::ui::WidgetPtr(const std::string& language)>;
extern const kit::Provider<AuthenticatedHomeBuilder> authenticatedSessionHomeProvider;

// The entry element of the activation address for its material (the whole address, or none) and the
// root view's callback after the invited organization was opened; bound by the composition root. Unbound,
// the root view shows a placeholder.
using InvitationEntryGateBuilder = std::function<kit::ui::WidgetPtr(
    std::optional<std::string> material, std::function<void()> onOrganizationOpened)>;
extern const kit::Provider<InvitationEntryGateBuilder> invitationEntryGateProvider;

// The commerce return page of an order with the root view's callback that opens an owned organization,
// and the public offer entry of a link (none: not a valid offer link) with the callbacks of its account
// action and of an approved offer; bound by the composition root. Unbound, the root view shows a
// placeholder.
using CommerceReturnPageBuilder = std::function<kit::ui::WidgetPtr(
    std::string order, std::function<void(const OrganizationId& organizationId)> onOpenOrganization)>;
extern const kit::Provider<CommerceReturnPageBuilder> commerceReturnPageProvider;
struct PublicOfferSelection;
using PublicOfferEntryBuilder =
    std::function<kit::ui::WidgetPtr(std::optional<PublicOfferSelection> selection,
                                     std::function<void()> onOpenAccount, std::function<void()> onActivated)>;
extern const kit::Provider<PublicOfferEntryBuilder> publicOfferEntryProvider;

// On the desktop the entry address is the working folder as a file address; its path.
std::string desktopEntryPath();

}  // namespace talvaris
