// What the customer card's dialogs share: the guard that closes them when the card scope's snapshot or
// sign-in changes, the close of their own route after the frame, the card's time format and the check
// of a member's capability keys that closes a dialog.
#pragma once

#include <any>
#include <set>
#include <string>

#include "kit/state/async_value.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace kit {
class DateTime;
}

namespace talvaris {

// `child` inside a DialogContextGuard bound to the snapshot and the auth epoch; closes with false.
kit::ui::WidgetPtr customerCardDialogGuard(kit::ui::WidgetPtr child,
                                           ActiveOrganizationContextSnapshot snapshot, int authEpoch);

// After the current frame, pops the route of `context` with `result` when it is still the top route
// (and `alive` still holds).
void popOwnRouteAfterFrame(kit::ui::BuildContext& context, bool result, std::shared_ptr<bool> alive);

// Local time, the locale's abbreviated date then 24-hour hour and minute.
std::string customerCardTime(const kit::DateTime& time, const std::string& language);

// Whether the person may perform the capability now (watched); "read:<key>" asks for reading.
extern const kit::Provider<bool>::Family<std::string> customerPersonCanProvider;

// For a member's dialog: the keys are settled and denied, or lack "customers.view".
bool customerViewRightLost(const kit::AsyncValue<std::set<std::string>>& keys);

}  // namespace talvaris
