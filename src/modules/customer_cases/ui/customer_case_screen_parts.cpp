// The customer case screens' shared pieces.
#include "src/modules/customer_cases/ui/customer_case_screen_parts.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/text.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_cases {
namespace parts {

// Gives the case screens their texts, a guarded confirmation and the reading of failures. The
// confirmation builds its dialog inside the guard that scopeGuard configures, so an answer cannot
// be given for a scope that has gone. caseError and caseAttemptStaysPending both take an
// exception_ptr: one yields the text to show, the other whether to keep the attempt.
std::string text(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(CustomerCasesStrings::of(context).text(key));
}

WidgetPtr errorText(kit::ui::BuildContext& context, std::string message, const char* key) {
  return shared::controls::errorLine(context, std::move(message), key);
}

shared::dialogs::DialogContextGuardOptions scopeGuard(const ScopeRecord& scope) {
  // The scope is captured by value because the guard calls this after scopeGuard has returned.
  // Watching the record, not just reading it, is what makes the guard react to a change.
  return shared::dialogs::DialogContextGuardOptions{
      .contextMatches = [scope](kit::ui::WidgetRef& ref) { return watchScopeRecord(ref) == scope; }};
}

kit::Future<bool> confirmInScope(kit::ui::BuildContext& context, ScopeRecord scope, std::string message,
                                 std::string cancel, std::string confirm) {
  // A tap outside does not close the dialog, so the user has to choose a button.
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [scope, message, cancel, confirm](kit::ui::BuildContext&) -> WidgetPtr {
        return make<shared::dialogs::DialogContextGuard>(
            make<kit::ui::Builder>([message, cancel, confirm](kit::ui::BuildContext& c) -> WidgetPtr {
              // This context lies inside the dialog, so the Navigator found from it pops the
              // dialog's own route with the answer.
              kit::ui::BuildContext* ctx = &c;
              return make<material::AlertDialog>(material::AlertDialogOptions{
                  .contentText = message,
                  .actions = {
                      kit::ui::keyed<material::TextButton>(
                          kit::ui::Key("case-confirm-cancel"), cancel,
                          material::ButtonOptions{
                              .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                      kit::ui::keyed<material::FilledButton>(kit::ui::Key("case-confirm-ok"), confirm,
                                                             material::ButtonOptions{.onPressed = [ctx] {
                                                               material::Navigator::of(*ctx).pop(true);
                                                             }})}});
            }),
            scopeGuard(scope));
      },
      std::move(options), nullptr);
  std::optional<bool> answer = co_await shown;
  // A dialog closed without an answer counts as a refusal.
  co_return answer.value_or(false);
}

}  // namespace parts

std::string caseError(kit::ui::BuildContext& context, std::exception_ptr error) {
  return parts::text(context, caseErrorKey(error));
}

bool caseAttemptStaysPending(std::exception_ptr error) {
  if (!error) return false;
  try {
    // An exception_ptr can be inspected only by rethrowing it.
    std::rethrow_exception(error);
  } catch (const CustomerCaseFailure& failure) {
    // "conflict" gives false, as repeating the same request would be refused again; a code such as
    // "fileUnconfirmed" gives true.
    return failure.code() != "denied" && failure.code() != "conflict" && failure.code() != "invalid";
  } catch (...) {
  }
  // Reached for errors of other types, where it is unknown whether the request took effect.
  return true;
}

}  // namespace talvaris::customer_cases
