// The person invite dialog.
#include "src/modules/invitations/ui/organization_person_invite_dialog.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/session_providers.h"
#include "src/invitations/access_invitation_values.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_strings.h"
#include "src/invitations/organization_invite_configuration.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/invitations/ui/invitation_create_result_dialog.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;
using Relationship = OrganizationPersonRelationship::Value;

namespace {

// Runs the dialog that invites a person: it collects an email and a relationship, then either a
// customer record or a set of capabilities, and sends the request. Opening starts load(), which
// fetches the organization's modules and customers; these decide what can be picked and whether
// canSubmit() agrees. submit() turns the fields into a request, and runSubmit() passes it to the
// send loop and either closes the dialog or leaves it open. The context snapshot from opening is
// kept as the origin, and input stops once it is no longer current. Closing with a value tells the
// caller that something may have changed; cancelling gives none.
constexpr Relationship kRelationships[] = {Relationship::customer, Relationship::employee,
                                           Relationship::collaborator, Relationship::subcontractor};

// The last relationship is returned after the switch, so every path yields a text. A relationship
// added to the enum would also land there until it gets a case of its own.
std::string_view subtitleOf(const InvitationStrings& strings, Relationship relationship) {
  switch (relationship) {
    case Relationship::customer:
      return strings.inviteCustomerSubtitle();
    case Relationship::employee:
      return strings.inviteEmployeeSubtitle();
    case Relationship::collaborator:
      return strings.inviteCollaboratorSubtitle();
    case Relationship::subcontractor:
      break;
  }
  return strings.inviteSubcontractorSubtitle();
}

// The email tells apart customers with the same name. A missing or empty one is left out, so no
// empty brackets appear.
std::string customerLabel(const OrganizationInviteCustomerOption& option) {
  if (option.email && !option.email->empty()) return option.name + " (" + *option.email + ")";
  return option.name;
}

// Holds the form and the loaded configuration. User input, the load and the submission all change
// the fields through setState(), and build() derives everything else, such as the role and the
// enabled buttons, from them each time.
class OrganizationPersonInviteDialogState final : public ConsumerState<OrganizationPersonInviteDialog> {
 public:
  void initState() override {
    // Copied once and not updated later, so a reload inside the dialog does not move the origin to
    // a new context.
    origin_ = widget().originSnapshot;
    // Each change of the text rebuilds the dialog, because the preview and the send button are
    // computed from the controller's text. The callback changes no field itself, hence the empty
    // setState().
    email_->addListener([this] {
      if (mounted()) setState([] {});
    });
    load();
  }

  WidgetPtr build(BuildContext& context) override {
    // The returned value is not needed; watching is what makes a context change rebuild the
    // dialog. Without it the warning and the locked inputs would appear only at the next unrelated
    // rebuild.
    ref().watch(activeOrganizationContextSnapshotProvider);
    const InvitationStrings strings = InvitationStrings::of(context);
    const TalvarisOrganizationContextStrings labels = TalvarisOrganizationContextStrings::of(context);
    // Computed once per build, so all inputs agree on whether they accept changes.
    const bool live = interactive();
    const std::string trimmedEmail(kit::text::trim(email_->text()));
    // The role is derived from the relationship and not stored, so the preview cannot drift from
    // the choice; it is empty until a relationship is picked.
    std::optional<MembershipRole> role;
    if (relationship_) role = OrganizationPersonRelationship(*relationship_).membershipRole();
    WidgetList children{
        make<InvitationCreatePreview>(widget().organizationLabel, trimmedEmail.empty() ? "—" : trimmedEmail,
                                      role),
        make<SizedBox>(-1, 16),
        keyed<TextField>(Key("invitation-create-email"),
                         TextFieldOptions{.controller = email_,
                                          .decoration = {.labelText = std::string(strings.inviteEmail())},
                                          .keyboardType = TextInputType::emailAddress,
                                          .readOnly = !live}),
        make<SizedBox>(-1, 16),
        make<Text>(std::string(strings.inviteRoleQuestion()),
                   TextOptions{.style = Theme::of(context).textTheme.titleSmall}),
    };
    for (Relationship value : kRelationships) {
      const OrganizationPersonRelationship relationship(value);
      // The radio button and the tile around it both lead to chooseRelationship(), so a tap on
      // either has the same effect, and both lose their handler together when the form is locked.
      std::function<void(const Relationship&)> onChanged;
      if (live) onChanged = [this](const Relationship& chosen) { chooseRelationship(chosen); };
      children.push_back(make<ListTile>(ListTileOptions{
          .leading = make<Radio<Relationship>>(
              value, RadioOptions<Relationship>{.groupValue = relationship_, .onChanged = onChanged}),
          .title = std::string(labels.relationshipLabel(relationship.wire())),
          .subtitle = std::string(subtitleOf(strings, value)),
          .onTap = live ? std::function<void()>([this, value] { chooseRelationship(value); })
                        : std::function<void()>(),
          .enabled = live,
          .semanticsIdentifier = "invite-relationship-" + std::string(relationship.wire())}));
    }
    // Comparing the optional directly is false while nothing is chosen, so neither this block nor
    // the capability block appears before a relationship is picked.
    if (relationship_ == Relationship::customer) {
      children.push_back(make<SizedBox>(-1, 8));
      if (portalAvailable()) {
        std::vector<DropdownMenuItem<std::string>> items;
        for (const OrganizationInviteCustomerOption& option : customers_)
          items.push_back({.value = option.id.value(), .label = customerLabel(option)});
        // The dropdown works with plain id texts; the handler converts the chosen one back to a
        // CustomerId, which is the form the request needs.
        std::function<void(const std::string&)> onChanged;
        if (live)
          onChanged = [this](const std::string& id) {
            setState([this, id] { customerId_ = CustomerId::from(id); });
          };
        children.push_back(make<DropdownButton<std::string>>(DropdownOptions<std::string>{
            .items = std::move(items),
            .value = customerId_ ? std::optional<std::string>(customerId_->value()) : std::nullopt,
            .onChanged = onChanged,
            .decoration = InputDecoration{.labelText = std::string(strings.inviteCustomer())},
            .semanticsIdentifier = "invite-customer-id"}));
      } else {
        children.push_back(
            keyed<Text>(Key("invitation-portal-required"), std::string(strings.invitePortalRequired())));
      }
    } else if (relationship_) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(capabilityBlock(context, strings, live));
    }
    children.push_back(make<SizedBox>(-1, 16));
    children.push_back(make<Text>(std::string(strings.inviteRoleNote())));
    children.push_back(make<SizedBox>(-1, 8));
    children.push_back(make<Text>(std::string(strings.inviteExistingAccountNote())));
    // Shown beside the locked inputs to explain them. The entered values are kept, and cancel
    // still works in this state.
    if (!originCurrent()) {
      TextStyle warning = Theme::of(context).textTheme.bodyMedium;
      warning.color = Theme::of(context).colorScheme.error;
      children.push_back(make<SizedBox>(-1, 12));
      children.push_back(keyed<Text>(Key("invitation-create-context-changed"),
                                     std::string(strings.inviteContextChanged()),
                                     TextOptions{.style = warning}));
    }
    // Cancelling is blocked only while a submission runs, since its outcome decides how the dialog
    // closes. Popping without a value is what callers see as cancelled.
    std::function<void()> onCancel;
    if (!submitting_) onCancel = [this] { Navigator::of(this->context()).pop(); };
    std::function<void()> onSend;
    // canSubmit() looks at the form alone, while live adds the running submission and the origin
    // context; sending needs both.
    if (canSubmit() && live) onSend = [this] { submit(); };
    return make<AlertDialog>(AlertDialogOptions{
        .title = std::string(strings.inviteTitle()),
        .content = make<SizedBox>(
            520, -1,
            make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                          .mainAxisSize = MainAxisSize::min})),
        .actions = {keyed<AppButton>(
                        Key("invitation-create-cancel"), std::string(strings.cancel()),
                        AppButtonOptions{.onPressed = onCancel, .variant = AppButtonVariant::secondary}),
                    keyed<AppButton>(
                        Key("invitation-create-submit"),
                        std::string(submitting_ ? strings.inviteSending() : strings.inviteSend()),
                        AppButtonOptions{.onPressed = onSend, .icon = "send"})},
        .icon = "person_add",
        .layout = {.width = 568, .semanticsIdentifier = "organization-person-invite-dialog"},
        .scrollable = true});
  }

 private:
  // Shows one of three things: progress, a load error with retry, or the checkboxes. Loading is
  // tested before failure, and the editor comes last because it needs the module sets from a
  // finished load.
  WidgetPtr capabilityBlock(BuildContext& context, const InvitationStrings& strings, bool live) {
    if (loading_)
      return keyed<Center>(Key("invitation-capability-loading"), make<CircularProgressIndicator>());
    if (loadFailed_) {
      return keyed<Column>(
          Key("invitation-capability-load-error"),
          WidgetList{
              make<Text>(std::string(strings.inviteCapabilityLoadFailed())), make<SizedBox>(-1, 8),
              keyed<AppButton>(Key("invitation-capability-load-retry"),
                               std::string(strings.inviteCapabilityRetry()),
                               AppButtonOptions{.onPressed = live ? std::function<void()>([this] { load(); })
                                                                  : std::function<void()>()})},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min});
    }
    const AppLocalizations& l10n = AppLocalizations::of(context);
    const CapabilityOfferDependencies dependencies = organizationMemberCapabilityOfferModuleDependencies();
    WidgetList rows;
    for (const OrganizationMemberCapability& entry : OrganizationMemberCapabilityCatalog::entries()) {
      // The same inputs that offeredChosenKeys() uses decide which checkboxes exist, so what is
      // offered here and what is finally sent follow one set of rules.
      if (!isOrganizationMemberCapabilityOffered(entry, configured_, enabled_, dependencies)) continue;
      const bool chosen = chosenKeys_.count(entry.key) != 0;
      std::function<void(std::optional<bool>)> onChanged;
      if (live) {
        // The key is captured by value because the callback runs long after this loop has moved on
        // to other entries.
        onChanged = [this, key = entry.key](std::optional<bool> value) {
          setState([this, key, value] {
            // A checkbox value may be empty; it is treated like false, so only an explicit true
            // adds the key. Inserting a key twice or erasing an absent one changes nothing in the
            // set.
            if (value.value_or(false)) {
              chosenKeys_.insert(key);
            } else {
              chosenKeys_.erase(key);
            }
          });
        };
      }
      const std::string module =
          resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(entry.presentationModuleKey));
      rows.push_back(make<CheckboxListTile>(
          module + ": " + invitationCapabilityActionLabel(strings, entry.action),
          CheckboxOptions{.value = chosen,
                          .onChanged = onChanged,
                          .semanticsIdentifier = "invitation-capability-" + entry.key}));
    }
    // Reached when the organization's modules allow no capability to be offered. The person can
    // still be invited, with an empty list of capabilities.
    if (rows.empty()) rows.push_back(make<Text>(std::string(strings.proposalBasicMembership())));
    return keyed<Column>(
        Key("invitation-capability-editor"), std::move(rows),
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

  // Asks the tracker on each call and caches nothing, so the answer is up to date even between two
  // builds.
  bool originCurrent() {
    return ref().read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(origin_);
  }
  // The common gate for changes: no submission under way and the context still the one the dialog
  // was opened in.
  bool interactive() { return !submitting_ && originCurrent(); }
  // Reads the loaded set of enabled modules, which is empty until a load succeeds, so the answer
  // is false until then.
  bool portalAvailable() const { return enabled_.count("customer_portal") != 0; }

  // Judges only the form's contents. It runs while building, to enable the send button, and again
  // in submit(), because the fields can change between the two.
  bool canSubmit() const {
    const std::string email(kit::text::trim(email_->text()));
    // A light check that catches missing input: some text with an "@" in it and a chosen
    // relationship. So " a@b " passes after trimming, while "ab" does not. The relationship test
    // must stay here, as the next line dereferences the optional.
    if (email.empty() || email.find('@') == std::string::npos || !relationship_) return false;
    if (*relationship_ == Relationship::customer) return portalAvailable() && customerId_.has_value();
    // Member relationships need a completed load, since the capability choice rests on it. During
    // a retry loading_ is true again and holds the button back.
    return loaded_ && !loading_ && !loadFailed_;
  }

  void chooseRelationship(Relationship value) {
    // Asked again here because a handler from an earlier build may still fire after the context
    // moved or a submission began.
    if (!interactive()) return;
    setState([this, value] {
      relationship_ = value;
      // Each kind of relationship clears the other's data, so a hidden choice is not carried
      // along. Switching from employee to collaborator keeps the ticked capabilities; going to
      // customer and back loses them, and leaving customer drops the chosen record.
      if (value != Relationship::customer) customerId_.reset();
      if (value == Relationship::customer) chosenKeys_.clear();
    });
  }

  // Filters the ticked keys by the current configuration without changing chosenKeys_. It is used
  // after a load to tidy the selection and again when the request is built.
  std::vector<std::string> offeredChosenKeys() const {
    const OrderedTextSet kept = retainOfferedOrganizationMemberCapabilityKeys(
        configured_, enabled_, organizationMemberCapabilityOfferModuleDependencies(),
        std::vector<std::string>(chosenKeys_.begin(), chosenKeys_.end()));
    return std::vector<std::string>(kept.begin(), kept.end());
  }

  // Used both on opening and by the retry button. It clears an earlier failure, so the block shows
  // progress instead of the old error. The source and the organization id are read here and handed
  // over by value.
  void load() {
    setState([this] {
      loading_ = true;
      loadFailed_ = false;
    });
    kit::spawn(runLoad(ref().read(organizationInviteConfigurationSourceProvider), widget().organizationId));
  }

  // Fetches the configuration and stores it in one setState(), so no build sees new modules
  // together with old customers.
  kit::Future<void> runLoad(std::shared_ptr<OrganizationInviteConfigurationSource> source,
                            OrganizationId organizationId) {
    kit::WeakRef<OrganizationPersonInviteDialogState> self = weak_.get();
    std::optional<OrganizationInviteConfiguration> configuration;
    // Any exception from the fetch becomes a missing configuration and ends in the error view, so
    // the coroutine still reaches the code that clears loading_.
    try {
      configuration = co_await source->fetch(organizationId);
    } catch (...) {
      configuration.reset();
    }
    // The dialog may have been closed during the fetch. The weak reference is tested before
    // mounted(), because a member call on a destroyed state is not allowed.
    if (self.get() == nullptr || !mounted()) co_return;
    setState([this, &configuration] {
      loading_ = false;
      // On failure the module sets and customers are left untouched; only the flags change, and
      // canSubmit() then refuses member relationships.
      if (!configuration) {
        loaded_ = false;
        loadFailed_ = true;
        return;
      }
      configured_ = configuration->configuredModuleKeys;
      enabled_ = configuration->enabledModuleKeys;
      customers_ = configuration->customers;
      // Must follow the assignments above, because offeredChosenKeys() reads configured_ and
      // enabled_. Ticked keys that the new configuration no longer offers are removed here.
      const std::vector<std::string> kept = offeredChosenKeys();
      chosenKeys_ = std::set<std::string>(kept.begin(), kept.end());
      loaded_ = true;
    });
  }

  // Repeats the checks behind the button before doing anything, then freezes the form into a
  // request. A failed check returns silently and leaves the form as it was.
  void submit() {
    if (submitting_ || !canSubmit()) return;
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    if (!user) return;
    if (!originCurrent()) return;
    const OrganizationPersonRelationship relationship(*relationship_);
    // isMemberCategory() steers three fields together: the invitation type, the customer id and
    // the capability keys. A member invitation carries filtered keys and no customer; the other
    // kind carries the customer and an empty key list. Changing one of these conditions alone
    // would mix the two forms.
    AccessInvitationCreateRequest request{
        .type = relationship.isMemberCategory() ? AccessInvitationType::serviceCompanyOwner
                                                : AccessInvitationType::customerPortal,
        .email = std::string(kit::text::trim(email_->text())),
        .serviceCompanyId = widget().organizationId,
        .proposedMembershipRole = relationship.membershipRole(),
        .customerId = relationship.isMemberCategory() ? std::nullopt : customerId_,
        .deliveryMethod = InvitationDeliveryMethod::email,
        .proposedRelationship = std::string(relationship.wire()),
        .proposedCapabilityKeys =
            relationship.isMemberCategory() ? offeredChosenKeys() : std::vector<std::string>()};
    // Set before the coroutine is spawned, so a second press is stopped by the check at the top of
    // submit() and the inputs lock at the next build.
    setState([this] { submitting_ = true; });
    kit::spawn(runSubmit(std::move(request), user->id));
  }

  // Sends the request and translates the result into what happens to the dialog. What the loop's
  // creation and origin callbacks need is copied into locals first, so those two do not touch this
  // state.
  kit::Future<void> runSubmit(AccessInvitationCreateRequest request, ProfileId profileId) {
    kit::WeakRef<OrganizationPersonInviteDialogState> self = weak_.get();
    std::shared_ptr<AccessInvitationCreateCoordinator> coordinator =
        ref().read(accessInvitationCreateCoordinatorProvider);
    std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker =
        ref().read(activeOrganizationContextSnapshotProvider.notifier());
    // A copy, so that each attempt and each origin check uses the context in which the invitation
    // was composed.
    const ActiveOrganizationContextSnapshot origin = origin_;
    const OrganizationId organizationId = widget().organizationId;
    const std::optional<OrganizationId> acting = widget().actingOrganizationId;
    // Called by the loop for each attempt. The request stays the same apart from the retry flag,
    // which copyWith() puts into a fresh copy, so attempts do not affect each other.
    InvitationCreateSendLoop::CreateFunction create = [coordinator, request, organizationId, profileId,
                                                       acting, origin](bool retry) {
      AccessInvitationCreateOptions options{.actingOrganizationId = acting, .originSnapshot = origin};
      return coordinator->create(organizationId, profileId, request.copyWith(retry), std::move(options));
    };
    // Asks the user what to do with a result by showing the result dialog. Unlike the creation
    // callback it needs the live state for its context, which is why it also holds the weak
    // reference.
    InvitationCreateSendLoop::ActionChooser choose =
        [this,
         self](const AccessInvitationCreateResult& result) -> kit::Future<InvitationCreateResultAction> {
      // With the dialog gone there is no place to ask, so it answers done at once in an already
      // completed future.
      if (self.get() == nullptr || !mounted())
        return kit::Future<InvitationCreateResultAction>::ready(InvitationCreateResultAction::done);
      InvitationCreateResultDialogOptions options{.canManagePerson = true};
      return showInvitationCreateResultDialog(context(), result, std::move(options));
    };
    std::function<bool()> originCheck = [tracker, origin] { return tracker->isCurrent(origin); };
    std::optional<InvitationCreateSendLoopResult> outcome;
    std::exception_ptr failure;
    // The exception is only recorded, so that the flag can be reset below on the failure path as
    // well.
    try {
      kit::Future<std::optional<InvitationCreateSendLoopResult>> loop =
          InvitationCreateSendLoop::run(create, false, choose, originCheck);
      outcome = co_await loop;
    } catch (...) {
      failure = std::current_exception();
    }
    if (self.get() == nullptr || !mounted()) co_return;
    setState([this] { submitting_ = false; });
    // Without a result the dialog stays open with its input intact, and the send button is
    // available again if the form and the context still allow it.
    if (failure || !outcome) co_return;
    using Outcome = AccessInvitationCreateOutcome;
    const AccessInvitationCreateResult& result = outcome->result;
    // Checked before the outcomes, because the user's wish to manage the person decides how to
    // close whatever the result was; only this path hands the recipient's email back.
    if (outcome->action == InvitationCreateResultAction::managePerson) {
      Navigator::of(context()).pop(
          OrganizationPersonInviteClose{.managedRecipientEmail = result.recipientEmail});
      co_return;
    }
    // Nothing is left to send in these cases, so the dialog closes. The empty close value still
    // differs from cancelling and makes the invitation list read itself again.
    if (result.outcome == Outcome::alreadyMember || result.outcome == Outcome::membershipInactive) {
      Navigator::of(context()).pop(OrganizationPersonInviteClose{});
      co_return;
    }
    // Stays open without a message, and must come before the next test so that no snack bar is
    // shown for it. The warning in build() covers the case where the origin is no longer current.
    if (result.outcome == Outcome::contextChanged) co_return;
    // These results can be corrected or tried again, so the form stays open and the reason appears
    // in a snack bar.
    if (result.isBusinessDenial() || result.canRetryDelivery()) {
      ScaffoldMessenger::of(context()).showSnackBar(
          {.content = invitationCreateMessage(InvitationStrings::of(context()), result)});
      co_return;
    }
    // Every outcome not handled above closes the dialog with an empty close value, which callers
    // take as a reason to refresh.
    Navigator::of(context()).pop(OrganizationPersonInviteClose{});
  }

  // Shared with the text field, which receives the same controller in each build, so the typed
  // text survives rebuilds.
  std::shared_ptr<TextEditingController> email_ = std::make_shared<TextEditingController>();
  ActiveOrganizationContextSnapshot origin_;
  std::optional<Relationship> relationship_;
  // Set only through the customer dropdown and reset when another relationship is chosen.
  std::optional<CustomerId> customerId_;
  // Holds what the user ticked, as catalogue keys; the part that is actually sent comes from
  // offeredChosenKeys().
  std::set<std::string> chosenKeys_;
  std::set<std::string> configured_;
  std::set<std::string> enabled_;
  std::vector<OrganizationInviteCustomerOption> customers_;
  // Starts as true, matching the load that initState() begins.
  bool loading_ = true;
  // Separate from loading_, so that a finished load can be told from one that failed or has not
  // ended.
  bool loaded_ = false;
  bool loadFailed_ = false;
  bool submitting_ = false;
  // Gives the coroutines their weak references; being declared last, it is destroyed before the
  // fields those references guard.
  kit::WeakFactory<OrganizationPersonInviteDialogState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> OrganizationPersonInviteDialog::createState() const {
  return std::make_unique<OrganizationPersonInviteDialogState>();
}

// The future completes with a close value or, after cancel, with none. The arguments are moved
// into the builder, which makes a new widget from its copies each time it is called.
kit::Future<std::optional<OrganizationPersonInviteClose>> showOrganizationPersonInviteDialog(
    BuildContext& context, OrganizationId organizationId, std::string organizationLabel,
    ActiveOrganizationContextSnapshot originSnapshot, std::optional<OrganizationId> actingOrganizationId) {
  // A tap outside must not close the dialog, as that would bypass the cancel button, which is
  // disabled during a submission.
  DialogOptions options{.barrierDismissible = false};
  return showDialog<OrganizationPersonInviteClose>(
      context,
      [organizationId = std::move(organizationId), organizationLabel = std::move(organizationLabel),
       originSnapshot = std::move(originSnapshot),
       actingOrganizationId = std::move(actingOrganizationId)](BuildContext&) {
        return make<OrganizationPersonInviteDialog>(organizationId, organizationLabel, originSnapshot,
                                                    actingOrganizationId);
      },
      options);
}

// A shortcut for callers that only want to know whether to open a person afterwards: the result is
// the email to manage, or nothing.
kit::Future<std::optional<std::string>> invitePerson(kit::ui::BuildContext& context,
                                                     OrganizationId organizationId,
                                                     std::string organizationName,
                                                     const ActiveOrganizationContextSnapshot& snapshot) {
  // Copied before the wait, since the parameter is a reference and the dialog may stay open longer
  // than the caller's object lives.
  const ActiveOrganizationContextSnapshot origin = snapshot;
  // Deliberately empty here, so the request goes out without an acting organization, whereas the
  // invitation list passes its own.
  const std::optional<OrganizationId> actingOrganizationId;
  std::optional<OrganizationPersonInviteClose> closed = co_await showOrganizationPersonInviteDialog(
      context, std::move(organizationId), organizationName, origin, actingOrganizationId);
  // Cancelling and closing without a wish to manage the person both give an empty result, so a
  // caller cannot tell them apart here; one that must refresh needs
  // showOrganizationPersonInviteDialog() itself.
  co_return closed ? closed->managedRecipientEmail : std::nullopt;
}

}  // namespace talvaris::invitations
