// What the customer card's dialogs share: the guard that closes them when the card scope's snapshot or
// sign-in changes, the listeners that invalidate them on a context or right lost, the close of their own
// route after the frame, the discard question, their frame, message and save label, the card's time
// format and the check of a member's capability keys that closes a dialog.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/weak_ref.h"
#include "kit/state/async_value.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace kit {
class DateTime;
}

namespace talvaris::customers {

// `child` inside a DialogContextGuard bound to the snapshot and the auth epoch; closes with false.
kit::ui::WidgetPtr customerCardDialogGuard(kit::ui::WidgetPtr child,
                                           ActiveOrganizationContextSnapshot snapshot, int authEpoch);

// Whether a member's capability keys that are denied outright (not only without "customers.view") close
// the dialog too.
enum class CustomerKeysDenial { closes, staysOpen };

// Listens, for as long as `ref`'s element lives, for what ends a dialog opened in `snapshot` and
// `authEpoch`: another snapshot or epoch, the customers module no longer allowed, and for a member the
// view right lost (customerViewRightLost). Each calls `invalidate`.
void invalidateOnCustomerContextLoss(kit::ui::WidgetRef& ref,
                                     const ActiveOrganizationContextSnapshot& snapshot, int authEpoch,
                                     CustomerKeysDenial denial, std::function<void()> invalidate);

// Asks whether to drop the draft: "customerDiscardTitle", "customerUncertainClose" while an outcome is
// `uncertain` (else "customerDiscardDraft"), `confirmKey` and "customerKeepEditing". True when confirmed.
kit::Future<bool> confirmCustomerDiscard(kit::ui::BuildContext& context, bool uncertain,
                                         const char* confirmKey = "customerDiscard");

// "customerSaving" while saving, "customerConfirmPending" while an unconfirmed outcome is held, else
// "customerSave".
const char* customerSaveLabelKey(bool saving, bool held);

// The text `key` of the message key under `elementKey`, in the error colour.
kit::ui::WidgetPtr customerDialogMessage(kit::ui::BuildContext& context, std::string elementKey,
                                         std::string text);

struct CustomerDialogFrame {
  std::string title;
  std::vector<kit::ui::WidgetPtr> body;  // stacked with `gap` between them
  double gap = 12;
  std::vector<kit::ui::WidgetPtr> actions;
  double maxWidth = 620;
  bool canPop = false;
  std::function<void()> onClose;  // a back or Escape that did not pop
};

// The dialog with its body stretched across, under a pop scope that hands a refused pop to `onClose`.
kit::ui::WidgetPtr customerDialogFrame(CustomerDialogFrame frame);

// The answer of a dialog shown with showDialog<bool>: false when it closed without one.
kit::Future<bool> customerDialogResult(kit::Future<std::optional<bool>> shown);

// After the current frame, pops the route of `context` with `result` when it is still the top route
// (and the dialog's state behind `alive` still lives).
template <class S>
void popOwnRouteAfterFrame(kit::ui::BuildContext& context, bool result, const kit::WeakFactory<S>& alive) {
  popOwnRouteAfterFrame(context, result, [ref = alive.get()] { return static_cast<bool>(ref); });
}
void popOwnRouteAfterFrame(kit::ui::BuildContext& context, bool result, std::function<bool()> alive);

// Local time, the locale's abbreviated date then 24-hour hour and minute.
std::string customerCardTime(const kit::DateTime& time, const std::string& language);

// For a member's dialog: the keys are settled and denied, or lack "customers.view".
bool customerViewRightLost(const kit::AsyncValue<std::set<std::string>>& keys);

}  // namespace talvaris::customers
