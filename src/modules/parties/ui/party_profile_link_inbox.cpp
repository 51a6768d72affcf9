// The profile-link inbox: review of a linking code, the consent, and the page of the person's requests
// over the shared link steps.
#include "src/modules/parties/ui/party_profile_link_inbox.h"

#include <memory>
#include <optional>
#include <string>

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_binding_scope.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// Lets a person check a linking code, consent to the link, and page through and cancel their own
// requests. The outer widget builds a key from profile, organization context and session epoch, so
// a change in one of them starts a new scope state with nothing carried over. Reads take a ticket
// from the shared steps and drop their answer if the ticket is no longer current. Writes first
// register a retry, then run through the steps, and reload the list on success. The build method
// derives what is allowed from busy, uncertain, the preview and the clock.
struct InboxBinding {
  std::function<void()> onRefreshAccount;
  PartyScreenContext scope;  // with the person's profile
};

// Declared ahead because the scope type names its state as a template argument, while the state in
// turn derives from a base that names the scope.
class InboxScopeState;
using InboxScope = PartyBindingScope<InboxBinding, InboxScopeState>;

// Holds one review and one page of requests at a time. While a preview exists the code field is
// locked, so the preview, the tick and the text in the field belong together.
class InboxScopeState final : public PartyBindingState<InboxScope> {
 public:
  // The steps must exist before load() is started, since load() takes its ticket from them
  // straight away.
  void initState() override {
    steps_ = std::make_unique<PartyLinkSteps>(partyLinkScreenHooks(*this, [this] { return isCurrent(); }));
    code_ = std::make_shared<ui::TextEditingController>();
    kit::spawn(load());
  }

  // The steps are told to stop but stay allocated until the state itself is destroyed. Coroutines
  // that resume later check their weak reference before they use them.
  void dispose() override {
    steps_->dispose();
    code_.reset();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    // Shows nothing once the session or context has moved on, so data of the old scope is not
    // drawn in the meantime.
    if (!isCurrent()) return ui::SizedBox::shrink();
    const PartyLinkSteps& steps = *steps_;
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    // Read once per build, so the preview and the request cards judge deadlines by the same
    // moment.
    const kit::DateTime now = partyLinkNow();
    // New writes and reviews need both: nothing running and no earlier write in doubt. Plain
    // reloads further down ask only for not busy.
    const bool idle = !steps.busy() && !steps.uncertain();
    const std::string trimmed(kit::text::trim(code_->text()));

    ui::WidgetList lines = partyLinkOpeningLines(strings, steps);
    if (consentSaved_) {
      lines.push_back(
          ui::keyed<ui::Text>(ui::Key("party-link-consent-saved"), text("partyLinkConsentSaved")));
    }
    // The field is locked while a preview is shown, because submit() reads the code from it again
    // and must send the one that was reviewed. An edit removes the saved notice and redraws, which
    // also re-evaluates the review button. The limit of 68 fits a code of the form used in the
    // tests: 4 characters of prefix and 64 after it.
    lines.push_back(ui::keyed<material::TextField>(
        ui::Key("party-profile-link-code"),
        material::TextFieldOptions{
            .controller = code_,
            .decoration = {.labelText = text("partyLinkCode")},
            .obscureText = true,
            .enabled = idle && !preview_,
            .maxLength = 68,
            .onChanged = [this](const std::string&) { setState([this] { consentSaved_ = false; }); },
            .semanticsIdentifier = "party-profile-link-code"}));
    ui::WidgetList buttons;
    std::function<void()> onReview;
    // The handler stays empty unless the trimmed text has the form of a linking code, so a
    // half-typed code is not sent for review.
    if (idle && !preview_ && isPartyLinkingCode(trimmed)) onReview = [this] { kit::spawn(review()); };
    buttons.push_back(ui::keyed<AppButton>(ui::Key("party-profile-link-review"), text("partyLinkPreview"),
                                           AppButtonOptions{.onPressed = onReview, .icon = "search"}));
    if (preview_) {
      std::function<void()> onReset;
      if (idle) {
        // Dropping the preview unlocks the field again. The typed code stays in it, and the
        // consent goes because it was given for that preview.
        onReset = [this] {
          setState([this] {
            preview_.reset();
            consent_ = false;
          });
        };
      }
      buttons.push_back(ui::keyed<AppButton>(
          ui::Key("party-profile-link-reset"), text("partyLinkReset"),
          AppButtonOptions{.onPressed = onReset, .variant = AppButtonVariant::secondary}));
    }
    lines.push_back(ui::make<ui::Wrap>(std::move(buttons), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));

    if (preview_) {
      lines.push_back(
          ui::make<ui::Text>(text("partyLinkTarget"),
                             ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
      // Shows the card to be linked and, below it, the person's own card, so both sides can be
      // compared before consenting.
      lines.push_back(ui::make<PartyCard>(preview_->claim.party));
      lines.push_back(
          ui::make<ui::Text>(text("partyLinkMyAccount"),
                             ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
      lines.push_back(ui::make<PartyCard>(preview_->accountParty));
      // There are three outcomes: an ineligible preview shows the conflict, an eligible live one
      // shows the consent, and an eligible one past its deadline shows just the two cards.
      if (!preview_->eligible) {
        lines.push_back(
            partyLinkErrorText(context, "party-profile-link-conflict", text("partyLinkConflict")));
      } else if (partyProfileLinkLive(preview_->claim, now)) {
        std::function<void(std::optional<bool>)> onConsent;
        if (idle)
          onConsent = [this](std::optional<bool> value) { setState([&] { consent_ = value == true; }); };
        lines.push_back(ui::keyed<material::CheckboxListTile>(
            ui::Key("party-profile-link-consent"), text("partyLinkConsent"),
            material::CheckboxOptions{.value = consent_, .onChanged = onConsent}));
        std::function<void()> onSubmit;
        // Without the tick the submit button has no handler, even when everything else would allow
        // it.
        if (idle && consent_) onSubmit = [this] { kit::spawn(submit()); };
        lines.push_back(ui::make<ui::Align>(
            ui::keyed<AppButton>(ui::Key("party-profile-link-submit"), text("partyLinkSubmit"),
                                 AppButtonOptions{.onPressed = onSubmit, .icon = "verified_user"}),
            ui::Alignment::centerLeft()));
      }
    }

    lines.push_back(ui::make<material::Divider>());
    lines.push_back(
        ui::make<ui::Text>(text("partyLinkHistory"),
                           ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
    // Depends on busy alone, so the list can still be refreshed while a write is uncertain.
    lines.push_back(ui::make<ui::Align>(
        ui::keyed<AppButton>(ui::Key("party-profile-link-reload"), text("retry"),
                             AppButtonOptions{.onPressed = steps.busy() ? std::function<void()>()
                                                                        : [this] { kit::spawn(load()); },
                                              .icon = "refresh",
                                              .variant = AppButtonVariant::secondary,
                                              .size = AppButtonSize::small}),
        ui::Alignment::centerLeft()));
    // There is no page during a load or after a failed one. The note about having no requests
    // therefore appears only when a page was really received and was empty.
    if (page_) {
      if (page_->claims.empty()) {
        lines.push_back(ui::keyed<ui::Text>(ui::Key("party-profile-link-none"), text("partyLinkNoRequests")));
      }
      for (const PartyProfileLink& claim : page_->claims)
        lines.push_back(requestCard(strings, claim, now, idle));
      ui::WidgetList paging;
      // A set cursor means that the list is past its first page, which is the only case where
      // going back to the start makes sense.
      if (cursor_) {
        paging.push_back(ui::keyed<AppButton>(
            ui::Key("party-profile-link-first-page"), text("customerFirstPage"),
            AppButtonOptions{.onPressed = steps.busy() ? std::function<void()>()
                                                       : [this] {
                                                           // Cleared before load() is started, because load()
                                                           // copies the cursor at its beginning.
                                                           cursor_.reset();
                                                           kit::spawn(load());
                                                         },
                             .variant = AppButtonVariant::ghost}));
      }
      // Needs both the flag and the id: without an id the next load would have no cursor and would
      // fetch the first page again.
      if (page_->hasMore && page_->nextId) {
        paging.push_back(ui::keyed<AppButton>(
            ui::Key("party-profile-link-next-page"), text("customerNextPage"),
            AppButtonOptions{.onPressed = steps.busy() ? std::function<void()>()
                                                       : [this] {
                                                           // Taken from the page before load() runs, since
                                                           // load() discards the page.
                                                           cursor_ = page_->nextId;
                                                           kit::spawn(load());
                                                         },
                             .variant = AppButtonVariant::ghost}));
      }
      if (!paging.empty())
        lines.push_back(
            ui::make<ui::Wrap>(std::move(paging), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    }
    return partyLinkColumn(std::move(lines));
  }

 private:
  // Builds one card per claim. The claim id is part of the keys, so cards on the same page stay
  // distinct when the list changes.
  ui::WidgetPtr requestCard(const PartiesTexts& strings, const PartyProfileLink& claim,
                            const kit::DateTime& now, bool idle) {
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    ui::WidgetList lines{
        ui::keyed<ui::Text>(ui::Key("party-profile-link-status-" + claim.claimId.value()),
                            text(partyProfileLinkStatusKey(claim, now))),
        ui::make<ui::Text>(claim.party.displayName,
                           ui::TextOptions{.style = material::Theme::of(context()).textTheme.titleSmall}),
        ui::make<ui::Text>(claim.party.ref.id().value())};
    if (claim.consentExpiresAt) {
      lines.push_back(ui::make<ui::Text>(text("partyLinkConsentUntil") + ": " +
                                         partyLinkDate(strings.languageCode(), *claim.consentExpiresAt)));
    }
    // Only a pending request can be withdrawn here. This looks at the stored state and not at the
    // clock, unlike the status text above.
    if (claim.state == PartyProfileLinkState::pending) {
      std::function<void()> onCancel;
      // Captures a copy of the claim, because a reload discards the page that the reference points
      // into.
      if (idle) onCancel = [this, claim] { kit::spawn(cancel(claim)); };
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(ui::Key("party-profile-link-cancel-" + claim.claimId.value()),
                               text("partyLinkCancel"),
                               AppButtonOptions{.onPressed = onCancel,
                                                .variant = AppButtonVariant::secondary,
                                                .size = AppButtonSize::small}),
          ui::Alignment::centerLeft()));
    }
    // After approval the host's callback can bring the account up to date. It changes no request,
    // so it is held back only while something is running and not by an uncertain write.
    if (claim.state == PartyProfileLinkState::approved) {
      std::function<void()> onRefresh;
      if (!steps_->busy()) onRefresh = widget().binding.onRefreshAccount;
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(ui::Key("party-profile-link-refresh-" + claim.claimId.value()),
                               text("partyLinkRefreshAccount"),
                               AppButtonOptions{.onPressed = onRefresh,
                                                .icon = "refresh",
                                                .variant = AppButtonVariant::secondary,
                                                .size = AppButtonSize::small}),
          ui::Alignment::centerLeft()));
    }
    return ui::keyed<shared::controls::AppCard>(
        ui::Key("party-profile-link-request-" + claim.claimId.value()), partyLinkColumn(std::move(lines), 4));
  }

  // Fetches the page for the current cursor and replaces the list as a whole. The old page is
  // removed first, so a failure leaves a message and no outdated requests.
  kit::Future<void> load() {
    // The state can be destroyed while the directory is answering. The weak reference is the one
    // thing that may be looked at first after the wait.
    kit::WeakRef<InboxScopeState> self = weak_.get();
    const std::optional<PartyClaimId> cursor = cursor_;
    const PartyLinkSteps::Ticket generation = steps_->begin();
    steps_->setBusy(true);
    steps_->setMessage(std::nullopt);
    page_.reset();
    setState();
    std::optional<PartyProfileLinkPage> page;
    try {
      std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
      page = co_await directory->profileLinkRequests(cursor);
    } catch (...) {
      // Whatever was thrown ends as a missing page, which the code below treats as a failed load.
      page.reset();
    }
    // The order matters: steps_ is a member and may be read only once the state is known to exist.
    // A stale answer leaves busy, message and page as they are.
    if (self.get() == nullptr || !steps_->stillOurs(generation)) co_return;
    // One claim addressed to somebody else rejects the whole page: with nine own requests and one
    // foreign, none of the ten is shown. An empty page passes, as there is nothing in it to object
    // to.
    const bool foreign =
        page && std::any_of(page->claims.begin(), page->claims.end(),
                            [](const PartyProfileLink& claim) { return !claim.recipientIsMe; });
    if (page && !foreign) {
      page_ = std::move(page);
    } else {
      steps_->setMessage("partyLinkLoadFailed");
    }
    steps_->setBusy(false);
    setState();
  }

  // Repeats the checks of the button, because the state may have changed between drawing it and
  // running this. The code is copied before the wait, so the request does not depend on the field.
  kit::Future<void> review() {
    const std::string code(kit::text::trim(code_->text()));
    if (steps_->busy() || steps_->uncertain() || !isCurrent() || !isPartyLinkingCode(code)) co_return;
    kit::WeakRef<InboxScopeState> self = weak_.get();
    const PartyLinkSteps::Ticket generation = steps_->begin();
    steps_->setBusy(true);
    steps_->setMessage(std::nullopt);
    // An earlier preview and its consent go before the new request starts, so a failure cannot
    // leave a tick that belongs to another card.
    preview_.reset();
    consent_ = false;
    consentSaved_ = false;
    setState();
    std::optional<PartyProfileLinkPreview> preview;
    // Kept outside the catch block so that the failure is examined only after the check that this
    // answer is still wanted.
    std::exception_ptr failure;
    try {
      std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
      preview = co_await directory->previewProfileLink(code);
    } catch (...) {
      failure = std::current_exception();
    }
    if (self.get() == nullptr || !steps_->stillOurs(generation)) co_return;
    if (preview) {
      preview_ = std::move(preview);
      // The build compares the deadline with the clock only when it runs. Watching the deadline is
      // what takes the consent away when the time runs out without any input.
      steps_->watchDeadline(preview_->claim.issuedExpiresAt);
    } else {
      // A changed claim has its own message; all other failures, including errors that are not
      // link failures, are shown as unavailable.
      steps_->setMessage(partyLinkFailureKindOf(failure) == PartyProfileLinkFailureKind::changed
                             ? "partyLinkChanged"
                             : "partyLinkUnavailable");
    }
    steps_->setBusy(false);
    setState();
  }

  // Checks the deadline against the clock once more, since it may have passed after the last build
  // drew the button.
  kit::Future<void> submit() {
    if (steps_->uncertain() || !preview_ || !preview_->eligible || !consent_ ||
        !partyProfileLinkLive(preview_->claim, partyLinkNow())) {
      co_return;
    }
    const std::string code(kit::text::trim(code_->text()));
    co_await attemptConsent(*preview_, code);
  }

  // Separate from submit() because a retry has to get past the uncertain check there. Preview and
  // code are passed by value, so a repeat sends exactly what the person consented to, whatever the
  // screen shows by then.
  kit::Future<void> attemptConsent(PartyProfileLinkPreview preview, std::string code) {
    kit::WeakRef<InboxScopeState> self = weak_.get();
    // Registered before the write starts, so the retry is already in place if the answer gets
    // lost.
    steps_->offerRetry("partyLinkSubmit",
                       [this, preview, code] { kit::spawn(attemptConsent(preview, code)); });
    // Names the write by the claim and the revisions of both cards, for example request:c1:3:5 for
    // revisions 3 and 5. A retry from the same copies gives the same key, while a card that has
    // changed gives a different one.
    const std::string key = "request:" + preview.claim.claimId.value() + ":" +
                            std::to_string(preview.claim.party.ref.revision()) + ":" +
                            std::to_string(preview.accountParty.ref.revision());
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    // The request id is supplied by the steps, not made here. The captured values live in the
    // function object and not in the coroutine, so that object has to stay alive until the action
    // has finished.
    std::function<kit::Future<void>(std::string)> action =
        [directory, preview, code](std::string requestId) -> kit::Future<void> {
      co_await directory->requestProfileLink(preview.accountParty.ref, preview.claim.claimId,
                                             preview.claim.party.ref, std::move(requestId), code);
    };
    const bool done = co_await steps_->write(key, std::move(action), true);
    // If the write did not succeed, the code, preview and tick all stay as they were.
    if (self.get() == nullptr || !done || !isCurrent()) co_return;
    // The used code is wiped and the field unlocked. The saved notice is set last, and load() does
    // not touch it, so it remains visible over the reloaded list. No redraw is needed here because
    // load() begins with one.
    code_->setText("");
    preview_.reset();
    consent_ = false;
    consentSaved_ = true;
    co_await load();
  }

  // Takes the claim by value because it has to outlast the dialog, during which the page may be
  // replaced.
  kit::Future<void> cancel(PartyProfileLink claim) {
    kit::WeakRef<InboxScopeState> self = weak_.get();
    if (steps_->uncertain() || !claim.recipientIsMe || claim.state != PartyProfileLinkState::pending)
      co_return;
    // Captures a copy of the scope instead of this state, so the dialog can keep checking it even
    // if the state goes away.
    std::function<bool(ui::WidgetRef&)> matches = [scope = widget().binding.scope](ui::WidgetRef& ref) {
      return scope.watchedHolds(ref);
    };
    const bool confirmed =
        co_await partyLinkConfirm(context(), *steps_, "partyLinkCancel", std::move(matches));
    if (self.get() == nullptr || !confirmed) co_return;
    co_await attemptCancel(std::move(claim));
  }

  // Starts after the confirmation, so a retry repeats the request without asking the person again.
  kit::Future<void> attemptCancel(PartyProfileLink claim) {
    kit::WeakRef<InboxScopeState> self = weak_.get();
    steps_->offerRetry("partyLinkCancel", [this, claim] { kit::spawn(attemptCancel(claim)); });
    // Includes the revision, as in decision:c1:4:cancel, and the same revision goes to the
    // directory. A cancel of a later version of the claim is thus a different write.
    const std::string key =
        "decision:" + claim.claimId.value() + ":" + std::to_string(claim.revision) + ":cancel";
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    std::function<kit::Future<void>(std::string)> action =
        [directory, claim](std::string requestId) -> kit::Future<void> {
      co_await directory->decideProfileLink(claim.claimId, "cancel", claim.revision, std::move(requestId));
    };
    const bool done = co_await steps_->write(key, std::move(action), false);
    if (self.get() == nullptr || !done || !isCurrent()) co_return;
    // The claim in memory is not altered after a cancel; the new state comes from the reloaded
    // page.
    co_await load();
  }

  std::unique_ptr<PartyLinkSteps> steps_;
  // Shared because the text field receives the same controller.
  std::shared_ptr<ui::TextEditingController> code_;
  std::optional<PartyProfileLinkPreview> preview_;
  std::optional<PartyProfileLinkPage> page_;
  // Empty stands for the first page.
  std::optional<PartyClaimId> cursor_;
  bool consent_ = false;
  bool consentSaved_ = false;
  // Declared last and therefore destroyed first, so weak references are no longer valid by the
  // time the other members are torn down.
  kit::WeakFactory<InboxScopeState> weak_{this};
};

}  // namespace

// Watches user, context and epoch, so a change in one of them builds this again with a new key.
ui::WidgetPtr PartyProfileLinkInbox::build(ui::BuildContext& context, ui::WidgetRef& ref) const {
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The inbox belongs to one profile and shows nothing when nobody or somebody else is signed in.
  if (!user || user->id != profileId) return ui::SizedBox::shrink();
  // This key is what gives a changed session or context a fresh state; a part left out of it would
  // let a typed code or a consent survive that change.
  const std::string key = "party-inbox|" + profileId.value() + "|" + partyContextKey(snapshot, epoch);
  const PartiesTexts strings = PartiesTexts::of(context);
  // The tile's own key is constant, so only the scope inside is replaced when the context changes.
  return ui::keyed<material::ExpansionTile>(
      ui::Key("party-profile-link-inbox"), std::string(strings.text("partyLinkOwnTitle")),
      ui::WidgetList{ui::keyed<InboxScope>(ui::Key(key),
                                           InboxBinding{onRefreshAccount, {{epoch, snapshot}, profileId}})},
      material::ExpansionTileOptions{.initiallyExpanded = true, .maintainState = true});
}

}  // namespace talvaris::parties
