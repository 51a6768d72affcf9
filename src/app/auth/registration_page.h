// RegistrationPage: a personal account from first name, last name, e-mail and password. The backend sends
// the confirmation mail; an accepted sign-up (also for an address that has an account already) shows
// "Sprawdź swoją skrzynkę" and leads back to sign-in.
//
//   make<RegistrationPage>([&] { Navigator::of(context).pop(); });
#pragma once

#include <functional>

#include "kit/ui/consumer.h"

namespace talvaris {

class RegistrationPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit RegistrationPage(std::function<void()> onBackToSignIn)
      : onBackToSignIn(std::move(onBackToSignIn)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::function<void()> onBackToSignIn;
};

// The field rules; each answer is the message's AuthTexts key.
std::optional<std::string> validateRegistrationName(const std::string& value);
std::optional<std::string> validateRegistrationEmail(const std::string& value);
std::optional<std::string> validateRegistrationPassword(const std::string& value);

}  // namespace talvaris
