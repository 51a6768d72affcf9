// FinanceDialogGuard: the content of every finance dialog. It shows the content while the scope the
// dialog was opened under is current; at the first change of session or active organization (even one
// that flips back before the next frame) it hides the content and, after the frame, removes its own
// dialog route without a result, which every finance caller treats as a cancellation.
//
//   showDialog<bool>(context, [scope](BuildContext&) {
//     return make<FinanceDialogGuard>(scope, make<FinanceDraftDialog>(...)); });
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/widget.h"
#include "src/modules/finance/logic/finance_providers.h"
#include "src/modules/finance/texts/finance_strings.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::finance {

class FinanceDialogGuard final : public kit::ui::ConsumerWidget {
 public:
  FinanceDialogGuard(FinanceScope scope, kit::ui::WidgetPtr child)
      : scope(std::move(scope)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const FinanceScope scope;
  const kit::ui::WidgetPtr child;
};

// Shows what `content` builds as a dialog that a tap outside does not close, inside FinanceDialogGuard for
// the scope; answers the dialog's result, none when it was closed without one or removed by the guard.
// `route` receives the dialog's route.
template <class T>
kit::Future<std::optional<T>> showFinanceDialog(kit::ui::BuildContext& context, FinanceScope scope,
                                                kit::ui::material::Route::Builder content,
                                                kit::ui::material::RoutePtr* route = nullptr) {
  kit::ui::material::Route::Builder builder = [scope,
                                               content](kit::ui::BuildContext& c) -> kit::ui::WidgetPtr {
    return kit::ui::make<FinanceDialogGuard>(scope, content(c));
  };
  kit::ui::material::DialogOptions options{.barrierDismissible = false};
  return kit::ui::material::showDialog<T>(context, std::move(builder), std::move(options), route);
}

// A question about one connection: `action` as its title and answer, the company's name above `hint`,
// 480 wide, keyed "finance-<key>" and shown inside FinanceDialogGuard for the scope.
shared::dialogs::YesNoQuestion financeConnectionQuestion(const FinanceStrings& strings, FinanceScope scope,
                                                         const std::string& company, std::string_view action,
                                                         std::string_view hint, const std::string& key);

}  // namespace talvaris::finance
