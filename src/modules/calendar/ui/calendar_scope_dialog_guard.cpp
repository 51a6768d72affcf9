// The calendar dialogs' scope guard.
#include "src/modules/calendar/ui/calendar_scope_dialog_guard.h"

#include <any>
#include <optional>

#include "kit/ui/material/dialogs.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::calendar {

// Ties a dialog to the scope it was opened in: build copies that scope into two callbacks, one
// comparing it with the watched live scope, the other reporting a change as it happens.
// confirmInCalendarScope puts the shared confirmation inside this guard; the empty closeResult is
// what leaves its caller without an answer.
kit::ui::WidgetPtr CalendarScopeDialogGuard::build(kit::ui::BuildContext&) const {
  const ScopeRecord opened = scope;
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      child,
      shared::dialogs::DialogContextGuardOptions{
          .contextMatches =
              [opened](kit::ui::WidgetRef& ref) { return ref.watch(googleCalendarScopeProvider) == opened; },
          .listenForMismatch =
              [opened](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                ref.listen(googleCalendarScopeProvider, [opened, mismatch](const ScopeRecord& now) {
                  // A notification that carries an equal scope leaves the dialog open.
                  if (!(now == opened)) mismatch();
                });
              },
          .closeResult = std::any()});
}

kit::Future<std::optional<bool>> confirmInCalendarScope(kit::ui::BuildContext& context, ScopeRecord scope,
                                                        std::string title, std::string message,
                                                        std::string confirmLabel) {
  shared::dialogs::AppConfirmDialogOptions question{
      .title = std::move(title), .message = std::move(message), .confirmLabel = std::move(confirmLabel)};
  // Scope and question are captured by value, since the dialog outlives this call and its route
  // can run the builder again.
  kit::ui::material::Route::Builder builder = [scope, question](kit::ui::BuildContext&) {
    return kit::ui::make<CalendarScopeDialogGuard>(
        scope, kit::ui::make<shared::dialogs::AppConfirmDialog>(question));
  };
  kit::ui::material::DialogOptions options;
  return kit::ui::material::showDialog<bool>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::calendar
