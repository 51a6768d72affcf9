// The live calendar scope (the shared scope record), who may use the Google Calendar features, and the
// one-slot holder of a pending Google authorisation return.
//
//   const talvaris::ScopeRecord scope = ref.watch(talvaris::googleCalendarScopeProvider);
//   if (!talvaris::scopeRecordIsCurrent(ref, scope)) return;   // went stale
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/state/provider.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_module_definition.h"

namespace talvaris::calendar {

// Follows the session auth epoch and the active-organization snapshot.
extern const kit::Provider<ScopeRecord> googleCalendarScopeProvider;
// The calendar module is allowed and writable (loaded without error) and the person may perform
// "calendar.view"; false while the decision loads.
extern const kit::Provider<bool> googleCalendarAccessProvider;

// The return from Google's authorisation page that the calendar card has not handled yet.
class GoogleCalendarReturnBuffer {
 public:
  void hold(std::string result) { pending_ = std::move(result); }
  const std::optional<std::string>& pending() const { return pending_; }
  void discard() { pending_.reset(); }

 private:
  std::optional<std::string> pending_;
};

// Kept for the life of the scope.
extern const kit::Provider<std::shared_ptr<GoogleCalendarReturnBuffer>> googleCalendarWorkspaceReturn;

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::googleCalendarAccessProvider;
using calendar::GoogleCalendarReturnBuffer;
using calendar::googleCalendarScopeProvider;
using calendar::googleCalendarWorkspaceReturn;
}  // namespace talvaris
