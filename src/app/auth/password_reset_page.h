// PasswordResetPage: the page behind a reset mail's link. It turns the entry address into a recovery
// session once, when it is created, asks for the new password twice and saves it; "Wróć do logowania"
// ends the recovery session and opens the sign-in page.
//
//   make<PasswordResetPage>();   // reads appEntryAddressProvider
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris {

class PasswordResetPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The new password's rule (at least 8 characters) and the repetition's; AuthTexts keys.
std::optional<std::string> validateNewPassword(const std::string& value);
std::optional<std::string> validateRepeatedPassword(const std::string& value, const std::string& password);

}  // namespace talvaris
