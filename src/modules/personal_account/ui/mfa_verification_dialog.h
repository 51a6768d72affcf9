// The second-factor step-up dialog: the person's verified authenticator factors (or the setup of one),
// and a six-digit code verified through identityMfaGatewayProvider. It closes with true once the
// stepped-up session is current, with false on cancel or when the session auth epoch moves.
//
//   if (co_await talvaris::personal_account::verifyIdentityMfa(context)) runTheCommand();
#pragma once

#include "kit/async/future.h"
#include "kit/ui/consumer.h"

namespace talvaris::personal_account {

// Shows MfaVerificationDialog (a tap outside does not close it); false when it closed without a value.
kit::Future<bool> verifyIdentityMfa(kit::ui::BuildContext& context);

class MfaVerificationDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::personal_account
