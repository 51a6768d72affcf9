// The finance dialog guard over the shared dialog context guard.
#include "src/modules/finance/ui/finance_dialog_guard.h"

#include <any>

#include "src/identity/session_state_providers.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::finance {

// Ties a finance dialog to the scope it was opened under. build hands the child to the shared
// guard with two tests of that scope: contextMatches compares the watched scope while building,
// and listenForMismatch reports a change of organization snapshot or sign-in epoch as it happens.
// financeConnectionQuestion puts its yes/no dialog inside the same guard through the wrap hook.
kit::ui::WidgetPtr FinanceDialogGuard::build(kit::ui::BuildContext&, kit::ui::WidgetRef&) const {
  const FinanceScope guarded = scope;
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      child,
      shared::dialogs::DialogContextGuardOptions{
          .contextMatches = [guarded](kit::ui::WidgetRef& ref) { return watchScopeRecord(ref) == guarded; },
          .listenForMismatch =
              [guarded](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                // The listeners catch what the watched comparison can miss: if the organization
                // goes from A to B and back to A before the next frame, a build sees A again, but
                // the listener has already called mismatch for B.
                ref.listen(activeOrganizationContextSnapshotProvider,
                           [guarded, mismatch](const ActiveOrganizationContextSnapshot& now) {
                             if (!(now == guarded.snapshot)) mismatch();
                           });
                ref.listen(sessionAuthEpochProvider, [guarded, mismatch](const int& now) {
                  if (now != guarded.epoch) mismatch();
                });
              },
          .closeResult = std::any()});
}

// With key "disconnect" the widget keys start with "finance-disconnect" and the semantics
// identifier is "finance-disconnect-dialog", so two questions need different keys to be told
// apart.
shared::dialogs::YesNoQuestion financeConnectionQuestion(const FinanceStrings& strings, FinanceScope scope,
                                                         const std::string& company, std::string_view action,
                                                         std::string_view hint, const std::string& key) {
  return shared::dialogs::YesNoQuestion{.title = std::string(strings.text(action)),
                                        .content = company + "\n\n" + std::string(strings.text(hint)),
                                        .cancel = std::string(strings.text("cancel")),
                                        .confirm = std::string(strings.text(action)),
                                        .keyPrefix = "finance-" + key,
                                        .semanticsIdentifier = "finance-" + key + "-dialog",
                                        .width = 480,
                                        .wrap = [scope = std::move(scope)](kit::ui::WidgetPtr dialog) {
                                          return kit::ui::make<FinanceDialogGuard>(scope, std::move(dialog));
                                        }};
}

}  // namespace talvaris::finance
