// HumanAuthError: the backend client's authentication errors as the few Polish sentences that the
// sign-in and password-reset pages show (each is also a IdentityTexts key, shown translated).
//
//   std::string text = talvaris::HumanAuthError::login(error);
#pragma once
#include <exception>
#include <string>

#include "src/identity/texts/identity_keyed_texts.h"

namespace talvaris {

class HumanAuthError {
 public:
  static inline const char* const invalidCredentials =
      polishText(identityKeyedTextTable(), "invalidEmailPassword");
  static inline const char* const emailNotConfirmed =
      polishText(identityKeyedTextTable(), "confirmYourEmailAddress");
  static inline const char* const linkExpired = polishText(identityKeyedTextTable(), "linkHasExpiredAlready");
  static inline const char* const tooManyAttempts =
      polishText(identityKeyedTextTable(), "tooManyAttemptsWaitMoment");
  static inline const char* const loginFallback =
      polishText(identityKeyedTextTable(), "signFailedCheckYourDetails");
  static inline const char* const passwordResetFallback =
      polishText(identityKeyedTextTable(), "passwordCouldNotChanged");

  // Errors that are not authentication errors of the backend client give the fallback.
  static std::string fromAuthError(const std::exception& error, const std::string& fallback);
  static std::string login(const std::exception& error);
  static std::string passwordReset(const std::exception& error);
};

}  // namespace talvaris
