// The custody panel: the claim of one person card as the custodian sees it, with issue, copy and the
// three decisions over the shared link steps.
#include "src/modules/parties/ui/party_profile_custody_panel.h"

#include <memory>
#include <optional>
#include <string>

#include "kit/async/helpers.h"
#include "kit/os/clipboard.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_binding_scope.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// Ties the owner's options to the session epoch and organization snapshot they were built under;
// the state checks itself against that scope after waits and before drawing.
struct CustodyBinding {
  PartyProfileCustodyPanelOptions options;
  PartyScreenContext scope;
};

// Declared ahead because the alias names the state, while the state's base class in turn names the
// alias.
class CustodyScopeState;
using CustodyScope = PartyBindingScope<CustodyBinding, CustodyScopeState>;

// Draws from access_, which load() fills. issue() and decide() send their writes through steps_
// and, except after an approval, a successful write ends in another load(), so the claim on screen
// comes from the directory and not from the write's own answer.
class CustodyScopeState final : public PartyBindingState<CustodyScope> {
 public:
  void initState() override {
    // Must come before load(), which takes a ticket from steps_ straight away.
    steps_ = std::make_unique<PartyLinkSteps>(partyLinkScreenHooks(*this, [this] { return isCurrent(); }));
    kit::spawn(load());
  }

  void dispose() override {
    code_.reset();
    steps_->dispose();
  }

  // Nothing is drawn once the binding is no longer current.
  ui::WidgetPtr build(ui::BuildContext& context) override {
    if (!isCurrent()) return ui::SizedBox::shrink();
    const PartyLinkSteps& steps = *steps_;
    // Hidden only after an answer arrived that offers neither a claim nor the right to issue.
    // While loading or after a failed load access_ is empty and the reload button stays; an
    // uncertain write also keeps the panel, so its retry remains reachable.
    if (access_ && !access_->canIssue && !access_->claim && !steps.uncertain()) return ui::SizedBox::shrink();
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const PartyProfileCustodyPanelOptions& options = widget().binding.options;
    const kit::DateTime now = partyLinkNow();
    // The conditional yields a temporary copy whose life the reference extends to the end of
    // build, so claim is valid even when access_ is empty.
    const std::optional<PartyProfileLink>& claim = access_ ? access_->claim : std::nullopt;
    const bool live = partyProfileLinkLive(claim, now);
    // Stricter than not being busy: a write whose outcome is unknown blocks new decisions, while
    // reload below needs only that nothing is running.
    const bool idle = !steps.busy() && !steps.uncertain();
    const std::string& language = strings.languageCode();

    ui::WidgetList lines = partyLinkOpeningLines(strings, steps);

    ui::WidgetList buttons;
    buttons.push_back(ui::keyed<AppButton>(
        ui::Key("party-link-reload"), text("retry"),
        AppButtonOptions{.onPressed = steps.busy() ? std::function<void()>() : [this] { kit::spawn(load()); },
                         .icon = "refresh",
                         .variant = AppButtonVariant::secondary}));
    // A claim that is no longer live doesn't stand in the way of a new one. In read-only mode the
    // button is still shown, but with an empty callback.
    if (access_ && access_->canIssue && !live) {
      std::function<void()> onIssue;
      if (idle && !options.readOnly) onIssue = [this] { kit::spawn(issue()); };
      buttons.push_back(
          ui::keyed<AppButton>(ui::Key("party-link-issue"), text("partyLinkIssue"),
                               AppButtonOptions{.onPressed = onIssue, .icon = "verified_user"}));
    }
    lines.push_back(ui::make<ui::Wrap>(std::move(buttons), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));

    if (claim) {
      lines.push_back(
          ui::keyed<ui::Text>(ui::Key("party-link-status"), text(partyProfileLinkStatusKey(*claim, now)),
                              ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
      lines.push_back(ui::make<ui::Text>(text("partyLinkIssuedUntil") + ": " +
                                         partyLinkDate(language, claim->issuedExpiresAt)));
      if (claim->consentExpiresAt) {
        lines.push_back(ui::make<ui::Text>(text("partyLinkConsentUntil") + ": " +
                                           partyLinkDate(language, *claim->consentExpiresAt)));
      }
      // The code can be handed on only while the claim is issued and live. code_ is set only by an
      // issue made in this very state, so a claim found by loading alone gets the note that its
      // code is lost.
      if (claim->state == PartyProfileLinkState::issued && live) {
        if (code_) {
          lines.push_back(ui::make<ui::Text>(text("partyLinkCodeReady")));
          lines.push_back(ui::make<ui::Align>(
              ui::keyed<AppButton>(
                  ui::Key("party-link-copy"), text("partyLinkCopy"),
                  AppButtonOptions{.onPressed = steps.busy() ? std::function<void()>() : [this] { copy(); },
                                   .icon = "content_copy",
                                   .variant = AppButtonVariant::secondary}),
              ui::Alignment::centerLeft()));
        } else {
          lines.push_back(ui::keyed<ui::Text>(ui::Key("party-link-code-lost"), text("partyLinkCodeLost")));
        }
      }
      if (claim->recipient) {
        lines.push_back(ui::make<ui::Text>(text("partyLinkAccountBefore")));
        lines.push_back(ui::make<PartyCard>(*claim->recipient));
      }
      // A claim implies a loaded access_, so it can be dereferenced here without another check.
      if (access_->canApprove && live) {
        std::function<void(std::optional<bool>)> onCheck;
        if (idle && !options.readOnly) {
          // The checkbox may report no value; comparing with true turns that into unticked.
          onCheck = [this](std::optional<bool> value) { setState([&] { samePerson_ = value == true; }); };
        }
        lines.push_back(ui::keyed<material::CheckboxListTile>(
            ui::Key("party-link-same-person"), text("partyLinkSamePerson"),
            material::CheckboxOptions{.value = samePerson_, .onChanged = onCheck}));
        std::function<void()> onApprove;
        // Approval needs the tick as well as an idle, writable panel. decide() repeats these
        // conditions.
        if (idle && !options.readOnly && samePerson_) onApprove = [this] { kit::spawn(decide("approve")); };
        lines.push_back(ui::make<ui::Align>(
            ui::keyed<AppButton>(ui::Key("party-link-approve"), text("partyLinkApprove"),
                                 AppButtonOptions{.onPressed = onApprove, .icon = "verified_user"}),
            ui::Alignment::centerLeft()));
      }
      // Cancel and reject depend on neither read-only mode nor liveness, in line with decide(),
      // which tests those for approval alone.
      if (access_->canCancel) {
        ui::WidgetList decisions;
        decisions.push_back(
            ui::keyed<AppButton>(ui::Key("party-link-cancel"), text("partyLinkCancel"),
                                 AppButtonOptions{.onPressed = idle ? [this] { kit::spawn(decide("cancel")); }
                                                                    : std::function<void()>(),
                                                  .variant = AppButtonVariant::secondary}));
        // Only a pending claim can be rejected; an issued one can just be cancelled.
        if (claim->state == PartyProfileLinkState::pending) {
          decisions.push_back(ui::keyed<AppButton>(
              ui::Key("party-link-reject"), text("partyLinkReject"),
              AppButtonOptions{
                  .onPressed = idle ? [this] { kit::spawn(decide("reject")); } : std::function<void()>(),
                  .variant = AppButtonVariant::secondary}));
        }
        lines.push_back(
            ui::make<ui::Wrap>(std::move(decisions), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
      }
    }
    return partyLinkColumn(std::move(lines));
  }

  // For tests: the request ids the panel holds.
  const PartyLinkSteps& steps() const { return *steps_; }

 private:
  // Clears the old answer, asks the directory again and applies the reply only if its ticket is
  // still the current one, so of two overlapping loads the later one wins.
  kit::Future<void> load() {
    // Taken before the wait, since the state can be destroyed while the request is out.
    kit::WeakRef<CustodyScopeState> self = weak_.get();
    const CustodyBinding& b = widget().binding;
    // The party and organization are copied because the binding reference may not outlast the
    // wait.
    const PartyId party = b.options.party.ref.id();
    const std::string partyId = party.value();
    const std::optional<OrganizationId> organization = b.options.organizationId;
    // Remembers which claim was known before this load, preferring the one on screen over the last
    // one issued here.
    std::optional<PartyClaimId> remembered = issuedClaimId_;
    if (access_ && access_->claim) remembered = access_->claim->claimId;
    const PartyLinkSteps::Ticket generation = steps_->begin();
    steps_->setBusy(true);
    steps_->setMessage(std::nullopt);
    // Without access_ the claim and its buttons vanish during the load, so nobody decides on stale
    // data.
    access_.reset();
    // A fresh load asks for the tick again, except while a write is uncertain and may still be
    // retried.
    if (!steps_->uncertain()) samePerson_ = false;
    setState();
    std::optional<PartyProfileLinkAccess> access;
    std::exception_ptr failure;
    try {
      std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
      access = co_await directory->profileLinkAccess(organization, party);
    } catch (...) {
      failure = std::current_exception();
    }
    // The order matters: steps_ belongs to this object and may be touched only once self is known
    // to be alive.
    if (self.get() == nullptr || !steps_->stillOurs(generation)) co_return;
    if (access) {
      access_ = std::move(access);
      const std::optional<PartyProfileLink>& claim = access_->claim;
      // A known claim has disappeared. Its request ids are dropped by prefix, because the next
      // issue for party P at revision 4 would again use the key "issue:P:4:new" and must not pick
      // up the old request. An uncertain write keeps its ids for the retry.
      if (!claim && remembered && !steps_->uncertain()) {
        steps_->dropRequestIds("issue:" + partyId + ":");
        issuedClaimId_.reset();
      }
      const std::optional<PartyClaimId> shownId =
          claim ? std::optional<PartyClaimId>(claim->claimId) : std::nullopt;
      // The code belongs to one claim. If claim A was issued here and the directory now shows B,
      // or none, the code is discarded; if it still shows A, the code survives the reload.
      if (shownId != issuedClaimId_) code_.reset();
      // The deadline watched follows the state: the issue expiry for an issued claim, otherwise
      // the consent expiry, which may be unset.
      if (!claim) {
        steps_->watchDeadline(std::nullopt);
      } else if (claim->state == PartyProfileLinkState::issued) {
        steps_->watchDeadline(claim->issuedExpiresAt);
      } else {
        steps_->watchDeadline(claim->consentExpiresAt);
      }
    } else {
      // Only an unavailable card is reported to the owner as a denial; every failure leaves the
      // load message.
      if (partyLinkFailureKindOf(failure) == PartyProfileLinkFailureKind::unavailable &&
          widget().binding.options.onDenied) {
        widget().binding.options.onDenied();
      }
      steps_->setMessage("partyLinkLoadFailed");
    }
    steps_->setBusy(false);
    setState();
  }

  // Returns a copy, so callers can keep the claim across a load that resets access_.
  std::optional<PartyProfileLink> shownClaim() const { return access_ ? access_->claim : std::nullopt; }

  // Repeats the button's conditions with the current time, as a claim may have changed since the
  // panel was drawn.
  kit::Future<void> issue() {
    const PartyProfileCustodyPanelOptions& options = widget().binding.options;
    if (steps_->uncertain() || options.readOnly || !access_ || !access_->canIssue ||
        partyProfileLinkLive(shownClaim(), partyLinkNow())) {
      co_return;
    }
    const std::optional<PartyProfileLink> claim = shownClaim();
    // The key names what is being replaced: party P at revision 4 gives "issue:P:4:new" without a
    // claim and "issue:P:4:C" when claim C has run out. A retry reuses the same key.
    const std::string key = "issue:" + options.party.ref.id().value() + ":" +
                            std::to_string(options.party.ref.revision()) + ":" +
                            (claim ? claim->claimId.value() : std::string("new"));
    co_await attemptIssue(key);
  }

  // Also the entry point for the retry, which passes the original key and skips the checks in
  // issue().
  kit::Future<void> attemptIssue(std::string key) {
    kit::WeakRef<CustodyScopeState> self = weak_.get();
    // Registered before the write, so a retry is at hand whatever way the write ends.
    steps_->offerRetry("partyLinkIssue", [this, key] { kit::spawn(attemptIssue(key)); });
    const PartyProfileCustodyPanelOptions options = widget().binding.options;
    // write() reports only success, so the answer travels through this shared slot, which the
    // action keeps alive for as long as it needs it.
    auto result = std::make_shared<std::optional<PartyProfileLinkIssue>>();
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    // Captures its data by value and not this, so a running request doesn't depend on the state.
    std::function<kit::Future<void>(std::string)> action =
        [directory, options, result](std::string requestId) -> kit::Future<void> {
      *result = co_await directory->issueProfileLink(options.organizationId, options.party.ref,
                                                     std::move(requestId));
    };
    const bool done = co_await steps_->write(key, std::move(action), true);
    if (self.get() == nullptr || !isCurrent()) co_return;
    if (done && *result) {
      // The code and the claim id are set before load(), which compares the id with the claim it
      // receives and would otherwise drop the new code.
      code_ = (*result)->token;
      issuedClaimId_ = (*result)->claim.claimId;
      co_await load();
      co_return;
    }
    if (!done) reportDenial();
  }

  // Recognizes a denial by the message the steps left behind. An uncertain outcome is not a
  // denial, so the owner isn't told.
  void reportDenial() {
    if (!steps_->uncertain() && steps_->message() == std::optional<std::string>("partyLinkUnavailable") &&
        widget().binding.options.onDenied) {
      widget().binding.options.onDenied();
    }
  }

  // Approval relies on the tick, whereas reject and cancel ask for confirmation first.
  kit::Future<void> decide(std::string decision) {
    kit::WeakRef<CustodyScopeState> self = weak_.get();
    // A copy, so the decision applies to the claim shown when the button was pressed, even if a
    // load replaces it while the dialog is open.
    const std::optional<PartyProfileLink> claim = shownClaim();
    if (steps_->uncertain() || !claim ||
        (claim->state != PartyProfileLinkState::issued && claim->state != PartyProfileLinkState::pending)) {
      co_return;
    }
    if (decision == "approve") {
      if (widget().binding.options.readOnly || !samePerson_ || !access_->canApprove ||
          !partyProfileLinkLive(claim, partyLinkNow())) {
        co_return;
      }
    } else {
      const std::string label = decision == "reject" ? "partyLinkReject" : "partyLinkCancel";
      // Holds the scope by value, so the dialog can test whether its context still applies without
      // reaching into this state.
      std::function<bool(ui::WidgetRef&)> matches = [scope = widget().binding.scope](ui::WidgetRef& ref) {
        return scope.watchedHolds(ref);
      };
      const bool confirmed = co_await partyLinkConfirm(context(), *steps_, label, std::move(matches));
      if (self.get() == nullptr || !confirmed) co_return;
    }
    // Claim C at revision 3 gives "decision:C:3:approve"; another revision or another decision
    // gets its own key.
    const std::string key =
        "decision:" + claim->claimId.value() + ":" + std::to_string(claim->revision) + ":" + decision;
    co_await attemptDecision(key, *claim, decision);
  }

  // The claim is passed by value so that a retry sends the same id and revision as the first
  // attempt, whatever the panel shows by then.
  kit::Future<void> attemptDecision(std::string key, PartyProfileLink claim, std::string decision) {
    kit::WeakRef<CustodyScopeState> self = weak_.get();
    const std::string label = decision == "approve"  ? "partyLinkApprove"
                              : decision == "reject" ? "partyLinkReject"
                                                     : "partyLinkCancel";
    steps_->offerRetry(label,
                       [this, key, claim, decision] { kit::spawn(attemptDecision(key, claim, decision)); });
    auto result = std::make_shared<std::optional<PartyProfileLink>>();
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    std::function<kit::Future<void>(std::string)> action =
        [directory, claim, decision, result](std::string requestId) -> kit::Future<void> {
      *result = co_await directory->decideProfileLink(claim.claimId, decision, claim.revision,
                                                      std::move(requestId));
    };
    const bool done = co_await steps_->write(key, std::move(action), decision == "approve");
    if (self.get() == nullptr || !isCurrent()) co_return;
    if (done && *result) {
      // Any successful decision ends the use of the code.
      code_.reset();
      // After an approval the owner is notified and no reload follows; other results are shown by
      // loading again.
      if ((*result)->state == PartyProfileLinkState::approved) {
        if (widget().binding.options.onChanged) widget().binding.options.onChanged();
        co_return;
      }
      co_await load();
      co_return;
    }
    if (!done) reportDenial();
  }

  // Liveness is tested again at the tap, because the link can expire after the button was drawn.
  void copy() {
    if (!code_ || !isCurrent() || !partyProfileLinkLive(shownClaim(), partyLinkNow())) return;
    std::shared_ptr<kit::Clipboard> clipboard = ref().read(appClipboardProvider);
    // The text is fetched before the clipboard wait, while the context is known to be current.
    const std::string message(PartiesTexts::of(context()).text("partyLinkCopyDone"));
    kit::spawn(copyCode(std::move(clipboard), *code_, message));
  }

  // Takes the code by value, since code_ may be reset while the clipboard is working.
  kit::Future<void> copyCode(std::shared_ptr<kit::Clipboard> clipboard, std::string code,
                             std::string message) {
    kit::WeakRef<CustodyScopeState> self = weak_.get();
    co_await clipboard->setText(std::move(code));
    if (self.get() == nullptr || !isCurrent()) co_return;
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = std::move(message)});
  }

  // Null until initState() creates it, so steps() may not be called earlier.
  std::unique_ptr<PartyLinkSteps> steps_;
  std::optional<PartyProfileLinkAccess> access_;
  // Held only in memory; a new state starts without it.
  std::optional<std::string> code_;
  // The claim code_ belongs to. It can outlast the code, for load() also uses it to notice that a
  // claim has gone.
  std::optional<PartyClaimId> issuedClaimId_;
  bool samePerson_ = false;
  // Declared last and so destroyed first, which invalidates the weak references before the other
  // members go.
  kit::WeakFactory<CustodyScopeState> weak_{this};
};

}  // namespace

ui::WidgetPtr PartyProfileCustodyPanel::build(ui::BuildContext& context, ui::WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // A snapshot without a fingerprint never matches, so the panel stays hidden until the
  // organization is known.
  const bool ours = snapshot.fingerprint && snapshot.fingerprint->organizationId == options.organizationId;
  // Only person cards not yet linked to an account have a claim to manage.
  if (!ours || options.party.kind != PartyKind::person || options.party.accountLinked) {
    return ui::SizedBox::shrink();
  }
  // Every part that should start the panel afresh is in the key: card id, revision, context, epoch
  // and read-only mode. A new revision thus gets a new state, and a code held by the old one is
  // gone.
  const std::string key = "party-custody|" + options.party.ref.id().value() + "#" +
                          std::to_string(options.party.ref.revision()) + "|" +
                          partyContextKey(snapshot, epoch) + (options.readOnly ? "|ro" : "|rw");
  const PartiesTexts strings = PartiesTexts::of(context);
  // maintainState matters because the code lives only in the scope's state and couldn't be fetched
  // again if collapsing the tile discarded it.
  return ui::keyed<material::ExpansionTile>(
      ui::Key("party-link-panel"), std::string(strings.text("partyLinkTitle")),
      ui::WidgetList{ui::keyed<CustodyScope>(ui::Key(key), CustodyBinding{options, {{epoch, snapshot}}})},
      material::ExpansionTileOptions{.initiallyExpanded = true, .maintainState = true});
}

}  // namespace talvaris::parties
