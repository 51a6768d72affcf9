// The rental dialogs: the terms of a new or existing rental, the actions (reserve, issue, return, settle,
// cancel) and the option picker they open. Each closes with nothing when its scope stops being current,
// and so does every picker it opened.
//
//   std::optional<kit::Json> changes = co_await showRentalCommandDialog(context, "issue", record, scope);
//   if (changes) send(RentalCommand{.operation = "issue", .changes = *changes, ...});
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/modules/rentals/model/rental_record.h"
#include "src/modules/rentals/model/rental_scope.h"
#include "src/modules/rentals/model/rentals_store.h"

namespace kit::ui {
class BuildContext;
}

namespace talvaris::rentals {

// The dialog under the shared DialogContextGuard: removed, completing with nothing, once the snapshot or
// the auth epoch differs from the scope's.
kit::ui::WidgetPtr closeDialogWhenObsolete(const RentalScope& scope, kit::ui::WidgetPtr dialog);

// "create" and "update" open the terms (record none for "create"); the other operations open the action
// dialog for the record. The changes map, or nothing when the user went back or the scope went stale.
kit::Future<std::optional<kit::Json>> showRentalCommandDialog(kit::ui::BuildContext& context,
                                                              std::string operation,
                                                              std::optional<RentalRecord> record,
                                                              RentalScope scope);

// Searches and chooses a "resource", "customer" or "document" (of `resourceId`); nothing when closed.
kit::Future<std::optional<RentalOption>> chooseRentalOption(kit::ui::BuildContext& context, RentalScope scope,
                                                            std::string kind,
                                                            std::optional<ResourceId> resourceId);

}  // namespace talvaris::rentals
