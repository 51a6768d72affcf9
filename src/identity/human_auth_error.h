// HumanAuthError: the backend client's authentication errors as the few Polish sentences that the
// sign-in and password-reset pages show (each is also a IdentityTexts key, shown translated).
//
//   std::string text = talvaris::HumanAuthError::login(error);
#pragma once
#include <exception>
#include <string>

namespace talvaris {

class HumanAuthError {
 public:
  static constexpr const char* invalidCredentials = "Nieprawidłowy e-mail lub hasło.";
  static constexpr const char* emailNotConfirmed = "Potwierdź adres e-mail, zanim się zalogujesz.";
  static constexpr const char* linkExpired = "Link wygasł lub został już użyty. Poproś o nowy.";
  static constexpr const char* tooManyAttempts = "Zbyt wiele prób. Odczekaj chwilę i spróbuj ponownie.";
  static constexpr const char* loginFallback = "Nie udało się zalogować. Sprawdź dane i spróbuj ponownie.";
  static constexpr const char* passwordResetFallback = "Nie udało się zmienić hasła. Spróbuj ponownie.";

  // Errors that are not authentication errors of the backend client give the fallback.
  static std::string fromAuthError(const std::exception& error, const std::string& fallback);
  static std::string login(const std::exception& error);
  static std::string passwordReset(const std::exception& error);
};

}  // namespace talvaris
