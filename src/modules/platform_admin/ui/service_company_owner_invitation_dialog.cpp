// The owner invitation dialog.
#include "src/modules/platform_admin/ui/service_company_owner_invitation_dialog.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_strings.h"
#include "src/modules/invitations/ui/invitation_create_result_dialog.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_form_parts.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/platform_owner_home_page.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Limits the height of the scrolling part in logical pixels; longer content, such as the form with
// an error line added, scrolls inside it while title and buttons stay in view.
constexpr double kDialogContentHeight = 420;

// Turns an optional name field into a value for the request: " Ola " becomes "Ola", while "" and "
// " become nullopt, so a blank name is left out instead of being sent as an empty string.
std::optional<std::string> optionalName(const std::string& text) {
  std::string trimmed(kit::text::trim(text));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

// Collects the invitation's values and sends one invitation at a time. send() checks the form and
// the role, run() checks the operator, sends, and decides from the outcome whether the dialog
// closes, shows a refusal or just unlocks. sending_ locks the controls meanwhile, and alive_ tells
// callbacks that may come late whether the dialog still exists.
class OwnerInvitationDialogState final : public kit::ui::ConsumerState<ServiceCompanyOwnerInvitationDialog> {
 public:
  void initState() override {
    email_ = std::make_shared<kit::ui::TextEditingController>(widget().email.value_or(""));
    // Typing must rebuild the dialog because the preview shows the address. The name fields need
    // no listener, as the preview does not take them. The controller is shared and could outlive
    // this state, so the weak reference is tested before this is used.
    email_->addListener([this, alive = alive_.get()] {
      if (alive) setState([] {});
    });
  }
  // Invalidated here and not left to the destructor: run() retains the state, so the object can
  // outlive the dialog, and a waiting callback would otherwise still take it for shown.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const std::string email(kit::text::trim(email_->text()));
    controls::AppTextFieldOptions emailOptions{
        .validator = [texts](const std::string& text) -> std::optional<std::string> {
          const std::optional<std::string> refusal = ownerInvitationEmailRefusal(text);
          if (!refusal) return std::nullopt;
          return std::string(texts.text(*refusal));
        },
        .keyboardType = kit::ui::TextInputType::emailAddress};
    // The keyboard's done key calls send() directly and so does not depend on the button's lock,
    // which is one reason send() tests sending_ itself.
    controls::AppTextFieldOptions lastNameOptions{.textInputAction = material::TextInputAction::done,
                                                  .onSubmitted = [this](const std::string&) { send(); }};
    WidgetList fields{
        make<kit::ui::Text>(t("ownerInvitationDialogNoAccess")),
        make<kit::ui::Text>(t("ownerInvitationDialogExisting")),
        make<invitations::InvitationCreatePreview>(widget().organizationName,
                                                   email.empty() ? std::string("—") : email, role_),
        operatorTextField("invitation-create-email", email_, t("ownerInvitationEmail"),
                          std::move(emailOptions), sending_),
        make<invitations::InvitationAllowedRoleChoice>(
            std::vector<MembershipRole>{MembershipRole::owner}, role_, !sending_,
            [this](const MembershipRole& role) { setState([this, role] { role_ = role; }); }),
        operatorTextField("invitation-create-first-name", firstName_, t("ownerInvitationFirstName"), {},
                          sending_),
        operatorTextField("invitation-create-last-name", lastName_, t("ownerInvitationLastName"),
                          std::move(lastNameOptions), sending_),
    };
    // Present after a missing role or a business refusal; the next send that gets past the
    // operator check clears it.
    if (error_) {
      kit::ui::TextStyle style = material::Theme::of(context).textTheme.bodyMedium;
      style.color = material::Theme::of(context).colorScheme.error;
      fields.push_back(kit::ui::keyed<kit::ui::Text>(Key("invitation-create-error"), *error_,
                                                     kit::ui::TextOptions{.style = style}));
    }
    WidgetPtr content = make<kit::ui::ConstrainedBox>(
        kit::ui::BoxConstraints{.maxHeight = kDialogContentHeight},
        make<kit::ui::SingleChildScrollView>(make<material::Form>(
            make<kit::ui::Column>(
                kit::ui::withVerticalGaps(std::move(fields), 12),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            material::FormOptions{.controller = form_})));
    // Empty while sending, which leaves both buttons without an action.
    std::function<void()> onCancel;
    std::function<void()> onSend;
    if (!sending_) {
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      onSend = [this] { send(); };
    }
    std::vector<WidgetPtr> actions =
        operatorDialogActions("invitation-create", t("cancel"), onCancel,
                              t(sending_ ? "ownerInvitationSending" : "ownerInvitationSend"), onSend);
    return make<shared::dialogs::AppDialog>(
        shared::dialogs::AppDialogOptions{.title = t("ownerInvitationDialogTitle"),
                                          .content = std::move(content),
                                          .actions = std::move(actions),
                                          .icon = "manage_accounts",
                                          .maxWidth = 480});
  }

 private:
  // The single entry for the button and the done key. Text fields are checked by the form, the
  // role separately below.
  void send() {
    if (sending_ || !form_->validate()) return;
    // role_ starts empty, and an empty optional differs from owner, so the operator has to pick
    // the role even though it is the one choice offered.
    if (role_ != MembershipRole::owner) {
      setState([this] {
        error_ = std::string(PlatformAdminTexts::of(context()).text("ownerInvitationRoleRequired"));
      });
      return;
    }
    kit::spawn(run());
  }

  // Sends the invitation and applies the outcome. What it needs from the session is read before
  // the await; after it the dialog may be gone, so the state is checked again before use.
  kit::Future<void> run() {
    auto self = retain();
    const ResolvedPlatformContextState& state = ref().read(platformContextResolutionStateProvider);
    // Comes before std::get, which throws for a state that holds another alternative. Here the
    // coroutine ends without sending and without locking the form.
    if (!platformOwnerHomeAccessAllowed(state)) co_return;
    // The id is copied, so the invitation goes out under the profile that was resolved when
    // sending began.
    const ProfileId profile = std::get<PlatformContextResolved>(state).context.identity().id;
    setState([this] {
      sending_ = true;
      error_.reset();
    });
    const AccessInvitationCreateRequest request{.type = AccessInvitationType::serviceCompanyOwner,
                                                .email = std::string(kit::text::trim(email_->text())),
                                                .serviceCompanyId = widget().organizationId,
                                                .proposedMembershipRole = MembershipRole::owner,
                                                .firstName = optionalName(firstName_->text()),
                                                .lastName = optionalName(lastName_->text())};
    // A separate weak reference for the callback below, so the send loop can ask about the dialog
    // without owning it.
    const kit::WeakRef<OwnerInvitationDialogState> alive = alive_.get();
    std::optional<InvitationCreateSendLoopResult> outcome;
    std::exception_ptr failure;
    try {
      kit::Future<std::optional<InvitationCreateSendLoopResult>> sending =
          sendOwnerInvitation(ref().read(accessInvitationCreateCoordinatorProvider), profile, request, false,
                              &context(), [alive] { return static_cast<bool>(alive); });
      outcome = co_await std::move(sending);
    } catch (...) {
      // The exception is kept rather than handled here, so that the form can be unlocked first and
      // the error passed on unchanged afterwards.
      failure = std::current_exception();
    }
    if (!alive || !mounted()) co_return;
    if (failure) {
      setState([this] { sending_ = false; });
      std::rethrow_exception(failure);
    }
    // No outcome and a changed context are treated alike: no message, the dialog stays open and
    // the last line unlocks it.
    if (outcome && outcome->result.outcome != AccessInvitationCreateOutcome::contextChanged) {
      // A refusal is shown in the form and the values stay, so they can be corrected and sent
      // again.
      if (outcome->result.isBusinessDenial()) {
        setState(
            [&] { error_ = invitationCreateMessage(InvitationStrings::of(context()), outcome->result); });
      } else if (outcome->result.shouldCloseCreateForm()) {
        // Closes with true and returns at once, as setState() below is meant for a dialog that
        // stays open.
        material::Navigator::of(context()).pop(true);
        co_return;
      }
    }
    setState([this] { sending_ = false; });
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> email_;
  std::shared_ptr<kit::ui::TextEditingController> firstName_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> lastName_ =
      std::make_shared<kit::ui::TextEditingController>();
  // Empty until the operator chooses; send() refuses anything but owner.
  std::optional<MembershipRole> role_;
  std::optional<std::string> error_;
  bool sending_ = false;
  kit::WeakFactory<OwnerInvitationDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

// Returns the key of a text, not the text itself, so the caller translates it. The input is
// trimmed first: "  " gives the key for an empty address, "ola" the one for an invalid address,
// and " ola@firma " passes with nullopt.
std::optional<std::string> ownerInvitationEmailRefusal(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  if (trimmed.empty()) return "ownerInvitationEmailEmpty";
  if (trimmed.find('@') == std::string_view::npos) return "ownerInvitationEmailInvalid";
  return std::nullopt;
}

// Builds the two functions the send loop works with, one that creates the invitation and one that
// asks what to do with the result. It keeps no state of its own, and the context pointer has to be
// valid whenever shown() returns true.
kit::Future<std::optional<InvitationCreateSendLoopResult>> sendOwnerInvitation(
    std::shared_ptr<AccessInvitationCreateCoordinator> coordinator, ProfileId profile,
    AccessInvitationCreateRequest request, bool retryDelivery, kit::ui::BuildContext* context,
    std::function<bool()> shown) {
  // Copied before request is moved into the lambda below; reading it from request afterwards would
  // use a moved-from object.
  const OrganizationId organization = request.serviceCompanyId;
  // Owns what it needs: the shared coordinator and the request live as long as the function does.
  // Each attempt sends a copy with its own retry flag, so the stored request stays the same from
  // one attempt to the next.
  InvitationCreateSendLoop::CreateFunction create = [coordinator, organization, profile,
                                                     request = std::move(request)](bool retry) {
    return coordinator->create(organization, profile, request.copyWith(retry), {});
  };
  InvitationCreateSendLoop::ActionChooser choose = [context,
                                                    shown](const AccessInvitationCreateResult& result) {
    // Asked right before context is dereferenced, because the dialog can close while the create
    // call runs. The answer is then "done" without showing a result dialog.
    if (!shown()) return kit::Future<InvitationCreateResultAction>::ready(InvitationCreateResultAction::done);
    return invitations::showInvitationCreateResultDialog(*context, result, {});
  };
  return InvitationCreateSendLoop::run(std::move(create), retryDelivery, std::move(choose));
}

std::unique_ptr<kit::ui::StateBase> ServiceCompanyOwnerInvitationDialog::createState() const {
  return std::make_unique<OwnerInvitationDialogState>();
}

}  // namespace talvaris::platform_admin
