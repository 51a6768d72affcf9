// The identity-verification section: its read, the re-read after verifiedUntil and the status lines.
#include "src/modules/parties/ui/party_identity_verification_section.h"

#include <chrono>
#include <memory>
#include <optional>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/async/timer.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/state/list_load.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/texts/party_verification_strings.h"
#include "src/modules/parties/ui/party_binding_scope.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/modules/parties/ui/party_profile_custody_panel.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// Shows what is known about a person's identity verification and keeps that answer fresh. The
// public widget's build decides whether anything shows, then creates a VerificationScope under a
// key made of the party, the context and the user. Its state starts a read at once, and read()
// moves it from loading to ready or failure, while build only draws the current phase. Retry, a
// change in the custody panel and the expiry timer all start read() again. Each read takes a
// ticket from clock_, so only the latest one may change the state.
struct VerificationBinding {
  PartyIdentityVerificationSectionOptions options;
  PartyScreenContext scope;  // with the signed-in profile
};

// Declared ahead because the alias names the state class while the state class derives from a base
// built on that alias.
class VerificationScopeState;
using VerificationScope = PartyBindingScope<VerificationBinding, VerificationScopeState>;

class VerificationScopeState final : public PartyBindingState<VerificationScope> {
 public:
  // state_ already starts as loading, so this first read skips its setState call.
  void initState() override { kit::spawn(read()); }

  // Invalidating the clock makes a read still in flight stop at its ticket check, and cancelling
  // the timer prevents a later one from starting.
  void dispose() override {
    clock_.invalidate();
    expiry_.cancel();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    if (!isCurrent()) return ui::SizedBox::shrink();
    const PartyVerificationStrings strings = PartyVerificationStrings::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const VerificationBinding& b = widget().binding;
    const material::ThemeData& theme = material::Theme::of(context);
    ui::WidgetList lines{
        ui::make<ui::Text>(text("title"), ui::TextOptions{.style = theme.textTheme.titleMedium})};
    if (state_ == kit::LoadPhase::loading) {
      lines.push_back(ui::keyed<material::LinearProgressIndicator>(ui::Key("party-verification-loading")));
    } else if (state_ == kit::LoadPhase::failure) {
      lines.push_back(partyLinkErrorText(context, "party-verification-error", text("error")));
      lines.push_back(
          ui::make<ui::Align>(ui::keyed<AppButton>(ui::Key("party-verification-retry"), text("retry"),
                                                   AppButtonOptions{.onPressed =
                                                                        [this] {
                                                                          if (isCurrent()) kit::spawn(read());
                                                                        },
                                                                    .icon = "refresh",
                                                                    .variant = AppButtonVariant::secondary}),
                              ui::Alignment::centerLeft()));
    } else {
      // With no directory bound the read ends as ready without a value, so this default is what
      // shows.
      PartyIdentityVerificationStatus status = PartyIdentityVerificationStatus::unavailable;
      if (value_) {
        status = value_->status;
        // The expiry is judged at drawing time with a strict comparison. At exactly verifiedUntil
        // the status is still verified; one millisecond later it reads as expired, whatever the
        // stored answer says.
        if (status == PartyIdentityVerificationStatus::verified && value_->verifiedUntil &&
            *value_->verifiedUntil < partyLinkNow()) {
          status = PartyIdentityVerificationStatus::expired;
        }
      }
      // The answer that was read wins over the card's own flag, which only fills in while there is
      // no value.
      const bool linked = value_ ? value_->accountLinked : b.options.party.accountLinked;
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-verification-account"),
                                          text(linked ? "accountLinked" : "accountMissing")));
      lines.push_back(ui::keyed<ui::Text>(ui::Key("party-verification-status"),
                                          text(partyIdentityVerificationStatusWire(status))));
      if (status != PartyIdentityVerificationStatus::verified) {
        // An empty reason also falls back, for example when a verified answer has just turned into
        // expired and carries no reason.
        const std::string reason = value_ && !value_->unavailableReason.empty() ? value_->unavailableReason
                                                                                : "provider_not_configured";
        lines.push_back(
            ui::keyed<ui::Text>(ui::Key("party-verification-reason"), reasonText(strings, reason)));
      }
      // No onPressed is given, which leaves the button disabled in every status.
      lines.push_back(ui::make<ui::Align>(
          ui::keyed<AppButton>(
              ui::Key("party-verification-verify"), text("verify"),
              AppButtonOptions{.icon = "verified_user", .variant = AppButtonVariant::secondary}),
          ui::Alignment::centerLeft()));
    }
    lines.push_back(ui::make<ui::Text>(text("separate")));
    // This stands outside the phase branches, so the panel stays during loading and after a failed
    // read. It depends on the card's flag, not on value_, so it goes away only when the host
    // passes a linked party.
    if (!b.options.party.accountLinked) {
      lines.push_back(ui::make<PartyProfileCustodyPanel>(PartyProfileCustodyPanelOptions{
          .party = b.options.party,
          .organizationId = b.scope.record.snapshot.fingerprint->organizationId,
          .readOnly = b.options.readOnly,
          .onChanged = [this] {
            if (!isCurrent()) return;
            if (widget().binding.options.onChanged) widget().binding.options.onChanged();
            kit::spawn(read());
          }}));
    }
    return ui::keyed<shared::controls::AppCard>(ui::Key("party-verification"),
                                                partyLinkColumn(std::move(lines)));
  }

 private:
  // Any reason other than provider_flow_not_connected gets the general text, so an unknown wire
  // value never reaches the screen.
  static std::string reasonText(const PartyVerificationStrings& strings, const std::string& reason) {
    if (reason == "provider_flow_not_connected")
      return std::string(strings.text("provider_flow_not_connected"));
    return std::string(strings.text("provider_not_configured"));
  }

  // Runs as a coroutine that may outlive this state. Everything after the co_await therefore
  // depends on the weak reference and the ticket taken here, before the first suspension.
  kit::Future<void> read() {
    kit::WeakRef<VerificationScopeState> self = weak_.get();
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    const VerificationBinding binding = widget().binding;
    if (state_ != kit::LoadPhase::loading) setState([this] { state_ = kit::LoadPhase::loading; });
    std::shared_ptr<VerifiedPartyLinkDirectory> directory;
    try {
      // A missing directory is not a failure: the section becomes ready with no value and offers
      // no retry.
      directory = ref().read(partyIdentityVerificationDirectoryProvider);
    } catch (const kit::StateError&) {
      directory = nullptr;  // no directory bound
    }
    std::optional<PartyIdentityVerification> value;
    bool failed = false;
    if (directory) {
      try {
        value = co_await directory->identityVerification(
            binding.scope.record.snapshot.fingerprint->organizationId, binding.options.party.ref);
      } catch (...) {
        failed = true;
      }
    }
    // A stale scope shows nothing of the read.
    if (self.get() == nullptr || !isCurrent() || !clock_.isLatest(generation)) co_return;
    // Cancelled only after the check above, so an overtaken read cannot stop the timer set by a
    // newer one.
    expiry_.cancel();
    if (failed) {
      setState([this] { state_ = kit::LoadPhase::failure; });
      co_return;
    }
    if (value && value->verifiedUntil) {
      const kit::Duration left = *value->verifiedUntil - partyLinkNow();
      // A verifiedUntil already in the past sets no timer. Otherwise a source that keeps returning
      // the same expired time would be read over and over.
      if (left >= kit::Duration::zero()) {
        // The extra millisecond matches the strict comparison in build. With 60 seconds left the
        // timer fires after 60.001 seconds, when the verification already counts as expired.
        expiry_ = kit::Timer::oneShot(left + std::chrono::milliseconds(1), [this] {
          if (isCurrent()) kit::spawn(read());
        });
      }
    }
    setState([this, &value] {
      value_ = std::move(value);
      state_ = kit::LoadPhase::ready;
    });
  }

  kit::LoadPhase state_ = kit::LoadPhase::loading;
  // Keeps the last answer through a reload or a failure, but build uses it only in the ready
  // phase.
  std::optional<PartyIdentityVerification> value_;
  kit::Timer expiry_;
  kit::RequestClock<> clock_;
  kit::WeakFactory<VerificationScopeState> weak_{this};
};

}  // namespace

ui::WidgetPtr PartyIdentityVerificationSection::build(ui::BuildContext&, ui::WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  // Past this check the fingerprint is present and belongs to the requested organization. The
  // scope's build and read() dereference it without testing again.
  if (options.party.kind != PartyKind::person || !user || !snapshot.fingerprint ||
      snapshot.fingerprint->organizationId != options.organizationId) {
    return ui::SizedBox::shrink();
  }
  // A new revision, context, auth epoch or user gives a new key, so an answer read for one of them
  // is not carried over to another. At revision 3 the key holds the party id, "#3", the context
  // key and the user id, parted by "|".
  const std::string key = "party-verification|" + options.party.ref.id().value() + "#" +
                          std::to_string(options.party.ref.revision()) + "|" +
                          partyContextKey(snapshot, epoch) + "|" + user->id.value();
  return ui::keyed<VerificationScope>(ui::Key(key),
                                      VerificationBinding{options, {{epoch, snapshot}, user->id}});
}

}  // namespace talvaris::parties
