// The organization's invitation list.
#include "src/modules/invitations/ui/organization_invitation_list.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/invitation_strings.h"
#include "src/modules/invitations/ui/invitation_create_result_dialog.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/modules/invitations/ui/organization_person_invite_dialog.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;

namespace {

// Shows an organization's invitations in one of two forms, chosen in build() by whether the widget
// carries a host. With a host, hostedInvitationList() only renders the host's result and passes
// retry and revoke back to it. Without one, the state loads the list itself through the lifecycle
// coordinator, and its actions run as spawned coroutines that come back through setState(). Each
// coroutine takes a weak reference before it waits and checks it afterwards, because the widget
// may have been removed in between. Withdrawing or inviting can lead to another load().
std::string_view invitationStatusLabel(const InvitationStrings& strings, AccessInvitationStatus status) {
  switch (status) {
    case AccessInvitationStatus::accepted:
      return strings.statusAcceptedLabel();
    case AccessInvitationStatus::revoked:
      return strings.statusRevokedLabel();
    case AccessInvitationStatus::expired:
      return strings.statusExpiredLabel();
    case AccessInvitationStatus::pending:
      break;
  }
  return strings.statusPendingLabel();
}

// Turns the status into the text that the people strings take as their lookup key. These words
// must stay in step with what invitationStatusLabel() there accepts. Pending sits after the switch
// so that every path returns a value.
std::string_view wireStatus(AccessInvitationStatus status) {
  switch (status) {
    case AccessInvitationStatus::accepted:
      return "accepted";
    case AccessInvitationStatus::revoked:
      return "revoked";
    case AccessInvitationStatus::expired:
      return "expired";
    case AccessInvitationStatus::pending:
      break;
  }
  return "pending";
}

// The hosted form: heading, the host's error or empty text, and one row per invitation with its
// proposal and status; the host loads and withdraws.
WidgetPtr hostedInvitationList(BuildContext& context, const OrganizationInvitationList& list,
                               const OrganizationInvitationListHost& host, const kit::DateTime& now) {
  const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context);
  const ThemeData& theme = Theme::of(context);
  WidgetList children{make<Text>(std::string(strings.invitationsHeading()),
                                 TextOptions{.style = theme.textTheme.titleSmall})};
  const AccessInvitationListResult* result = host.result.get();
  // A missing result and an outcome other than ready share this branch, which also guarantees that
  // the later branches can read result without another null check.
  if (result == nullptr || result->outcome != AccessInvitationLifecycleOutcome::ready) {
    // Left empty while the host is loading, so the button cannot start a second load on top of the
    // running one.
    std::function<void()> retry;
    if (!host.loading) retry = host.retry;
    children.push_back(keyed<Column>(
        Key("organization-people-invitations-error"),
        WidgetList{make<Text>(std::string(strings.invitationsLoadFailed())), make<SizedBox>(-1, 8),
                   make<Align>(keyed<AppButton>(Key("organization-people-invitations-retry"),
                                                std::string(strings.retry()),
                                                AppButtonOptions{.onPressed = std::move(retry),
                                                                 .icon = "refresh",
                                                                 .variant = AppButtonVariant::secondary}),
                               Alignment::centerLeft())},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}));
  } else if (result->invitations.empty()) {
    children.push_back(
        keyed<Text>(Key("organization-people-invitations-empty"), std::string(strings.invitationsEmpty())));
  } else {
    for (const AccessInvitation& invitation : result->invitations) {
      // The recipient is left out of the proposal because the row already prints it as its title.
      // Permissions are requested only for the member role; for another role the summary shows no
      // rights section.
      OrganizationInvitationProposal proposal{
          .organizationLabel = list.organizationLabel,
          .role = invitation.proposedMembershipRole,
          .relationship = invitation.proposedRelationship,
          .capabilityKeys = invitation.proposedCapabilityKeys,
          .showPermissions = invitation.proposedMembershipRole == MembershipRole::member};
      WidgetList details{
          make<Text>(invitation.recipientEmail, TextOptions{.style = theme.textTheme.titleSmall}),
          make<OrganizationInvitationProposalSummary>(std::move(proposal), false),
          keyed<Text>(Key("organization-people-invitation-status-" + invitation.id.value()),
                      strings.invitationStatusLabel(wireStatus(invitation.status)),
                      TextOptions{.style = theme.textTheme.bodySmall})};
      WidgetList row{make<Expanded>(
          make<Column>(std::move(details), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                       .mainAxisSize = MainAxisSize::min}))};
      // Both conditions are needed: an invitation that is no longer active has nothing to
      // withdraw, and a host without a revoke action gets no button at all.
      if (invitation.isActiveAt(now) && host.revoke) {
        row.push_back(keyed<TextButton>(
            Key("organization-people-revoke-" + invitation.id.value()),
            std::string(strings.cancelInvitation()),
            ButtonOptions{.onPressed = [revoke = host.revoke, invitation] { revoke(invitation); },
                          .semanticsIdentifier = "organization-people-revoke-" + invitation.id.value()}));
      }
      children.push_back(make<Padding>(
          EdgeInsets::symmetric(0, 8),
          make<Row>(std::move(row), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start})));
    }
  }
  return keyed<Column>(
      Key("organization-invitation-list"), std::move(children),
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
}

// State for both forms, though list_, loading_ and revoking_ matter only when there is no host.
// The flags are changed inside setState(), so each change also asks for a rebuild.
class OrganizationInvitationListState final : public ConsumerState<OrganizationInvitationList> {
 public:
  // With a host nothing is fetched here; loading is the host's task, and a load from this state
  // would fetch a list that the hosted form never shows.
  void initState() override {
    if (!widget().host) load();
  }

  // Whether an invitation is still active is read on the application's clock.
  kit::DateTime now() { return ref().read(appClockProvider)->now(); }

  WidgetPtr build(BuildContext& context) override {
    if (widget().host) return hostedInvitationList(context, widget(), *widget().host, now());
    const InvitationStrings strings = InvitationStrings::of(context);
    const TalvarisOrganizationContextStrings labels = TalvarisOrganizationContextStrings::of(context);
    // The same inset as the rows' tiles.
    WidgetList children{make<Padding>(
        EdgeInsets::symmetric(16, 0),
        make<Row>(WidgetList{
            make<Expanded>(make<Text>(std::string(strings.listTitle()),
                                      TextOptions{.style = Theme::of(context).textTheme.titleLarge})),
            keyed<AppButton>(Key("invitation-list-invite"), std::string(strings.inviteTitle()),
                             AppButtonOptions{.onPressed = [this] { invite(); }, .icon = "person_add"})}))};
    children.push_back(make<SizedBox>(-1, 12));
    // The spinner is for the first load only. During a later load list_ still holds the earlier
    // result, so the rows stay on screen until the new one replaces them.
    if (loading_ && !list_) {
      // The branches below each test list_ before using it, so the order matters: outcome first,
      // then emptiness, then the rows. An outcome that is not ready therefore never appears as an
      // empty list.
      children.push_back(keyed<Center>(Key("invitation-list-loading"), make<CircularProgressIndicator>()));
    } else if (list_ && list_->outcome != AccessInvitationLifecycleOutcome::ready) {
      children.push_back(
          keyed<Text>(Key("invitation-list-error"), invitationListMessage(strings, list_->outcome)));
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<AppButton>(
          Key("invitation-list-retry"), std::string(strings.tryAgain()),
          AppButtonOptions{.onPressed = [this] { load(); }, .variant = AppButtonVariant::secondary}));
    } else if (list_ && list_->invitations.empty()) {
      children.push_back(keyed<Text>(Key("invitation-list-empty"), std::string(strings.listEmpty())));
    } else if (list_) {
      // Read once, so that every row and both checks within a row judge expiry against the same
      // moment.
      const kit::DateTime now = this->now();
      for (const AccessInvitation& invitation : list_->invitations) {
        // A stored pending status is shown as expired once isActiveAt() says no. For example,
        // pending and inactive gives expired, pending and active stays pending, and accepted or
        // revoked is shown as stored whatever the time.
        const AccessInvitationStatus status =
            invitation.isActiveAt(now) || invitation.status != AccessInvitationStatus::pending
                ? invitation.status
                : AccessInvitationStatus::expired;
        std::string subtitle = std::string(labels.roleLabel(invitation.proposedMembershipRole));
        subtitle += " • " + std::string(invitationStatusLabel(strings, status)) + " • " +
                    std::string(strings.validUntil()) + formatInvitationDateTime(invitation.expiresAt);
        // Stays null for an inactive invitation, so its tile has no withdraw button.
        WidgetPtr trailing;
        // revoking_ is one flag for the whole list: while one withdrawal runs, the buttons of all
        // rows lose their handler, not just the one pressed.
        if (invitation.isActiveAt(now)) {
          trailing = keyed<AppButton>(
              Key("invitation-revoke-" + invitation.id.value()), std::string(strings.withdraw()),
              AppButtonOptions{
                  .onPressed = revoking_ ? std::function<void()>()
                                         : std::function<void()>([this, id = invitation.id] { revoke(id); }),
                  .icon = "undo",
                  .variant = AppButtonVariant::secondary,
                  .size = shared::controls::AppButtonSize::small});
        }
        children.push_back(make<ListTile>(
            ListTileOptions{.title = invitation.recipientEmail,
                            .subtitle = std::move(subtitle),
                            .trailing = trailing,
                            .semanticsIdentifier = "invitation-row-" + invitation.id.value()}));
      }
    }
    return keyed<Column>(
        Key("organization-invitation-list"), std::move(children),
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

 private:
  // Empty when nobody is signed in; the callers then skip the coordinator and report
  // contextChanged themselves.
  std::optional<ProfileId> profileId() {
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    return user ? std::optional<ProfileId>(user->id) : std::nullopt;
  }

  // Sets the flag before spawning, so the loading state is already in place when the coroutine
  // starts. It serves the first load, the retry button and the refresh after a withdrawal or an
  // invitation.
  void load() {
    setState([this] { loading_ = true; });
    kit::spawn(runLoad());
  }

  kit::Future<void> runLoad() {
    // Taken before the wait, while this object certainly exists; afterwards it is the only way to
    // learn whether the state is still there.
    kit::WeakRef<OrganizationInvitationListState> self = weak_.get();
    std::shared_ptr<AccessInvitationLifecycleCoordinator> coordinator =
        ref().read(accessInvitationLifecycleCoordinatorProvider);
    const std::optional<ProfileId> profile = profileId();
    // The default covers the case without a signed-in profile: no call is made, and the list shows
    // the message for contextChanged with the retry button.
    AccessInvitationListResult result{.outcome = AccessInvitationLifecycleOutcome::contextChanged};
    if (profile) {
      AccessInvitationLifecycleOptions options{.actingOrganizationId = widget().organizationId};
      kit::Future<AccessInvitationListResult> call =
          coordinator->list(widget().organizationId, *profile, options);
      result = co_await call;
    }
    // The weak reference must be tested first, since mounted() is a member call and may not run on
    // a destroyed state. The same order is used after every wait in this class.
    if (self.get() == nullptr || !mounted()) co_return;
    setState([this, &result] {
      loading_ = false;
      list_ = std::move(result);
    });
  }

  void revoke(InvitationId invitationId) {
    setState([this] { revoking_ = true; });
    kit::spawn(runRevoke(std::move(invitationId)));
  }

  // Runs one withdrawal and reports it: wait, release the buttons, show the message, then decide
  // about reloading. The id is taken by value so that the coroutine owns it across the wait.
  kit::Future<void> runRevoke(InvitationId invitationId) {
    kit::WeakRef<OrganizationInvitationListState> self = weak_.get();
    std::shared_ptr<AccessInvitationLifecycleCoordinator> coordinator =
        ref().read(accessInvitationLifecycleCoordinatorProvider);
    const std::optional<ProfileId> profile = profileId();
    std::optional<AccessInvitationRevokeResult> result;
    if (profile) {
      AccessInvitationLifecycleOptions options{.actingOrganizationId = widget().organizationId};
      kit::Future<std::optional<AccessInvitationRevokeResult>> call =
          coordinator->revoke(std::move(invitationId), widget().organizationId, *profile, options);
      result = co_await call;
    } else {
      // Without a profile a result is still made up, so the user gets a message instead of a
      // button that does nothing.
      result = AccessInvitationRevokeResult{.outcome = AccessInvitationLifecycleOutcome::contextChanged,
                                            .applied = false};
    }
    if (self.get() == nullptr || !mounted()) co_return;
    // Cleared before the result is examined, so the buttons come back even when there is no result
    // and the method ends on the next line.
    setState([this] { revoking_ = false; });
    if (!result) co_return;
    ScaffoldMessenger::of(context()).showSnackBar(
        {.content = invitationRevokeMessage(InvitationStrings::of(context()), *result)});
    // Read after the wait on purpose: the user may have switched organization meanwhile, and the
    // rule below has to compare the result with the context of now, not that of the click.
    const ActiveOrganizationContextSnapshot now = ref().read(activeOrganizationContextSnapshotProvider);
    // An applied withdrawal reloads at once. Otherwise the rule decides from the current context,
    // the revoked invitation and the two organization ids, and when it says no the shown list
    // stays as it is.
    if (result->applied || shouldRefreshInvitationListAfterRevoke(
                               now, result->revoked, result->organizationId, widget().organizationId)) {
      load();
    }
  }

  void invite() { kit::spawn(runInvite()); }

  // Opens the dialog with a snapshot read at the click, which becomes the origin the dialog
  // compares against. The organization shown here is also passed as the acting one.
  kit::Future<void> runInvite() {
    kit::WeakRef<OrganizationInvitationListState> self = weak_.get();
    const ActiveOrganizationContextSnapshot snapshot = ref().read(activeOrganizationContextSnapshotProvider);
    kit::Future<std::optional<OrganizationPersonInviteClose>> shown = showOrganizationPersonInviteDialog(
        context(), widget().organizationId, widget().organizationLabel, snapshot, widget().organizationId);
    std::optional<OrganizationPersonInviteClose> closed = co_await shown;
    // An empty value means the dialog was cancelled, so nothing needs reading again. Any close
    // value, even one without an email, leads to a reload.
    if (self.get() == nullptr || !mounted() || !closed) co_return;
    load();
  }

  // Empty until the first load finishes; afterwards it holds the last result, including one whose
  // outcome is not ready.
  std::optional<AccessInvitationListResult> list_;
  bool loading_ = false;
  bool revoking_ = false;
  // Source of the weak references that the coroutines hold; it is bound to this object and is
  // declared last, so it is destroyed before the other members.
  kit::WeakFactory<OrganizationInvitationListState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> OrganizationInvitationList::createState() const {
  return std::make_unique<OrganizationInvitationListState>();
}

}  // namespace talvaris::invitations
