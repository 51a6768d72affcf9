// The shared link steps: currency, writes with their request ids, the step-up, the uncertain outcome
// and its retry, the feedback, the confirmation and the deadline watch.
#include "src/modules/parties/ui/party_link_steps.h"

#include <algorithm>
#include <any>

#include "kit/async/event_loop.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "src/core/request_ids.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// Holds the rules that the link screens share, with PartyLinkSteps as the state behind them. A
// screen builds its hooks with partyLinkScreenHooks, may ask partyLinkConfirm first, then passes
// each action to write(), which lets one run at a time. A write with an unconfirmed outcome blocks
// writes under other keys until the same key gets a definite result. Hooks report state changes
// back to the screen, whose next build draws them through partyLinkFeedback. Tickets and weak
// references keep late results from touching a screen that has moved on or gone.
bool lowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// The default step-up answers false, so writes that need it are refused until this provider is
// overridden.
const kit::Provider<PartyProfileLinkStepUp> partyProfileLinkVerificationProvider =
    kit::Provider<PartyProfileLinkStepUp>([](kit::Ref&) -> PartyProfileLinkStepUp {
      return [](ui::BuildContext&) { return kit::Future<bool>::ready(false); };
    }).named("partyProfileLinkVerificationProvider");

// Two snapshots with the same key count as the same working context. Without a fingerprint the key
// is just the two epochs, such as "4|2"; with one, a change of organization, identity or role
// alters it as well.
std::string partyContextKey(const ActiveOrganizationContextSnapshot& snapshot, int authEpoch) {
  std::string key = std::to_string(snapshot.epoch) + "|" + std::to_string(authEpoch);
  if (snapshot.fingerprint) {
    key += "|" + snapshot.fingerprint->organizationId.value() + "|" +
           snapshot.fingerprint->identityId.value() + "|" +
           std::string(membershipRoleWire(snapshot.fingerprint->membershipRole));
  }
  return key;
}

// Takes the time from the event loop and not from the system, so deadlines and timers follow a
// virtual clock in tests.
kit::DateTime partyLinkNow() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true);
}

// Both limits are exclusive: a claim that expires at 10:00 is no longer live at 10:00. A pending
// claim without a consent deadline is not live at all.
bool partyProfileLinkLive(const std::optional<PartyProfileLink>& claim, const kit::DateTime& now) {
  if (!claim) return false;
  if (claim->state == PartyProfileLinkState::issued) return now < claim->issuedExpiresAt;
  if (claim->state == PartyProfileLinkState::pending)
    return claim->consentExpiresAt && now < *claim->consentExpiresAt;
  return false;
}

std::string partyProfileLinkStatusKey(const PartyProfileLink& claim, const kit::DateTime& now) {
  const bool open =
      claim.state == PartyProfileLinkState::issued || claim.state == PartyProfileLinkState::pending;
  // The stored state can lag behind the clock, so an issued or pending claim past its limit is
  // reported as expired here. Closed states keep their own name whatever the time.
  if (open && !partyProfileLinkLive(claim, now)) return "partyLinkstateexpired";
  return "partyLinkstate" + std::string(partyProfileLinkStateName(claim.state));
}

// The 68 characters are the 4 of the prefix plus 64 hex digits. The length is tested first, which
// keeps substr in range and matters because lowerHex accepts an empty string. Uppercase digits are
// refused.
bool isPartyLinkingCode(std::string_view code) {
  return code.size() == 68 && code.substr(0, 4) == "pc1_" && lowerHex(code.substr(4));
}

// The bare 64 digits without a prefix, so no text can pass as both kinds of code.
bool isPartySharingCode(std::string_view code) {
  return code.size() == 64 && lowerHex(code);
}

std::string partyLinkFailureMessageKey(PartyProfileLinkFailureKind kind) {
  switch (kind) {
    case PartyProfileLinkFailureKind::unavailable:
      return "partyLinkUnavailable";
    case PartyProfileLinkFailureKind::changed:
      return "partyLinkChanged";
    case PartyProfileLinkFailureKind::conflict:
      return "partyLinkConflict";
    case PartyProfileLinkFailureKind::unconfirmed:
      return "partyLinkUncertain";
  }
  // Reached only for a value outside the enum, which is treated as an uncertain outcome.
  return "partyLinkUncertain";
}

// Anything that is not a PartyProfileLinkFailure, a null pointer included, counts as unconfirmed.
// The write may have taken effect before the error, so it must not be reported as a plain failure.
PartyProfileLinkFailureKind partyLinkFailureKindOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const PartyProfileLinkFailure& failure) {
    return failure.kind();
  } catch (...) {
  }
  return PartyProfileLinkFailureKind::unconfirmed;
}

PartyLinkSteps::PartyLinkSteps(Hooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.newRequestId) hooks_.newRequestId = [] { return newOperationRequestId(); };
}

PartyLinkSteps::~PartyLinkSteps() {
  dispose();
}

// Also run by the destructor, so it must stay harmless when called twice. A write still waiting
// finds its ticket invalid and leaves the state alone.
void PartyLinkSteps::dispose() {
  retry_ = nullptr;
  requestIds_.clear();
  clock_.invalidate();
  deadline_.cancel();
}

// Only stores the label and the callback. partyLinkFeedback shows them while the outcome is
// uncertain, and a successful write clears the callback.
void PartyLinkSteps::offerRetry(std::string labelKey, std::function<void()> retry) {
  uncertainLabel_ = std::move(labelKey);
  retry_ = std::move(retry);
}

// write() keeps a key's id even after success, so the caller drops it here before a new operation
// under the same key. An empty prefix drops them all.
void PartyLinkSteps::dropRequestIds(std::string_view prefix) {
  std::erase_if(requestIds_, [prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

// Returns true only when the action finished and this call still owned the steps. A false result
// can mean refused, failed, overtaken or disposed; only a failure sets a message.
kit::Future<bool> PartyLinkSteps::write(std::string key,
                                        std::function<kit::Future<void>(std::string requestId)> action,
                                        bool mfa) {
  if (busy_ || !current()) co_return false;
  // While an outcome is open, only the same key may go on, because that repeats the same request
  // instead of starting another on top of it.
  if (uncertain_ && uncertainKey_ != key) co_return false;
  kit::WeakRef<PartyLinkSteps> self = weak_.get();
  const Ticket generation = clock_.begin();
  // A repeated key finds its earlier id, so a retry after a lost answer carries the same request
  // id as the first attempt.
  auto stored = requestIds_.find(key);
  if (stored == requestIds_.end()) stored = requestIds_.emplace(key, hooks_.newRequestId()).first;
  // Copied because the map can change while the coroutine waits, for example through
  // dropRequestIds or dispose.
  const std::string requestId = stored->second;
  busy_ = true;
  // Clears the text but not uncertain_, so during a retry the feedback still shows the uncertain
  // message.
  message_.reset();
  if (hooks_.changed) hooks_.changed();

  if (mfa) {
    bool verified = false;
    try {
      // Without a step-up hook the check counts as failed, so the action does not run.
      kit::Future<bool> check = hooks_.stepUp ? hooks_.stepUp() : kit::Future<bool>::ready(false);
      verified = co_await std::move(check);
    } catch (...) {
      verified = false;
    }
    if (self.get() == nullptr) co_return false;
    if (!verified || !stillOurs(generation)) {
      // A refused check frees the steps again but leaves an earlier uncertain outcome and its
      // retry in place. If the ticket is no longer ours, busy_ belongs to someone else and is not
      // touched.
      if (stillOurs(generation)) {
        busy_ = false;
        if (hooks_.changed) hooks_.changed();
      }
      co_return false;
    }
  }

  std::exception_ptr failure;
  try {
    kit::Future<void> call = action(requestId);
    co_await std::move(call);
  } catch (...) {
    failure = std::current_exception();
  }
  // The weak reference must be tested before stillOurs, which uses the object itself.
  if (self.get() == nullptr || !stillOurs(generation)) co_return false;
  busy_ = false;
  if (!failure) {
    uncertain_ = false;
    uncertainKey_.reset();
    retry_ = nullptr;
    if (hooks_.changed) hooks_.changed();
    co_return true;
  }
  const PartyProfileLinkFailureKind kind = partyLinkFailureKindOf(failure);
  // Any definite failure, such as a conflict, lifts the block on other keys; an unconfirmed one
  // sets it for this key.
  uncertain_ = kind == PartyProfileLinkFailureKind::unconfirmed;
  if (uncertain_) {
    uncertainKey_ = key;
  } else {
    uncertainKey_.reset();
  }
  message_ = partyLinkFailureMessageKey(kind);
  if (hooks_.changed) hooks_.changed();
  co_return false;
}

void PartyLinkSteps::watchDeadline(std::optional<kit::DateTime> deadline) {
  // Only one deadline is watched at a time, so passing no value simply stops the watch.
  deadline_.cancel();
  if (!deadline) return;
  kit::Duration delay = *deadline - partyLinkNow();
  // A deadline already past still gives one refresh, through the timer and not inside this call,
  // so it is not raised in the middle of a build.
  if (delay < kit::Duration::zero()) delay = kit::Duration::zero();
  // Holds a bare this, so dispose must cancel the timer before the object goes.
  deadline_ = kit::Timer::oneShot(delay, [this] {
    if (current() && hooks_.changed) hooks_.changed();
  });
}

std::string partyLinkDate(std::string_view languageCode, const kit::DateTime& time) {
  return registryDate(languageCode, time);
}

ui::WidgetPtr partyLinkColumn(std::vector<ui::WidgetPtr> children, double gap) {
  ui::WidgetList spaced = ui::withVerticalGaps(std::move(children), gap);
  return ui::make<ui::Column>(std::move(spaced),
                              ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = ui::MainAxisSize::min});
}

ui::WidgetPtr partyLinkErrorText(ui::BuildContext& context, std::string key, std::string text) {
  const material::ThemeData& theme = material::Theme::of(context);
  ui::TextStyle style = theme.textTheme.bodyMedium;
  style.color = theme.colorScheme.error;
  return ui::keyed<ui::Text>(ui::Key(std::move(key)), std::move(text), ui::TextOptions{.style = style});
}

// The hooks keep a reference to the screen, so the screen must outlive the steps that hold them.
// The mounted check covers changes that arrive after it has left the tree.
PartyLinkSteps::Hooks partyLinkScreenHooks(ui::StateBase& screen, std::function<bool()> current) {
  return {.current = std::move(current),
          .changed =
              [&screen] {
                if (screen.mounted()) screen.setState();
              },
          .stepUp =
              [&screen] {
                // Read at the moment of the check and not when the hooks are built, so the
                // provider's current value is used.
                PartyProfileLinkStepUp stepUp =
                    ui::providerContainerOf(screen.context()).read(partyProfileLinkVerificationProvider);
                return stepUp(screen.context());
              }};
}

std::vector<ui::WidgetPtr> partyLinkOpeningLines(const PartiesTexts& strings, const PartyLinkSteps& steps) {
  ui::WidgetList lines{ui::make<ui::Text>(std::string(strings.text("partyLinkScope")))};
  if (steps.busy()) lines.push_back(ui::keyed<material::LinearProgressIndicator>(ui::Key("party-link-busy")));
  lines.push_back(partyLinkFeedback(strings, steps));
  return lines;
}

ui::WidgetPtr partyLinkFeedback(const PartiesTexts& strings, const PartyLinkSteps& steps) {
  ui::WidgetList lines;
  // The message is empty while an uncertain write is being repeated, hence the fallback text.
  if (steps.message() || steps.uncertain()) {
    lines.push_back(
        ui::keyed<ui::Text>(ui::Key("party-link-message"),
                            std::string(strings.text(steps.message().value_or("partyLinkUncertain")))));
  }
  if (steps.uncertain() && steps.uncertainLabel()) {
    lines.push_back(ui::keyed<ui::Text>(ui::Key("party-link-uncertain-label"),
                                        std::string(strings.text(*steps.uncertainLabel()))));
  }
  if (steps.uncertain() && steps.hasRetry()) {
    std::function<void()> onPressed;
    // While busy the callback stays empty, so the button is visible but cannot start a second
    // attempt. The lambda refers to steps, which must therefore live as long as the widget.
    if (!steps.busy()) onPressed = [&steps] { steps.retry(); };
    lines.push_back(
        ui::make<ui::Align>(ui::keyed<AppButton>(ui::Key("party-link-retry-same"),
                                                 std::string(strings.text("partyLinkRetrySame")),
                                                 AppButtonOptions{.onPressed = std::move(onPressed),
                                                                  .icon = "refresh",
                                                                  .variant = AppButtonVariant::secondary}),
                            ui::Alignment::centerLeft()));
  }
  if (lines.empty()) return ui::SizedBox::shrink();
  return ui::make<ui::Column>(std::move(lines),
                              ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = ui::MainAxisSize::min});
}

kit::Future<std::optional<bool>> askPartyQuestion(ui::BuildContext& context, std::string titleKey,
                                                  std::string bodyKey, PartyQuestionKeys keys,
                                                  std::function<bool(ui::WidgetRef&)> contextMatches) {
  // All texts are resolved before the dialog opens and captured by value, because the builder can
  // run after this call has returned and the caller's context may be gone.
  const PartiesTexts strings = PartiesTexts::of(context);
  const std::string title(strings.text(titleKey));
  const std::string body(strings.text(bodyKey));
  const std::string cancel(strings.text("cancel"));
  material::Route::Builder builder = [title, body, cancel, keys,
                                      contextMatches](ui::BuildContext&) -> ui::WidgetPtr {
    // The inner builder supplies a context within the dialog, and the buttons use that one to
    // close it. The confirm button repeats the title as its label.
    ui::WidgetPtr dialog = ui::make<ui::Builder>([title, body, cancel,
                                                  keys](ui::BuildContext& inner) -> ui::WidgetPtr {
      return ui::make<material::AlertDialog>(material::AlertDialogOptions{
          .title = title,
          .contentText = body,
          .actions =
              {ui::keyed<AppButton>(
                   ui::Key(keys.cancel), cancel,
                   AppButtonOptions{.onPressed = [&inner] { material::Navigator::of(inner).pop(false); },
                                    .variant = AppButtonVariant::ghost}),
               ui::keyed<AppButton>(
                   ui::Key(keys.confirm), title,
                   AppButtonOptions{.onPressed = [&inner] { material::Navigator::of(inner).pop(true); }})},
          .layout = {.width = 480, .semanticsIdentifier = keys.dialog}});
    });
    // The guard's close result is false, the same as the cancel button's, so callers treat a
    // dialog closed by the guard as a refusal.
    return ui::make<shared::dialogs::DialogContextGuard>(
        std::move(dialog), shared::dialogs::DialogContextGuardOptions{.contextMatches = contextMatches,
                                                                      .closeResult = std::any(false)});
  };
  return material::showDialog<bool>(context, std::move(builder));
}

kit::Future<bool> partyLinkConfirm(ui::BuildContext& context, PartyLinkSteps& steps, std::string labelKey,
                                   std::function<bool(ui::WidgetRef&)> contextMatches) {
  if (steps.busy() || !steps.current()) co_return false;
  // Takes the latest ticket without starting a new one. A write begun while the dialog is open
  // moves the clock on, and the answer then no longer counts.
  const PartyLinkSteps::Ticket generation = steps.latest();
  kit::WeakRef<PartyLinkSteps> self = steps.weak();
  PartyQuestionKeys keys{"party-link-confirm-cancel", "party-link-confirm-yes", "party-link-confirm"};
  kit::Future<std::optional<bool>> dialog = askPartyQuestion(
      context, std::move(labelKey), "partyLinkConfirmDecision", std::move(keys), std::move(contextMatches));
  const std::optional<bool> answer = co_await std::move(dialog);
  PartyLinkSteps* alive = self.get();
  // A dismissed dialog gives an empty answer, which is not equal to true and so counts as no. Even
  // a yes is dropped if the steps are gone or the ticket is out of date.
  co_return alive != nullptr&& answer == true && alive->stillOurs(generation);
}

}  // namespace talvaris::parties
