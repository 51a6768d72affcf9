// The people section, its loads and the member edit dialog.
#include "src/modules/organization_people/ui/organization_people_section.h"

#include <algorithm>
#include <any>
#include <memory>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/invitation_strings.h"
#include "src/invitations/organization_invite_configuration.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/invitations/ui/organization_invitation_list.h"
#include "src/modules/organization_people/ui/organization_member_capability_editor.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/people/organization_people.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::organization_people {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows an owner the people and invitations of the active organization and lets them invite,
// revoke and edit a member's rights. The section state loads both lists together and stores them
// with the context snapshot they were read for; build compares that snapshot with the watched one
// to choose between list, spinner and retry. Revoking and editing go through dialogs bound to the
// snapshot they were opened with, and the context is checked again after each wait, because the
// session or organization may change meanwhile. Request tickets discard answers that a newer
// request has overtaken.
const kit::Provider<OrganizationPeopleInviteAction> organizationPeopleInviteActionProvider =
    kit::Provider<OrganizationPeopleInviteAction>([](kit::Ref&) {
      // The default is an empty function, which tests as false in build, so no invite button
      // appears until an action is supplied.
      return OrganizationPeopleInviteAction();
    }).named("organizationPeopleInviteActionProvider");

namespace {

using Outcome = OrganizationPeopleOutcome;

// Both the values accepted from a record and the radio choices of the edit dialog, in display
// order.
constexpr const char* kRelationships[] = {"employee", "collaborator", "subcontractor"};

// Ignores surrounding blanks but not case: " employee " passes, "Employee" and a missing value do
// not. A true result also means the optional holds a value, which callers rely on when they
// dereference it.
bool isRelationship(const std::optional<std::string>& text) {
  if (!text) return false;
  const std::string trimmed(kit::text::trim(*text));
  return std::any_of(std::begin(kRelationships), std::end(kRelationships),
                     [&](const char* r) { return trimmed == r; });
}

WidgetPtr bodyText(kit::ui::BuildContext& context, std::string text, std::string key = {}) {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetPtr widget =
      make<kit::ui::Text>(std::move(text), kit::ui::TextOptions{.style = theme.textTheme.bodyMedium});
  if (key.empty()) return widget;
  // The zero padding changes nothing on screen; it is there to carry the key.
  return kit::ui::keyed<kit::ui::Padding>(kit::ui::Key(key), kit::ui::EdgeInsets::all(0), widget);
}

kit::ui::FlexOptions stretchColumn() {
  // Minimal main size keeps the column as tall as its content, which lets it sit inside a
  // scrollable dialog or a card.
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

// Holds an edit as two pairs: what the person has chosen, and what the server is expected to hold
// still. A save sends both, so a change made elsewhere can come back as a conflict instead of
// being overwritten.
class MemberCapabilitiesEditDialogState final : public kit::ui::ConsumerState<MemberCapabilitiesEditDialog> {
  void initState() override {
    const OrganizationPersonRecord& record = widget().arguments.record;
    selected_ = record.capabilityKeys;
    expected_ = record.capabilityKeys;
    // The choice is cleaned up while the expected value stays raw. A stored " collaborator "
    // selects "collaborator" but is still expected with its blanks; a missing one selects
    // "employee" and is expected to be missing.
    relationship_ = isRelationship(record.relationship) ? std::string(kit::text::trim(*record.relationship))
                                                        : std::string("employee");
    expectedRelationship_ = record.relationship;
  }

  // Asks the tracker whether the context the dialog was opened in still holds. It is called before
  // sending, after the answer and on each build.
  bool originIsCurrent() {
    return ref()
        .read(activeOrganizationContextSnapshotProvider.notifier())
        ->isCurrent(widget().arguments.origin);
  }

  // Sends the replacement once, then either closes the dialog with true or returns it to an
  // editable state. Failures end up in error_ and are not thrown to the caller.
  kit::Future<void> save() {
    // Stops a second start before a rebuild has disabled the button.
    if (saving_) co_return;
    // Keeps this state object alive until the coroutine ends, even if the dialog is closed during
    // the request.
    auto self = retain();
    // A stale origin sends nothing and leaves no error, since build shows its own notice for a
    // changed context.
    if (!originIsCurrent()) {
      setState([&] {
        saving_ = false;
        error_.reset();
        conflict_ = false;
      });
      co_return;
    }
    const kit::RequestClock<>::Ticket generation = saves_.begin();
    setState([&] {
      saving_ = true;
      error_.reset();
      conflict_ = false;
    });
    const EditDialogArguments& a = widget().arguments;
    OrganizationMemberCapabilitiesReplacement replacement{
        a.organizationId, a.record.membershipId, selected_, expected_, relationship_, expectedRelationship_};
    auto coordinator = ref().read(organizationPeopleCoordinatorProvider);
    // Copied before the wait, because a refers to the widget's arguments and should not be needed
    // once the coroutine is suspended.
    const ActiveOrganizationContextSnapshot origin = a.origin;
    const ProfileId profileId = a.profileId;
    std::optional<OrganizationMemberCapabilitiesReplaceResult> result;
    try {
      result = co_await coordinator->replaceMemberCapabilities(std::move(replacement), origin, profileId);
    } catch (...) {
      // An exception is turned into an ordinary failure outcome, so it takes the same path as a
      // refusal and the form becomes usable again.
      result = OrganizationMemberCapabilitiesReplaceResult{Outcome::failure};
    }
    // Must come before any setState: the dialog may be gone, or a later save may own the form by
    // now.
    if (!mounted() || !saves_.isLatest(generation)) co_return;
    // No result at all just unlocks the form, without an error message.
    if (!result) {
      setState([&] { saving_ = false; });
      co_return;
    }
    // The context can move while the request is under way, so it is tested here again, along with
    // the coordinator's own verdict.
    if (!originIsCurrent() || result->outcome == Outcome::contextChanged) {
      setState([&] {
        saving_ = false;
        error_.reset();
        conflict_ = false;
      });
      co_return;
    }
    if (result->outcome == Outcome::updated) {
      // saving_ stays true on purpose of the flow: the dialog is closing, and its controls remain
      // disabled until it is gone.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    setState([&] {
      saving_ = false;
      conflict_ = result->outcome == Outcome::conflict;
      // Keeps what the server reported so that loadCurrent can adopt it. The person's own
      // selection is left as it was.
      serverKeys_ = result->capabilityKeys;
      serverRelationship_ = result->relationship;
      error_ = result->outcome;
    });
  }

  // Replaces the draft with the server's set. With {a, b} selected, {a} expected and {a, c}
  // reported, both sets become {a, c} and the unsaved b is lost. serverKeys_ must hold a value;
  // build offers the button only then.
  void loadCurrent() {
    setState([&] {
      selected_ = *serverKeys_;
      expected_ = *serverKeys_;
      // An unknown or missing relationship keeps the current radio choice, while the expected
      // value below takes the server's text exactly, so the next save compares against what is
      // really stored.
      if (isRelationship(serverRelationship_))
        relationship_ = std::string(kit::text::trim(*serverRelationship_));
      expectedRelationship_ = serverRelationship_;
      conflict_ = false;
      error_.reset();
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Watched for the rebuild alone: when the snapshot changes, current is worked out afresh and
    // the controls follow.
    ref().watch(activeOrganizationContextSnapshotProvider);
    const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context);
    const TalvarisOrganizationContextStrings labels(AppLocalizations::of(context));
    const bool current = originIsCurrent();
    const bool editable = !saving_ && current;
    const EditDialogArguments& a = widget().arguments;
    WidgetList content{
        kit::ui::keyed<kit::ui::Text>(
            kit::ui::Key("organization-people-member-role"),
            std::string(strings.proposedRole()) + std::string(labels.roleLabel(a.record.role))),
        kit::ui::SizedBox::ofHeight(8), bodyText(context, std::string(strings.roleChangeNote())),
        kit::ui::SizedBox::ofHeight(12), bodyText(context, std::string(strings.relationshipQuestion()))};
    for (const char* relationship : kRelationships) {
      // Left empty when the form is locked; an empty callback is how the radio is disabled.
      std::function<void(const std::string&)> choose;
      if (editable) {
        choose = [this](const std::string& value) { setState([&] { relationship_ = value; }); };
      }
      content.push_back(kit::ui::keyed<material::RadioListTile<std::string>>(
          kit::ui::Key(std::string("people-relationship-") + relationship),
          std::string(labels.relationshipLabel(relationship)), std::string(relationship),
          material::RadioOptions<std::string>{
              .groupValue = relationship_,
              .onChanged = std::move(choose),
              .semanticsIdentifier = std::string("people-relationship-") + relationship}));
    }
    content.push_back(kit::ui::SizedBox::ofHeight(12));
    std::function<void(std::set<std::string>)> onChanged;
    if (editable) {
      onChanged = [this](std::set<std::string> next) { setState([&] { selected_ = std::move(next); }); };
    }
    // Receives the selection as a value and hands back a complete new set through onChanged, so
    // selected_ has one writer per change.
    content.push_back(make<OrganizationMemberCapabilityEditor>(
        OrganizationMemberCapabilityEditorOptions{.selected = selected_,
                                                  .configured = a.keys.configured,
                                                  .enabled = a.keys.enabled,
                                                  .onChanged = std::move(onChanged),
                                                  .editable = editable}));
    // Independent of error_: this notice comes from the context itself and can appear before any
    // save was tried.
    if (!current) {
      content.push_back(kit::ui::SizedBox::ofHeight(12));
      content.push_back(bodyText(context, std::string(strings.contextChanged()),
                                 "organization-people-operation-context-changed"));
    }
    if (error_) {
      content.push_back(kit::ui::SizedBox::ofHeight(12));
      content.push_back(
          bodyText(context, std::string(conflict_ ? strings.rightsConflict() : strings.rightsSaveFailed()),
                   "organization-people-rights-error"));
    }
    std::vector<WidgetPtr> actions;
    std::function<void()> cancel;
    // Cancel is blocked only during a save. It stays available with a stale context, which leaves
    // the person a way out.
    if (!saving_) {
      cancel = [this] { material::Navigator::of(this->context()).pop(false); };
    }
    actions.push_back(make<material::TextButton>(
        std::string(strings.cancel()),
        material::ButtonOptions{.onPressed = std::move(cancel),
                                .semanticsIdentifier = "organization-people-rights-cancel"}));
    // Needs both a conflict and a reported set; a conflict without keys has nothing to load.
    if (conflict_ && serverKeys_) {
      std::function<void()> load;
      if (editable) load = [this] { loadCurrent(); };
      actions.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("organization-people-rights-load-current"), std::string(strings.loadCurrentSet()),
          material::ButtonOptions{.onPressed = std::move(load),
                                  .semanticsIdentifier = "organization-people-rights-load-current"}));
    }
    std::function<void()> saveAction;
    if (editable) {
      saveAction = [this] { kit::spawn(save()); };
    }
    // The label turns into a retry once an error stands, and goes back to the normal one when a
    // new save clears it.
    actions.push_back(kit::ui::keyed<material::FilledButton>(
        kit::ui::Key("organization-people-rights-save"),
        std::string(error_ && !saving_ ? strings.retrySave() : strings.saveRights()),
        material::ButtonOptions{.onPressed = std::move(saveAction),
                                .loading = saving_,
                                .semanticsIdentifier = "organization-people-rights-save"}));
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = std::string(strings.relationshipAndPermissions()),
        .content = make<kit::ui::Column>(std::move(content), stretchColumn()),
        .actions = std::move(actions),
        .layout =
            material::DialogLayout{.width = 520, .semanticsIdentifier = "organization-people-rights-dialog"},
        .scrollable = true});
  }

  std::set<std::string> selected_;
  // The set the next save expects the server to hold. It changes only together with a newly
  // adopted server state, not with the person's clicks.
  std::set<std::string> expected_;
  std::string relationship_;
  std::optional<std::string> expectedRelationship_;
  bool saving_ = false;
  kit::RequestClock<> saves_;
  std::optional<Outcome> error_;
  bool conflict_ = false;
  // Filled from a refused save; empty until then.
  std::optional<std::set<std::string>> serverKeys_;
  std::optional<std::string> serverRelationship_;
};

// Owns the two lists and the snapshot they belong to. Data is shown only while that snapshot
// equals the watched one, so rows of one organization do not appear under another.
class OrganizationPeopleSectionState final : public kit::ui::ConsumerState<OrganizationPeopleSection> {
  // Read from the platform context directly, apart from the tracker's snapshot, so that callers
  // can compare the two sources.
  std::optional<ActiveOrganizationContextFingerprint> fingerprint() {
    const std::optional<PlatformContext> context = ref().read(activeOrganizationPlatformContextProvider);
    return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  }
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker() {
    return ref().read(activeOrganizationContextSnapshotProvider.notifier());
  }
  std::optional<ProfileId> userId() {
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    return user ? std::optional<ProfileId>(user->id) : std::nullopt;
  }

  // Loads people and invitations for the current owner and publishes them in one step. Results for
  // a context that has moved on, or overtaken by a newer reload, are dropped.
  kit::Future<void> reload() {
    auto self = retain();
    const ActiveOrganizationContextSnapshot snapshot = tracker()->capture();
    // Recorded before the early return below. Build skips a snapshot it has already requested, so
    // a refused request is not scheduled again on every frame.
    requested_ = snapshot;
    const std::optional<ProfileId> user = userId();
    // The list is for owners with a signed-in profile; for others nothing is fetched.
    if (!snapshot.fingerprint || snapshot.fingerprint->membershipRole != MembershipRole::owner || !user) {
      if (mounted()) setState([&] { loading_ = false; });
      co_return;
    }
    // Taken only once a request is really going out, and compared after both answers are in.
    const kit::RequestClock<>::Ticket generation = reloads_.begin();
    setState([&] { loading_ = true; });
    auto coordinator = ref().read(organizationPeopleCoordinatorProvider);
    auto invitationCoordinator = ref().read(accessInvitationLifecycleCoordinatorProvider);
    const OrganizationId organization = snapshot.fingerprint->organizationId;
    // Both reads start before either is awaited.
    kit::Future<OrganizationPeopleListResult> peopleRead = coordinator->list(organization, *user);
    AccessInvitationLifecycleOptions options{.actingOrganizationId = organization};
    kit::Future<AccessInvitationListResult> invitationRead =
        invitationCoordinator->list(organization, *user, std::move(options));
    // Awaiting one after the other costs no extra time, as both are already running; the wait is
    // as long as the slower one.
    OrganizationPeopleListResult people = co_await std::move(peopleRead);
    AccessInvitationListResult invitations = co_await std::move(invitationRead);
    if (!mounted() || !reloads_.isLatest(generation)) co_return;
    // Either read may report a changed context, and then neither is stored, so the lists do not
    // come from different contexts.
    if (!tracker()->isCurrent(snapshot) || people.outcome == Outcome::contextChanged ||
        invitations.outcome == AccessInvitationLifecycleOutcome::contextChanged) {
      setState([&] { loading_ = false; });
      co_return;
    }
    // loaded_ is set together with the data it describes; build trusts people_ only by comparing
    // it.
    setState([&] {
      people_ = std::move(people);
      invitations_ = std::make_shared<const AccessInvitationListResult>(std::move(invitations));
      loaded_ = snapshot;
      loading_ = false;
    });
  }

  // Confirms with the person, revokes, reports the outcome and reloads if the list may have
  // changed. The snapshot is the one the row was built with, not the one at the moment of the
  // call.
  kit::Future<void> revoke(AccessInvitation invitation, ActiveOrganizationContextSnapshot snapshot) {
    auto self = retain();
    std::optional<ActiveOrganizationContextFingerprint> fp = snapshot.fingerprint;
    // A snapshot without a fingerprint falls back to the platform context for the organization.
    if (!fp) fp = fingerprint();
    const std::optional<ProfileId> user = userId();
    if (!fp || !user || !tracker()->isCurrent(snapshot)) co_return;
    const OrganizationId organizationId = fp->organizationId;
    const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context());
    const std::string title(strings.cancelInvitation());
    const std::string message = strings.cancelInvitationMessage(invitation.recipientEmail);
    const ActiveOrganizationContextFingerprint opened = *fp;
    material::DialogOptions dialogOptions;
    dialogOptions.barrierDismissible = true;
    dialogOptions.settings.name = "organization-people-revoke";
    // Captures copies, because the route may build the dialog long after this scope has moved on.
    material::Route::Builder builder = [snapshot, title, message,
                                        opened](kit::ui::BuildContext&) -> WidgetPtr {
      return make<shared::dialogs::DialogContextGuard>(
          make<OriginBoundConfirmDialog>(snapshot, title, message, title),
          shared::dialogs::DialogContextGuardOptions{
              .contextMatches =
                  [opened](kit::ui::WidgetRef& ref) {
                    const auto now = ref.watch(activeOrganizationContextSnapshotProvider);
                    // A missing fingerprint counts as a match, so a moment without context does
                    // not close the dialog. A different one closes it with false, the same as
                    // declining.
                    return !now.fingerprint || *now.fingerprint == opened;
                  },
              .closeResult = std::any(false)});
    };
    std::optional<bool> confirmed;
    try {
      confirmed =
          co_await material::showDialog<bool>(context(), std::move(builder), std::move(dialogOptions));
    } catch (...) {
      // A dialog that fails counts as not confirmed.
      confirmed.reset();
    }
    // The answer may come much later than the question, so the context is checked once more before
    // anything is revoked.
    if (!confirmed.value_or(false) || !mounted() || !tracker()->isCurrent(snapshot)) co_return;
    auto coordinator = ref().read(accessInvitationLifecycleCoordinatorProvider);
    // The origin goes along so that the coordinator can judge the context for itself.
    AccessInvitationLifecycleOptions options{.actingOrganizationId = organizationId,
                                             .originSnapshot = snapshot};
    std::optional<AccessInvitationRevokeResult> result =
        co_await coordinator->revoke(invitation.id, organizationId, *user, std::move(options));
    if (!result || !mounted()) co_return;
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = invitationRevokeMessage(InvitationStrings::of(context()), *result)});
    const ActiveOrganizationContextSnapshot now = tracker()->capture();
    // Reloads when the revocation was applied, or when the refresh rule says that the present
    // context still calls for it.
    if (result->applied ||
        shouldRefreshInvitationListAfterRevoke(
            now, result->revoked, result->organizationId.value_or(organizationId), organizationId)) {
      co_await reload();
    }
  }

  // Opens the rights dialog for an active member, with freshly fetched module keys. Each early
  // exit is silent except a failed fetch, which shows a snack bar.
  kit::Future<void> editCapabilities(OrganizationPersonRecord record,
                                     ActiveOrganizationContextSnapshot origin) {
    auto self = retain();
    if (record.role != MembershipRole::member || !record.isActive || !record.organizationId) co_return;
    const OrganizationId organizationId = *record.organizationId;
    // Rejects a record that was read for another organization or in another epoch than the
    // origin's.
    if (!record.belongsToRead(organizationId, origin.epoch)) co_return;
    // Used twice, before and after the fetch. It captures by reference but reads the tracker and
    // user anew on each call, so the second call sees changes made during the wait.
    auto checks = [&]() {
      const ActiveOrganizationContextSnapshot now = tracker()->capture();
      const auto fp = fingerprint();
      return tracker()->isCurrent(origin) && record.contextEpoch == now.epoch && now.fingerprint &&
             now.fingerprint->organizationId == organizationId && fp &&
             fp->organizationId == organizationId && userId().has_value();
    };
    if (!checks()) co_return;
    auto source = ref().read(organizationInviteConfigurationSourceProvider);
    std::optional<OrganizationPeopleModuleKeys> keys;
    try {
      OrganizationInviteConfiguration configuration = co_await source->fetch(organizationId);
      keys = OrganizationPeopleModuleKeys{std::move(configuration.configuredModuleKeys),
                                          std::move(configuration.enabledModuleKeys)};
    } catch (...) {
      // Failure is marked by empty keys and handled after the mounted check, since the snack bar
      // needs a live context.
      keys.reset();
    }
    if (!mounted()) co_return;
    if (!keys) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(OrganizationPeopleStrings::of(context()).permissionsLoadFailed())});
      co_return;
    }
    // Read again after the fetch, as the signed-in profile may have changed in the meantime.
    const std::optional<ProfileId> user = userId();
    if (!checks() || !user) co_return;
    EditDialogArguments arguments{record, *keys, *user, organizationId, origin};
    const ActiveOrganizationContextFingerprint opened = *origin.fingerprint;
    material::DialogOptions dialogOptions;
    // A tap outside does not close the dialog, so a half-finished edit is not lost by accident.
    dialogOptions.barrierDismissible = false;
    dialogOptions.settings.name = "organization-people-rights";
    material::Route::Builder builder = [arguments, opened](kit::ui::BuildContext&) -> WidgetPtr {
      // Another organization or person closes the dialog; a stale epoch leaves it open, refusing to save.
      return make<shared::dialogs::DialogContextGuard>(
          make<MemberCapabilitiesEditDialog>(arguments),
          shared::dialogs::DialogContextGuardOptions{
              .contextMatches =
                  [opened](kit::ui::WidgetRef& ref) {
                    const auto snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
                    return !snapshot.fingerprint || *snapshot.fingerprint == opened;
                  },
              .closeResult = std::any(false)});
    };
    try {
      co_await material::showDialog<bool>(context(), std::move(builder), std::move(dialogOptions));
    } catch (...) {
    }
    // Runs after any outcome, cancel and dialog failure included, so the list also picks up
    // changes made elsewhere.
    if (mounted()) co_await reload();
  }

  // Runs the supplied invite action, refreshes the lists, and goes straight to the rights dialog
  // if the invited email already belongs to an active member.
  kit::Future<void> invite(OrganizationPeopleInviteAction action, std::string organizationName) {
    auto self = retain();
    const ActiveOrganizationContextSnapshot snapshot = tracker()->capture();
    if (!snapshot.fingerprint) co_return;
    std::optional<std::string> email;
    try {
      OrganizationPeopleInviteRequest request{snapshot.fingerprint->organizationId, organizationName,
                                              snapshot};
      email = co_await action(context(), std::move(request));
    } catch (...) {
      email.reset();
    }
    // The snapshot was captured before the action opened; a context that moved during it ends the
    // flow before the reload.
    if (!mounted() || !tracker()->isCurrent(snapshot)) co_return;
    // Reloads even when no email came back. The search below needs the new records, so it has to
    // wait for this.
    co_await reload();
    if (!mounted() || !tracker()->isCurrent(snapshot) || !email || !people_) co_return;
    // Blanks and case are removed on both sides, so " Ab" typed here matches a stored "aB ".
    const std::string wanted = kit::text::toLower(std::string(kit::text::trim(*email)));
    // Without a match the loop just ends; a person who has not joined yet is covered by the
    // invitation list.
    for (const OrganizationPersonRecord& record : people_->people) {
      if (record.role == MembershipRole::member && record.isActive &&
          kit::text::toLower(std::string(kit::text::trim(record.email))) == wanted) {
        co_await editCapabilities(record, snapshot);
        // The rights dialog reloads the section and may replace people_, so the loop must not
        // continue over the old list.
        co_return;
      }
    }
  }

  // One line per person. An active member gets an edit button, an inactive one a note, and any
  // other role neither.
  WidgetPtr personRow(kit::ui::BuildContext& context, const OrganizationPersonRecord& record,
                      const ActiveOrganizationContextSnapshot& snapshot) {
    const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context);
    const TalvarisOrganizationContextStrings labels(AppLocalizations::of(context));
    const material::ThemeData& theme = material::Theme::of(context);
    std::vector<std::string> parts{std::string(labels.roleLabel(record.role))};
    if (record.relationship) parts.emplace_back(labels.relationshipLabel(*record.relationship));
    parts.push_back(record.email);
    std::string subtitle;
    // Empty parts are skipped so that no separator is left hanging: "A", "" and "C" give "A • C".
    for (const std::string& part : parts) {
      if (part.empty()) continue;
      subtitle += (subtitle.empty() ? "" : " • ") + part;
    }
    // The email stands in for a missing display name, so the title is blank only if both are.
    WidgetList row{make<kit::ui::Expanded>(make<kit::ui::Column>(
        WidgetList{make<kit::ui::Text>(record.displayName.empty() ? record.email : record.displayName,
                                       kit::ui::TextOptions{.style = theme.textTheme.titleSmall}),
                   make<kit::ui::Text>(subtitle, kit::ui::TextOptions{.style = theme.textTheme.bodySmall})},
        stretchColumn()))};
    if (record.role == MembershipRole::member && record.isActive) {
      row.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("organization-people-edit-" + record.membershipId.value()),
          std::string(strings.relationshipAndPermissions()),
          material::ButtonOptions{
              .onPressed = [this, record, snapshot] { kit::spawn(editCapabilities(record, snapshot)); },
              .semanticsIdentifier = "organization-people-edit-" + record.membershipId.value()}));
    } else if (record.role == MembershipRole::member) {
      row.push_back(make<kit::ui::Flexible>(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("organization-people-inactive-" + record.membershipId.value()),
          std::string(strings.inactiveMembership()),
          kit::ui::TextOptions{.style = theme.textTheme.bodySmall})));
    }
    return make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(0, 6),
                                  make<kit::ui::Row>(std::move(row), kit::ui::FlexOptions{}));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::optional<PlatformContext> platform = ref().watch(activeOrganizationPlatformContextProvider);
    const auto fp = ActiveOrganizationContextFingerprint::tryFrom(platform ? &*platform : nullptr);
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    // Returns before a load is scheduled, so a person who is not an owner triggers no request from
    // here.
    if (!fp || fp->membershipRole != MembershipRole::owner) return kit::ui::SizedBox::shrink();
    // A snapshot that was neither loaded nor requested needs a load. scheduled_ keeps repeated
    // builds within one frame down to a single callback.
    if (snapshot != loaded_ && snapshot != requested_ && !scheduled_) {
      scheduled_ = true;
      // reload calls setState before its first wait, so it is started after the frame and not from
      // within build. The retained self keeps the object alive until the callback runs.
      kit::ui::frameSchedulerOf(context).addPostFrameCallback([this, self = retain()](kit::Duration) {
        scheduled_ = false;
        if (!mounted()) return;
        // Captured afresh, since a reload started in between may already have requested this
        // snapshot.
        const auto now = tracker()->capture();
        if (now != loaded_ && now != requested_) kit::spawn(reload());
      });
    }
    const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context);
    // The id serves as the name until the selector options are available and contain a name that
    // is not blank.
    std::string organizationName = fp->organizationId.value();
    const auto& options = ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    if (options.hasValue()) {
      for (const auto& option : options.requireValue()) {
        if (option.organization.organizationId == fp->organizationId.value()) {
          const std::string name(kit::text::trim(option.organization.organizationName));
          if (!name.empty()) organizationName = name;
          break;
        }
      }
    }
    WidgetList body{bodyText(context, std::string(strings.sectionIntro())), kit::ui::SizedBox::ofHeight(12)};
    if (auto action = ref().watch(organizationPeopleInviteActionProvider)) {
      body.push_back(kit::ui::keyed<controls::AppButton>(
          kit::ui::Key("organization-people-invite"), std::string(strings.invite()),
          controls::AppButtonOptions{
              .onPressed = [this, action, organizationName] { kit::spawn(invite(action, organizationName)); },
              .icon = "person_add",
              .semanticsIdentifier = "organization-people-invite"}));
      body.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    // True only if the stored people belong to the snapshot on screen. After a switch it turns
    // false at once, before the new load begins.
    const bool forWatched = people_ && loaded_ == snapshot;
    // Old people are replaced by the spinner rather than shown. During a reload of the same
    // snapshot the list stays visible, since forWatched holds.
    if (!forWatched && (loading_ || people_)) {
      body.push_back(
          make<kit::ui::Align>(make<kit::ui::SizedBox>(24, 24, make<material::CircularProgressIndicator>()),
                               kit::ui::Alignment::centerLeft()));
    } else if (forWatched && people_->outcome == Outcome::ready) {
      const material::ThemeData& theme = material::Theme::of(context);
      body.push_back(make<kit::ui::Text>(std::string(strings.peopleHeading()),
                                         kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
      for (const OrganizationPersonRecord& record : people_->people) {
        // A second filter per record: one that was not read for this organization and epoch gets
        // no row, and so no edit button.
        if (snapshot.fingerprint &&
            record.belongsToRead(snapshot.fingerprint->organizationId, snapshot.epoch)) {
          body.push_back(personRow(context, record, snapshot));
        }
      }
      body.push_back(kit::ui::SizedBox::ofHeight(16));
      body.push_back(make<invitations::OrganizationInvitationList>(
          fp->organizationId, organizationName,
          invitations::OrganizationInvitationListHost{
              .result = invitations_,
              .loading = loading_,
              .retry = [this] { kit::spawn(reload()); },
              .revoke =
                  [this, snapshot](const AccessInvitation& invitation) {
                    // Passes the snapshot of this build, so a press on a row left over from an
                    // earlier context is caught by the check in revoke.
                    kit::spawn(revoke(invitation, snapshot));
                  }}));
    } else {
      std::function<void()> retry;
      // Left empty while loading, which disables the button and prevents a second request on top
      // of the running one.
      if (!loading_) retry = [this] { kit::spawn(reload()); };
      body.push_back(bodyText(context, std::string(strings.peopleLoadFailed())));
      body.push_back(kit::ui::SizedBox::ofHeight(8));
      body.push_back(make<kit::ui::Align>(
          kit::ui::keyed<controls::AppButton>(
              kit::ui::Key("organization-people-retry"), std::string(strings.retry()),
              controls::AppButtonOptions{.onPressed = std::move(retry),
                                         .icon = "refresh",
                                         .variant = controls::AppButtonVariant::secondary,
                                         .semanticsIdentifier = "organization-people-retry"}),
          kit::ui::Alignment::centerLeft()));
    }
    return kit::ui::keyed<controls::SectionCard>(kit::ui::Key("organization-people-section"),
                                                 std::string(strings.sectionTitle()), "groups",
                                                 make<kit::ui::Column>(std::move(body), stretchColumn()));
  }

  std::optional<OrganizationPeopleListResult> people_;
  std::shared_ptr<const AccessInvitationListResult> invitations_;
  bool loading_ = false;
  // The snapshot people_ and invitations_ were read for; it moves only when a load succeeds in
  // being stored.
  std::optional<ActiveOrganizationContextSnapshot> loaded_;
  // The snapshot last asked for, whatever came of it. Together with loaded_ it keeps build from
  // requesting the same one repeatedly.
  std::optional<ActiveOrganizationContextSnapshot> requested_;
  kit::RequestClock<> reloads_;
  // True from the moment a callback is queued until it runs.
  bool scheduled_ = false;
};

}  // namespace

// Stays open when its origin goes stale but then withholds the confirmation and explains why. It
// pops true or false, which revoke awaits.
WidgetPtr OriginBoundConfirmDialog::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  // The watch brings the rebuild, and the notifier on the next line gives the verdict; without the
  // watch the button would stay enabled after a change.
  ref.watch(activeOrganizationContextSnapshotProvider);
  const bool current = ref.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(origin);
  const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context);
  WidgetList content{bodyText(context, message)};
  if (!current) {
    content.push_back(kit::ui::SizedBox::ofHeight(12));
    content.push_back(bodyText(context, std::string(strings.contextChanged()),
                               "organization-people-operation-context-changed"));
  }
  std::function<void()> confirm;
  // Assigned only for a current origin; left empty it disables the confirm button, while cancel
  // keeps working.
  if (current) confirm = [&context] { material::Navigator::of(context).pop(true); };
  WidgetList actions{
      make<material::TextButton>(
          std::string(strings.cancel()),
          material::ButtonOptions{.onPressed = [&context] { material::Navigator::of(context).pop(false); },
                                  .semanticsIdentifier = "organization-people-revoke-cancel"}),
      kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("organization-people-revoke-confirm"), confirmLabel,
          material::ButtonOptions{.onPressed = std::move(confirm),
                                  .semanticsIdentifier = "organization-people-revoke-confirm"})};
  return make<material::AlertDialog>(material::AlertDialogOptions{
      .title = title,
      .content = make<kit::ui::Column>(std::move(content), stretchColumn()),
      .actions = std::move(actions),
      .layout = material::DialogLayout{.semanticsIdentifier = "organization-people-revoke-dialog"},
      .scrollable = true});
}

std::unique_ptr<kit::ui::StateBase> MemberCapabilitiesEditDialog::createState() const {
  return std::make_unique<MemberCapabilitiesEditDialogState>();
}

std::unique_ptr<kit::ui::StateBase> OrganizationPeopleSection::createState() const {
  return std::make_unique<OrganizationPeopleSectionState>();
}

}  // namespace talvaris::organization_people
