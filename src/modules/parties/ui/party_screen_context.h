// The context a party screen was built for: the organization snapshot, the sign-in epoch and, for a
// person's own screen, the signed-in profile. A screen drops late answers once it no longer holds, and
// its dialogs close when the watched form stops holding.
//
//   const PartyScreenContext scope{{epoch, snapshot}, profileId};
//   if (!scope.holds(ref())) co_return;
#pragma once

#include <optional>
#include <string>

#include "src/core/ids.h"
#include "src/organizations/scope_record.h"

namespace kit::ui {
class WidgetRef;
}  // namespace kit::ui

namespace talvaris::parties {

struct PartyScreenContext {
  ScopeRecord record;
  std::optional<ProfileId> profileId{};  // none: any signed-in user

  // The same snapshot, epoch and (when named) signed-in profile now, read without watching.
  bool holds(kit::ui::WidgetRef& ref) const;
  // The same, watched: for a dialog guard's contextMatches.
  bool watchedHolds(kit::ui::WidgetRef& ref) const;
};

}  // namespace talvaris::parties
