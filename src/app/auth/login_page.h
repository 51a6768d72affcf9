// LoginPage: the sign-in page of a person without a session: e-mail and password, validated before the
// session is asked; a refused sign-in shows the session's message in a snack bar and keeps the fields.
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris {

class LoginPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The e-mail field's rule: required after trimming, and an "@" in it; the message's AuthTexts key.
std::optional<std::string> validateLoginEmail(const std::string& value);
// Only the empty password is refused.
std::optional<std::string> validateLoginPassword(const std::string& value);

// Pushes the login page and removes every route beneath it, so going back cannot leave it.
void showLoginPageAlone(kit::ui::BuildContext& context);

}  // namespace talvaris
