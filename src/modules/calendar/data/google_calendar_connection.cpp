// The "google-calendar" edge function client.
#include "src/modules/calendar/data/google_calendar_connection.h"

#include <optional>
#include <utility>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"

namespace talvaris::calendar {

namespace {

// Calls one edge function for all the calendar operations and turns its replies into values or a
// GoogleCalendarFailure. Each operation gives its action name and extra fields to request, which
// builds the body, applies the time limit and maps errors to codes. The operation then checks the
// members it needs, so a successful status alone is not enough. The provider at the end throws
// until a binding replaces it.
constexpr std::chrono::milliseconds kGoogleCalendarCallLimit = std::chrono::seconds(30);

using Fields = std::vector<std::pair<std::string, std::string>>;

// The error body's {"error": {"code": text}}, else the adapter's own code.
std::string codeOfErrorBody(const kit::Json& body) {
  // Each level's type is checked before it is read, so {"error":{"code":7}} falls back to the
  // adapter's code. A text code is returned as it stands, so callers can meet codes that this
  // client does not define.
  if (!body.isObject()) return kGoogleCalendarUnavailable;
  const kit::Json* error = body.find("error");
  if (error == nullptr || !error->isObject()) return kGoogleCalendarUnavailable;
  const kit::Json* code = error->find("code");
  if (code == nullptr || !code->isString()) return kGoogleCalendarUnavailable;
  return std::string(code->asString());
}

kit::Future<kit::Json> request(std::shared_ptr<kit::backend::Client> client, OrganizationId organizationId,
                               std::string action, Fields fields) {
  kit::JsonObjectBuilder body;
  body.set("action", std::move(action));
  body.set("organizationId", organizationId.value());
  // The fields follow action and organizationId in the caller's order, which the vector of pairs
  // keeps.
  for (auto& [key, value] : fields) body.set(key, std::move(value));
  kit::backend::FunctionInvokeOptions options{.body = body.build(), .timeout = kGoogleCalendarCallLimit};
  kit::Json reply;
  try {
    kit::backend::FunctionResponse response = co_await client->invoke("google-calendar", std::move(options));
    // A 204, a body that is not JSON and a JSON array all stop here, so the operations can look up
    // members on an object.
    if (response.status < 200 || response.status > 299 ||
        response.kind != kit::backend::FunctionBodyKind::json || !response.json.isObject()) {
      throw GoogleCalendarFailure(kGoogleCalendarUnavailable);
    }
    reply = std::move(response.json);
  } catch (const GoogleCalendarFailure&) {
    throw;
  } catch (const kit::backend::FunctionError& error) {
    // A 409 with {"error":{"code":"GOOGLE_CALENDAR_BUSY"}} arrives here and leaves with that code.
    throw GoogleCalendarFailure(codeOfErrorBody(error.details()));
  } catch (...) {
    // Any other exception from the call becomes the adapter's code, so callers have one type to
    // handle.
    throw GoogleCalendarFailure(kGoogleCalendarUnavailable);
  }
  co_return reply;
}

}  // namespace

bool isGoogleAuthorizationAddress(const std::string& address, const std::string& host) {
  const std::string scheme = "https://";
  if (host.empty() || address.rfind(scheme, 0) != 0) return false;
  if (address.find('#') != std::string::npos) return false;
  const std::size_t start = scheme.size();
  const std::size_t end = address.find_first_of("/?", start);
  const std::string authority =
      address.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.find('@') != std::string::npos) return false;
  std::string hostPart = authority;
  if (const std::size_t colon = authority.rfind(':'); colon != std::string::npos) {
    if (authority.substr(colon + 1) != "443") return false;
    hostPart = authority.substr(0, colon);
  }
  // With no "/" or "?" after the authority, end is npos, and the substr below would throw
  // std::out_of_range.
  if (hostPart != host || end == std::string::npos) return false;
  const std::size_t query = address.find('?', end);
  const std::string path = address.substr(end, query == std::string::npos ? std::string::npos : query - end);
  return path == "/o/oauth2/v2/auth";
}

kit::Future<GoogleCalendarStatus> SupabaseGoogleCalendarConnection::status(OrganizationId organizationId) {
  Fields none;
  const kit::Json reply = co_await request(client_, std::move(organizationId), "status", std::move(none));
  const std::optional<bool> available = kit::json::boolMemberIfBool(reply, "available");
  const std::optional<bool> connected = kit::json::boolMemberIfBool(reply, "connected");
  // A missing or non-boolean member is a failure and is not read as false, which would pass for a
  // real "not connected".
  if (!available || !connected) throw GoogleCalendarFailure(kGoogleCalendarUnavailable);
  co_return GoogleCalendarStatus{.available = *available, .connected = *connected};
}

kit::Future<std::string> SupabaseGoogleCalendarConnection::start(OrganizationId organizationId,
                                                                 std::string locale) {
  Fields fields{{"locale", std::move(locale)}};
  const kit::Json reply = co_await request(client_, std::move(organizationId), "start", std::move(fields));
  const kit::Json* address = reply.find("authorizationUrl");
  if (address == nullptr || !address->isString() ||
      !isGoogleAuthorizationAddress(std::string(address->asString()), authorizationHost_)) {
    throw GoogleCalendarFailure(kGoogleCalendarUnavailable);
  }
  co_return std::string(address->asString());
}

kit::Future<void> SupabaseGoogleCalendarConnection::disconnect(OrganizationId organizationId) {
  Fields none;
  const kit::Json reply = co_await request(client_, std::move(organizationId), "disconnect", std::move(none));
  // This compares an optional with false: only a member that is present and false confirms the
  // disconnection, so {} fails just as true does.
  if (kit::json::boolMemberIfBool(reply, "connected") != false)
    throw GoogleCalendarFailure(kGoogleCalendarUnavailable);
}

kit::Future<void> SupabaseGoogleCalendarConnection::exportDate(OrganizationId organizationId,
                                                               std::string date, std::string locale,
                                                               std::string entryId, std::string sourceKey) {
  // The entry's id is sent under the name sourceId.
  Fields fields{{"sourceKey", std::move(sourceKey)},
                {"sourceId", std::move(entryId)},
                {"date", std::move(date)},
                {"locale", std::move(locale)}};
  const kit::Json reply = co_await request(client_, std::move(organizationId), "export", std::move(fields));
  if (kit::json::boolMemberIfBool(reply, "exported") != true)
    throw GoogleCalendarFailure(kGoogleCalendarUnavailable);
}

const kit::Provider<std::shared_ptr<GoogleCalendarConnection>> googleCalendarConnectionProvider =
    kit::Provider<std::shared_ptr<GoogleCalendarConnection>>(
        [](kit::Ref&) -> std::shared_ptr<GoogleCalendarConnection> {
          // Throwing here makes a forgotten binding show at the first read, not later as a null
          // pointer.
          throw kit::StateError("Google Calendar requires product binding");
        })
        .named("googleCalendarConnectionProvider");

}  // namespace talvaris::calendar
