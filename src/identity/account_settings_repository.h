// AccountSettingsRepository: the signed-in person's own settings: theme mode and interface language in
// `user_preferences`, the profile name, the login e-mail address and the password.
//
//   talvaris::AccountSettingsRepository settings(client, updateUser, appWebUrl);
//   talvaris::AccountThemeMode mode = co_await settings.getThemeMode(userId);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/l10n/supported_app_locale.h"

namespace kit::backend {
class Client;
struct UserAttributes;
}  // namespace kit::backend

namespace talvaris {

// In this order; stored as "system", "light", "dark".
enum class AccountThemeMode { system, light, dark };

class AccountSettingsRepository {
 public:
  // The identity user update (IdentityUserUpdater::update): attributes and an optional e-mail redirect.
  using UpdateUser = std::function<kit::Future<void>(const kit::backend::UserAttributes& attributes,
                                                     std::optional<std::string> redirect)>;

  // appWebUrl: the web application's base address (APP_WEB_URL), none when not configured.
  AccountSettingsRepository(std::shared_ptr<kit::backend::Client> client, UpdateUser updateUser,
                            std::optional<std::string> appWebUrl);

  // "light" and "dark" as stored; no row, null or anything else is system.
  kit::Future<AccountThemeMode> getThemeMode(ProfileId profileId) const;
  // Upserts only "theme_mode" beside "profile_id".
  kit::Future<void> saveThemeMode(ProfileId profileId, AccountThemeMode mode) const;
  // No row or a null code is english.
  kit::Future<SupportedAppLocale> getLocale(ProfileId profileId) const;
  kit::Future<void> saveLocale(ProfileId profileId, SupportedAppLocale locale) const;
  // Both trimmed; without a signed-in session WriteFailure(denied, "noSession").
  kit::Future<void> updateCurrentUserName(std::string firstName, std::string lastName) const;
  // The session first, then an http(s) APP_WEB_URL (else WriteFailure(unavailable,
  // "emailChangeNeedsWebAddress")); the address trimmed and lower-cased; authentication refusals become
  // WriteFailures keyed by AccountTexts rows ("emailUnusable", "emailInvalid", "emailChangeNotSent").
  kit::Future<void> requestLoginEmailChange(std::string newEmail) const;
  kit::Future<void> updatePassword(std::string newPassword) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  UpdateUser updateUser_;
  std::optional<std::string> appWebUrl_;
};

// The e-mail-change redirect of an APP_WEB_URL: "<scheme>://<authority>/email-change-confirmed", or none
// when the value is blank, has no authority, or its scheme is neither http nor https.
std::optional<std::string> emailChangeRedirectFor(const std::optional<std::string>& appWebUrl);

}  // namespace talvaris
