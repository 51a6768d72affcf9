// The owner invitation block of the details page.
#include "src/modules/platform_admin/ui/owner_invitation_block.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/time/time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/text_table.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_strings.h"
#include "src/modules/invitations/ui/invitation_create_result_dialog.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/service_company_owner_invitation_dialog.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/platform_owner_home_page.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// A date as the page shows it: the language's numeric date of the instant as it is kept.
std::string invitationDate(const kit::DateTime& time, const std::string& language) {
  // A UTC instant is formatted in UTC, so the day doesn't shift with the operator's time zone:
  // 23:30 UTC on 24 March stays 24 March, even where the local clock already reads the 25th. Other
  // values go through the formatter without a zone being given.
  return time.isUtc() ? kit::intl::formatDateTime(time, "yMd", language, kit::TimeZone::utc())
                      : kit::intl::formatDateTime(time, "yMd", language);
}

// Shows either a spinner, a message with retry, an offer to send, or the open invitation with
// resend and cancel. build() derives this from list_ and the three flags alone; the coroutines
// started by the buttons change those through setState. Each coroutine must check that the block
// is still mounted after an await, before it touches context, widget or state.
class OwnerInvitationBlockState final : public kit::ui::ConsumerState<OwnerInvitationBlock> {
 public:
  void initState() override {
    // loadInvitations() calls setState before its first await, so it is started after the frame
    // and not from within initState. The callback may run when the block is already gone, hence
    // the weak reference, which is tested before this is used.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
      if (alive) kit::spawn(loadInvitations());
    });
  }
  // From here on the weak references read as empty, which stops the pending frame callback and
  // tells a running send loop that the block has gone.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    // Captures texts by reference, so it is usable only during this build; the button callbacks
    // must not capture it.
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // The spinner is for the first load only. A reload leaves the previous list on screen while
    // loading_ is set.
    if (loading_ && !list_) return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    // A missing list is treated as a failure. A load that returned early for want of a profile, or
    // whose first answer was contextChanged, therefore ends in a message with a retry button and
    // not in an empty block.
    if (!list_ || list_->outcome != AccessInvitationLifecycleOutcome::ready) {
      const AccessInvitationLifecycleOutcome outcome =
          list_ ? list_->outcome : AccessInvitationLifecycleOutcome::failure;
      return column({make<kit::ui::Text>(invitationListMessage(InvitationStrings::of(context), outcome)),
                     kit::ui::keyed<controls::AppButton>(
                         Key("invitation-list-retry"), t("ownerInvitationRetry"),
                         controls::AppButtonOptions{.onPressed = loading_ ? std::function<void()>()
                                                                          : std::function<void()>([this] {
                                                                              kit::spawn(loadInvitations());
                                                                            })})});
    }
    // One instant serves the whole build, so choosing the open invitation and naming the status of
    // the latest one can't disagree around the moment of expiry.
    const kit::DateTime now = kit::SystemClock().now();
    const std::vector<AccessInvitation> owners =
        ownerInvitationsOf(list_->invitations, widget().organizationId);
    const std::optional<AccessInvitation> open = openOwnerInvitation(owners, now);
    const std::string& language = texts.languageCode();
    if (!open) {
      std::string line = t("adminOrgOwnerNoInvitation");
      if (!owners.empty()) {
        // Takes the first owner invitation as the latest, which relies on the list arriving newest
        // first; ownerInvitationsOf keeps the order it is given.
        const AccessInvitation& latest = owners.front();
        // Filled from the inside out: email, then status, then date. Since no invitation is open
        // at this point, one still stored as pending is described as expired here.
        line = fillPlaceholder(
            fillPlaceholder(fillPlaceholder(t("adminOrgLastInvitation"), "email", latest.recipientEmail),
                            "status", t(ownerInvitationStatusKey(latest, now))),
            "date", invitationDate(latest.expiresAt, language));
      }
      return column(
          {make<kit::ui::Text>(line),
           kit::ui::keyed<controls::AppButton>(
               Key("invitation-send"), t("ownerInvitationSend"),
               controls::AppButtonOptions{.onPressed = [this] { kit::spawn(sendNew()); }, .icon = "send"})});
    }
    // A copy, which the callbacks below copy again: they run after this build has ended, when a
    // reload may already have replaced list_.
    const AccessInvitation invitation = *open;
    // May be absent. The preview is then built without a role, and retryInvitation() returns
    // without sending.
    const std::optional<MembershipRole> role = invitation.proposedMembershipRole;
    WidgetList lines{
        make<invitations::InvitationCreatePreview>(widget().organizationName, invitation.recipientEmail,
                                                   role),
        make<kit::ui::Text>(t("ownerInvitationValidUntil") + invitationDate(invitation.expiresAt, language))};
    // Resending and cancelling have separate flags, so one running action changes the label and
    // removes the callback of its own button only.
    lines.push_back(make<kit::ui::Wrap>(
        WidgetList{
            kit::ui::keyed<controls::AppButton>(
                Key("invitation-resend"), t(resending_ ? "ownerInvitationSending" : "ownerInvitationResend"),
                controls::AppButtonOptions{.onPressed = resending_
                                                            ? std::function<void()>()
                                                            : std::function<void()>([this, invitation] {
                                                                kit::spawn(retryInvitation(invitation));
                                                              }),
                                           .icon = "send"}),
            kit::ui::keyed<controls::AppButton>(
                Key("invitation-revoke"),
                t(revoking_ ? "ownerInvitationCancelling" : "ownerInvitationCancel"),
                controls::AppButtonOptions{.onPressed = revoking_ ? std::function<void()>()
                                                                  : std::function<void()>([this, invitation] {
                                                                      kit::spawn(
                                                                          revokeInvitation(invitation));
                                                                    }),
                                           .icon = "cancel",
                                           .variant = controls::AppButtonVariant::secondary})},
        kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    return column(std::move(lines));
  }

 private:
  static WidgetPtr column(WidgetList children) {
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(children), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Reads the context once without subscribing to it, so a call gives the profile of that moment.
  // An unresolved context and an empty id both give nullopt, which callers take as a reason to do
  // nothing.
  std::optional<ProfileId> profileId() {
    const ResolvedPlatformContextState& state = ref().read(platformContextResolutionStateProvider);
    if (!std::holds_alternative<PlatformContextResolved>(state)) return std::nullopt;
    ProfileId id = std::get<PlatformContextResolved>(state).context.identity().id;
    if (id.value().empty()) return std::nullopt;
    return id;
  }

  kit::Future<void> loadInvitations() {
    // Keeps the state object alive across the await. That doesn't keep the block on screen, so
    // mounted() still has to be checked afterwards.
    auto self = retain();
    const std::optional<ProfileId> profile = profileId();
    // Leaves before loading_ is set; returning later without clearing it would leave the retry
    // button without an action.
    if (!profile) co_return;
    setState([this] { loading_ = true; });
    kit::Future<AccessInvitationListResult> listing =
        ref().read(accessInvitationLifecycleCoordinatorProvider)->list(widget().organizationId, *profile, {});
    AccessInvitationListResult result = co_await std::move(listing);
    if (!mounted()) co_return;
    setState([&] {
      // An answer that belongs to a changed context is dropped and the earlier list, if any,
      // stays. loading_ is cleared in either case, so the retry button works again.
      if (result.outcome != AccessInvitationLifecycleOutcome::contextChanged) list_ = std::move(result);
      loading_ = false;
    });
  }

  kit::Future<void> sendNew() {
    auto self = retain();
    // The operator is captured before the dialog opens and handed to it, so the dialog is tied to
    // the operator who pressed the button.
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    kit::Future<std::optional<bool>> asking =
        showOperatorDialog(context(), *opened,
                           make<ServiceCompanyOwnerInvitationDialog>(
                               widget().organizationId, widget().organizationName, widget().email));
    const std::optional<bool> sent = co_await std::move(asking);
    // Only an explicit true reloads the list. A dismissed dialog gives nullopt, which compares
    // unequal to true just as false does, and the list stays as it is.
    if (sent == true && mounted()) co_await loadInvitations();
  }

  // Sends the open invitation again with its own recipient and role, marked as a repeated
  // delivery. The invitation is taken by value because the coroutine outlives the callback that
  // started it.
  kit::Future<void> retryInvitation(AccessInvitation invitation) {
    auto self = retain();
    const std::optional<MembershipRole> role = invitation.proposedMembershipRole;
    const std::optional<ProfileId> profile = profileId();
    // There is no await between this check and setting the flag below, so a second press can't
    // slip in between them.
    if (resending_ || !role || !profile) co_return;
    setState([this] { resending_ = true; });
    const AccessInvitationCreateRequest request{.type = AccessInvitationType::serviceCompanyOwner,
                                                .email = invitation.recipientEmail,
                                                .serviceCompanyId = widget().organizationId,
                                                .proposedMembershipRole = role,
                                                .deliveryMethod = InvitationDeliveryMethod::email,
                                                .retryDelivery = true};
    // The send loop gets its own weak reference to ask whether the block still exists, since it
    // also receives a pointer to the block's context and may run past the block's life.
    const kit::WeakRef<OwnerInvitationBlockState> alive = alive_.get();
    std::optional<InvitationCreateSendLoopResult> outcome;
    std::exception_ptr failure;
    try {
      kit::Future<std::optional<InvitationCreateSendLoopResult>> sending =
          sendOwnerInvitation(ref().read(accessInvitationCreateCoordinatorProvider), *profile, request, true,
                              &context(), [alive] { return static_cast<bool>(alive); });
      outcome = co_await std::move(sending);
    } catch (...) {
      // The exception is kept, not handled here, so that success and failure share the check below
      // and the flag is reset before the exception goes on. Otherwise the button would stay on its
      // sending label.
      failure = std::current_exception();
    }
    // If the block has gone there is no flag to reset and nowhere to show a message; a caught
    // failure ends here too.
    if (!alive || !mounted()) co_return;
    if (failure) {
      setState([this] { resending_ = false; });
      std::rethrow_exception(failure);
    }
    // No outcome, or one for a changed context, changes nothing but the flag. A business denial is
    // explained in a message and needs no reload; the remaining outcomes are shown by reading the
    // list again.
    if (outcome && outcome->result.outcome != AccessInvitationCreateOutcome::contextChanged) {
      if (outcome->result.isBusinessDenial()) {
        material::ScaffoldMessenger::of(context()).showSnackBar(
            {.content = invitationCreateMessage(InvitationStrings::of(context()), outcome->result)});
      } else {
        // Started without waiting, so the resend button becomes available again before the new
        // list arrives. Revoking, by contrast, waits for its reload.
        kit::spawn(loadInvitations());
      }
    }
    setState([this] { resending_ = false; });
  }

  // Asks first, then revokes, then decides by the result whether the list must be read again. The
  // flag is set only after a yes, so a cancelled question leaves the button as it was.
  kit::Future<void> revokeInvitation(AccessInvitation invitation) {
    auto self = retain();
    const std::optional<ProfileId> profile = profileId();
    if (revoking_ || !profile) co_return;
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    const std::string title(texts.text("ownerInvitationCancel"));
    kit::Future<std::optional<bool>> asking = showOperatorDialog(
        context(), *opened,
        make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
            .title = title,
            .message = fillPlaceholder(std::string(texts.text("ownerInvitationCancelQuestion")), "email",
                                       invitation.recipientEmail),
            .confirmLabel = title,
            .cancelLabel = std::string(texts.text("cancel"))}));
    const std::optional<bool> yes = co_await std::move(asking);
    // An answer of no and a dismissed dialog both stop here. The block may also have left the
    // screen while the question was open, so nothing is sent in that case either.
    if (yes != true || !mounted()) co_return;
    setState([this] { revoking_ = true; });
    // Copied before the await, so the check on the result compares with the organization this call
    // was sent for, even if the block has since been given another one.
    const OrganizationId organization = widget().organizationId;
    kit::Future<std::optional<AccessInvitationRevokeResult>> revoking =
        ref()
            .read(accessInvitationLifecycleCoordinatorProvider)
            ->revoke(invitation.id, organization, *profile, {});
    const std::optional<AccessInvitationRevokeResult> result = co_await std::move(revoking);
    if (!mounted()) co_return;
    if (result && result->applied) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = invitationRevokeMessage(InvitationStrings::of(context()), *result)});
      // The message is shown for any applied result, but the list is read again only when the
      // invitation was revoked or the request was denied, since in both cases the list on screen
      // may be out of date.
      if (result->outcome == AccessInvitationLifecycleOutcome::revoked || result->isBusinessDenial())
        co_await loadInvitations();
    } else if (result && shouldRefreshInvitationListAfterRevoke(
                             ref().read(activeOrganizationContextSnapshotProvider), result->revoked,
                             result->organizationId.value_or(organization), organization, false)) {
      co_await loadInvitations();
    }
    // Checked again because the reload above is another await, during which the block may have
    // been removed.
    if (mounted()) setState([this] { revoking_ = false; });
  }

  // Empty until a load has brought a result other than contextChanged; afterwards it holds the
  // last such result, including failed ones, whose outcome build() turns into a message.
  std::optional<AccessInvitationListResult> list_;
  bool loading_ = false;
  bool resending_ = false;
  bool revoking_ = false;
  kit::WeakFactory<OwnerInvitationBlockState> alive_{this};  // last member, so it dies first
};

}  // namespace

// Keeps the invitations that are both of the owner type and for this organization, as copies in
// their original order. That order matters to the caller, which reads the front as the latest. No
// match gives an empty list.
std::vector<AccessInvitation> ownerInvitationsOf(const std::vector<AccessInvitation>& invitations,
                                                 const OrganizationId& organization) {
  std::vector<AccessInvitation> owners;
  for (const AccessInvitation& i : invitations) {
    if (i.type == AccessInvitationType::serviceCompanyOwner && i.serviceCompanyId == organization)
      owners.push_back(i);
  }
  return owners;
}

// Returns the first invitation active at the given instant, so with several active ones the list
// order decides. An empty list, or one with none active, gives nullopt, and the block then offers
// to send a new one.
std::optional<AccessInvitation> openOwnerInvitation(const std::vector<AccessInvitation>& owners,
                                                    const kit::DateTime& now) {
  for (const AccessInvitation& i : owners) {
    if (i.isActiveAt(now)) return i;
  }
  return std::nullopt;
}

const char* ownerInvitationStatusKey(const AccessInvitation& invitation, const kit::DateTime& now) {
  switch (invitation.status) {
    case AccessInvitationStatus::pending:
      // A stored pending status is not taken at its word: once isActiveAt(now) is false the
      // invitation reads as expired, even though its record still says pending.
      return invitation.isActiveAt(now) ? "ownerInvitationPending" : "ownerInvitationExpired";
    case AccessInvitationStatus::accepted:
      return "ownerInvitationAccepted";
    case AccessInvitationStatus::revoked:
      return "ownerInvitationRevoked";
    case AccessInvitationStatus::expired:
      return "ownerInvitationExpired";
  }
  // Reached only by a value outside the named statuses, which is shown as expired. With no default
  // case in the switch, compilers can warn when a new status is added without a text.
  return "ownerInvitationExpired";
}

std::unique_ptr<kit::ui::StateBase> OwnerInvitationBlock::createState() const {
  return std::make_unique<OwnerInvitationBlockState>();
}

}  // namespace talvaris::platform_admin
