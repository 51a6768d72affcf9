// What the calendar module offers the rest of the product before its screens exist: its module key, the
// scope record a calendar read or card captures (session auth epoch and active-organization snapshot),
// whether the Google Calendar features are open to the person, and the one-slot holder of a pending
// Google authorisation return.
//
//   const talvaris::CalendarScope scope = ref.watch(talvaris::googleCalendarScopeProvider);
//   if (ref.read(talvaris::googleCalendarScopeProvider) != scope) return;   // went stale
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/provider.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/module_keys.h"

namespace talvaris {

const ModuleKey& calendarModuleKey();

// Current while both values still equal the live ones.
struct CalendarScope {
  int authEpoch = 0;
  ActiveOrganizationContextSnapshot snapshot{};

  friend bool operator==(const CalendarScope&, const CalendarScope&) = default;
};

struct CalendarScopeHash {
  std::size_t operator()(const CalendarScope& scope) const;
};

// Follows the session auth epoch and the active-organization snapshot.
extern const kit::Provider<CalendarScope> googleCalendarScopeProvider;
// False until the calendar module binds its rule.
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

}  // namespace talvaris
