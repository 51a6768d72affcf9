// AccountSettingsRepository over `user_preferences`, its RPC and the identity user update.
#include "src/identity/account_settings_repository.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/write_failure.h"

namespace talvaris {
namespace {

// Handles one person's settings over three routes: preference columns through the table, the
// profile name through an RPC, and e-mail and password through the injected user update. Both
// preference reads go through preferenceColumn, which folds a missing row and a null column into
// one JSON null, and both saves go through upsertPreference. The name and e-mail calls check the
// session before sending anything. An e-mail change also needs a redirect built from the web
// address, and only its authentication errors are reworded into WriteFailures.
constexpr const char* kPreferencesTable = "user_preferences";

// Changes only A to Z, so the bytes of UTF-8 characters outside ASCII stay as they are and the
// result does not depend on the locale.
std::string lowerAsciiText(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool hasSignedInUser(const kit::backend::Client& client) {
  const auto& session = client.auth().currentSession();
  return session && !session->user.id.empty();
}

std::string_view themeModeWire(AccountThemeMode mode) {
  switch (mode) {
    case AccountThemeMode::light:
      return "light";
    case AccountThemeMode::dark:
      return "dark";
    // system leaves the switch for the shared return, so a value outside the enumerators is also
    // written as "system".
    case AccountThemeMode::system:
      break;
  }
  return "system";
}

kit::Future<kit::Json> preferenceColumn(std::shared_ptr<kit::backend::Client> client, std::string column,
                                        ProfileId profileId) {
  kit::backend::QueryResult result = co_await client->from(kPreferencesTable)
                                         .select(column)
                                         .eq("profile_id", profileId.value())
                                         .maybeSingle()
                                         .execute();
  if (result.data.isNull()) co_return kit::Json(nullptr);
  const kit::Json* value = rowValue(result.data, column, kPreferencesTable);
  co_return value == nullptr ? kit::Json(nullptr) : *value;
}

// Conflicts are resolved on profile_id, so a second save for a profile updates its row. Columns
// absent from the row object keep their stored value, which lets theme and language be saved
// independently.
kit::Future<void> upsertPreference(std::shared_ptr<kit::backend::Client> client, kit::Json row) {
  auto request = client->from(kPreferencesTable).upsert(row, {.onConflict = "profile_id"});
  co_await request.execute();
}

// The authentication service's refusal of an e-mail change, by the words of its message.
WriteFailure emailChangeRefusal(const std::string& authMessage) {
  const std::string message = lowerAsciiText(authMessage);
  auto has = [&message](const char* word) { return message.find(word) != std::string::npos; };
  // Must come before the next check, because these messages can name the e-mail too: "Email
  // address already registered" contains both "already" and "email" and has to give emailUnusable,
  // not emailInvalid.
  if (has("already") || has("registered") || has("exists"))
    return WriteFailure(WriteOutcome::invalid, "emailUnusable");
  if (has("invalid") || has("email")) return WriteFailure(WriteOutcome::invalid, "emailInvalid");
  return WriteFailure(WriteOutcome::unavailable, "emailChangeNotSent");
}

}  // namespace

std::optional<std::string> emailChangeRedirectFor(const std::optional<std::string>& appWebUrl) {
  if (!appWebUrl) return std::nullopt;
  const std::string url = trimmedText(*appWebUrl);
  const std::size_t schemeEnd = url.find("://");
  if (url.empty() || schemeEnd == std::string::npos) return std::nullopt;
  const std::string scheme = lowerAsciiText(url.substr(0, schemeEnd));
  if (scheme != "https" && scheme != "http") return std::nullopt;
  const std::size_t authorityStart = schemeEnd + 3;
  const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  const std::string authority = url.substr(
      authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
  if (authority.empty()) return std::nullopt;
  // The scheme comes out lower-cased, while the authority keeps its case and any port.
  return scheme + "://" + authority + "/email-change-confirmed";
}

AccountSettingsRepository::AccountSettingsRepository(std::shared_ptr<kit::backend::Client> client,
                                                     UpdateUser updateUser,
                                                     std::optional<std::string> appWebUrl)
    : client_(std::move(client)), updateUser_(std::move(updateUser)), appWebUrl_(std::move(appWebUrl)) {}

kit::Future<AccountThemeMode> AccountSettingsRepository::getThemeMode(ProfileId profileId) const {
  const kit::Json value = co_await preferenceColumn(client_, "theme_mode", profileId);
  if (value == "light") co_return AccountThemeMode::light;
  if (value == "dark") co_return AccountThemeMode::dark;
  co_return AccountThemeMode::system;
}

kit::Future<void> AccountSettingsRepository::saveThemeMode(ProfileId profileId, AccountThemeMode mode) const {
  kit::JsonObjectBuilder row;
  row.set("profile_id", profileId.value());
  row.set("theme_mode", std::string(themeModeWire(mode)));
  return upsertPreference(client_, row.build());
}

kit::Future<SupportedAppLocale> AccountSettingsRepository::getLocale(ProfileId profileId) const {
  const kit::Json value = co_await preferenceColumn(client_, "language_code", profileId);
  // Null is answered here, so only a present code goes on to rowText, which takes a row and a
  // column name; hence the one-field object.
  if (value.isNull()) co_return SupportedAppLocale(SupportedAppLocale::english);
  const std::string code = rowText(kit::Json{{"language_code", value}}, "language_code", kPreferencesTable);
  co_return SupportedAppLocale::fromLanguageCode(code);
}

kit::Future<void> AccountSettingsRepository::saveLocale(ProfileId profileId,
                                                        SupportedAppLocale locale) const {
  kit::JsonObjectBuilder row;
  row.set("profile_id", profileId.value());
  row.set("language_code", std::string(locale.languageCode()));
  return upsertPreference(client_, row.build());
}

kit::Future<void> AccountSettingsRepository::updateCurrentUserName(std::string firstName,
                                                                   std::string lastName) const {
  auto client = client_;
  if (!hasSignedInUser(*client)) throw WriteFailure(WriteOutcome::denied, "noSession");
  kit::JsonObjectBuilder params;
  params.set("first_name_input", trimmedText(firstName));
  params.set("last_name_input", trimmedText(lastName));
  co_await client->rpc("update_my_profile_name", params.build());
}

kit::Future<void> AccountSettingsRepository::requestLoginEmailChange(std::string newEmail) const {
  auto client = client_;
  // The function object is copied into the coroutine frame, so it stays alive while its future is
  // pending even if the repository is gone by then.
  auto updateUser = updateUser_;
  if (!hasSignedInUser(*client)) throw WriteFailure(WriteOutcome::denied, "noSession");
  const std::optional<std::string> redirect = emailChangeRedirectFor(appWebUrl_);
  if (!redirect) throw WriteFailure(WriteOutcome::unavailable, "emailChangeNeedsWebAddress");
  kit::backend::UserAttributes attributes;
  attributes.email = kit::text::toLower(trimmedText(newEmail));
  // Only AuthError is reworded; timeouts, format errors and a StateError about a changed session
  // reach the caller unchanged.
  try {
    co_await updateUser(attributes, redirect);
  } catch (const kit::backend::AuthError& error) {
    throw emailChangeRefusal(error.message());
  }
}

kit::Future<void> AccountSettingsRepository::updatePassword(std::string newPassword) const {
  kit::backend::UserAttributes attributes;
  // Passed on exactly as typed: unlike in names and the e-mail address, spaces and case are part
  // of a password.
  attributes.password = std::move(newPassword);
  return updateUser_(attributes, std::nullopt);
}

}  // namespace talvaris
