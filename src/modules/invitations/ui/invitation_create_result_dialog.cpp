// The invitation-created dialog.
#include "src/modules/invitations/ui/invitation_create_result_dialog.h"

#include <cstdio>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/os/clipboard.h"
#include "kit/time/time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/invitations/invitation_strings.h"
#include "src/modules/invitations/ui/invitation_proposal_widgets.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;

namespace {

// Shows the result of creating an invitation in a modal dialog and turns the inviter's button
// press into one InvitationCreateResultAction. showInvitationCreateResultDialog opens the dialog
// and awaits it; the state builds the content from the widget's result, and its action buttons end
// in pop(), which closes the dialog with the action as its value. chosen_ lets a single choice
// through. Copying the code runs beside this as a coroutine of its own and leaves the dialog open.
// showsProposal picks the outcomes that get the full proposal summary; the others get a preview of
// organization, recipient and role.
bool showsProposal(AccessInvitationCreateOutcome outcome) {
  using Outcome = AccessInvitationCreateOutcome;
  return outcome == Outcome::created || outcome == Outcome::retryDelivery ||
         outcome == Outcome::pendingExists || outcome == Outcome::alreadyMember ||
         outcome == Outcome::membershipInactive;
}

// Strips every trailing slash first, so "base//" and "base" both give "base/activate", and an
// empty base gives "/activate". The emptiness check must come first in the loop, because back() on
// an empty string is undefined.
std::string activationAddress(const std::string& webBase) {
  std::string base = webBase;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/activate";
}

class InvitationCreateResultDialogState final : public ConsumerState<InvitationCreateResultDialog> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const InvitationStrings strings = InvitationStrings::of(context);
    const AccessInvitationCreateResult& result = widget().result;
    // Governs the code block, the title and the icon together. It must be true only when
    // activationCode is set, because the code block dereferences it without a check of its own.
    const bool showCode = result.decision().showsActivationCode(widget().deliveryMethod);
    WidgetList children;
    // A missing value becomes an empty string, so the test below treats absent and empty alike. A
    // role alone is enough to show the block; with none of the three, its spacing is left out too.
    const std::string organization = result.organizationName.value_or("");
    const std::string recipient = result.recipientEmail.value_or("");
    if (!organization.empty() || !recipient.empty() || result.role) {
      if (showsProposal(result.outcome)) {
        // Permissions are listed for the member role only; an absent role compares unequal to
        // member and hides them as well. The recipient is passed as the original optional, so the
        // summary can still tell absent from empty.
        children.push_back(make<OrganizationInvitationProposalSummary>(
            OrganizationInvitationProposal{.organizationLabel = organization,
                                           .recipientEmail = result.recipientEmail,
                                           .role = result.role,
                                           .relationship = result.relationship,
                                           .capabilityKeys = result.capabilityKeys,
                                           .showPermissions = result.role == MembershipRole::member},
            result.outcome == AccessInvitationCreateOutcome::alreadyMember));
      } else {
        children.push_back(make<InvitationCreatePreview>(organization, recipient, result.role));
      }
      children.push_back(make<SizedBox>(-1, 12));
    }
    children.push_back(
        keyed<Text>(Key("invitation-create-result-message"), invitationCreateMessage(strings, result)));
    if (result.expiresAt) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(
          make<Text>(std::string(strings.validUntil()) + formatInvitationDateTime(*result.expiresAt)));
    }
    if (showCode) {
      // A copy of the theme's style, so the weight and spacing set here do not reach other text.
      TextStyle codeStyle = Theme::of(context).textTheme.headlineSmall;
      codeStyle.fontWeight = 700;
      codeStyle.letterSpacing = 4;
      children.push_back(make<SizedBox>(-1, 16));
      // The code is shown as text only: no key or label carries it.
      children.push_back(make<Center>(make<SelectableText>(result.activationCode->reveal(), 0, codeStyle)));
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(keyed<AppButton>(
          Key("invitation-create-copy-code"), std::string(strings.copyCode()),
          AppButtonOptions{.onPressed = [this] { copyCode(); }, .icon = "content_copy", .expand = true}));
      // The activation address is added for the manual-code method only; a code shown under
      // another method appears without it.
      if (widget().deliveryMethod == InvitationDeliveryMethod::manualCode) {
        children.push_back(make<SizedBox>(-1, 8));
        children.push_back(make<SelectableText>(std::string(strings.activationAddress()) +
                                                activationAddress(ref().read(appWebUrlProvider))));
      }
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(make<Text>(std::string(strings.codeShownOnce())));
    }
    WidgetList actions;
    // Holds the state as of this build. pop() asks for no rebuild, so until the next one the
    // buttons keep their callbacks, and the check inside pop() is what stops a second tap.
    const bool open = !chosen_;
    // Three things must agree: the person is already a member, the result carries
    // manageCapabilities, and the caller passed canManagePerson.
    if (result.outcome == AccessInvitationCreateOutcome::alreadyMember && result.manageCapabilities &&
        widget().canManagePerson) {
      actions.push_back(keyed<AppButton>(Key("invitation-create-manage-person"),
                                         std::string(strings.managePerson()),
                                         AppButtonOptions{.onPressed = open ? std::function<void()>([this] {
                                                            pop(InvitationCreateResultAction::managePerson);
                                                          })
                                                                            : std::function<void()>(),
                                                          .variant = AppButtonVariant::secondary}));
    }
    if (result.canRetryDelivery()) {
      actions.push_back(keyed<AppButton>(Key("invitation-create-retry-delivery"),
                                         std::string(strings.resend()),
                                         AppButtonOptions{.onPressed = open ? std::function<void()>([this] {
                                                            pop(InvitationCreateResultAction::retryDelivery);
                                                          })
                                                                            : std::function<void()>(),
                                                          .variant = AppButtonVariant::secondary}));
    }
    // Added for every outcome, so a dialog that cannot be dismissed by tapping outside has a
    // button that closes it.
    actions.push_back(keyed<AppButton>(Key("invitation-create-result-done"), std::string(strings.done()),
                                       AppButtonOptions{.onPressed = open ? std::function<void()>([this] {
                                                          pop(InvitationCreateResultAction::done);
                                                        })
                                                                          : std::function<void()>()}));
    return make<AlertDialog>(AlertDialogOptions{
        .title = std::string(showCode ? strings.codeTitle() : strings.resultTitle()),
        .content =
            make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                          .mainAxisSize = MainAxisSize::min}),
        .actions = std::move(actions),
        .icon = showCode ? "key" : "mark_email_read",
        .layout = {.width = 480, .semanticsIdentifier = "invitation-create-result-dialog"},
        .scrollable = true});
  }

 private:
  // Sets chosen_ before calling the navigator, so a second tap or a nested call returns early. A
  // second navigator pop could close the page under the dialog.
  void pop(InvitationCreateResultAction action) {
    if (chosen_) return;
    chosen_ = true;
    Navigator::of(context()).pop(action);
  }

  void copyCode() {
    std::shared_ptr<kit::Clipboard> clipboard = ref().read(appClipboardProvider);
    // Without a clipboard or a code the tap does nothing, and no confirmation appears.
    if (!clipboard || !widget().result.activationCode) return;
    // The code and the confirmation text are made now, while the context is in use, and handed
    // over as strings the coroutine owns. It needs nothing from the widget after its wait.
    kit::spawn(copy(clipboard, widget().result.activationCode->reveal(),
                    std::string(InvitationStrings::of(context()).codeCopied())));
  }

  // The inviter may close the dialog while the clipboard is being written, so the weak reference
  // is taken before the wait. Afterwards it has to be tested before mounted(), since mounted() and
  // context() are calls on this object and must not run once it is gone. The copy itself still
  // completes; just the confirmation is skipped.
  kit::Future<void> copy(std::shared_ptr<kit::Clipboard> clipboard, std::string text,
                         std::string confirmation) {
    kit::WeakRef<InvitationCreateResultDialogState> self = weak_.get();
    co_await clipboard->setText(text);
    if (self.get() == nullptr || !mounted()) co_return;
    ScaffoldMessenger::of(context()).showSnackBar({.content = std::move(confirmation)});
  }

  // Set once by pop() and never cleared: a dialog gives one answer.
  bool chosen_ = false;
  // Declared last, so it is destroyed before the other members.
  kit::WeakFactory<InvitationCreateResultDialogState> weak_{this};
};

}  // namespace

// Converts to local time before reading the fields, so the date can change as well as the hour:
// 23:30 UTC on 4 March 2026 reads "05.03.2026, 00:30" one hour east of UTC.
std::string formatInvitationDateTime(const kit::DateTime& instant) {
  const kit::DateTime local = instant.toLocal();
  // A four-digit year gives 17 characters plus the terminator, well within 32; snprintf would cut
  // longer text, not overrun.
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%d, %02d:%02d", local.day(), local.month(), local.year(),
                local.hour(), local.minute());
  return text;
}

std::unique_ptr<StateBase> InvitationCreateResultDialog::createState() const {
  return std::make_unique<InvitationCreateResultDialogState>();
}

// Uses context only before its co_await, so nothing here touches it once the dialog has closed.
kit::Future<InvitationCreateResultAction> showInvitationCreateResultDialog(
    BuildContext& context, AccessInvitationCreateResult result, InvitationCreateResultDialogOptions options) {
  auto guard = options.presentationGuard;
  DialogOptions dialogOptions{.barrierDismissible = false};
  kit::Future<std::optional<InvitationCreateResultAction>> shown = showDialog<InvitationCreateResultAction>(
      context,
      [result = std::move(result), method = options.deliveryMethod, manage = options.canManagePerson,
       guard](BuildContext& inner) -> WidgetPtr {
        // Copies the captured result instead of moving it, so the builder can run again and still
        // have it.
        WidgetPtr dialog = make<InvitationCreateResultDialog>(result, method, manage);
        if (guard) {
          // The guard is asked on each run of the builder, so its view can replace a dialog
          // already open. A null answer keeps the dialog.
          if (WidgetPtr replacement = guard(inner, dialog)) return replacement;
        }
        return dialog;
      },
      dialogOptions, nullptr);
  std::optional<InvitationCreateResultAction> action = co_await shown;
  co_return action.value_or(InvitationCreateResultAction::done);
}

}  // namespace talvaris::invitations
