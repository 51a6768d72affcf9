// Registration of a personal account: the sign-up with the person's names and interface language, and
// the reading of its refusals into three messages. An address that already has an account is answered
// like a new one, so the page never tells whether an address is registered.
//
//   AccountRegistrationRequest request{.email = ..., .password = ...};
//   AccountRegistrationOutcome outcome = co_await submitter->submit(std::move(request));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/app/auth/texts/auth_keyed_texts.h"

namespace kit::backend {
class AuthError;
}  // namespace kit::backend

namespace talvaris {

struct AccountRegistrationAccepted {
  friend bool operator==(const AccountRegistrationAccepted&, const AccountRegistrationAccepted&) = default;
};
struct AccountRegistrationTechnicalFailure {
  std::string message{};  // one of the three failure texts (AuthTexts keys)
  friend bool operator==(const AccountRegistrationTechnicalFailure&,
                         const AccountRegistrationTechnicalFailure&) = default;
};
using AccountRegistrationOutcome =
    std::variant<AccountRegistrationAccepted, AccountRegistrationTechnicalFailure>;

inline const char* const kRegistrationSendFailure =
    polishText(authKeyedTextTable(), "registrationRequestCould");
inline const char* const kRegistrationTooManyAttempts =
    polishText(authKeyedTextTable(), "tooManyRegistrationAttempts");
inline const char* const kRegistrationCreationFailure =
    polishText(authKeyedTextTable(), "accountCouldNotCreated");

struct AccountRegistrationRequest {
  std::string firstName{};
  std::string lastName{};
  std::string email{};
  std::string password{};
  std::optional<std::string> emailRedirectTo{};
  std::string uiLanguage = "en";  // "pl", "en" or "de"
};

class AccountRegistrationSubmitter {
 public:
  using SignUp = std::function<kit::Future<void>(AccountRegistrationRequest)>;
  explicit AccountRegistrationSubmitter(SignUp signUp) : signUp_(std::move(signUp)) {}

  // Never throws: the language is reduced to "pl", "en" or "de" first.
  kit::Future<AccountRegistrationOutcome> submit(AccountRegistrationRequest request) const;
  static AccountRegistrationOutcome fromAuthException(const kit::backend::AuthError& error);

 private:
  SignUp signUp_;
};

// The address of the confirmation link: APP_WEB_URL with the path "/" when it has a scheme and an
// authority, else none (the backend's default applies). Throws kit::StateError when the environment file
// was not read.
std::optional<std::string> registrationEmailRedirectUrl(const std::string& appWebUrl,
                                                        bool environmentFileLoaded);

// The sign-up of the backend client: e-mail trimmed, names trimmed in the metadata with
// `registration_source` "talvaris_public" and `ui_language`.
extern const kit::Provider<std::shared_ptr<const AccountRegistrationSubmitter>>
    accountRegistrationSubmitterProvider;

}  // namespace talvaris
