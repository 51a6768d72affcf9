// The dialog that shows the result of creating an invitation: the proposal or the preview, the result's
// text, the expiry, and for a new account the one-time activation code (shown once, with a copy action).
// The inviter's choice comes back: done, resend the e-mail, or manage the person.
//
//   InvitationCreateResultDialogOptions options{.canManagePerson = true};
//   auto action = co_await showInvitationCreateResultDialog(context, result, std::move(options));
#pragma once

#include <functional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/invitations/invitation_create.h"

namespace talvaris::invitations {

struct InvitationCreateResultDialogOptions {
  bool canManagePerson = false;
  InvitationDeliveryMethod deliveryMethod = InvitationDeliveryMethod::email;
  // Returns the view to show instead of the dialog (a notice once its context moved), or none.
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, kit::ui::WidgetPtr dialog)> presentationGuard{};
};

// "05.03.2026, 09:07" in local time.
std::string formatInvitationDateTime(const kit::DateTime& instant);

class InvitationCreateResultDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  InvitationCreateResultDialog(AccessInvitationCreateResult result, InvitationDeliveryMethod deliveryMethod,
                               bool canManagePerson)
      : result(std::move(result)), deliveryMethod(deliveryMethod), canManagePerson(canManagePerson) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const AccessInvitationCreateResult result;
  const InvitationDeliveryMethod deliveryMethod;
  const bool canManagePerson;
};

// A dialog closed without a choice answers done; tapping outside does not close it.
kit::Future<InvitationCreateResultAction> showInvitationCreateResultDialog(
    kit::ui::BuildContext& context, AccessInvitationCreateResult result,
    InvitationCreateResultDialogOptions options);

}  // namespace talvaris::invitations
