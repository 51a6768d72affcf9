// The steps both sides of a profile link share (the custody panel and the person's inbox): the
// currency check, the write with one request id per operation key (an unconfirmed outcome keeps it, so
// the retry sends the same id), the step-up before a write, the feedback block, the confirmation and
// the deadline watch that redraws when a claim runs out. Also the claim's liveness and status texts and
// the forms of the two codes handed between users.
//
//   PartyLinkSteps steps(partyLinkScreenHooks(*this, [this] { return isCurrent(); }));
//   steps.offerRetry("partyLinkIssue", [this] { kit::spawn(issue()); });
//   bool done = co_await steps.write("issue:" + id + ":1:new", action);
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/async/timer.h"
#include "kit/core/weak_ref.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"
#include "src/modules/parties/model/party_profile_link.h"

namespace talvaris {
struct ActiveOrganizationContextSnapshot;
}  // namespace talvaris

namespace talvaris::parties {

class PartiesTexts;

// The part of an element key that names the context a party screen was built for: the snapshot's epoch
// and fingerprint and the session auth epoch (ids only, never a code).
std::string partyContextKey(const ActiveOrganizationContextSnapshot& snapshot, int authEpoch);

// The multi-factor step-up before a profile-link write; true only when it succeeded. The composition
// root binds it to the identity dialog; until then it answers false, so nothing is sent unverified.
using PartyProfileLinkStepUp = std::function<kit::Future<bool>(kit::ui::BuildContext&)>;
extern const kit::Provider<PartyProfileLinkStepUp> partyProfileLinkVerificationProvider;

// Now on the event loop's wall clock (UTC).
kit::DateTime partyLinkNow();
// Issued: before issuedExpiresAt; pending: before consentExpiresAt; any other state or none: false.
bool partyProfileLinkLive(const std::optional<PartyProfileLink>& claim, const kit::DateTime& now);
// "partyLinkstate" + the state name; "partyLinkstateexpired" for an issued or pending claim not live.
std::string partyProfileLinkStatusKey(const PartyProfileLink& claim, const kit::DateTime& now);
// A linking code: "pc1_" and 64 lower-case hexadecimal digits.
bool isPartyLinkingCode(std::string_view code);
// A sharing code: 64 lower-case hexadecimal digits.
bool isPartySharingCode(std::string_view code);
// The message of a failed write: the refusal's own text, "partyLinkUncertain" for anything unconfirmed.
std::string partyLinkFailureMessageKey(PartyProfileLinkFailureKind kind);
// The failure kind of an error: a PartyProfileLinkFailure's own, `unconfirmed` for anything else.
PartyProfileLinkFailureKind partyLinkFailureKindOf(const std::exception_ptr& error);

class PartyLinkSteps {
 public:
  struct Hooks {
    std::function<bool()> current{};              // still shown and bound to the same context
    std::function<void()> changed{};              // redraw
    std::function<kit::Future<bool>()> stepUp{};  // the multi-factor check
    std::function<std::string()> newRequestId{};  // default: a random version-4 UUID
  };

  explicit PartyLinkSteps(Hooks hooks);
  ~PartyLinkSteps();
  PartyLinkSteps(const PartyLinkSteps&) = delete;
  PartyLinkSteps& operator=(const PartyLinkSteps&) = delete;

  bool current() const { return hooks_.current && hooks_.current(); }
  using Ticket = kit::RequestClock<>::Ticket;
  // Current and no newer load or write started since `ticket` was taken.
  bool stillOurs(const Ticket& ticket) const { return current() && clock_.isLatest(ticket); }

  // Runs `action` with the key's request id after the step-up (when `mfa`); true on success. Refused
  // (false, nothing sent) while busy, when not current, or while another key's outcome is uncertain.
  kit::Future<bool> write(std::string key, std::function<kit::Future<void>(std::string requestId)> action,
                          bool mfa = true);
  // What the feedback offers again while the outcome stays unconfirmed.
  void offerRetry(std::string labelKey, std::function<void()> retry);
  // A redraw at `deadline` (at once when it passed) while current; none: no watch.
  void watchDeadline(std::optional<kit::DateTime> deadline);
  // Forgets the retry and every request id, drops every running call and cancels the deadline timer.
  void dispose();

  // Starts a load or write: every earlier ticket turns stale.
  Ticket begin() { return clock_.begin(); }
  // The latest ticket, without starting anything.
  Ticket latest() const { return clock_.current(); }
  bool busy() const { return busy_; }
  void setBusy(bool busy) { busy_ = busy; }
  bool uncertain() const { return uncertain_; }
  const std::optional<std::string>& uncertainKey() const { return uncertainKey_; }
  const std::optional<std::string>& uncertainLabel() const { return uncertainLabel_; }
  bool hasRetry() const { return static_cast<bool>(retry_); }
  void retry() const {
    if (retry_) retry_();
  }
  const std::optional<std::string>& message() const { return message_; }
  void setMessage(std::optional<std::string> key) { message_ = std::move(key); }
  const std::map<std::string, std::string>& requestIds() const { return requestIds_; }
  // Drops the stored request ids whose key begins with `prefix`.
  void dropRequestIds(std::string_view prefix);
  bool deadlineWatched() const { return deadline_.isActive(); }
  kit::WeakRef<PartyLinkSteps> weak() const { return weak_.get(); }

 private:
  Hooks hooks_;
  std::map<std::string, std::string> requestIds_;
  bool busy_ = false;
  bool uncertain_ = false;
  std::optional<std::string> uncertainKey_;
  std::optional<std::string> uncertainLabel_;
  std::function<void()> retry_;
  std::optional<std::string> message_;
  kit::RequestClock<> clock_;
  kit::Timer deadline_;
  kit::WeakFactory<PartyLinkSteps> weak_{this};
};

// The hooks of a screen's steps: `current` as given, a redraw of `screen` while it is mounted, and the
// step-up bound in its provider scope, run in its context.
PartyLinkSteps::Hooks partyLinkScreenHooks(kit::ui::StateBase& screen, std::function<bool()> current);

// The date-time in local time, "yMMMd" then "Hm".
std::string partyLinkDate(std::string_view languageCode, const kit::DateTime& time);
// Children stacked with `gap` between them, stretched across, as small as they are.
kit::ui::WidgetPtr partyLinkColumn(std::vector<kit::ui::WidgetPtr> children, double gap = 8);
// The text in the theme's error colour.
kit::ui::WidgetPtr partyLinkErrorText(kit::ui::BuildContext& context, std::string key, std::string text);

// The feedback block: the message (or "partyLinkUncertain"), the unconfirmed operation's label and
// "partyLinkRetrySame" while uncertain. Empty when there is nothing to say.
kit::ui::WidgetPtr partyLinkFeedback(const PartiesTexts& strings, const PartyLinkSteps& steps);

// The first lines of a link panel: "partyLinkScope", the progress bar while busy, then the feedback.
std::vector<kit::ui::WidgetPtr> partyLinkOpeningLines(const PartiesTexts& strings,
                                                      const PartyLinkSteps& steps);

// The element keys of a question's two buttons and the dialog's semantics id.
struct PartyQuestionKeys {
  std::string cancel;
  std::string confirm;
  std::string dialog;
};

// A question in a dialog 480 wide: the title (also the confirm button's label), the body and "cancel".
// True for confirm, false for cancel and when `contextMatches` stops holding (the dialog closes then).
kit::Future<std::optional<bool>> askPartyQuestion(kit::ui::BuildContext& context, std::string titleKey,
                                                  std::string bodyKey, PartyQuestionKeys keys,
                                                  std::function<bool(kit::ui::WidgetRef&)> contextMatches);

// The confirmation of a decision: a dialog titled with the label, "partyLinkConfirmDecision", "cancel"
// and the label. True only when confirmed while the steps stay current with the same ticket.
kit::Future<bool> partyLinkConfirm(kit::ui::BuildContext& context, PartyLinkSteps& steps,
                                   std::string labelKey,
                                   std::function<bool(kit::ui::WidgetRef&)> contextMatches);

}  // namespace talvaris::parties
