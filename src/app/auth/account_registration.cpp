// Account registration.
#include "src/app/auth/account_registration.h"

#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/state/provider_container.h"
#include "kit/text/trim.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/web_address.h"

namespace talvaris {

namespace {

// Runs one sign-up attempt and turns its result, including the exceptions of the backend call,
// into an outcome value. submit() settles the language, awaits the function it was constructed
// with, and hands an AuthError to fromAuthException(), which looks at the error code before the
// HTTP status. The provider at the end supplies that function: it trims the text fields and calls
// the backend client. registrationEmailRedirectUrl() stands apart and only derives an address from
// the configured one.
bool registrationCodeIn(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view candidate : codes) {
    if (code == candidate) return true;
  }
  return false;
}

}  // namespace

AccountRegistrationOutcome AccountRegistrationSubmitter::fromAuthException(
    const kit::backend::AuthError& error) {
  const std::string code(kit::text::trim(error.code()));
  // A code that is empty after trimming, like one found in none of the lists, falls through to the
  // status check.
  if (!code.empty()) {
    if (registrationCodeIn(code, {"user_already_exists", "email_exists"}))
      return AccountRegistrationAccepted{};
    if (registrationCodeIn(
            code, {"over_request_rate_limit", "over_email_send_rate_limit", "over_sms_send_rate_limit"})) {
      return AccountRegistrationTechnicalFailure{kRegistrationTooManyAttempts};
    }
    if (registrationCodeIn(
            code, {"weak_password", "validation_failed", "signup_disabled", "captcha_failed",
                   "email_address_not_authorized", "email_provider_disabled", "phone_provider_disabled",
                   "anonymous_provider_disabled", "request_timeout", "unexpected_failure"})) {
      return AccountRegistrationTechnicalFailure{kRegistrationCreationFailure};
    }
  }
  // The status decides only when the code did not: 429 with an empty code means too many attempts,
  // while 429 with "weak_password" has already returned the creation failure.
  if (error.status() == 429) return AccountRegistrationTechnicalFailure{kRegistrationTooManyAttempts};
  return AccountRegistrationTechnicalFailure{kRegistrationSendFailure};
}

kit::Future<AccountRegistrationOutcome> AccountRegistrationSubmitter::submit(
    AccountRegistrationRequest request) const {
  // The copy lives in the coroutine frame, so the callable and what it captures outlast the
  // suspension even if the submitter is destroyed meanwhile.
  SignUp signUp = signUp_;
  // The comparison is exact, so "fr", "PL" and an empty string all become "en".
  if (request.uiLanguage != "pl" && request.uiLanguage != "de") request.uiLanguage = "en";
  try {
    co_await signUp(std::move(request));
    co_return AccountRegistrationAccepted{};
  } catch (const kit::backend::AuthError& error) {
    co_return fromAuthException(error);
  } catch (...) {
    co_return AccountRegistrationTechnicalFailure{kRegistrationSendFailure};
  }
}

std::optional<std::string> registrationEmailRedirectUrl(const std::string& appWebUrl,
                                                        bool environmentFileLoaded) {
  if (!environmentFileLoaded) throw kit::StateError("the environment file was not loaded");
  std::optional<WebAddress> address = WebAddress::parse(kit::text::trim(appWebUrl));
  if (!address || address->scheme.empty() || !address->hasAuthority || address->host.empty())
    return std::nullopt;
  address->path = "/";
  address->query.reset();
  address->fragment.reset();
  return address->toString();
}

const kit::Provider<std::shared_ptr<const AccountRegistrationSubmitter>>
    accountRegistrationSubmitterProvider =
        kit::Provider<std::shared_ptr<const AccountRegistrationSubmitter>>([](kit::Ref& ref) {
          std::shared_ptr<kit::backend::Client> client = ref.read(backendClientProvider);
          return std::make_shared<const AccountRegistrationSubmitter>(
              [client](AccountRegistrationRequest request) -> kit::Future<void> {
                kit::backend::SignUpOptions options;
                options.data = kit::Json{{"first_name", std::string(kit::text::trim(request.firstName))},
                                         {"last_name", std::string(kit::text::trim(request.lastName))},
                                         {"registration_source", "talvaris_public"},
                                         {"ui_language", request.uiLanguage}};
                options.emailRedirectTo = request.emailRedirectTo;
                // The password goes out exactly as typed, unlike the e-mail, because spaces at its
                // ends may be part of it.
                co_await client->auth().signUp(std::string(kit::text::trim(request.email)), request.password,
                                               std::move(options));
              });
        }).named("accountRegistrationSubmitterProvider");

}  // namespace talvaris
