// The service-request dialog guard over the shared DialogContextGuard, and the cancel confirmation.
#include "src/modules/service_requests/ui/service_request_dialog_context_guard.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::service_requests {

namespace {

using namespace kit::ui::widget_names;

// Ties a dialog to the context it was opened in, and asks for confirmation before a service
// request is cancelled. The guard's state records fingerprint, context snapshot and session epoch
// once, then hands the shared guard one function that compares them with the current values and
// one that reports a change. The confirmation is independent of that: it runs the given callback
// once at a time, closes itself when the cancellation is stored, and otherwise stays open with a
// message.
bool contextMatches(const ActiveOrganizationContextFingerprint& opened,
                    const std::optional<PlatformContext>& now) {
  return opened.matches(now ? &*now : nullptr);
}

class ServiceRequestDialogContextGuardState final
    : public kit::ui::ConsumerState<ServiceRequestDialogContextGuard> {
  // Values passed by the opener win over the current ones, so a change between the opener's
  // reading and this moment still counts as a mismatch. They are read once and not refreshed,
  // since later values are compared with them.
  void initState() override {
    opened_ = widget().fingerprint;
    snapshot_ =
        widget().snapshot ? *widget().snapshot : ref().read(activeOrganizationContextSnapshotProvider);
    epoch_ = widget().authEpoch ? *widget().authEpoch : ref().read(sessionAuthEpochProvider);
  }

  void didUpdateWidget(const ServiceRequestDialogContextGuard&) override {
    // A guard rebuilt by its opener for another context never shows its child again.
    if (!opened_ || widget().fingerprint != *opened_) mismatched_ = true;
  }

  WidgetPtr build(kit::ui::BuildContext&) override {
    // Local copies let the two callbacks below capture plain values and not this state, so they do
    // not depend on its lifetime.
    const ActiveOrganizationContextFingerprint opened = *opened_;
    const ActiveOrganizationContextSnapshot snapshot = snapshot_;
    const int epoch = epoch_;
    const bool mismatched = mismatched_;
    return make<shared::dialogs::DialogContextGuard>(
        widget().child,
        shared::dialogs::DialogContextGuardOptions{
            .contextMatches =
                [opened, snapshot, epoch, mismatched](kit::ui::WidgetRef& ref) {
                  // Each value is watched into its own variable before they are combined. Written
                  // as one && chain, a false first part would skip the later watches, and changes
                  // of those values would no longer cause a rebuild.
                  const bool platform =
                      contextMatches(opened, ref.watch(activeOrganizationPlatformContextProvider));
                  const bool sameSnapshot = ref.watch(activeOrganizationContextSnapshotProvider) == snapshot;
                  const bool sameEpoch = watchSessionEpochIs(ref, epoch);
                  return !mismatched && platform && sameSnapshot && sameEpoch;
                },
            .listenForMismatch =
                [opened, snapshot, epoch](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                  // Three listeners with the same comparisons as above, as a change of any one
                  // value is enough to report the mismatch.
                  ref.listen(activeOrganizationPlatformContextProvider,
                             [opened, mismatch](const std::optional<PlatformContext>& now) {
                               if (!contextMatches(opened, now)) mismatch();
                             });
                  ref.listen(activeOrganizationContextSnapshotProvider,
                             [snapshot, mismatch](const ActiveOrganizationContextSnapshot& now) {
                               if (!(now == snapshot)) mismatch();
                             });
                  ref.listen(sessionAuthEpochProvider, [epoch, mismatch](const int& now) {
                    if (now != epoch) mismatch();
                  });
                },
            .closeResult = std::any()});
  }

  // Optional only because the fingerprint is not known until initState; build dereferences it
  // without a check and relies on that order.
  std::optional<ActiveOrganizationContextFingerprint> opened_;
  ActiveOrganizationContextSnapshot snapshot_;
  int epoch_ = 0;
  bool mismatched_ = false;
};

class ServiceRequestCancelConfirmDialogState final
    : public kit::ui::State<ServiceRequestCancelConfirmDialog> {
  // Runs one cancellation and handles its answer. A second call while the first is waiting returns
  // at once, so the callback is not started twice.
  kit::Future<void> confirm() {
    if (busy_) co_return;
    auto self = retain();
    // The message of an earlier attempt is cleared together with setting busy, so an old error
    // does not stand beside the running attempt.
    setState([this] {
      busy_ = true;
      messageKey_.reset();
    });
    WriteOutcome result = WriteOutcome::unavailable;
    try {
      kit::Future<WriteOutcome> answer = widget().confirm();
      result = co_await std::move(answer);
    } catch (...) {
      // A callback that throws is handled like an unavailable write, so the dialog becomes usable
      // again instead of staying busy.
      result = WriteOutcome::unavailable;
    }
    if (!mounted()) co_return;
    if (result == WriteOutcome::stored) {
      material::RoutePtr route = material::routeOf(context());
      material::NavigatorState* navigator = route ? route->navigator() : nullptr;
      // Pops only while this dialog is the current route. If something else lies on top or the
      // route has gone, pop would close the wrong one.
      if (route && route->isCurrent() && navigator != nullptr && navigator->canPop()) {
        navigator->pop();
        co_return;
      }
    }
    // Also reached after a stored result when the route could not be popped; the dialog is then
    // enabled again without a message.
    setState([this, result] {
      busy_ = false;
      messageKey_ = serviceRequestCancelMessageKey(result);
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // The request's title is put into the prompt, so the user sees which request is about to be
    // cancelled.
    WidgetList body{
        make<kit::ui::Text>(fillPlaceholder(s.text("cancelRequestPrompt"), "title", widget().title))};
    if (messageKey_) {
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      body.push_back(kit::ui::SizedBox::ofHeight(12));
      body.push_back(kit::ui::keyed<kit::ui::Text>("service-request-cancel-message",
                                                   std::string(s.text(*messageKey_)),
                                                   kit::ui::TextOptions{.style = error}));
    }
    // The buttons' callbacks outlive this call, so they capture a pointer to the context, not the
    // local reference.
    kit::ui::BuildContext* ctx = &context;
    return make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
        .title = std::string(s.text("cancelServiceRequest")),
        .content = make<kit::ui::Column>(
            std::move(body), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min}),
        .actions = {make<material::TextButton>(
                        std::string(s.text("customerBack")),
                        material::ButtonOptions{.onPressed = busy_ ? std::function<void()>()
                                                                   : std::function<void()>([ctx] {
                                                                       material::Navigator::of(*ctx).pop();
                                                                     })}),
                    kit::ui::keyed<material::FilledButton>(
                        "service-request-cancel-confirm", std::string(s.text("cancelServiceRequestLabel")),
                        material::ButtonOptions{
                            .onPressed = busy_ ? std::function<void()>()
                                               : std::function<void()>([this] { kit::spawn(confirm()); }),
                            .loading = busy_})},
        .icon = "cancel",
        .maxWidth = 480});
  }

  bool busy_ = false;
  std::optional<std::string> messageKey_;
};

}  // namespace

// Stored gives nothing, as success closes the dialog. Denied, conflict and blocked have their own
// reasons; invalid, unavailable and mfaRequired share the general failure.
std::optional<std::string> serviceRequestCancelMessageKey(WriteOutcome result) {
  switch (result) {
    case WriteOutcome::stored:
      return std::nullopt;
    case WriteOutcome::denied:
      return polishText(serviceRequestsKeyedTextTable(), "youNotAllowedCancelRequest");
    case WriteOutcome::conflict:
      return polishText(serviceRequestsKeyedTextTable(), "requestChangedMeantime");
    case WriteOutcome::blocked:
      return polishText(serviceRequestsKeyedTextTable(), "requestCannotCancelled");
    case WriteOutcome::invalid:
    case WriteOutcome::unavailable:
    case WriteOutcome::mfaRequired:
      return polishText(serviceRequestsKeyedTextTable(), "requestCouldNotCancelled");
  }
  // Reached only for a value outside the listed outcomes. The switch has no default, so a compiler
  // that warns about unhandled enumerators can point out a newly added one.
  return std::nullopt;
}

std::unique_ptr<kit::ui::StateBase> ServiceRequestDialogContextGuard::createState() const {
  return std::make_unique<ServiceRequestDialogContextGuardState>();
}

std::unique_ptr<kit::ui::StateBase> ServiceRequestCancelConfirmDialog::createState() const {
  return std::make_unique<ServiceRequestCancelConfirmDialogState>();
}

}  // namespace talvaris::service_requests
