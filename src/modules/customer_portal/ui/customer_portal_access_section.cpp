// The portal access section of the customer card.
#include "src/modules/customer_portal/ui/customer_portal_access_section.h"

#include <algorithm>
#include <map>
#include <regex>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_options.h"
#include "src/identity/session_state_providers.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/customer_portal/logic/customer_portal_access.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"
#include "src/modules/customer_portal/texts/customer_portal_strings.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/invitations/ui/invitation_create_result_dialog.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/request_ids.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_portal {

using namespace kit::ui;
namespace material = kit::ui::material;
using shared::dialogs::AppDialog;
using shared::dialogs::AppDialogOptions;

// Lets the owner of a customer's organization invite that customer to the portal, resend or revoke
// a pending invitation, and see how the newest one ended. The section state captures the
// organization context and session epoch when it opens, and a gate compares them with the current
// ones when building, before writing and inside open dialogs. Build requests the invitation list
// once per organization. send() and revoke() run as coroutines that check, after their dialog,
// that the section still exists and may write, and they reload the list after outcomes that can
// change it.
bool isCustomerPortalInvitationEmail(const std::string& text) {
  const std::string trimmed(kit::text::trim(text));
  // Counts UTF-16 units after trimming, so surrounding spaces don't use up the limit and exactly
  // 320 units still pass. It comes before the regex, which therefore never runs on longer text.
  if (kit::text::utf16Length(trimmed) > 320) return false;
  static const std::regex shape(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  return std::regex_match(trimmed, shape);
}

namespace {

// The value the invite dialog pops with. Cancel pops without one, which send() sees as an empty
// optional and takes as the end.
struct InviteChoice {
  InvitationDeliveryMethod method = InvitationDeliveryMethod::email;
  bool saveContact = false;
  std::string email;
};

// Whether the section may act: the context it was opened in, an owner of the customer's organization, the
// portal allowed, and (for writes) the card not read-only.
struct PortalAccessGate {
  // Captured once, when the section state starts, and compared as a whole. The gate is closed for
  // as long as the current snapshot differs from it.
  ActiveOrganizationContextSnapshot opened;
  int epoch = 0;
  std::optional<OrganizationId> organizationId;  // the customer's organization
  // Watches instead of reading, so the widget that asks is rebuilt when an answer changes. An
  // early return leaves later providers unwatched, which is enough: the result can't turn true
  // before something already watched has changed.
  bool matches(WidgetRef& ref) const {
    if (ref.watch(activeOrganizationContextSnapshotProvider) != opened) return false;
    if (!watchSessionEpochIs(ref, epoch)) return false;
    // The opened snapshot equals the current one at this point, so its role is the current role.
    // The missing fingerprint is ruled out first because this line and the next dereference it.
    if (!opened.fingerprint || opened.fingerprint->membershipRole != MembershipRole::owner) return false;
    if (opened.fingerprint->organizationId != organizationId) return false;
    const kit::AsyncValue<ModuleAccessDecision>& portal =
        ref.watch(currentModuleAccessProvider(customerPortalModuleKey()));
    // Only a settled decision opens the gate. While it is loading, has failed or has no value, the
    // answer is false, and the value is dereferenced only once it is known to exist.
    return !portal.isLoading() && !portal.hasError() && portal.hasValue() &&
           portal.valueOrNull()->isAllowed();
  }
};

// titleKey has to be a key of CustomerPortalTexts; the gated dialogs here pass "customerCardTitle"
// and "customerPortalTitle".
WidgetPtr unavailableDialog(BuildContext& context, const char* titleKey) {
  const CustomerPortalTexts s = CustomerPortalTexts::of(context);
  BuildContext* ctx = &context;
  return make<AppDialog>(AppDialogOptions{
      .title = std::string(s.text(titleKey)),
      .content = make<Text>(std::string(s.text("customerUnavailable"))),
      .actions = {make<material::TextButton>(
          std::string(s.text("customerClose")),
          material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})},
      .maxWidth = 480});
}

// Shows `dialog` while the gate holds, else the unavailable dialog in its place.
class GatedDialog final : public ConsumerWidget {
 public:
  GatedDialog(PortalAccessGate gate, bool readOnly, const char* titleKey, WidgetPtr dialog)
      : gate(std::move(gate)), readOnly(readOnly), titleKey(titleKey), dialog(std::move(dialog)) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    // readOnly stays as it was when the dialog was opened, while the gate is watched, so an open
    // dialog swaps its content when the context, session or module access stops matching. With
    // readOnly set, the gate isn't asked and nothing is watched.
    if (!readOnly && gate.matches(ref)) return dialog;
    return unavailableDialog(context, titleKey);
  }
  const PortalAccessGate gate;
  const bool readOnly;
  // Not owned: the pointer must outlive the widget, which the string literals passed in this code
  // do.
  const char* titleKey;
  const WidgetPtr dialog;
};

class PortalInviteDialog final : public ConsumerStatefulWidget {
 public:
  PortalInviteDialog(std::string organizationLabel, std::string email)
      : organizationLabel(std::move(organizationLabel)), email(std::move(email)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string organizationLabel;
  // Only prefills the field. Edits live in the state and go back to the caller through
  // InviteChoice.
  const std::string email;
};

class PortalInviteDialogState final : public ConsumerState<PortalInviteDialog> {
 public:
  void initState() override {
    email_->setText(widget().email);
    // Sets the choice as well as the field, because onChanged reports edits and a prefilled
    // address that nobody touches must still be returned.
    choice_.email = std::string(kit::text::trim(widget().email));
  }
  WidgetPtr build(BuildContext& context) override {
    const CustomerPortalStrings s = CustomerPortalStrings::of(context);
    BuildContext* ctx = &context;
    // An owned copy for the validator, which is kept by the field and runs after this build has
    // ended.
    const std::string invalid(s.accessInvalidEmail());
    WidgetList fields{
        keyed<shared::controls::AppTextField>(
            Key("portal-invitation-email"),
            shared::controls::AppTextFieldOptions{
                .controller = email_,
                .label = std::string(s.accessRecipient()),
                .validator = [invalid](const std::string& text) -> std::optional<std::string> {
                  if (!isCustomerPortalInvitationEmail(text)) return invalid;
                  return std::nullopt;
                },
                .keyboardType = TextInputType::emailAddress,
                .onChanged =
                    [this](const std::string& text) {
                      // The choice gets the trimmed address while the controller keeps the raw
                      // text. The validator trims for itself, so both judge the same address.
                      // Going through setState also refreshes the preview and the address line
                      // below the email option.
                      setState([this, text] { choice_.email = std::string(kit::text::trim(text)); });
                    }}),
        keyed<material::CheckboxListTile>(
            Key("portal-invitation-save-contact"), std::string(s.accessSaveContact()),
            material::CheckboxOptions{.value = choice_.saveContact,
                                      .onChanged =
                                          [this](std::optional<bool> v) {
                                            // A checkbox value that is neither true nor false
                                            // counts as not ticked, so the contact is saved only
                                            // on an explicit yes.
                                            setState([this, v] { choice_.saveContact = v.value_or(false); });
                                          }}),
        make<Text>(std::string(s.accessGrantNotice())),
        SizedBox::ofHeight(8),
        make<Text>(std::string(s.accessExistingAccount())),
        SizedBox::ofHeight(12),
        make<invitations::InvitationCreatePreview>(widget().organizationLabel, choice_.email, role_),
        make<invitations::InvitationAllowedRoleChoice>(
            std::vector<MembershipRole>{MembershipRole::customer}, role_, true,
            [this](const MembershipRole& r) { setState([this, r] { role_ = r; }); }),
        make<material::RadioListTile<InvitationDeliveryMethod>>(
            std::string(s.accessEmailOption()), InvitationDeliveryMethod::email,
            material::RadioOptions<InvitationDeliveryMethod>{.groupValue = choice_.method,
                                                             .onChanged =
                                                                 [this](const InvitationDeliveryMethod& m) {
                                                                   setState(
                                                                       [this, m] { choice_.method = m; });
                                                                 }}),
        make<Padding>(EdgeInsets::only(56, 0, 0, 0), make<Text>(choice_.email)),
        keyed<material::RadioListTile<InvitationDeliveryMethod>>(
            Key("portal-invitation-code"), std::string(s.accessCodeOption()),
            InvitationDeliveryMethod::manualCode,
            material::RadioOptions<InvitationDeliveryMethod>{.groupValue = choice_.method,
                                                             .onChanged =
                                                                 [this](const InvitationDeliveryMethod& m) {
                                                                   setState(
                                                                       [this, m] { choice_.method = m; });
                                                                 }}),
        make<Padding>(EdgeInsets::only(56, 0, 0, 0), make<Text>(std::string(s.accessCodeExplanation())))};
    // Stays empty, leaving the submit button without a handler, unless the customer role is
    // selected. The role itself is not part of the returned choice.
    std::function<void()> send;
    if (role_ == MembershipRole::customer) {
      send = [this, ctx] {
        // A failed validation keeps the dialog open, so a popped choice holds an address that
        // passed the check.
        if (!form_->validate()) return;
        material::Navigator::of(*ctx).pop(choice_);
      };
    }
    return make<AppDialog>(AppDialogOptions{
        .title = std::string(s.accessDialogTitle()),
        .content = make<material::Form>(
            make<Column>(std::move(fields), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                        .mainAxisSize = MainAxisSize::min}),
            material::FormOptions{.controller = form_}),
        .actions = {make<material::OutlinedButton>(
                        std::string(s.accessDialogCancel()),
                        material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }}),
                    keyed<material::FilledButton>(Key("invitation-create-submit"),
                                                  std::string(s.accessSend()),
                                                  material::ButtonOptions{.onPressed = send})},
        .icon = "send",
        .maxWidth = 480});
  }

 private:
  std::shared_ptr<TextEditingController> email_ = std::make_shared<TextEditingController>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  InviteChoice choice_;
  // Starts as the one role the choice offers, so the submit button has its handler from the first
  // build.
  std::optional<MembershipRole> role_ = MembershipRole::customer;
};

std::unique_ptr<StateBase> PortalInviteDialog::createState() const {
  return std::make_unique<PortalInviteDialogState>();
}

// What is drawn follows matchesNow_ and invitations_, while loading_, sending_ and revoking_ each
// mark one running coroutine. Sending and revoking take the handlers from both invitation buttons,
// through idle in invitationBody(); a reload alone does not.
class CustomerPortalAccessSectionState final : public ConsumerState<CustomerPortalAccessSection> {
 public:
  // Reads without watching: the gate has to keep the values of this moment so that later ones can
  // be compared with them.
  void initState() override {
    gate_.opened = ref().read(activeOrganizationContextSnapshotProvider);
    gate_.epoch = ref().read(sessionAuthEpochProvider);
    gate_.organizationId = widget().customer.serviceCompanyId;
    // Without a fingerprint the profile stays empty, and loading, sending and revoking return
    // before they reach a coordinator.
    if (gate_.opened.fingerprint) profileId_ = gate_.opened.fingerprint->identityId;
  }
  // From here on the weak references held by suspended coroutines and queued microtasks test
  // false, so they stop before touching this object.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(BuildContext& context) override {
    const bool shown = gate_.matches(ref());
    // Remembered for the handlers and coroutines, which run outside build and can't watch. They
    // combine it with a fresh read in gateHoldsNow().
    matchesNow_ = shown;
    if (!shown) {
      // Clears only when there is something to clear. Without this test each hidden build would
      // queue another setState, and with it another build.
      if (invitations_ || loadedOrganizationId_ || requestedOrganizationId_)
        afterFrame([this] {
          invitations_.reset();
          loadedOrganizationId_.reset();
          // Forgetting the request makes the next build that passes the gate read the list again.
          requestedOrganizationId_.reset();
          loading_ = false;
        });
      return SizedBox::shrink();
    }
    // One automatic read per organization: a read that ends without a list leaves the retry, not a loop.
    if (requestedOrganizationId_ != widget().customer.serviceCompanyId && !loading_) {
      // Set during the build, not in the microtask, because a second build before the microtask
      // runs would otherwise start a second read.
      requestedOrganizationId_ = widget().customer.serviceCompanyId.value();
      afterFrame([this] { kit::spawn(loadInvitations()); });
    }
    const CustomerPortalStrings s = CustomerPortalStrings::of(context);
    return keyed<shared::controls::AppSection>(
        Key("customer-portal-access"),
        shared::controls::AppSectionOptions{
            .title = std::string(CustomerPortalTexts::of(context).text("customerPortalTitle")),
            .icon = "person"},
        make<Column>(
            WidgetList{make<Text>(std::string(s.accessGrantNotice())), SizedBox::ofHeight(12),
                       invitationBody(context)},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min}));
  }

 private:
  // Adds the card's read-only flag to what contextMatches() asks. The cheap tests come first, and
  // mounted() must precede gateHoldsNow(), which needs the context.
  bool canWrite() const { return !widget().readOnly && mounted() && matchesNow_ && gateHoldsNow(); }
  // The const_cast is there only to reach context() from a const method; the providers are read
  // and nothing in the state is changed.
  bool gateHoldsNow() const {
    // Re-read without watching: the build's answer may be a frame old.
    kit::ProviderContainer& c =
        providerContainerOf(const_cast<CustomerPortalAccessSectionState*>(this)->context());
    // An equal snapshot has an equal fingerprint, so the owner and organization tests of matches()
    // aren't repeated here. They still count, because callers also require matchesNow_.
    if (c.read(activeOrganizationContextSnapshotProvider) != gate_.opened) return false;
    if (!sessionEpochIsCurrent(c, gate_.epoch)) return false;
    const auto& portal = c.read(currentModuleAccessProvider(customerPortalModuleKey()));
    return !portal.isLoading() && !portal.hasError() && portal.hasValue() &&
           portal.valueOrNull()->isAllowed();
  }
  bool contextMatches() const { return mounted() && matchesNow_ && gateHoldsNow(); }

  template <class F>
  void afterFrame(F run) {
    // Moves a state change out of the running build: the callback runs later, inside setState, and
    // is dropped if the state has ended by then. The weak reference is tested before mounted(),
    // since mounted() would already touch this object.
    kit::EventLoop::current().postMicrotask([this, alive = alive_.get(), run] {
      if (alive && mounted()) setState(run);
    });
  }

  std::string organizationLabel() {
    const auto& options = ref().read(currentActingContextOptionsViewProvider);
    for (const ActingContextOption& option : options.options)
      if (option.kind == ActingContextKind::organization &&
          option.organizationId == widget().customer.serviceCompanyId)
        return option.label;
    // No organization option matches, so the raw id is shown in place of a name.
    return widget().customer.serviceCompanyId.value();
  }

  std::string formatDateTime(const kit::DateTime& value) {
    // Where the scope gives no language, the date is written for "pl".
    return kit::intl::formatDateTime(value, "yMMMd Hm", scopeLanguageCode(context()).value_or("pl"));
  }

  // The list is requested for a whole organization, so invitations of other customers and of other
  // types have to be dropped here.
  bool isPortalInvitationOfCustomer(const AccessInvitation& i) const {
    return i.type == AccessInvitationType::customerPortal && i.customerId == widget().customer.id &&
           i.serviceCompanyId == widget().customer.serviceCompanyId;
  }

  // Stores the result whatever its outcome, so that invitationBody() can show the message
  // belonging to a failed read. A changed context is the exception: that result is discarded and
  // an earlier list stays in place.
  kit::Future<void> loadInvitations() {
    if (!profileId_ || !contextMatches()) co_return;
    // Taken before the first wait. After a co_await this object may be gone, so the local
    // reference is tested before any member is used.
    const kit::WeakRef<CustomerPortalAccessSectionState> alive = alive_.get();
    setState([this] { loading_ = true; });
    // Copied before the wait, so the result is filed under the organization that was asked for,
    // even if the widget is replaced meanwhile.
    const OrganizationId org = widget().customer.serviceCompanyId;
    AccessInvitationLifecycleOptions options{.actingOrganizationId = org};
    kit::Future<AccessInvitationListResult> listing =
        ref().read(accessInvitationLifecycleCoordinatorProvider)->list(org, *profileId_, std::move(options));
    AccessInvitationListResult result = co_await std::move(listing);
    if (!alive || !mounted()) co_return;
    // The gate is asked again as well, because the context can change while the answer is on its
    // way.
    if (result.outcome == AccessInvitationLifecycleOutcome::contextChanged || !contextMatches()) {
      // The flag has to come down even though the result is dropped: while it is up, build starts
      // no automatic read and the retry button has no handler.
      setState([this] { loading_ = false; });
      co_return;
    }
    setState([this, org, result = std::move(result)] {
      invitations_ = result;
      loadedOrganizationId_ = org.value();
      loading_ = false;
    });
  }

  WidgetPtr invitationBody(BuildContext& context) {
    const CustomerPortalStrings s = CustomerPortalStrings::of(context);
    // The spinner needs a missing list, so a reload after sending or revoking leaves the old
    // content on screen until the new list arrives.
    if (loading_ && !invitations_) return make<Center>(make<material::CircularProgressIndicator>());
    if (!invitations_ || invitations_->outcome != AccessInvitationLifecycleOutcome::ready) {
      // A missing list is treated as a failure, so there is an outcome to choose a message by in
      // either case.
      const AccessInvitationLifecycleOutcome outcome =
          invitations_ ? invitations_->outcome : AccessInvitationLifecycleOutcome::failure;
      return make<Column>(
          WidgetList{make<Text>(invitationListMessage(InvitationStrings::of(context), outcome)),
                     SizedBox::ofHeight(8),
                     keyed<material::FilledButton>(
                         Key("invitation-list-retry"), std::string(s.accessListRetry()),
                         material::ButtonOptions{.onPressed = loading_ ? std::function<void()>()
                                                                       : std::function<void()>([this] {
                                                                           kit::spawn(loadInvitations());
                                                                         })})},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min});
    }
    // Taken once, so every invitation in the loop is measured against the same instant. The
    // comparison is strict: one that expires exactly now is no longer active.
    const kit::DateTime now = kit::SystemClock().now();
    const AccessInvitation* active = nullptr;
    for (const AccessInvitation& i : invitations_->invitations) {
      if (isPortalInvitationOfCustomer(i) && i.status == AccessInvitationStatus::pending &&
          i.expiresAt > now) {
        active = &i;
        break;
      }
    }
    // Decides whether the buttons get handlers. send() and revoke() check again, since this answer
    // may be out of date by the time of a tap.
    const bool idle = !sending_ && !revoking_ && canWrite();
    WidgetList lines;
    if (active) {
      // Copied because the button handlers run after this build, when a reload may already have
      // replaced the list that active points into.
      const AccessInvitation invitation = *active;
      // An invitation that proposes no role is shown with the customer role.
      const MembershipRole role = invitation.proposedMembershipRole.value_or(MembershipRole::customer);
      auto delivery = deliveryStates_.find(invitation.id);
      // Delivery states are known only for sends made through this state object, so an invitation
      // from an earlier visit shows the unknown text. States other than failed and sent show it
      // too.
      std::string_view deliveryText = s.accessDeliveryUnknown();
      if (delivery != deliveryStates_.end() && delivery->second == AccessInvitationDeliveryState::failed)
        deliveryText = s.accessDeliveryFailed();
      if (delivery != deliveryStates_.end() && delivery->second == AccessInvitationDeliveryState::sent)
        deliveryText = s.accessDeliverySent();
      lines = {
          make<invitations::InvitationCreatePreview>(organizationLabel(), invitation.recipientEmail, role),
          make<Text>(std::string(s.accessPending())),
          make<Text>(std::string(deliveryText)),
          make<Text>(std::string(s.accessExpiryPrefix()) + formatDateTime(invitation.expiresAt)),
          make<Text>(std::string(s.accessRolePrefix()) +
                     std::string(TalvarisOrganizationContextStrings::of(context).roleLabel(
                         std::optional<MembershipRole>(role)))),
          SizedBox::ofHeight(8),
          make<Row>(WidgetList{
              keyed<material::FilledButton>(
                  Key("portal-invite-resend"), std::string(sending_ ? s.accessSending() : s.accessResend()),
                  material::ButtonOptions{.onPressed = idle ? std::function<void()>([this, invitation] {
                                            // The resend path: with retryDelivery true, send()
                                            // skips the dialog and goes by the address and
                                            // invitation passed here.
                                            kit::spawn(send(invitation.recipientEmail,
                                                            InvitationDeliveryMethod::email, true,
                                                            invitation));
                                          })
                                                            : std::function<void()>(),
                                          .icon = make<Icon>("send")}),
              SizedBox::ofWidth(8),
              keyed<material::OutlinedButton>(
                  Key("invitation-revoke"),
                  std::string(revoking_ ? s.accessCancelling() : s.accessCancelInvitation()),
                  material::ButtonOptions{.onPressed = idle ? std::function<void()>([this, invitation] {
                                            kit::spawn(revoke(invitation));
                                          })
                                                            : std::function<void()>(),
                                          .icon = make<Icon>("cancel")})})};
    } else {
      std::vector<AccessInvitation> mine;
      for (const AccessInvitation& i : invitations_->invitations)
        if (isPortalInvitationOfCustomer(i)) mine.push_back(i);
      // Newest first, so the front entry is the one whose end is reported.
      std::sort(mine.begin(), mine.end(),
                [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
      if (!mine.empty()) {
        const AccessInvitation& newest = mine.front();
        // A pending invitation gets here only if it has run out, since an unexpired one would have
        // been active. It therefore shares the last branch: one pending since last week that
        // expired yesterday reads as expired.
        std::string_view status = newest.status == AccessInvitationStatus::accepted  ? s.accessAccepted()
                                  : newest.status == AccessInvitationStatus::revoked ? s.accessWithdrawn()
                                                                                     : s.accessExpired();
        lines.push_back(make<Text>(newest.recipientEmail + " · " + std::string(status)));
        lines.push_back(SizedBox::ofHeight(8));
      }
      // A customer without an address gives an empty string. The dialog then opens with an empty
      // field, which the validator refuses until it is filled in.
      const std::string email(kit::text::trim(widget().customer.email.value_or("")));
      lines.push_back(keyed<material::FilledButton>(
          Key("portal-invite-new"), std::string(sending_ ? s.accessSending() : s.accessSend()),
          material::ButtonOptions{.onPressed = idle ? std::function<void()>([this, email] {
                                    // The new-invitation path: no method and no earlier invitation
                                    // are given, and retryDelivery false makes send() ask in the
                                    // dialog.
                                    kit::spawn(send(email, std::nullopt, false, std::nullopt));
                                  })
                                                    : std::function<void()>(),
                                  .icon = make<Icon>("send")}));
    }
    return make<Column>(std::move(lines), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                      .mainAxisSize = MainAxisSize::min});
  }

  void snack(const std::string& text) {
    // Without a messenger above this widget the text is dropped silently.
    if (auto* messenger = context().findAncestorStateOfType<material::ScaffoldMessengerState>())
      messenger->showSnackBar({.content = text});
  }

  // Serves both paths. A new invitation takes its method, contact flag and address from the
  // dialog, while a resend keeps its arguments. The steps of sending are left to sender_, which
  // reaches the coordinator, the contact store, the result dialog and the gate through hooks. Its
  // outcome then selects the message and whether the list is read again. sending_ goes up only
  // after the dialog has been answered.
  kit::Future<void> send(std::string email, std::optional<InvitationDeliveryMethod> method,
                         bool retryDelivery, std::optional<AccessInvitation> retryInvitation) {
    if (sending_ || !canWrite()) co_return;
    const kit::WeakRef<CustomerPortalAccessSectionState> alive = alive_.get();
    // Captures the weak reference and not this, so it can still be asked after the state has been
    // destroyed.
    auto gone = [alive] { return !alive; };
    CustomerPortalSendOptions options{.deliveryMethod = method.value_or(InvitationDeliveryMethod::email),
                                      .retryDelivery = retryDelivery,
                                      .retryInvitation = retryInvitation};
    if (!retryDelivery) {
      // Gate and flag are copied so that the dialog's builder, which may run at any time while the
      // dialog is open, doesn't reach into this state.
      const PortalAccessGate gate = gate_;
      const bool readOnly = widget().readOnly;
      WidgetPtr dialog = make<PortalInviteDialog>(organizationLabel(), email);
      material::DialogOptions shown{.barrierDismissible = true};
      // Named, not made inside the awaited expression (g++ 12 destroys such a lambda twice).
      auto builder = [gate, readOnly, dialog](BuildContext&) -> WidgetPtr {
        return make<GatedDialog>(gate, readOnly, "customerCardTitle", dialog);
      };
      kit::Future<std::optional<InviteChoice>> asked =
          material::showDialog<InviteChoice>(context(), builder, std::move(shown));
      std::optional<InviteChoice> choice = co_await std::move(asked);
      // gone() has to come first, as mounted() is a member call. An empty choice means that the
      // dialog was closed without sending.
      if (gone() || !mounted() || !choice) co_return;
      // The dialog may have been open for a long time, so permission is asked again before its
      // answer is used.
      if (!canWrite()) co_return;
      options.deliveryMethod = choice->method;
      options.saveContact = choice->saveContact;
      email = choice->email;
    }
    // Both paths meet here, so the resend gets its last check too. The profile must exist because
    // it is dereferenced below.
    if (!canWrite() || !profileId_) co_return;
    setState([this] { sending_ = true; });
    // Organization, profile and snapshot are fixed before the waits, so the create request carries
    // the values this send started with.
    const OrganizationId org = widget().customer.serviceCompanyId;
    const ProfileId profile = *profileId_;
    const ActiveOrganizationContextSnapshot origin = gate_.opened;
    auto coordinator = ref().read(accessInvitationCreateCoordinatorProvider);
    std::shared_ptr<const CustomerPortalContactStore> contacts;
    try {
      contacts = ref().read(customerPortalContactStoreProvider);
    } catch (...) {
      contacts = nullptr;  // unbound: the contact step fails
    }
    BuildContext* ctx = &context();
    const PortalAccessGate gate = gate_;
    const bool readOnly = widget().readOnly;
    // Kept apart because options is moved into the sender below, while the choose hook still needs
    // the method later.
    const InvitationDeliveryMethod deliveryMethod = options.deliveryMethod;
    // The sender may call these after the section has been closed, so each hook that uses this
    // state asks gone() first. The create hook holds only copies and needs no such test.
    CustomerPortalSendHooks hooks{
        .canWrite = [this, gone] { return !gone() && canWrite(); },
        .contextMatches = [this, gone] { return !gone() && contextMatches(); },
        .contacts = contacts,
        .create =
            [coordinator, org, profile, origin](AccessInvitationCreateRequest request) {
              AccessInvitationCreateOptions createOptions{.actingOrganizationId = org,
                                                          .originSnapshot = origin};
              return coordinator->create(org, profile, std::move(request), std::move(createOptions));
            },
        .choose =
            [this, gone, ctx, gate, readOnly, deliveryMethod](const AccessInvitationCreateResult& result) {
              // With the context lost, no result dialog is opened and the sender is told at once
              // that it is done. ctx is a raw pointer, so it is used only after this test has
              // shown the state alive and mounted.
              if (gone() || !contextMatches())
                return kit::Future<InvitationCreateResultAction>::ready(InvitationCreateResultAction::done);
              invitations::InvitationCreateResultDialogOptions dialogOptions{
                  .deliveryMethod = deliveryMethod,
                  .presentationGuard = [gate, readOnly](BuildContext&, WidgetPtr dialog) -> WidgetPtr {
                    // Wraps the result dialog in the same gate, so what it shows is replaced when
                    // the context stops matching while it is open.
                    return make<GatedDialog>(gate, readOnly, "customerPortalTitle", std::move(dialog));
                  }};
              return invitations::showInvitationCreateResultDialog(*ctx, result, std::move(dialogOptions));
            },
        .newRequestId = [] { return newOperationRequestId(); }};
    kit::Future<CustomerPortalSendOutcome> sending =
        sender_.send(widget().customer, email, std::move(options), std::move(hooks));
    CustomerPortalSendOutcome outcome = co_await std::move(sending);
    if (gone() || !mounted()) co_return;
    const CustomerPortalStrings s = CustomerPortalStrings::of(context());
    // Recorded before the list is read again, so the rebuilt entry already shows how delivery
    // ended. insert_or_assign lets a resend overwrite the state of the first attempt, for instance
    // failed with sent.
    if (outcome.result && outcome.result->invitationId)
      deliveryStates_.insert_or_assign(*outcome.result->invitationId, outcome.result->deliveryState);
    switch (outcome.end) {
      case CustomerPortalSendEnd::created:
        co_await loadInvitations();
        break;
      case CustomerPortalSendEnd::denied:
        snack(invitationCreateMessage(InvitationStrings::of(context()), *outcome.result));
        // A denial that names an invitation is followed by a fresh read; without an id the list is
        // left as it is.
        if (outcome.result->invitationId) co_await loadInvitations();
        break;
      case CustomerPortalSendEnd::contactFailed:
        snack(std::string(s.accessContactFailed()));
        break;
      case CustomerPortalSendEnd::invitationUnconfirmed:
        snack(std::string(s.accessInvitationUnconfirmed()));
        break;
      // Ends without a message; only the flag below is lowered.
      case CustomerPortalSendEnd::stopped:
        break;
    }
    // Asked once more because loadInvitations() may have suspended after the previous test.
    if (gone() || !mounted()) co_return;
    setState([this] { sending_ = false; });
  }

  // Takes the invitation by value, so the coroutine keeps its own copy while the confirmation is
  // open and the list may be replaced.
  kit::Future<void> revoke(AccessInvitation invitation) {
    if (revoking_ || !canWrite()) co_return;
    const kit::WeakRef<CustomerPortalAccessSectionState> alive = alive_.get();
    const CustomerPortalStrings s = CustomerPortalStrings::of(context());
    shared::dialogs::AppConfirmDialogOptions confirm{
        .title = std::string(s.accessCancelInvitation()),
        .message = std::string(CustomerPortalTexts::of(context()).text("customerPortalRevokeConfirm")),
        .confirmLabel = std::string(s.accessCancelInvitation())};
    kit::Future<std::optional<bool>> asked =
        shared::dialogs::showAppConfirmDialog(context(), std::move(confirm));
    std::optional<bool> yes = co_await std::move(asked);
    if (!alive || !mounted()) co_return;
    // Both false and a dialog closed without an answer end here, as does permission lost while it
    // was open.
    if (yes != true || !canWrite() || !profileId_) co_return;
    setState([this] { revoking_ = true; });
    const OrganizationId org = widget().customer.serviceCompanyId;
    // Sends the snapshot from the section's opening along, so the request is tied to the context
    // in which the invitation was shown.
    AccessInvitationLifecycleOptions options{.actingOrganizationId = org, .originSnapshot = gate_.opened};
    kit::Future<std::optional<AccessInvitationRevokeResult>> revoking =
        ref()
            .read(accessInvitationLifecycleCoordinatorProvider)
            ->revoke(invitation.id, org, *profileId_, std::move(options));
    std::optional<AccessInvitationRevokeResult> result = co_await std::move(revoking);
    if (!alive || !mounted()) co_return;
    // An empty result gives no message and no reload; only the flag is lowered.
    if (result) {
      if (result->applied && contextMatches()) {
        snack(invitationRevokeMessage(InvitationStrings::of(context()), *result));
        // After a message, the list is read again only for a completed revocation or a business
        // denial. Other outcomes leave the present list on screen.
        if (result->outcome == AccessInvitationLifecycleOutcome::revoked || result->isBusinessDenial())
          co_await loadInvitations();
      } else if (shouldRefreshInvitationListAfterRevoke(ref().read(activeOrganizationContextSnapshotProvider),
                                                        result->revoked, result->organizationId.value_or(org),
                                                        org)) {
        co_await loadInvitations();
      }
    }
    // Needed again after the possible reloads above, since setState must not run on a state that
    // has ended.
    if (!alive || !mounted()) co_return;
    setState([this] { revoking_ = false; });
  }

  PortalAccessGate gate_;
  std::optional<ProfileId> profileId_;
  bool matchesNow_ = false;
  std::optional<AccessInvitationListResult> invitations_;
  std::optional<std::string> loadedOrganizationId_;
  std::optional<std::string> requestedOrganizationId_;
  bool loading_ = false;
  bool sending_ = false;
  bool revoking_ = false;
  // Keyed by invitation id and not cleared together with the list, so a known delivery state is
  // still there after the section was hidden and shown again.
  std::map<InvitationId, AccessInvitationDeliveryState> deliveryStates_;
  CustomerPortalInvitationSender sender_;
  kit::WeakFactory<CustomerPortalAccessSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<StateBase> CustomerPortalAccessSection::createState() const {
  return std::make_unique<CustomerPortalAccessSectionState>();
}

const std::shared_ptr<const customers::CustomerModuleAction>& customerPortalCustomerContribution() {
  // One constant instance, built on the first call and shared by later callers. The owner role it
  // names is the same one PortalAccessGate demands, so the section keeps to that rule even after
  // it has been built.
  static const std::shared_ptr<const customers::CustomerModuleAction> action =
      std::make_shared<const customers::CustomerModuleAction>(customers::CustomerModuleActionOptions{
          .key = customers::CustomerModuleActionKey("customer_portal_access"),
          .requiredModuleKey = customerPortalModuleKey(),
          .displayNameKey = "moduleCustomerPortalName",
          .iconKey = "portal",
          .sortOrder = 200,
          .sectionBuilder = [](const customers::CustomerModuleSectionArguments& a)
              -> std::shared_ptr<const kit::ui::Widget> {
            // Hands over the card's read-only flag, which the state later reads through its widget
            // in canWrite().
            return make<CustomerPortalAccessSection>(a.customer, a.readOnly);
          },
          .requiredReadCapability = std::string(customers::kViewCapability),
          .allowedRoleKeys = {MembershipRole::owner}});
  return action;
}

}  // namespace talvaris::customer_portal
