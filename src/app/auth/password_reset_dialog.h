// PasswordResetDialog: asks for an e-mail address and has the auth service send a reset mail; it closes
// with the same neutral confirmation whether or not the address has an account. Where this installation
// has no web address for the mail's link, it says that reset is not available here instead.
//
//   talvaris::showPasswordResetDialog(context, typedEmail);
#pragma once

#include <string>

#include "kit/ui/consumer.h"

namespace talvaris {

class PasswordResetDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PasswordResetDialog(std::string initialEmail = {}) : initialEmail(std::move(initialEmail)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string initialEmail;
};

void showPasswordResetDialog(kit::ui::BuildContext& context, std::string initialEmail);

// The notice shown when no reset link can be sent from this installation, in the context's language.
std::string passwordResetUnavailableText(std::string_view languageCode);

}  // namespace talvaris
