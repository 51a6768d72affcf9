// CalendarScopeDialogGuard: a calendar dialog (date picker, confirmation, credentials) inside the shared
// dialog context guard for the calendar scope it was opened in: a new sign-in or organization closes it
// and the awaiting caller gets no answer.
//
//   Route::Builder builder = [scope, dialog](BuildContext&) { return make<CalendarScopeDialogGuard>(scope,
//   dialog); };
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/widget.h"
#include "src/modules/calendar/model/calendar_dates.h"

namespace talvaris::calendar {

class CalendarScopeDialogGuard final : public kit::ui::StatelessWidget {
 public:
  CalendarScopeDialogGuard(ScopeRecord scope, kit::ui::WidgetPtr child)
      : scope(std::move(scope)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ScopeRecord scope;
  const kit::ui::WidgetPtr child;
};

// A confirmation (platform cancel, filled `confirmLabel`) inside the guard: true, false, or none when
// dismissed or closed by a scope change.
kit::Future<std::optional<bool>> confirmInCalendarScope(kit::ui::BuildContext& context, ScopeRecord scope,
                                                        std::string title, std::string message,
                                                        std::string confirmLabel);

}  // namespace talvaris::calendar
