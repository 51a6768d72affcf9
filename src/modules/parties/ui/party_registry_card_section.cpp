// The registry card section: the registry state read, its freshness timer, and the resolution of
// conflicts with its pending selection and request id.
#include "src/modules/parties/ui/party_registry_card_section.h"
#include "kit/async/request_clock.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/async/timer.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_binding_scope.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/modules/parties/ui/registry_candidate_preview.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// The freshness label and its timer both take the time from here, so they follow the same event
// loop clock, including a virtual one.
kit::DateTime registryNow() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true);
}

// An absent context counts as not holding the role, so owner controls stay hidden until the
// context is known.
bool holdsPlatformOwner(const std::optional<PlatformContext>& context) {
  return context && context->identity().systemRoleKeys.contains("platform_owner");
}

// Without a fingerprint the result is empty, which equals the empty organizationId of a section
// shown outside an organization.
std::optional<OrganizationId> snapshotOrganization(const ActiveOrganizationContextSnapshot& snapshot) {
  if (!snapshot.fingerprint) return std::nullopt;
  return snapshot.fingerprint->organizationId;
}

// What the card was built for; the card is current while all of it still holds.
struct RegistryCardBinding {
  PartyProjection party;
  std::optional<OrganizationId> organizationId;
  PartyScreenContext scope;  // with the signed-in profile
  // May be empty, so it is tested before the call; it runs after a resolution has succeeded.
  std::function<void()> onChanged;
};

// Declared ahead because the alias below and the dialog's weak reference name the state before its
// definition.
class RegistryCardState;
using RegistryCard = PartyBindingScope<RegistryCardBinding, RegistryCardState>;

// The confirmation of one resolution; it follows the context and shows only the access notice once the
// card is no longer current or its user no longer a platform owner.
class RegistryCorrectionDialog final : public ui::ConsumerWidget {
 public:
  RegistryCorrectionDialog(kit::WeakRef<RegistryCardState> card, PartyRegistryConflict conflict,
                           bool useCompeting)
      : card(std::move(card)), conflict(std::move(conflict)), useCompeting(useCompeting) {}
  ui::WidgetPtr build(ui::BuildContext& context, ui::WidgetRef& ref) const override;
  // The dialog is a route of its own and can outlive the card; the reference then yields null and
  // the dialog falls back to the access notice.
  const kit::WeakRef<RegistryCardState> card;
  const PartyRegistryConflict conflict;
  const bool useCompeting;
};

// Reads the registry state once on start, and again on a retry after a failure, and runs one
// conflict resolution at a time. Both coroutines take tickets from the same clock_, so starting
// one makes the other's late result count as outdated. After every co_await the code must check
// the weak reference first and stillOurs() second before it touches a member.
class RegistryCardState final : public PartyBindingState<RegistryCard> {
 public:
  void initState() override {
    ref().listenManual(activeOrganizationPlatformContextProvider,
                       [this](const std::optional<PlatformContext>& next) {
                         // Losing the role is latched: nothing in this class clears the flag, so a
                         // role that comes back does not revive a card whose resolution was under
                         // way. An empty context is skipped, since it does not show that the role
                         // is gone.
                         if (next && !holdsPlatformOwner(next) && !ownerRoleLost_)
                           setState([this] { ownerRoleLost_ = true; });
                       });
    kit::spawn(load());
  }

  void dispose() override {
    // Outdates the tickets of coroutines still waiting, so they return without calling setState.
    clock_.invalidate();
    // The timer callback holds a bare this, so it must not fire after the card is gone.
    freshness_.cancel();
  }

  // Still shown, and the snapshot, epoch and signed-in user are those it was built for.
  bool isPlatformOwner() {
    // Tests the role, both the latched loss and the present context. Whether the card still
    // matches its binding is a separate question, which resolve() and the dialog answer with
    // isCurrent().
    return mounted() && !ownerRoleLost_ &&
           holdsPlatformOwner(ref().read(activeOrganizationPlatformContextProvider));
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    // The value is dropped on purpose: the watch makes the card rebuild when the role changes, and
    // isPlatformOwner() reads it afresh.
    ref().watch(activeOrganizationPlatformContextProvider);
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const RegistryCardBinding& b = widget().binding;

    ui::WidgetList lines{ui::make<ui::Text>(text("partyRegistryDeferred")),
                         ui::make<ui::Text>(text("partyRegistryProvenance"),
                                            ui::TextOptions{.style = theme.textTheme.titleMedium})};
    if (loading_)
      lines.push_back(ui::keyed<material::LinearProgressIndicator>(ui::Key("party-registry-loading")));
    if (readFailed_) {
      lines.push_back(ui::make<ui::Text>(text("partyRegistryReadFailed")));
      std::function<void()> retry;
      // No retry during a resolution: load() would take a newer ticket, resolve() would then
      // return early at its next check, and resolving_ would stay set.
      if (!resolving_) {
        retry = [this] {
          setState([this] { loading_ = true; });
          kit::spawn(load());
        };
      }
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(ui::Key("party-registry-read-status"), text("partyRegistryReadStatus"),
                               AppButtonOptions{.onPressed = retry, .variant = AppButtonVariant::secondary}),
          ui::Alignment::centerLeft()));
    }
    if (state_ && !readFailed_) {
      const std::string& language = strings.languageCode();
      lines.push_back(ui::make<ui::Text>(text(partyRegistryProviderLabelKey(state_->provider)),
                                         ui::TextOptions{.style = theme.textTheme.titleSmall}));
      lines.push_back(ui::make<ui::Text>(text("partyObservedAt") + ": " +
                                         registryDate(language, state_->lastVerifiedAt)));
      // The comparison is strict, so at the very moment of freshUntil the state already counts as
      // stale. That is also when the timer set in load() rebuilds the card.
      lines.push_back(ui::keyed<ui::Text>(
          ui::Key("party-registry-freshness"),
          text(state_->freshUntil > registryNow() ? "partyRegistryFresh" : "partyRegistryStale")));
      if (!state_->canBeDocumentParty)
        lines.push_back(ui::make<ui::Text>(text("partyRegistryNotDocumentParty")));
      if (b.party.state == PartySourceState::conflict) {
        lines.push_back(ui::make<ui::Text>(text("partyRegistryConflictNotice")));
      }
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(ui::Key("party-registry-refresh"), text("partyRefreshRegistry"),
                               AppButtonOptions{.icon = "refresh", .variant = AppButtonVariant::secondary}),
          ui::Alignment::centerLeft()));
      // Conflicts and their buttons are for platform owners; other users see the state and the
      // notice above.
      if (isPlatformOwner()) {
        if (state_->moreConflicts) lines.push_back(ui::make<ui::Text>(text("partyRegistryMoreConflicts")));
        for (const PartyRegistryConflict& conflict : state_->conflicts)
          lines.push_back(conflictBlock(strings, conflict));
      }
    }
    if (resolving_)
      lines.push_back(ui::keyed<material::LinearProgressIndicator>(ui::Key("party-registry-resolving")));
    if (messageKey_) {
      lines.push_back(
          ui::keyed<ui::Text>(ui::Key("party-registry-message"),
                              std::string(strings.composedText("", *messageKey_, "partyRegistryUnconfirmed")),
                              ui::TextOptions{.style = [&] {
                                kit::ui::TextStyle style = theme.textTheme.bodyMedium;
                                style.color = theme.colorScheme.error;
                                return style;
                              }()}));
    }
    return ui::keyed<shared::controls::AppCard>(ui::Key("party-registry-card"),
                                                shared::controls::spacedColumn(std::move(lines), 8));
  }

  kit::WeakRef<RegistryCardState> weak() const { return weak_.get(); }

 private:
  ui::WidgetPtr conflictBlock(const PartiesTexts& strings, const PartyRegistryConflict& conflict) {
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    auto button = [&](bool useCompeting) {
      // Names one choice for one conflict, for example "c7:true" for taking the competing record
      // of conflict c7. resolve() builds the same string, and the two must stay alike or the
      // comparison with pendingSelection_ breaks.
      const std::string selection = conflict.id.value() + (useCompeting ? ":true" : ":false");
      std::function<void()> onPressed;
      // After a failed write the same choice alone stays open. With "c7:true" pending, "c7:false"
      // and both buttons of conflict c8 get no handler, so the kept request id cannot go out with
      // a different decision.
      if (!resolving_ && (!pendingSelection_ || *pendingSelection_ == selection)) {
        // The conflict is copied because the handler outlives this build and the list entry it
        // came from.
        onPressed = [this, conflict, useCompeting] { kit::spawn(resolve(conflict, useCompeting)); };
      }
      return ui::keyed<AppButton>(
          ui::Key("party-registry-" + std::string(useCompeting ? "use-competing-" : "keep-current-") +
                  conflict.id.value()),
          text(useCompeting ? "partyRegistryUseCompeting" : "partyRegistryKeepCurrent"),
          AppButtonOptions{.onPressed = onPressed,
                           .variant = useCompeting ? AppButtonVariant::primary : AppButtonVariant::secondary,
                           .size = AppButtonSize::small});
    };
    return ui::keyed<shared::controls::AppCard>(
        ui::Key("party-registry-conflict-" + conflict.id.value()),
        shared::controls::spacedColumn(
            {ui::make<ui::Text>(text(partyRegistryProviderLabelKey(conflict.provider))),
             ui::make<ui::Text>(text("partyObservedAt") + ": " +
                                registryDate(strings.languageCode(), conflict.observedAt)),
             ui::make<RegistryCandidatePreview>(conflict.candidate),
             ui::make<ui::Wrap>(ui::WidgetList{button(false), button(true)},
                                ui::WrapOptions{.spacing = 8, .runSpacing = 8})},
            8));
  }

  // True while the card is shown, still matches its binding and no newer operation has begun. It
  // reads members, so callers test the weak reference before it.
  bool stillOurs(kit::RequestClock<>::Ticket generation) {
    return mounted() && isCurrent() && clock_.isLatest(generation);
  }

  kit::Future<void> load() {
    // Kept in the coroutine frame, not in the card, so it can still be asked after the card has
    // been destroyed.
    kit::WeakRef<RegistryCardState> self = weak_.get();
    // The retry button stays active while a retry runs; with a second press the first read becomes
    // outdated and its answer is dropped, whichever arrives first.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    const RegistryCardBinding& b = widget().binding;
    std::optional<PartyRegistryState> state;
    try {
      // The local shared pointer keeps the directory alive across the co_await, even if the
      // provider replaces it.
      std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
      state = co_await directory->registryState(b.organizationId, b.party.ref);
    } catch (...) {
      // Whatever the error was, it ends as an empty state, and the card shows one read failure
      // text with a retry.
      state.reset();
    }
    if (self.get() == nullptr || !stillOurs(generation)) co_return;
    if (!state) {
      setState([this] {
        loading_ = false;
        readFailed_ = true;
      });
      co_return;
    }
    freshness_.cancel();
    const kit::DateTime now = registryNow();
    // A state already past its time needs no timer. With freshUntil at 12:10 and a read at 12:00
    // the timer runs ten minutes; when both are equal it runs with zero delay.
    if (!(state->freshUntil < now)) {
      freshness_ = kit::Timer::oneShot(state->freshUntil - now, [this] {
        // An empty setState only rebuilds: the label is worked out again from the clock, and the
        // registry is not read again.
        if (isCurrent()) setState();
      });
    }
    setState([this, &state] {
      state_ = std::move(state);
      loading_ = false;
      readFailed_ = false;
    });
  }

  // Runs the confirmation, the step-up and the write in that order. The conflict comes by value
  // because the coroutine outlives the button handler that started it, which a rebuild may
  // replace.
  kit::Future<void> resolve(PartyRegistryConflict conflict, bool useCompeting) {
    const std::string selection = conflict.id.value() + (useCompeting ? ":true" : ":false");
    // The button was built with the same conditions, but a press can arrive after they have
    // changed, so they are tested again here.
    if (!isCurrent() || !isPlatformOwner() || resolving_ ||
        (pendingSelection_ && *pendingSelection_ != selection)) {
      co_return;
    }
    kit::WeakRef<RegistryCardState> self = weak_.get();
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] {
      resolving_ = true;
      messageKey_.reset();
    });
    // The dialog is opened before the co_await: no temporary of the call lives across it.
    material::Route::Builder dialogBuilder = [card = weak_.get(), conflict,
                                              useCompeting](ui::BuildContext&) -> ui::WidgetPtr {
      return ui::make<RegistryCorrectionDialog>(card, conflict, useCompeting);
    };
    kit::Future<std::optional<bool>> dialog = material::showDialog<bool>(context(), std::move(dialogBuilder));
    std::optional<bool> answer = co_await dialog;
    if (self.get() == nullptr || !stillOurs(generation)) co_return;
    // An answer of false and a dialog closed without an answer (an empty optional) both count as a
    // refusal. The role is tested again because it may have been lost while the dialog was open.
    if (answer != true || !isPlatformOwner()) {
      setState([this] { resolving_ = false; });
      co_return;
    }
    // co_return stays outside the try blocks: g++ 12 mishandles it there.
    std::exception_ptr failure;
    bool verified = false;
    try {
      PartyRegistryStepUp stepUp = ref().read(partyRegistryVerificationProvider);
      verified = co_await stepUp(context());
    } catch (...) {
      failure = std::current_exception();
    }
    if (self.get() == nullptr || !stillOurs(generation)) co_return;
    // A step-up that is declined ends quietly, with no message and nothing pending. One that
    // throws skips the write and reaches the message at the end.
    if (!failure && (!verified || !isPlatformOwner())) {
      setState([this] { resolving_ = false; });
      co_return;
    }
    bool resolved = false;
    if (!failure) {
      // Created for the first write and kept after a failure, so a retry of the same choice
      // repeats the same request id instead of sending a new request.
      if (!requestId_) requestId_ = newOperationRequestId();
      // Set before the write, so if the write fails the other choices are already closed while its
      // outcome is uncertain.
      pendingSelection_ = selection;
      try {
        std::shared_ptr<PartyDirectory> directory = ref().read(partyDirectoryProvider);
        const RegistryCardBinding& b = widget().binding;
        co_await directory->resolveRegistryConflict(conflict.id, b.party.ref, *requestId_, useCompeting);
        resolved = true;
      } catch (...) {
        failure = std::current_exception();
      }
      if (self.get() == nullptr || !stillOurs(generation)) co_return;
    }
    if (resolved) {
      // Both fields are cleared together: the next resolution gets a new request id and may be any
      // choice.
      setState([this] {
        resolving_ = false;
        requestId_.reset();
        pendingSelection_.reset();
      });
      // Called last, after the card's own state is settled. The card does not read the registry
      // again here, so showing the new situation is left to the host.
      if (widget().binding.onChanged) widget().binding.onChanged();
      co_return;
    }
    // Reached with failure set, either by the step-up or by the write. After a first step-up error
    // nothing is pending and any choice stays open; after a write error the request id and
    // selection are held for the retry.
    setState([this, &failure] {
      resolving_ = false;
      messageKey_ = registryFailureKey(failure);
    });
  }

  std::optional<PartyRegistryState> state_;
  // Starts true because initState() launches the first read at once.
  bool loading_ = true;
  bool readFailed_ = false;
  bool resolving_ = false;
  std::optional<std::string> messageKey_;
  std::optional<std::string> pendingSelection_;
  std::optional<std::string> requestId_;
  kit::RequestClock<> clock_;
  kit::Timer freshness_;
  bool ownerRoleLost_ = false;
  // Declared after the other fields, so it is destroyed before them.
  kit::WeakFactory<RegistryCardState> weak_{this};

  friend class RegistryCorrectionDialog;
};

// The four watches are there for their effect: a change of organization, session, role or user
// rebuilds the open dialog and tests again whether it may show the conflict.
ui::WidgetPtr RegistryCorrectionDialog::build(ui::BuildContext& context, ui::WidgetRef& ref) const {
  ref.watch(activeOrganizationContextSnapshotProvider);
  ref.watch(sessionAuthEpochProvider);
  ref.watch(activeOrganizationPlatformContextProvider);
  ref.watch(currentUserProvider);
  const PartiesTexts strings = PartiesTexts::of(context);
  auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
  RegistryCardState* state = card.get();
  const bool allowed = state != nullptr && state->isCurrent() && state->isPlatformOwner();
  std::vector<ui::WidgetPtr> actions{ui::keyed<AppButton>(
      ui::Key("party-registry-dialog-close"), text("partyRegistryClose"),
      AppButtonOptions{.onPressed = [&context] { material::Navigator::of(context).pop(false); },
                       .variant = AppButtonVariant::ghost})};
  ui::WidgetPtr content;
  if (allowed) {
    content = shared::controls::spacedColumn(
        {ui::make<ui::Text>(text("partyRegistryCorrectionNotice")),
         ui::make<ui::Text>(state->widget().binding.party.displayName,
                            ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}),
         ui::make<ui::Text>(text(partyRegistryProviderLabelKey(conflict.provider))),
         ui::make<ui::Text>(text("partyObservedAt") + ": " +
                            registryDate(strings.languageCode(), conflict.observedAt)),
         ui::make<RegistryCandidatePreview>(conflict.candidate),
         ui::make<ui::Text>(
             text(useCompeting ? "partyRegistryConfirmCompeting" : "partyRegistryConfirmCurrent"))},
        8);
    // Added just for an allowed user: without access there is no button that answers true.
    actions.push_back(ui::keyed<AppButton>(
        ui::Key("party-registry-dialog-confirm"), text("partyRegistryConfirm"),
        AppButtonOptions{.onPressed = [&context] { material::Navigator::of(context).pop(true); },
                         .icon = "verified_user"}));
  } else {
    content = ui::make<ui::Text>(text("partyRegistryAccessRequired"));
  }
  return ui::make<material::AlertDialog>(
      material::AlertDialogOptions{.title = text("partyRegistryCorrectionTitle"),
                                   .content = std::move(content),
                                   .actions = std::move(actions),
                                   .layout = {.width = 560, .semanticsIdentifier = "party-registry-dialog"},
                                   .scrollable = true});
}

// Joins everything that should give the card a fresh state. Party p7 at revision 3, no
// organization, snapshot epoch 2, session epoch 5 and user u1 give "party-registry|p7#3|-|2|5|u1",
// followed by identity and role if there is a fingerprint. When a part changes, the new key drops
// the old card's pending selection and request id.
std::string registryCardKey(const PartyRegistryCardSection& section,
                            const ActiveOrganizationContextSnapshot& snapshot, int epoch,
                            const ProfileId& userId) {
  std::string key = "party-registry|" + section.party.ref.id().value() + "#" +
                    std::to_string(section.party.ref.revision()) + "|" +
                    (section.organizationId ? section.organizationId->value() : "-") + "|" +
                    std::to_string(snapshot.epoch) + "|" + std::to_string(epoch) + "|" + userId.value();
  if (snapshot.fingerprint) {
    key += "|" + snapshot.fingerprint->identityId.value() + "|" +
           std::string(membershipRoleWire(snapshot.fingerprint->membershipRole));
  }
  return key;
}

}  // namespace

ui::WidgetPtr PartyRegistryCardSection::build(ui::BuildContext&, ui::WidgetRef& ref) const {
  // Returns before the watches, so a party from another source does not rebuild on session
  // changes.
  if (party.source != "registry") return ui::SizedBox::shrink();
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  // Nothing is shown while the active organization differs from the one the section was made for,
  // for example during a switch. Two empty values count as equal.
  if (!user || snapshotOrganization(snapshot) != organizationId) return ui::SizedBox::shrink();
  // Key and binding are made from the same snapshot, epoch and user, so a card's state and the
  // context it checks itself against belong together.
  return ui::keyed<RegistryCard>(
      ui::Key(registryCardKey(*this, snapshot, epoch, user->id)),
      RegistryCardBinding{party, organizationId, {{epoch, snapshot}, user->id}, onChanged});
}

}  // namespace talvaris::parties
