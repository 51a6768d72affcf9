// Maps the backend client's authentication state to identity values and reads `profiles` rows strictly.
#include "src/identity/supabase_identity_session_gateway.h"

#include <utility>

#include "kit/backend/client.h"
#include "kit/backend/query.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/read_failure.h"

namespace talvaris {

namespace {

// The list and the row checks belong together: readProfile looks at is_active, and
// compatibilityAppUserFromActiveProfile at the other eight columns. Dropping is_active here would
// turn each profile into an inactive one, because a missing flag counts as false.
constexpr const char* kProfileColumns =
    "id,first_name,last_name,role,service_company_id,customer_id,is_active,created_at,updated_at";

// The reply's refusal; `detail` (what broke) goes to the logs.
[[noreturn]] void failProfileRow(const std::string& detail) {
  throw ReadFailure("profileReplyInvalid", detail);
}

// Has the callback shape the row readers expect. The broken rule is ignored, so whichever one was
// hit gives the same message; only the column name varies.
[[noreturn]] void refuseProfileText(std::string_view key, kit::json::Broken) {
  failProfileRow("profiles." + std::string(key) + " must be a string");
}

// A name column: selected, so present; text, or null read as the empty text.
std::string nameText(const kit::Json& row, const char* key) {
  return rowNullableText(row, key, refuseProfileText).value_or("");
}

// Selected, so present: an absent column is refused, not read as null.
void requireTextOrNull(const kit::Json& row, const char* key) {
  rowNullableText(row, key, [](std::string_view column, kit::json::Broken) {
    failProfileRow("profiles." + std::string(column) + " must be a string or null");
  });
}

void requireTimestamp(const kit::Json& row, const char* key) {
  // The parsed time is thrown away; the call is there for its check. refuseProfileText does not
  // return, so only a range failure gets as far as the timestamp message below.
  rowDateTime(row, key, [](std::string_view column, kit::json::Broken rule) {
    if (rule != kit::json::Broken::range) refuseProfileText(column, rule);
    failProfileRow("profiles." + std::string(column) + " must be an ISO-8601 timestamp");
  });
}

IdentityAuthChangeEvent identityEventOf(kit::backend::AuthEvent event) {
  switch (event) {
    case kit::backend::AuthEvent::signedOut:
      return IdentityAuthChangeEvent::signedOut;
    case kit::backend::AuthEvent::tokenRefreshed:
      return IdentityAuthChangeEvent::tokenRefreshed;
    // Further client events, a sign-in among them, are not told apart; listeners learn what
    // happened from the session sent along.
    default:
      return IdentityAuthChangeEvent::changed;
  }
}

}  // namespace

std::optional<std::string> supabaseSessionId(const std::optional<kit::backend::Session>& session) {
  if (!session) return std::nullopt;
  std::optional<kit::Json> payload = kit::backend::jwtPayload(session->accessToken);
  // An array is valid JSON too, so the object check has to come before the lookup by name.
  if (!payload || !payload->isObject()) return std::nullopt;
  auto it = payload->find("session_id");
  // A number or null claim gives no id rather than a converted text: 12 does not become "12".
  if (it == nullptr || !it->isString()) return std::nullopt;
  return std::string(it->asString());
}

std::optional<IdentityAuthPrincipal> identityPrincipalFrom(const std::optional<kit::backend::User>& user) {
  if (!user) return std::nullopt;
  // A user without an id is no principal (nobody is signed in as "").
  std::optional<ProfileId> id = ProfileId::from(user->id);
  if (!id) return std::nullopt;
  return IdentityAuthPrincipal{std::move(*id), user->email};
}

// A session whose user has a blank id is still returned, but with an empty principal, so callers
// must check both levels. The expiry flag is worked out at this moment and does not change in the
// returned value later.
std::optional<IdentityAuthSession> identitySessionFrom(const std::optional<kit::backend::Session>& session) {
  if (!session) return std::nullopt;
  return IdentityAuthSession{identityPrincipalFrom(session->user), session->isExpired(),
                             supabaseSessionId(session)};
}

// Sets isActive to true without looking at the row's is_active, so the caller must have checked
// that flag first, as readProfile does. The email comes from the principal, not from the row. The
// role and the two company and customer columns are checked for their type but not carried into
// the AppUser.
AppUser compatibilityAppUserFromActiveProfile(const std::string& principalEmail, const kit::Json& row) {
  if (!row.isObject()) failProfileRow("profiles row must be an object");
  requireTextOrNull(row, "role");
  requireTextOrNull(row, "service_company_id");
  requireTextOrNull(row, "customer_id");
  const std::string idText = kit::json::requiredText(row, "id", refuseProfileText);
  std::optional<ProfileId> id = ProfileId::from(idText);
  // A text of spaces passes the text check above but yields no ProfileId, so it is refused here,
  // before the id is dereferenced.
  if (!id) failProfileRow("profiles.id must not be blank");
  AppUser user{.id = std::move(*id),
               .firstName = nameText(row, "first_name"),
               .lastName = nameText(row, "last_name"),
               .email = principalEmail,
               .isActive = true};
  // The timestamps are not stored either, yet a bad one still refuses the whole row, because the
  // check throws before the user is returned.
  requireTimestamp(row, "created_at");
  requireTimestamp(row, "updated_at");
  return user;
}

SupabaseIdentitySessionGateway::SupabaseIdentitySessionGateway(SessionAuthGateway auth,
                                                               std::shared_ptr<kit::backend::Client> client)
    : auth_(std::move(auth)),
      client_(std::move(client)),
      events_(kit::StreamMode::broadcast, kit::StreamDelivery::synchronous) {
  // The client delivers in microtasks already; forwarding synchronously keeps its timing.
  source_ = auth_.authStateChanges().listen(
      [this](const kit::backend::AuthState& state) {
        // Event and session are mapped together, so listeners get identity values only and never
        // the client's own types.
        events_.add(IdentityAuthState{identityEventOf(state.event), identitySessionFrom(state.session)});
      },
      [this](std::exception_ptr error) { events_.addError(error); });
}

// Members go in reverse order of declaration, so source_ is destroyed before events_, which its
// handlers use through this. Keep source_ declared last.
SupabaseIdentitySessionGateway::~SupabaseIdentitySessionGateway() = default;

kit::Stream<IdentityAuthState> SupabaseIdentitySessionGateway::onAuthStateChange() {
  return events_.stream();
}

std::optional<IdentityAuthSession> SupabaseIdentitySessionGateway::readSession() {
  return identitySessionFrom(auth_.currentSession());
}

std::optional<IdentityAuthPrincipal> SupabaseIdentitySessionGateway::readUser() {
  return identityPrincipalFrom(auth_.currentUser());
}

// The answer may come without a session; that gives nullopt, not an error.
kit::Future<std::optional<IdentityAuthSession>> SupabaseIdentitySessionGateway::refreshSession() {
  kit::backend::AuthResponse answer = co_await auth_.refreshSession();
  co_return identitySessionFrom(answer.session);
}

// Has three regular results: no row is missingProfile, a row not marked active is inactiveProfile,
// and an active row becomes an AppUser. A malformed row throws instead, so a broken reply is not
// mistaken for a missing person. The principal is taken by value because its email is needed again
// after the await.
kit::Future<IdentityProfileRead<AppUser>> SupabaseIdentitySessionGateway::readProfile(
    IdentityAuthPrincipal principal) {
  if (!client_) throw kit::StateError("The backend client is not initialized.");
  kit::backend::QueryResult result = co_await client_->from("profiles")
                                         .select(kProfileColumns)
                                         .eq("id", principal.id.value())
                                         .maybeSingle()
                                         .execute();
  if (result.data.isNull()) {
    co_return IdentityProfileRead<AppUser>::ofIssue({IdentitySessionIssueKind::missingProfile, false});
  }
  const kit::Json& row = result.data;
  // compatibilityAppUserFromActiveProfile makes the same check, but the is_active lookup comes
  // before that call and needs an object already.
  if (!row.isObject()) failProfileRow("profiles row must be an object");
  const kit::Json* active = row.find("is_active");
  // Only a literal true passes; an absent, null, text or false flag counts as inactive. As this
  // runs before the other columns are checked, an inactive profile with a broken name is reported
  // as inactive and not as a failed read.
  if (!active || !active->isBool() || !active->asBool()) {
    co_return IdentityProfileRead<AppUser>::ofIssue({IdentitySessionIssueKind::inactiveProfile, false});
  }
  co_return IdentityProfileRead<AppUser>::ofUser(compatibilityAppUserFromActiveProfile(principal.email, row));
}

kit::Future<void> SupabaseIdentitySessionGateway::signOutLocal() {
  return auth_.signOut();
}

}  // namespace talvaris
