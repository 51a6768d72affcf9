// The Google Calendar connection of the acting person in one organization, over the backend's
// "google-calendar" edge function (30 s per call): the status, the authorisation address to open, the
// disconnection and the export of one date. Every failure is a GoogleCalendarFailure with an upper-case
// code; the adapter's own is "GOOGLE_CALENDAR_UNAVAILABLE", the backend's pass through.
//
//   GoogleCalendarStatus status = co_await connection->status(organizationId);
//   co_await connection->exportDate(organizationId, "2024-03-10", "pl", entry.entryId, entry.sourceKey);
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend
namespace kit {
class Json;
}  // namespace kit

namespace talvaris::calendar {

struct GoogleCalendarStatus {
  bool available = false;  // the backend reaches Google Calendar for the organization
  bool connected = false;  // the person's account is connected

  friend bool operator==(const GoogleCalendarStatus&, const GoogleCalendarStatus&) = default;
};

class GoogleCalendarFailure : public std::runtime_error {
 public:
  explicit GoogleCalendarFailure(std::string code) : std::runtime_error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

inline constexpr const char* kGoogleCalendarUnavailable = "GOOGLE_CALENDAR_UNAVAILABLE";

class GoogleCalendarConnection {
 public:
  virtual ~GoogleCalendarConnection() = default;
  virtual kit::Future<GoogleCalendarStatus> status(OrganizationId organizationId) = 0;
  // The Google authorisation address; `locale` is "pl", "en" or "de".
  virtual kit::Future<std::string> start(OrganizationId organizationId, std::string locale) = 0;
  virtual kit::Future<void> disconnect(OrganizationId organizationId) = 0;
  // `date` is YYYY-MM-DD.
  virtual kit::Future<void> exportDate(OrganizationId organizationId, std::string date, std::string locale,
                                       std::string entryId, std::string sourceKey) = 0;
};

// Whether an address may be opened as Google's authorisation page: https on port 443 of `host`, no user
// information, the path "/o/oauth2/v2/auth" and no fragment (the query is not inspected).
bool isGoogleAuthorizationAddress(const std::string& address, const std::string& host);

class SupabaseGoogleCalendarConnection final : public GoogleCalendarConnection {
 public:
  static constexpr const char* kDefaultAuthorizationHost = "accounts.google.com";

  explicit SupabaseGoogleCalendarConnection(std::shared_ptr<kit::backend::Client> client,
                                            std::string authorizationHost = kDefaultAuthorizationHost)
      : client_(std::move(client)), authorizationHost_(std::move(authorizationHost)) {}

  kit::Future<GoogleCalendarStatus> status(OrganizationId organizationId) override;
  kit::Future<std::string> start(OrganizationId organizationId, std::string locale) override;
  kit::Future<void> disconnect(OrganizationId organizationId) override;
  kit::Future<void> exportDate(OrganizationId organizationId, std::string date, std::string locale,
                               std::string entryId, std::string sourceKey) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::string authorizationHost_;
};

// The port; without the product's binding it fails with "Google Calendar requires product binding".
extern const kit::Provider<std::shared_ptr<GoogleCalendarConnection>> googleCalendarConnectionProvider;

}  // namespace talvaris::calendar
