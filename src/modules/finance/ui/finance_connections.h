// The invoicing provider connections of the organization's extensions page. FinanceExtensionConnections
// shows one card per provider (SaldeoSMART, then Fakturownia), each keyed by the scope: its connections
// with their state, "Disconnect account" (after a confirmation; every attempt a new request id) and
// "Connect provider account" / "Add another account" for a person who may "finance.connect"; a person who
// may not read finance sees why. FinanceConnectionDialog takes the account and its API token (an obscured
// field), previews the companies the account may act for, and connects the chosen one; an edit of the
// token, account or environment hides the company choice. An unconfirmed connect freezes the inputs and is
// resent with the same request id and input; any definite answer lets the next connect make a new one. The
// token leaves the dialog only in the operation's body and is emptied on success and on close.
//
//   make<FinanceExtensionConnections>();
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/finance/logic/finance_providers.h"

namespace talvaris::finance {

class FinanceExtensionConnections final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

class FinanceConnectionDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  FinanceConnectionDialog(FinanceScope scope, FinanceConnectionProvider provider, bool another)
      : scope(std::move(scope)), provider(provider), another(another) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const FinanceScope scope;
  const FinanceConnectionProvider provider;
  const bool another;  // the provider already has an active connection
};

// Shows the dialog inside FinanceDialogGuard; answers true after a connect.
kit::Future<std::optional<bool>> showFinanceConnectionDialog(kit::ui::BuildContext& context,
                                                             FinanceScope scope,
                                                             FinanceConnectionProvider provider,
                                                             bool another);

}  // namespace talvaris::finance
