// PersonalToolsPanel: where a signed-in personal account handles the commerce of its tools. Compact (on the
// tools catalogue): the shortcuts with the credit balance and a refresh; each shortcut opens the commerce
// dialog (showPersonalToolCommerce) at its section. Full (inside that dialog): the section chips and the
// section: offers with purchase, credit packs, orders with review and checkout, the wallet and its ledger,
// results to download again, recurring purchases with renewal cancellation. Every user action runs one
// at a time and is dropped when the session, the panel's generation or the panel itself changed meanwhile;
// a session change forgets what was chosen, typed and confirmed.
//
//   make<PersonalToolsPanel>(PersonalToolsPanelOptions{.store = store, .sessionPort = session, .compact =
//   true})
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/state.h"
#include "src/modules/personal_commerce/data/personal_commerce_store.h"
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"

namespace talvaris {
class ToolExportPort;
class ToolSessionPort;
}  // namespace talvaris

namespace talvaris::personal_commerce {

struct PersonalToolsPanelOptions {
  // None: the signed-out view.
  std::shared_ptr<PersonalCommerceStore> store{};
  std::shared_ptr<ToolSessionPort> sessionPort{};
  // None: the download buttons are disabled.
  std::shared_ptr<ToolExportPort> exportPort{};
  std::function<void()> onSignIn{};
  // Opens a checkout address for the user.
  std::function<kit::Future<void>(std::string address)> onOpenCheckout{};
  bool compact = false;
  PersonalToolCommerceSection initialSection = PersonalToolCommerceSection::offers;
  // Narrows the offers to one tool.
  std::optional<std::string> toolKey{};
  // Called whenever the commerce dialog a shortcut opened has closed (the credit balance reloads).
  std::function<void()> onCommerceClosed{};
};

class PersonalToolsPanel final : public kit::ui::StatefulWidget {
 public:
  explicit PersonalToolsPanel(PersonalToolsPanelOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PersonalToolsPanelOptions options;
};

// The modal commerce dialog (920 wide, 86 % of the screen high) with the full panel at `section`;
// completes when it closes.
kit::Future<void> showPersonalToolCommerce(kit::ui::BuildContext& context, PersonalToolsPanelOptions options,
                                           PersonalToolCommerceSection section);

// A confirmation bound to the action that asked: the real dialog while `invalidated` has not completed and
// `isCurrent` holds, else the session-changed notice whose only button answers false.
class BoundPersonalConfirmation final : public kit::ui::StatefulWidget {
 public:
  BoundPersonalConfirmation(kit::Future<void> invalidated, std::function<bool()> isCurrent,
                            std::string message, std::string closeLabel,
                            std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&)> builder)
      : invalidated(std::move(invalidated)),
        isCurrent(std::move(isCurrent)),
        message(std::move(message)),
        closeLabel(std::move(closeLabel)),
        builder(std::move(builder)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::Future<void> invalidated;
  const std::function<bool()> isCurrent;
  const std::string message;
  const std::string closeLabel;
  const std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&)> builder;
};

}  // namespace talvaris::personal_commerce
