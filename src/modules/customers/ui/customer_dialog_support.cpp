// The customer card dialogs' shared helpers.
#include "src/modules/customers/ui/customer_dialog_support.h"

#include "kit/intl/date_format.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customers {

namespace material = kit::ui::material;

// Builds the parts that customer card dialogs share and decides when such a dialog has lost its
// ground. Two paths react to a lost context: the guard closes the dialog with false, while the
// listeners call back into the dialog's own state so that it can drop its data first. A state that
// closes itself goes through popOwnRouteAfterFrame, and customerDialogFrame sends a refused pop
// back to the dialog, which can then ask confirmCustomerDiscard. customerDialogResult turns
// whatever the route returned into a plain bool.
kit::ui::WidgetPtr customerCardDialogGuard(kit::ui::WidgetPtr child,
                                           ActiveOrganizationContextSnapshot snapshot, int authEpoch) {
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      std::move(child), shared::dialogs::DialogContextGuardOptions{
                            .contextMatches =
                                [snapshot, authEpoch](kit::ui::WidgetRef& ref) {
                                  return ref.watch(activeOrganizationContextSnapshotProvider) == snapshot &&
                                         watchSessionEpochIs(ref, authEpoch);
                                },
                            .closeResult = false});
}

// The listeners are independent, so one change can call `invalidate` more than once and the
// callback has to tolerate repeats. Snapshot, epoch and callback are captured by copy because the
// listeners outlive this call.
void invalidateOnCustomerContextLoss(kit::ui::WidgetRef& ref,
                                     const ActiveOrganizationContextSnapshot& snapshot, int authEpoch,
                                     CustomerKeysDenial denial, std::function<void()> invalidate) {
  ref.listenManual(activeOrganizationContextSnapshotProvider,
                   [snapshot, invalidate](const ActiveOrganizationContextSnapshot& next) {
                     if (next != snapshot) invalidate();
                   });
  ref.listenManual(sessionAuthEpochProvider, [authEpoch, invalidate](const int& next) {
    if (next != authEpoch) invalidate();
  });
  ref.listenManual(currentModuleAccessProvider(customersModuleKey),
                   [invalidate](const kit::AsyncValue<ModuleAccessDecision>& access) {
                     const ModuleAccessDecision* decision = access.valueOrNull();
                     // Loading and failed reads say nothing about access, so they leave the dialog
                     // open. A settled read invalidates when it has no decision or one that does
                     // not allow the module.
                     if (!access.isLoading() && !access.hasError() && (!decision || !decision->isAllowed()))
                       invalidate();
                   });
  // The role comes from the snapshot the dialog was opened in. Other roles, and a snapshot without
  // a fingerprint, get no capability listener.
  if (snapshot.fingerprint && snapshot.fingerprint->membershipRole == MembershipRole::member) {
    ref.listenManual(currentOrganizationMemberCapabilityKeysProvider,
                     [denial, invalidate](const kit::AsyncValue<std::set<std::string>>& keys) {
                       // With staysOpen this returns on every failed key read, before
                       // customerViewRightLost could count a denial as a loss. A settled set
                       // without the view key still invalidates.
                       if (denial == CustomerKeysDenial::staysOpen && keys.hasError()) return;
                       if (customerViewRightLost(keys)) invalidate();
                     });
  }
}

// Texts and options are built before the wait, so `context` is not touched once the question is on
// screen.
kit::Future<bool> confirmCustomerDiscard(kit::ui::BuildContext& context, bool uncertain,
                                         const char* confirmKey) {
  const CustomersTexts s = CustomersTexts::of(context);
  shared::dialogs::AppConfirmDialogOptions ask{
      .title = std::string(s.text("customerDiscardTitle")),
      .message = std::string(s.text(uncertain ? "customerUncertainClose" : "customerDiscardDraft")),
      .confirmLabel = std::string(s.text(confirmKey)),
      .cancelLabel = std::string(s.text("customerKeepEditing"))};
  kit::Future<std::optional<bool>> answer = shared::dialogs::showAppConfirmDialog(context, std::move(ask));
  const std::optional<bool> confirmed = co_await std::move(answer);
  // An empty optional does not equal true, so a question closed without an answer counts as "keep
  // editing".
  co_return confirmed == true;
}

// `saving` is tested first because a held attempt can be running again: (true, true) gives
// "customerSaving", not "customerConfirmPending".
const char* customerSaveLabelKey(bool saving, bool held) {
  if (saving) return "customerSaving";
  return held ? "customerConfirmPending" : "customerSave";
}

kit::ui::WidgetPtr customerDialogMessage(kit::ui::BuildContext& context, std::string elementKey,
                                         std::string text) {
  // The style is a copy, so setting the colour below leaves the theme as it was.
  kit::ui::TextStyle style = material::Theme::of(context).textTheme.bodyMedium;
  style.color = material::Theme::of(context).colorScheme.error;
  return kit::ui::keyed<kit::ui::Text>(kit::ui::Key(std::move(elementKey)), std::move(text),
                                       kit::ui::TextOptions{.style = style});
}

// Takes the frame by value and moves title, body and actions out of it, while `onClose` is copied
// into the pop callback.
kit::ui::WidgetPtr customerDialogFrame(CustomerDialogFrame frame) {
  kit::ui::WidgetList spaced = kit::ui::withVerticalGaps(std::move(frame.body), frame.gap);
  kit::ui::WidgetPtr dialog = kit::ui::make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
      .title = std::move(frame.title),
      .content = kit::ui::make<kit::ui::Column>(
          std::move(spaced), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min}),
      .actions = std::move(frame.actions),
      .maxWidth = frame.maxWidth});
  return kit::ui::make<material::PopScope>(
      std::move(dialog), material::PopScope::Options{.canPop = frame.canPop,
                                                     .onPopInvoked = [onClose = frame.onClose](bool didPop) {
                                                       // A pop that went through needs no handling. Only a
                                                       // refused one, with `canPop` false, reaches
                                                       // `onClose`, which may be empty.
                                                       if (!didPop && onClose) onClose();
                                                     }});
}

kit::Future<bool> customerDialogResult(kit::Future<std::optional<bool>> shown) {
  const std::optional<bool> result = co_await std::move(shown);
  co_return result.value_or(false);
}

// Waiting for the frame lets a state call setState first and have the rebuild done before its
// route goes. The route is held weakly, so the queued callback does not keep it alive.
void popOwnRouteAfterFrame(kit::ui::BuildContext& context, bool result, std::function<bool()> alive) {
  std::weak_ptr<material::Route> weak = material::routeOf(context);
  kit::ui::frameSchedulerOf(context).addPostFrameCallback(
      [weak, alive = std::move(alive), result](kit::Duration) {
        // Must come first: the state may have been disposed between the request and the end of the
        // frame.
        if (!alive()) return;
        material::RoutePtr route = weak.lock();
        // With another route on top, such as an open discard question, nothing is popped, since
        // pop would close that route instead.
        if (!route || !route->isActive() || !route->isCurrent()) return;
        material::NavigatorState* navigator = route->navigator();
        if (navigator != nullptr && navigator->canPop()) navigator->pop(result);
      });
}

std::string customerCardTime(const kit::DateTime& time, const std::string& language) {
  return kit::intl::formatDateTime(time.toLocal(), "yMMMdHm", language);
}

bool customerViewRightLost(const kit::AsyncValue<std::set<std::string>>& keys) {
  // A reload in progress is not a loss, even if an earlier value is still there.
  if (keys.isLoading()) return false;
  if (keys.hasError()) {
    try {
      // Rethrowing is how the type behind an exception_ptr is found out. Only the denied exception
      // counts as a loss; other errors are swallowed and fall through to the value check.
      std::rethrow_exception(keys.error());
    } catch (const OrganizationMemberCapabilitiesDeniedException&) {
      return true;
    } catch (...) {
    }
  }
  const std::set<std::string>* value = keys.valueOrNull();
  // No value means not lost. {"customers.manage"} alone is a loss, {"customers.view",
  // "customers.manage"} is not.
  return value != nullptr && !value->count(customers::kViewCapability);
}

}  // namespace talvaris::customers
