// The sharing section of the personal account and the share acceptance.
#include "src/modules/parties/ui/party_sharing.h"
#include "kit/async/request_clock.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/helpers.h"
#include "kit/async/timer.h"
#include "kit/core/weak_ref.h"
#include "kit/os/clipboard.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/key.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_binding_scope.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/modules/parties/ui/party_profile_link_inbox.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// What one sharing section is bound to. The profile is stored beside the scope because the link
// inbox needs it by itself, while the scope is used to check that the context still holds.
struct SharingBinding {
  ProfileId profileId;
  PartyScreenContext scope;  // with the same profile
};

// Declared ahead because the alias below names the state class, while the state class in turn
// derives from a template that takes the alias.
class SharingScopeState;
using SharingScope = PartyBindingScope<SharingBinding, SharingScopeState>;

// Loads the account's party and one page of its share grants, and runs the actions on them. One
// busy flag locks the buttons, and each request takes a ticket from clock_, so an answer that
// arrives after a newer request, or after the scope has ended, is dropped.
class SharingScopeState final : public PartyBindingState<SharingScope> {
 public:
  void initState() override { kit::spawn(load()); }

  // Invalidates the tickets so that running requests find themselves outdated, and stops the
  // timer, whose callback holds a plain pointer to this object. The share code is forgotten with
  // the screen.
  void dispose() override {
    clock_.invalidate();
    expiry_.cancel();
    code_.reset();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    ui::WidgetList lines{
        ui::make<ui::Text>(text("partySharingTitle"), ui::TextOptions{.style = theme.textTheme.titleMedium}),
        ui::make<ui::Text>(text("partyShareScope"))};
    // The lines above the buttons follow the state: a progress bar during a request, an error
    // after a failed one, and the party card once a load has succeeded.
    if (busy_) lines.push_back(ui::keyed<material::LinearProgressIndicator>(ui::Key("party-share-busy")));
    if (failed_) lines.push_back(partyLinkErrorText(context, "party-share-failed", text("partyShareFailed")));
    if (party_) lines.push_back(ui::make<PartyCard>(*party_));

    ui::WidgetList buttons;
    // Stays available after a failure, when party_ is empty and the other actions have nothing to
    // work on. An empty callback disables the button during a request.
    buttons.push_back(ui::keyed<AppButton>(
        ui::Key("party-share-reload"), text("retry"),
        AppButtonOptions{.onPressed = busy_ ? std::function<void()>() : [this] { kit::spawn(load()); },
                         .icon = "refresh",
                         .variant = AppButtonVariant::secondary}));
    std::function<void()> onGenerate;
    // Needs a loaded party and no code at hand, so a second code cannot be generated here until
    // the first is retired, dropped or expired.
    if (!busy_ && party_ && !code_) onGenerate = [this] { kit::spawn(generate()); };
    buttons.push_back(ui::keyed<AppButton>(ui::Key("party-share-generate"), text("partyShareGenerate"),
                                           AppButtonOptions{.onPressed = onGenerate, .icon = "share"}));
    if (code_) {
      buttons.push_back(ui::keyed<AppButton>(
          ui::Key("party-share-copy"), text("partyShareCopy"),
          AppButtonOptions{.onPressed = busy_ ? std::function<void()>() : [this] { copy(); },
                           .icon = "content_copy",
                           .variant = AppButtonVariant::secondary}));
      buttons.push_back(ui::keyed<AppButton>(
          ui::Key("party-share-retire"), text("partyShareRetireCode"),
          AppButtonOptions{.onPressed = busy_ ? std::function<void()>() : [this] { kit::spawn(retire()); },
                           .variant = AppButtonVariant::ghost}));
    }
    lines.push_back(ui::make<ui::Wrap>(std::move(buttons), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    if (code_) {
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-share-ready"), text("partyShareReady")));
      lines.push_back(ui::make<ui::Text>(text("partyShareRetireNote")));
    }
    if (expired_)
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-share-expired"), text("partyShareExpired")));
    lines.push_back(ui::make<material::Divider>());
    lines.push_back(ui::make<ui::Text>(text("partyShareRecipients"),
                                       ui::TextOptions{.style = theme.textTheme.titleSmall}));
    if (page_) {
      // An empty page gets its own text, but a page that was not loaded shows nothing, so a failed
      // read is not mistaken for having no recipients.
      if (page_->grants.empty())
        lines.push_back(ui::keyed<ui::Text>(ui::Key("party-share-none"), text("partyShareNone")));
      for (const PartyShareGrant& grant : page_->grants) lines.push_back(grantCard(strings, grant));
      ui::WidgetList paging;
      // A set cursor means the user has moved past the first page. Clearing it before load() makes
      // the next read start from the beginning.
      if (cursor_) {
        paging.push_back(ui::keyed<AppButton>(
            ui::Key("party-share-first-page"), text("customerFirstPage"),
            AppButtonOptions{.onPressed = busy_ ? std::function<void()>()
                                                : [this] {
                                                    cursor_.reset();
                                                    kit::spawn(load());
                                                  },
                             .variant = AppButtonVariant::ghost}));
      }
      // Both are required: hasMore alone does not say where to continue. Paging only goes forward,
      // and the way back is the first page button.
      if (page_->hasMore && page_->nextRecipientId) {
        paging.push_back(ui::keyed<AppButton>(
            ui::Key("party-share-next-page"), text("customerNextPage"),
            AppButtonOptions{.onPressed = busy_ ? std::function<void()>()
                                                : [this] {
                                                    cursor_ = page_->nextRecipientId;
                                                    kit::spawn(load());
                                                  },
                             .variant = AppButtonVariant::ghost}));
      }
      if (!paging.empty())
        lines.push_back(
            ui::make<ui::Wrap>(std::move(paging), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    }
    // Accepting a share or handling a link below may change what this section lists, so both
    // callbacks reload it. They check mounted() first because load() calls setState and reads
    // through ref().
    lines.push_back(ui::make<PartyShareAcceptance>(
        PartyShareAcceptanceOptions{.onAccepted = [this](const PartyProjection&) {
          if (mounted()) kit::spawn(load());
        }}));
    lines.push_back(ui::make<PartyProfileLinkInbox>(widget().binding.profileId, [this] {
      if (mounted()) kit::spawn(load());
    }));
    return ui::keyed<shared::controls::AppCard>(ui::Key("party-sharing"),
                                                partyLinkColumn(std::move(lines), 10));
  }

 private:
  // One recipient with a button to revoke the share. The recipient's profile id makes the keys
  // distinct between cards, and the callback keeps its own copy of the grant because page_ is
  // cleared by every load.
  ui::WidgetPtr grantCard(const PartiesTexts& strings, const PartyShareGrant& grant) {
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    ui::WidgetList lines{
        ui::make<ui::Text>(text("partyShareRecipientId") + ": " + grant.recipientPartyId.value())};
    if (grant.grantedAt) {
      lines.push_back(ui::make<ui::Text>(text("partyShareGrantedAt") + ": " +
                                         partyLinkDate(strings.languageCode(), *grant.grantedAt)));
    }
    lines.push_back(ui::make<ui::Align>(
        ui::keyed<AppButton>(
            ui::Key("party-share-revoke-" + grant.recipientProfileId.value()), text("partyShareRevoke"),
            AppButtonOptions{
                .onPressed = busy_ ? std::function<void()>() : [this, grant] { kit::spawn(revoke(grant)); },
                .variant = AppButtonVariant::secondary,
                .size = AppButtonSize::small}),
        ui::Alignment::centerLeft()));
    return ui::keyed<shared::controls::AppCard>(
        ui::Key("party-share-grant-" + grant.recipientProfileId.value()),
        partyLinkColumn(std::move(lines), 4));
  }

  // Tells whether an answer may still be applied: the scope must be current and no later request
  // may have taken a ticket. Test the weak reference before calling it, since it is a member of an
  // object that may be gone.
  bool stillOurs(kit::RequestClock<>::Ticket generation) {
    return isCurrent() && clock_.isLatest(generation);
  }

  // Reads the party, then the page of grants at cursor_. It does not look at busy_: a new load
  // simply takes over, and the ticket makes the older one drop its answer.
  kit::Future<void> load() {
    kit::WeakRef<SharingScopeState> self = weak_.get();
    // Copied before the first suspension, so the page that is read belongs to the cursor at the
    // start of this load.
    const std::optional<ProfileId> cursor = cursor_;
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    busy_ = true;
    failed_ = false;
    // Old data is removed before the read, so after a failure the section shows the error without
    // outdated grants under it.
    party_.reset();
    page_.reset();
    setState();
    std::optional<PartyProjection> party;
    std::optional<PartySharePage> page;
    bool failure = false;
    try {
      std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
      party = co_await directory->getMyAccountParty();
      // Checked between the two reads as well, so an outdated load does not send the second one.
      if (self.get() == nullptr || !stillOurs(generation)) co_return;
      page = co_await directory->shares(party->ref.id(), cursor);
    } catch (...) {
      failure = true;
    }
    // Success and failure both pass here before touching a member. An outdated load leaves busy_
    // alone, because the flag then belongs to the newer request.
    if (self.get() == nullptr || !stillOurs(generation)) co_return;
    if (failure) {
      failed_ = true;
    } else {
      // Taken over together, only after both reads have succeeded, so a party is never shown
      // beside a missing page.
      party_ = std::move(party);
      page_ = std::move(page);
    }
    busy_ = false;
    setState();
  }

  // The step shared by create, invalidate and revoke: true when the call succeeded for this scope.
  kit::Future<bool> operation(std::function<kit::Future<void>()> call) {
    // Refuses to start beside another request. To the caller this looks the same as a failure, but
    // no error text is set.
    if (busy_ || !isCurrent()) co_return false;
    kit::WeakRef<SharingScopeState> self = weak_.get();
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    busy_ = true;
    failed_ = false;
    setState();
    bool failure = false;
    try {
      // The closure stays in this coroutine's parameter until the call has finished. That matters
      // because a lambda that is a coroutine reads its captures from the closure object, not from
      // its own frame.
      kit::Future<void> running = call();
      co_await std::move(running);
    } catch (...) {
      failure = true;
    }
    // An outdated call reports false even if it succeeded, so the caller does not apply its result
    // to a newer state.
    if (self.get() == nullptr || !stillOurs(generation)) co_return false;
    failed_ = failure;
    busy_ = false;
    setState();
    co_return !failure;
  }

  kit::Future<void> generate() {
    if (busy_ || !party_ || code_) co_return;
    kit::WeakRef<SharingScopeState> self = weak_.get();
    // operation() passes back only success or failure, so the token travels through this shared
    // slot. Sharing it also keeps it alive for the call if the section goes away in the meantime.
    auto token = std::make_shared<std::optional<PartyShareToken>>();
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    std::function<kit::Future<void>()> call = [directory, partyId = party_->ref.id(),
                                               token]() -> kit::Future<void> {
      *token = co_await directory->createShare(partyId);
    };
    const bool done = co_await operation(std::move(call));
    // The weak reference comes first: if the section is gone, reading the other members would be
    // invalid.
    if (self.get() == nullptr || !done || !*token || !isCurrent()) co_return;
    code_ = (*token)->token;
    expired_ = false;
    // Stops a timer left from an earlier code, which would otherwise end the new one too soon.
    expiry_.cancel();
    // Counts from the moment the reply is handled: with expiresInSeconds at 600 the code goes away
    // ten minutes later. The expired notice then appears and generating becomes possible again.
    expiry_ = kit::Timer::oneShot(std::chrono::seconds((*token)->expiresInSeconds), [this] {
      if (!isCurrent()) return;
      setState([this] {
        code_.reset();
        expired_ = true;
      });
    });
    setState();
  }

  void copy() {
    if (!code_ || !isCurrent()) return;
    std::shared_ptr<kit::Clipboard> clipboard = ref().read(appClipboardProvider);
    // The text is looked up before the coroutine starts, so the copying itself needs no context
    // until the message is shown.
    const std::string message(PartiesTexts::of(context()).text("partyShareCopied"));
    kit::spawn(copyCode(std::move(clipboard), *code_, message));
  }

  kit::Future<void> copyCode(std::shared_ptr<kit::Clipboard> clipboard, std::string code,
                             std::string message) {
    kit::WeakRef<SharingScopeState> self = weak_.get();
    co_await clipboard->setText(std::move(code));
    // After the wait the section may be gone or bound to an ended context; then no message is
    // shown, though the clipboard has already been written.
    if (self.get() == nullptr || !isCurrent()) co_return;
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = std::move(message)});
  }

  kit::Future<void> retire() {
    if (!code_) co_return;
    kit::WeakRef<SharingScopeState> self = weak_.get();
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    // The code is copied into the closure, so the request still has it if code_ is cleared while
    // it runs.
    std::function<kit::Future<void>()> call = [directory, code = *code_]() -> kit::Future<void> {
      co_await directory->revokeIssuedShare(code);
    };
    const bool done = co_await operation(std::move(call));
    // On failure the code and its timer stay, so the user can try again or let it expire.
    if (self.get() == nullptr || !done || !isCurrent()) co_return;
    expiry_.cancel();
    setState([this] { code_.reset(); });
  }

  // Asks first, then revokes the share of one recipient and reloads the list. The grant is taken
  // by value because it is used after several suspensions.
  kit::Future<void> revoke(PartyShareGrant grant) {
    if (!party_ || busy_ || !isCurrent()) co_return;
    kit::WeakRef<SharingScopeState> self = weak_.get();
    // Reads the current ticket without starting a request. If a load or another action begins
    // while the dialog is open, the ticket is outdated and the answer is ignored.
    const kit::RequestClock<>::Ticket generation = clock_.current();
    // Holds a copy of the scope and not this object, so the dialog can keep checking the context
    // even after the section is gone.
    std::function<bool(ui::WidgetRef&)> matches = [scope = widget().binding.scope](ui::WidgetRef& ref) {
      return scope.watchedHolds(ref);
    };
    PartyQuestionKeys keys{"party-share-revoke-cancel", "party-share-revoke-confirm",
                           "party-share-revoke-dialog"};
    kit::Future<std::optional<bool>> dialog = askPartyQuestion(
        context(), "partyShareRevoke", "partyShareRevokeConfirm", std::move(keys), std::move(matches));
    const std::optional<bool> answer = co_await std::move(dialog);
    // Only an explicit yes goes on; a dialog closed without an answer gives an empty value, which
    // differs from true as well. The party is checked again since a load may have cleared it.
    if (self.get() == nullptr || answer != true || !stillOurs(generation) || !party_) co_return;
    std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
    std::function<kit::Future<void>()> call = [directory, partyId = party_->ref.id(),
                                               recipient = grant.recipientProfileId]() -> kit::Future<void> {
      co_await directory->revokeShare(partyId, recipient);
    };
    const bool done = co_await operation(std::move(call));
    if (self.get() == nullptr || !done || !isCurrent()) co_return;
    // A successful revoke also drops the code held here. The timer goes with it, or it would later
    // report a code as expired that is no longer shown as ready.
    expiry_.cancel();
    code_.reset();
    co_await load();
  }

  // Filled and cleared together by load(): either both hold the result of the same load or both
  // are empty.
  std::optional<PartyProjection> party_;
  std::optional<PartySharePage> page_;
  // The recipient where the displayed page starts; empty for the first page. It is kept through a
  // failed load, so retrying asks for the same page.
  std::optional<ProfileId> cursor_;
  std::optional<std::string> code_;  // memory only: never shown, stored or logged
  kit::Timer expiry_;
  bool busy_ = false;
  bool failed_ = false;
  // Set only by the expiry timer and cleared by the next generated code, so retiring a code does
  // not show the expired notice.
  bool expired_ = false;
  kit::RequestClock<> clock_;
  // Declared last and therefore destroyed first, so weak references end before the members they
  // would lead to.
  kit::WeakFactory<SharingScopeState> weak_{this};
};

// Takes a code and a consent, accepts the share and hands the party to onAccepted. A change of
// organization or sign-in empties the form and makes a running request drop its answer.
class ShareAcceptanceState final : public ui::ConsumerState<PartyShareAcceptance> {
 public:
  void initState() override {
    code_ = std::make_shared<ui::TextEditingController>();
    // Listens instead of watching, because the change has to clear the form and not merely rebuild
    // it.
    ref().listenManual(activeOrganizationContextSnapshotProvider,
                       [this](const ActiveOrganizationContextSnapshot&) { clear(); });
    ref().listenManual(sessionAuthEpochProvider, [this](const int&) { clear(); });
  }

  // The state outlives a new configuration of the widget, so a code typed for one kind or
  // organization must not carry over to another.
  void didUpdateWidget(const PartyShareAcceptance& old) override {
    if (old.options.kind != widget().options.kind ||
        old.options.organizationId != widget().options.organizationId)
      clear();
  }

  void dispose() override {
    clock_.invalidate();
    code_.reset();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    // Trimmed for the check only; the field keeps what was typed. accept() trims again, so both
    // judge the same text.
    const std::string trimmed(kit::text::trim(code_->text()));
    ui::WidgetList lines;
    lines.push_back(ui::keyed<material::TextField>(
        ui::Key("party-share-code"),
        material::TextFieldOptions{.controller = code_,
                                   .decoration = {.labelText = text("partyShareCode")},
                                   .obscureText = true,
                                   .enabled = !busy_,
                                   .maxLength = 64,
                                   .onChanged =
                                       [this](const std::string&) {
                                         // Consent was given for the code as it stood, so an edit
                                         // takes it back along with the old error. The setState
                                         // also makes build check the new code and enable or
                                         // disable the button.
                                         setState([this] {
                                           consent_ = false;
                                           message_.reset();
                                         });
                                       },
                                   .semanticsIdentifier = "party-share-code"}));
    std::function<void(std::optional<bool>)> onConsent;
    // The callback stays empty during a request, which locks the checkbox. An undefined checkbox
    // value counts as no consent.
    if (!busy_)
      onConsent = [this](std::optional<bool> value) { setState([&] { consent_ = value == true; }); };
    lines.push_back(ui::keyed<material::CheckboxListTile>(
        ui::Key("party-share-consent"), text("partyShareConsent"),
        material::CheckboxOptions{.value = consent_, .onChanged = onConsent}));
    if (busy_)
      lines.push_back(ui::keyed<material::LinearProgressIndicator>(ui::Key("party-share-accepting")));
    if (message_) lines.push_back(partyLinkErrorText(context, "party-share-message", text(*message_)));
    if (accepted_)
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-share-accepted"), text("partyShareAccepted")));
    std::function<void()> onAccept;
    if (!busy_ && consent_ && isPartySharingCode(trimmed)) onAccept = [this] { kit::spawn(accept()); };
    lines.push_back(ui::make<ui::Align>(
        ui::keyed<AppButton>(ui::Key("party-share-accept"), text("partyShareAccept"),
                             AppButtonOptions{.onPressed = onAccept, .icon = "how_to_reg"}),
        ui::Alignment::centerLeft()));
    // The form is kept while the tile is folded, so a typed code survives closing and opening it.
    return ui::keyed<material::ExpansionTile>(
        ui::Key("party-share-acceptance"), text("partyShareAcceptTitle"),
        ui::WidgetList{partyLinkColumn(std::move(lines))},
        material::ExpansionTileOptions{.initiallyExpanded = false, .maintainState = true});
  }

 private:
  void clear() {
    // Comes before the mounted check, so a running accept() is cut off in either case.
    clock_.invalidate();
    if (!mounted()) return;
    setState([this] {
      code_->setText("");
      consent_ = false;
      accepted_ = false;
      // Must be reset here: the accept() that was cut off returns without touching busy_, and the
      // form would otherwise stay locked.
      busy_ = false;
      message_.reset();
    });
  }

  kit::Future<void> accept() {
    const std::string code(kit::text::trim(code_->text()));
    // Repeats the conditions of the button, because the state may have changed between the build
    // and the tap.
    if (busy_ || !consent_ || !isPartySharingCode(code)) co_return;
    kit::WeakRef<ShareAcceptanceState> self = weak_.get();
    // Kept as a copy, since it is compared with the provider's value after the request, when that
    // value may have been replaced.
    const ActiveOrganizationContextSnapshot snapshot = ref().read(activeOrganizationContextSnapshotProvider);
    const int epoch = ref().read(sessionAuthEpochProvider);
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    // Answers whether the form is still the one that sent the request. The weak reference is
    // tested first because the later conditions use this object, which may be gone after a
    // suspension.
    auto current = [this, self, snapshot, epoch, generation] {
      if (self.get() == nullptr || !mounted() || !clock_.isLatest(generation)) return false;
      if (!(ref().read(activeOrganizationContextSnapshotProvider) == snapshot) ||
          !sessionEpochIsCurrent(ref(), epoch)) {
        return false;
      }
      const std::optional<OrganizationId>& organization = widget().options.organizationId;
      // A form for a named organization also needs that organization to be the active one; a form
      // without one accepts any context that has not changed.
      return !organization || (snapshot.fingerprint && snapshot.fingerprint->organizationId == *organization);
    };
    // Ends before the request when the named organization is not active, so no code is sent for
    // the wrong one.
    if (!current()) co_return;
    setState([this] {
      busy_ = true;
      message_.reset();
    });
    std::optional<PartyProjection> party;
    try {
      std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
      party = co_await directory->acceptShare(code);
    } catch (...) {
      // An empty party is the only sign of failure from here on, and every kind of failure shows
      // the same text.
      party.reset();
    }
    if (!current()) co_return;
    busy_ = false;
    if (!party) {
      setState([this] { message_ = "partyShareUnavailable"; });
      co_return;
    }
    // The code and the consent are cleared as soon as the share is accepted, whichever kind of
    // party came back. After a failure they stay, so the user can try again.
    code_->setText("");
    consent_ = false;
    const std::optional<PartyKind>& kind = widget().options.kind;
    // The kinds are compared only when both are known; a party without a kind passes. On a
    // mismatch the message is shown and onAccepted is not called.
    if (kind && party->kind && *party->kind != *kind) {
      setState([this] { message_ = "partyShareWrongKind"; });
      co_return;
    }
    setState([this] { accepted_ = true; });
    // Called last, after the form's own state is settled, because the callback may start a reload
    // in its owner.
    if (widget().options.onAccepted) widget().options.onAccepted(*party);
  }

  std::shared_ptr<ui::TextEditingController> code_;
  bool consent_ = false;
  bool busy_ = false;
  bool accepted_ = false;
  std::optional<std::string> message_;
  kit::RequestClock<> clock_;
  kit::WeakFactory<ShareAcceptanceState> weak_{this};
};

}  // namespace

std::unique_ptr<ui::StateBase> PartyShareAcceptance::createState() const {
  return std::make_unique<ShareAcceptanceState>();
}

// Shows the section only to the signed-in owner of the profile and watches everything it depends
// on. Another user, or none, gets an empty box.
ui::WidgetPtr MyAccountPartySharing::build(ui::BuildContext&, ui::WidgetRef& ref) const {
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  if (!user || user->id != profileId) return ui::SizedBox::shrink();
  // The context is part of the key, so a new organization snapshot or sign-in epoch replaces the
  // whole section. Its old state is disposed of, and with it the code, the cursor and the running
  // requests.
  const std::string key = "party-sharing|" + profileId.value() + "|" + partyContextKey(snapshot, epoch);
  return ui::keyed<SharingScope>(ui::Key(key), SharingBinding{profileId, {{epoch, snapshot}, profileId}});
}

}  // namespace talvaris::parties
