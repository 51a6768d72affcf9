// CalendarReader: the one handle through which the product's calendar sources and their openers read other
// providers (the scope, the rights, module decisions, stores, the backend client). It is the value of
// talvarisCalendarReaderRefProvider, a provider that lives as long as its container and whose value is its
// own Ref, so a source built by one list outlives the list's rebuilds. It reads and never watches: a source
// that watched would make its reads restart the provider that handed the handle out.
//
//   const CalendarReader reader = ref.read(talvarisCalendarReaderRefProvider);
//   reader.requireCurrent(window.scope);                       // StaleActiveOrganizationContextException
//   const CapabilityRights rights = co_await reader.rights(window.scope);
#pragma once

#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_keys.h"

namespace talvaris::calendar_sources {

class CalendarReader {
 public:
  CalendarReader() = default;
  explicit CalendarReader(kit::Ref ref) : ref_(std::move(ref)) {}

  // Once; the answer does not follow later changes.
  template <class L>
  decltype(auto) read(const L& listenable) const {
    return ref_.read(listenable);
  }

  // The live scope, and whether a captured one still equals it.
  ScopeRecord scope() const;
  bool isCurrent(const ScopeRecord& scope) const;
  // StaleActiveOrganizationContextException unless the scope is current.
  void requireCurrent(const ScopeRecord& scope) const;

  // The person's rights in `scope` (a failed keys read fails the listing) and a module's access decision,
  // awaited. `scope` holds an organization.
  kit::Future<CapabilityRights> rights(const ScopeRecord& scope) const;
  kit::Future<ModuleAccessDecision> moduleAccess(const ModuleKey& module) const;

  // False once the container that handed it out is gone.
  bool live() const { return ref_.mounted(); }

 private:
  kit::Ref ref_;
};

// Never disposed by itself; read once by the contribution builders and handed to every source.
extern const kit::Provider<CalendarReader> talvarisCalendarReaderRefProvider;

}  // namespace talvaris::calendar_sources
