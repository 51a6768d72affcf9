// The fake backend: routing, failure injection, auth (GoTrue), edge functions and storage.
#include "kit/backend/testing/fake_backend.h"

#include <algorithm>
#include <cstdio>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/backend/pkce.h"
#include "kit/backend/url_encoding.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/password_hash.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"

namespace kit::backend::testing {
namespace {

// Answers the backend client's HTTP requests from memory. Both send and sendStreamed go through
// handle, which records the call, gives the first matching injected failure or else calls route;
// route checks the address and the API key and picks the handler for REST, auth, functions or
// storage. Those handlers learn who is calling from callerOf, which looks up the bearer token that
// issueSession handed out earlier. Users, sessions, tokens and codes live in maps that
// exportAuthState and importAuthState save and restore, with tokens kept only as hashes.
http::Response authError(int status, const std::string& code, const std::string& message) {
  return FakeBackend::jsonResponse(status, Json{{"code", status}, {"error_code", code}, {"msg", message}});
}

// PostgREST's status for an SQLSTATE or its own code.
int statusForCode(const std::string& code) {
  if (code == "PGRST301" || code == "PGRST302" || code == "PGRST303") return 401;
  if (code == "PGRST205" || code == "PGRST202" || code == "42883" || code == "42P01") return 404;
  if (code == "PGRST116") return 406;
  if (code == "42501") return 403;
  if (code == "23503" || code == "23505") return 409;
  // Whole classes go by their first two characters, after the exact codes above: 08006 gives 503.
  // A code that nothing matches, such as 23502, gives 400.
  if (code.rfind("08", 0) == 0 || code.rfind("53", 0) == 0) return 503;
  if (code.rfind("40", 0) == 0 || code.rfind("XX", 0) == 0 || code.rfind("25", 0) == 0) return 500;
  return 400;
}

// Gives the first parameter of that name. An absent parameter and an empty one both read as an
// empty string.
std::string queryParam(const std::string& url, const std::string& name) {
  std::size_t q = url.find('?');
  if (q == std::string::npos) return {};
  for (auto& [n, v] : parseQuery(url.substr(q + 1))) {
    if (n == name) return v;
  }
  return {};
}

// Takes any JSON, so a request body that is an array or a number reads as having no members
// instead of throwing.
std::string fakeTextOf(const Json& object, const char* key) {
  if (!object.isObject()) return {};
  const Json* it = object.find(key);
  return (it != nullptr && it->isString()) ? std::string(it->asString()) : std::string();
}

// Whether a token ends in a secret this backend issues (newSecret): older states held guessable ones.
bool endsInSecret(const std::string& token) {
  // An access token's secret follows its last dot; a refresh token has no dot and is checked
  // whole.
  const std::size_t start = token.rfind('.') == std::string::npos ? 0 : token.rfind('.') + 1;
  // newSecret encodes 32 bytes, which is 256 bits; at 6 bits a character that makes 43 characters
  // without padding.
  if (token.size() - start != 43) return false;
  return std::all_of(token.begin() + static_cast<std::ptrdiff_t>(start), token.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// What a live token is kept and stored under: its SHA-256, so a copy of the state opens no session.
std::string tokenKey(std::string_view token) {
  return sha256Hex(token);
}

// SHA-256 gives 32 bytes, hence 64 hex digits. Upper case is refused because the keys are compared
// byte for byte with those from tokenKey.
bool isTokenKey(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A stored token's key: the hash as stored, or the hash of a token stored in the clear by an older state;
// none for a guessable one.
std::optional<std::string> storedTokenKey(const Json& token) {
  if (const Json* hash = token.find("token_sha256"); hash != nullptr && hash->isString()) {
    const std::string key(hash->asString());
    if (isTokenKey(key)) return key;
    // A hash that is present but malformed ends the search: the clear "token" member is not tried
    // instead.
    return std::nullopt;
  }
  const std::string clear = fakeTextOf(token, "token");
  if (!endsInSecret(clear)) return std::nullopt;
  return tokenKey(clear);
}

// Changes A to Z only, whatever the locale. Emails are stored and looked up in this form, so a
// lookup ignores ASCII case.
std::string fakeLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

InjectedFailure InjectedFailure::postgres(std::string code, std::string message, std::optional<int> status) {
  InjectedFailure f;
  f.kind = Kind::postgres;
  // Must come before the next line, which moves the code away. A status given by the caller wins
  // over the one derived from the code.
  f.status = status.value_or(statusForCode(code));
  f.code = std::move(code);
  f.message = std::move(message);
  return f;
}

InjectedFailure InjectedFailure::httpStatus(int status, std::string body) {
  InjectedFailure f;
  f.kind = Kind::status;
  f.status = status;
  f.body = std::move(body);
  return f;
}

// Carries no limit of its own: fail takes that from the timeouts of the request it hits.
InjectedFailure InjectedFailure::timeout() {
  InjectedFailure f;
  f.kind = Kind::timeout;
  return f;
}

InjectedFailure InjectedFailure::network() {
  InjectedFailure f;
  f.kind = Kind::network;
  return f;
}

FakeBackend::FakeBackend(std::string url, std::string key) : url_(std::move(url)), key_(std::move(key)) {}

FakeBackend::~FakeBackend() = default;  // pending calls fail with kit::CancelledError as their completers go

// Carries the address and key that route compares each request with, so a client built from it
// gets past both checks.
Config FakeBackend::config() const {
  Config config;
  config.url = url_;
  config.publishableKey = key_;
  return config;
}

http::Response FakeBackend::jsonResponse(int status, const Json& body) {
  http::Response response;
  response.status = status;
  response.headers.add("Content-Type", "application/json");
  response.body = kit::json::compact(body);
  return response;
}

// A clock set on the backend replaces the event loop's wall clock. Token expiries are both set and
// checked by this time.
std::int64_t FakeBackend::nowSeconds() const {
  if (clock_) return clock_();
  return EventLoop::current().wallClockMicros() / 1000000;
}

std::string FakeBackend::newSecret() {
  // endsInSecret relies on this length and alphabet; a change here has to be made there too.
  return base64UrlEncode(secureRandomBytes(32));
}

std::string FakeBackend::nextId() {
  // Ids are handed out for changes to the auth state, so the change is announced here for addUser,
  // addFactor and newSession as well.
  authChanged();
  ++counter_;
  char tail[13];
  // Twelve hex digits and the terminating zero fill the 13 characters. A counter of 26 gives an id
  // that ends in 00000000001a, so ids are predictable from run to run.
  std::snprintf(tail, sizeof tail, "%012llx", static_cast<unsigned long long>(counter_));
  return std::string("00000000-0000-4000-8000-") + tail;
}

// --- tables, handlers, objects ---

void FakeBackend::setTable(const std::string& table, Json rows, std::vector<std::string> primaryKey) {
  if (!rows.isArray()) throw ArgumentError("FakeBackend: rows of " + table + " must be an array");
  // Has to see the table before the next line overwrites it.
  keepForRollback(table);
  // Tables and storage objects draw on the same counter, so two changes never share a revision
  // number.
  tables_[table] = Table{std::move(rows), std::move(primaryKey), ++revision_};
}

std::uint64_t FakeBackend::tableRevision(const std::string& table) const {
  auto it = tables_.find(table);
  if (it == tables_.end()) throw ArgumentError("FakeBackend: no table " + table);
  return it->second.revision;
}

void FakeBackend::keepForRollback(const std::string& table) {
  // Does nothing outside a transaction. Within one, the first copy stays, since a later one would
  // already hold the transaction's own changes.
  if (!rollback_ || rollback_->count(table) != 0) return;
  auto it = tables_.find(table);
  // An empty optional records that the table did not exist at that point, which differs from a
  // table without rows.
  rollback_->emplace(table, it == tables_.end() ? std::nullopt : std::optional<Table>(it->second));
}

std::vector<std::string> FakeBackend::tableNames() const {
  std::vector<std::string> names;
  for (const auto& [name, table] : tables_) names.push_back(name);
  return names;
}

const std::vector<std::string>& FakeBackend::primaryKey(const std::string& table) const {
  auto it = tables_.find(table);
  if (it == tables_.end()) throw ArgumentError("FakeBackend: no table " + table);
  return it->second.primaryKey;
}

// The reference points into the stored table, so a later setTable for the same name changes what
// it shows.
const Json& FakeBackend::rows(const std::string& table) const {
  auto it = tables_.find(table);
  if (it == tables_.end()) throw ArgumentError("FakeBackend: no table " + table);
  return it->second.rows;
}

// A second handler for the same name replaces the first.
void FakeBackend::onRpc(const std::string& name, RpcHandler handler) {
  rpcs_[name] = std::move(handler);
}

void FakeBackend::onFunction(const std::string& name, FunctionHandler handler) {
  functions_[name] = std::move(handler);
}

// Gives an empty function when nothing is registered under the name, so the caller must test it
// before calling.
FakeBackend::FunctionHandler FakeBackend::functionHandler(const std::string& name) const {
  auto found = functions_.find(name);
  return found == functions_.end() ? FunctionHandler() : found->second;
}

FakeBackend::RpcHandler FakeBackend::rpcHandler(const std::string& name) const {
  auto found = rpcs_.find(name);
  return found == rpcs_.end() ? RpcHandler() : found->second;
}

void FakeBackend::putObject(const std::string& bucket, const std::string& path, std::string bytes) {
  // The same "<bucket>/<path>" key that handleStorage builds from a request. The storage rule is
  // not asked here.
  objects_[bucket + "/" + path] = std::move(bytes);
  objectsRevision_ = ++revision_;
}

// --- users and sessions ---

std::string FakeBackend::addUser(const std::string& email, const std::string& password, Json userMetadata,
                                 bool confirmed) {
  // Does not look whether the email is taken; the sign-up endpoint does so before it calls this.
  std::string id = nextId();
  users_[id] = UserRecord{id,        fakeLowerAscii(email),   hashPassword(password, passwordIterations_),
                          confirmed, std::move(userMetadata), std::nullopt,
                          {}};
  return id;
}

void FakeBackend::addUserWithId(const std::string& id, const std::string& email, const std::string& password,
                                Json userMetadata, bool confirmed) {
  if (id.empty()) throw ArgumentError("FakeBackend: a user needs an id");
  // Needed here because no id is drawn from nextId, which announces the change for addUser. An
  // existing user with this id is replaced.
  authChanged();
  users_[id] = UserRecord{id,        fakeLowerAscii(email),   hashPassword(password, passwordIterations_),
                          confirmed, std::move(userMetadata), std::nullopt,
                          {}};
}

std::string FakeBackend::addFactor(const std::string& userId, const std::string& friendlyName,
                                   bool verified) {
  // The user is looked up first, so an unknown one throws before an id is used up.
  auto it = users_.find(userId);
  if (it == users_.end()) throw ArgumentError("FakeBackend: no user " + userId);
  std::string id = nextId();
  it->second.factors.push_back(Json{{"id", id},
                                    {"friendly_name", friendlyName},
                                    {"factor_type", "totp"},
                                    {"status", verified ? "verified" : "unverified"}});
  return id;
}

void FakeBackend::revokeSessions(const std::string& userId) {
  authChanged();
  for (auto& [id, session] : sessions_) {
    // Marked rather than erased: tokens still refer to the session, and callerOf and the refresh
    // grant look it up with at(), which throws when it is gone.
    if (session.userId == userId) session.revoked = true;
  }
}

std::string FakeBackend::createAuthCode(const std::string& userId, const std::string& codeChallenge,
                                        bool recovery) {
  std::string code = uuidV4();
  authChanged();
  // The challenge is compared when the code is exchanged at /token; the recovery flag then decides
  // the method recorded on the new session.
  authCodes_[code] = AuthCode{userId, codeChallenge, recovery};
  return code;
}

// Counts a session until it is revoked, even if all its access tokens have expired.
std::size_t FakeBackend::liveSessions(const std::string& userId) const {
  return static_cast<std::size_t>(std::count_if(sessions_.begin(), sessions_.end(), [&](const auto& entry) {
    return entry.second.userId == userId && !entry.second.revoked;
  }));
}

// Compares with the current email only; an address waiting in newEmail does not find the user.
std::optional<std::string> FakeBackend::userIdByEmail(const std::string& email) const {
  for (const auto& [id, user] : users_) {
    if (user.email == fakeLowerAscii(email)) return id;
  }
  return std::nullopt;
}

Json FakeBackend::userJson(const std::string& userId) const {
  // Throws for an unknown id, so callers pass one that they have just looked up or created.
  const UserRecord& user = users_.at(userId);
  JsonObjectBuilder json(
      Json{{"id", user.id},
           {"aud", "authenticated"},
           {"role", "authenticated"},
           {"email", user.email},
           {"phone", ""},
           {"app_metadata", {{"provider", "email"}, {"providers", Json::array({"email"})}}},
           {"user_metadata", user.userMetadata},
           {"created_at", "2026-01-01T00:00:00Z"}});
  // Members that do not apply are left out rather than sent as null: an unconfirmed user has no
  // email_confirmed_at.
  if (user.confirmed) json.set("email_confirmed_at", "2026-01-01T00:00:00Z");
  if (user.newEmail) json.set("new_email", *user.newEmail);
  if (!user.factors.empty()) json.set("factors", Json::array(std::vector<Json>(user.factors)));
  return json.build();
}

// Only records the session, at the lowest assurance level used here. It has no tokens until
// issueSession is called for it.
std::string FakeBackend::newSession(const std::string& userId, const std::string& method) {
  std::string id = nextId();
  sessions_[id] = SessionRecord{userId, false, "aal1", method};
  return id;
}

Json FakeBackend::openSession(const std::string& userId, const std::string& method) {
  // Goes through the HTTP answer and parses it back, so a session opened directly has the same
  // JSON as one from a sign-in.
  return Json::parse(issueSession(userId, newSession(userId, method)).body);
}

http::Response FakeBackend::issueSession(const std::string& userId, const std::string& sessionId) {
  authChanged();
  // Throws when the session does not exist, so newSession has to come first. The reference stays
  // good because nothing below changes sessions_.
  const SessionRecord& session = sessions_.at(sessionId);
  std::int64_t now = nowSeconds();
  std::int64_t expiresAt = now + tokenLifetime_.count();
  // Numbers the token through its jti claim and also moves on the sequence that nextId draws from,
  // so ids have gaps.
  ++counter_;
  Json header{{"alg", "HS256"}, {"typ", "JWT"}};
  Json payload{{"sub", userId},
               {"session_id", sessionId},
               {"role", "authenticated"},
               {"aal", session.aal},
               {"amr", Json::array({{{"method", session.method}, {"timestamp", now}}})},
               {"email", users_.at(userId).email},
               {"iat", now},
               {"exp", expiresAt},
               {"jti", counter_}};
  // Both tokens end in a random secret: a caller who knows the claims still cannot make one up.
  std::string access = base64UrlEncode(kit::json::compact(header)) + "." +
                       base64UrlEncode(kit::json::compact(payload)) + "." + newSecret();
  std::string refresh = newSecret();
  // Adds to the session's earlier tokens without removing them: after a refresh, the previous
  // access token still works until its own expiry.
  accessTokens_[tokenKey(access)] = AccessRecord{sessionId, expiresAt};
  refreshTokens_[tokenKey(refresh)] = RefreshRecord{sessionId, false};
  return jsonResponse(200, Json{{"access_token", access},
                                {"token_type", "bearer"},
                                {"expires_in", tokenLifetime_.count()},
                                {"expires_at", expiresAt},
                                {"refresh_token", refresh},
                                {"user", userJson(userId)}});
}

// Has three outcomes: a refusal to send back, a signed-in caller with userId set, or neither for
// an anonymous one. Callers must look at refusal first, since userId is empty in that case too.
FakeBackend::Caller FakeBackend::callerOf(const http::Request& request, bool forAuth) const {
  Caller caller;
  std::string authorization = request.headers.get("Authorization").value_or("");
  if (authorization.rfind("Bearer ", 0) != 0) return caller;
  std::string token = authorization.substr(7);
  // The publishable key sent as a bearer token means an anonymous caller, not a bad token.
  if (token == key_) return caller;
  // Tokens are kept under their hash, so the one presented is hashed before the lookup.
  auto it = accessTokens_.find(tokenKey(token));
  if (it == accessTokens_.end()) {
    caller.refusal = forAuth ? authError(403, "bad_jwt", "invalid JWT: unable to parse or verify signature")
                             : jsonResponse(401, Json{{"code", "PGRST301"},
                                                      {"details", nullptr},
                                                      {"hint", nullptr},
                                                      {"message", "JWSError JWSInvalidSignature"}});
    return caller;
  }
  // A token is refused from the very second of its expiry: with expiresAt 4600 it works at 4599
  // and not at 4600.
  if (it->second.expiresAt <= nowSeconds()) {
    caller.refusal = forAuth ? authError(403, "bad_jwt", "invalid JWT: token is expired")
                             : jsonResponse(401, Json{{"code", expiredJwtCode_},
                                                      {"details", nullptr},
                                                      {"hint", nullptr},
                                                      {"message", "JWT expired"}});
    return caller;
  }
  const SessionRecord& session = sessions_.at(it->second.sessionId);
  // Only the auth endpoints look at revocation. Elsewhere an access token of a revoked session is
  // accepted until it expires.
  if (forAuth && session.revoked) {
    caller.refusal =
        authError(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    return caller;
  }
  caller.userId = session.userId;
  caller.sessionId = it->second.sessionId;
  caller.aal = session.aal;
  return caller;
}

// --- state ---

Json FakeBackend::exportAuthState() const {
  JsonArrayBuilder users;
  for (const auto& [id, user] : users_) {
    users.push(Json{{"id", user.id},
                    {"email", user.email},
                    {"password_hash", user.passwordHash},
                    {"confirmed", user.confirmed},
                    {"user_metadata", user.userMetadata},
                    {"new_email", user.newEmail ? Json(*user.newEmail) : Json(nullptr)},
                    {"factors", Json::array(std::vector<Json>(user.factors))}});
  }
  // Revoked sessions and their tokens are dead: only live ones are kept.
  JsonArrayBuilder sessions;
  for (const auto& [id, session] : sessions_) {
    if (session.revoked) continue;
    sessions.push(
        Json{{"id", id}, {"user_id", session.userId}, {"aal", session.aal}, {"method", session.method}});
  }
  // Tokens are filtered by the same test as the sessions above, so the export holds no token whose
  // session was left out.
  auto live = [this](const std::string& sessionId) {
    auto it = sessions_.find(sessionId);
    return it != sessions_.end() && !it->second.revoked;
  };
  JsonArrayBuilder refresh;
  // The map key, called token here, is already the hash, so it is written as it stands.
  for (const auto& [token, record] : refreshTokens_) {
    if (!live(record.sessionId)) continue;
    // Used refresh tokens are kept with their flag, so that after an import a second use is still
    // answered with "already used" instead of "not found".
    refresh.push(Json{{"token_sha256", token}, {"session_id", record.sessionId}, {"used", record.used}});
  }
  const std::int64_t now = nowSeconds();
  JsonArrayBuilder access;
  for (const auto& [token, record] : accessTokens_) {
    // The same comparison as in callerOf, so a token that would be refused as expired at this
    // moment is dropped.
    if (!live(record.sessionId) || record.expiresAt <= now) continue;
    access.push(
        Json{{"token_sha256", token}, {"session_id", record.sessionId}, {"expires_at", record.expiresAt}});
  }
  JsonArrayBuilder codes;
  for (const auto& [code, record] : authCodes_) {
    codes.push(Json{{"code", code},
                    {"user_id", record.userId},
                    {"challenge", record.challenge},
                    {"recovery", record.recovery}});
  }
  return Json{{"counter", static_cast<std::int64_t>(counter_)},
              {"users", users.build()},
              {"sessions", sessions.build()},
              {"refresh_tokens", refresh.build()},
              {"access_tokens", access.build()},
              {"auth_codes", codes.build()}};
}

void FakeBackend::importAuthState(const Json& state) {
  if (!state.isObject()) throw ArgumentError("FakeBackend: auth state must be an object");
  authChanged();
  auto text = [](const Json& object, const char* key) { return std::string(object.at(key).asString()); };
  // The maps are built aside and moved in at the end, so a malformed user, session, token or code
  // throws before any stored map is replaced.
  std::map<std::string, UserRecord> users;
  for (const Json& user : state.at("users").elements()) {
    // Takes both forms of a user: with a password hash, which is kept as it is, or with a clear
    // password, which is hashed now.
    const bool hashed = user.contains("password_hash");
    UserRecord record{
        text(user, "id"),
        text(user, "email"),
        hashed ? text(user, "password_hash") : hashPassword(text(user, "password"), passwordIterations_),
        user.at("confirmed").asBool(),
        user.at("user_metadata"),
        std::nullopt,
        {}};
    if (user.at("new_email").isString()) record.newEmail = text(user, "new_email");
    for (const Json& factor : user.at("factors").elements()) record.factors.push_back(factor);
    users[record.id] = std::move(record);
  }
  std::map<std::string, SessionRecord> sessions;
  for (const Json& session : state.at("sessions").elements()) {
    sessions[text(session, "id")] =
        SessionRecord{text(session, "user_id"), false, text(session, "aal"), text(session, "method")};
  }
  std::map<std::string, RefreshRecord> refresh;
  for (const Json& token : state.at("refresh_tokens").elements()) {
    const std::optional<std::string> key = storedTokenKey(token);
    if (!key) continue;  // a guessable one: its session signs in again
    refresh[*key] = RefreshRecord{text(token, "session_id"), token.at("used").asBool()};
  }
  std::map<std::string, AccessRecord> access;
  for (const Json& token : state.at("access_tokens").elements()) {
    const std::optional<std::string> key = storedTokenKey(token);
    if (!key) continue;
    access[*key] = AccessRecord{text(token, "session_id"), token.at("expires_at").asInt()};
  }
  std::map<std::string, AuthCode> codes;
  for (const Json& code : state.at("auth_codes").elements()) {
    codes[text(code, "code")] =
        AuthCode{text(code, "user_id"), text(code, "challenge"), code.at("recovery").asBool()};
  }
  users_ = std::move(users);
  sessions_ = std::move(sessions);
  refreshTokens_ = std::move(refresh);
  accessTokens_ = std::move(access);
  authCodes_ = std::move(codes);
  // Ids drawn from here on continue after the saved ones instead of repeating them.
  counter_ = static_cast<std::uint64_t>(state.at("counter").asInt());
}

// --- failures and the wire ---

void FakeBackend::inject(std::string method, std::string pathPrefix, InjectedFailure failure, int times) {
  // handle takes the first match in this order, so of two entries for the same path the earlier is
  // used up before the later applies.
  injections_.push_back(Injection{std::move(method), std::move(pathPrefix), std::move(failure), times});
}

void FakeBackend::releasePending() {
  // Taken out first, because completing a call may run code that sends another request, and that
  // one may be added to pending_.
  auto held = std::move(pending_);
  pending_.clear();
  for (auto& [request, completer] : held) {
    // A call whose timer has already failed it stays in the list until now and must not be
    // completed twice.
    if (completer.isCompleted()) continue;
    try {
      // Calls route rather than handle, so the request is not recorded a second time and cannot
      // meet another injected failure.
      completer.complete(route(request));
    } catch (const std::exception& e) {
      completer.complete(jsonResponse(500, Json{{"message", e.what()}}));
    }
  }
}

std::size_t FakeBackend::pendingCount() const {
  // Calls that have timed out are still in the list, so only those without an answer are counted.
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [](const auto& p) { return !p.second.isCompleted(); }));
}

std::vector<http::Request> FakeBackend::callsTo(const std::string& method,
                                                const std::string& pathPrefix) const {
  std::vector<http::Request> out;
  for (const http::Request& call : calls_) {
    // The minimum keeps substr from throwing on a URL shorter than the base address. The query is
    // not cut off here, so a prefix may reach into it.
    std::string path = call.url.substr(std::min(call.url.size(), url_.size()));
    if ((method == "*" || call.method == method) && path.rfind(pathPrefix, 0) == 0) out.push_back(call);
  }
  return out;
}

Future<http::Response> FakeBackend::fail(const http::Request& request, const InjectedFailure& failure) {
  switch (failure.kind) {
    case InjectedFailure::Kind::postgres:
      return Future<http::Response>::ready(jsonResponse(failure.status, Json{{"code", failure.code},
                                                                             {"details", nullptr},
                                                                             {"hint", nullptr},
                                                                             {"message", failure.message}}));
    case InjectedFailure::Kind::status: {
      http::Response response;
      response.status = failure.status;
      response.body = failure.body;
      // The content type is judged by the first character: a body such as {"a":1} is sent as JSON,
      // while plain text gets no type.
      if (!failure.body.empty() && (failure.body.front() == '{' || failure.body.front() == '[')) {
        response.headers.add("Content-Type", "application/json");
      }
      return Future<http::Response>::ready(std::move(response));
    }
    case InjectedFailure::Kind::network:
      return Future<http::Response>::failed(
          std::make_exception_ptr(http::HttpError(http::HttpErrorKind::network, "connection refused")));
    case InjectedFailure::Kind::timeout: {
      Completer<http::Response> completer;
      const auto& options = request.options;
      std::optional<std::chrono::milliseconds> limit;
      http::HttpErrorKind kind = http::HttpErrorKind::headTimeout;
      if (options.headTimeout) limit = options.headTimeout;
      // The shorter limit decides both the delay and the kind of error. A head limit of 5 s with a
      // total of 3 s fails after 3 s as totalTimeout; when they are equal, it is headTimeout.
      if (options.totalTimeout && (!limit || *options.totalTimeout < *limit)) {
        limit = options.totalTimeout;
        kind = http::HttpErrorKind::totalTimeout;
      }
      // Without any limit the call simply stays open until releasePending answers it or the
      // backend goes away.
      if (limit) {
        EventLoop::current().startTimer(
            *limit, std::nullopt, [weak = std::weak_ptr<int>(alive_), completer, kind] {
              // The timer may outlive the backend, which the weak pointer shows, and
              // releasePending may have answered first; in both cases there is nothing left to do.
              if (!weak.expired() && !completer.isCompleted()) {
                completer.completeError(http::HttpError(kind, "no answer in time"));
              }
            });
      }
      // Keeps the request beside its completer, so that releasePending can still route it later.
      pending_.emplace_back(request, completer);
      return completer.future();
    }
  }
  return Future<http::Response>::failed(std::make_exception_ptr(StateError("unknown injected failure")));
}

Future<http::Response> FakeBackend::handle(const http::Request& request) {
  // Recorded before failures are looked up, so a call that is made to fail shows up in callsTo as
  // well.
  if (recordCalls_) calls_.push_back(request);
  // A URL for another host is kept whole here; route then answers it with 404.
  std::string path = request.url.rfind(url_, 0) == 0 ? request.url.substr(url_.size()) : request.url;
  path = path.substr(0, path.find_first_of("?#"));
  for (auto it = injections_.begin(); it != injections_.end(); ++it) {
    if ((it->method == "*" || it->method == request.method) && path.rfind(it->pathPrefix, 0) == 0) {
      // Copied because the next line may erase the entry that holds it. Returning right after also
      // means that the erased iterator is not used again.
      InjectedFailure failure = it->failure;
      // With times 2, the first hit leaves 1 and the second leaves 0 and removes the entry. A
      // count of 0 or less still fails one call.
      if (--it->remaining <= 0) injections_.erase(it);
      return fail(request, failure);
    }
  }
  try {
    return Future<http::Response>::ready(route(request));
  } catch (const std::exception& e) {
    // An exception from a handler becomes a 500 answer with its text, so the client sees a server
    // error and not a C++ exception.
    return Future<http::Response>::ready(jsonResponse(500, Json{{"message", e.what()}}));
  }
}

Future<http::Response> FakeBackend::send(http::Request request) {
  try {
    http::validateRequestHeaders(request.headers);  // as every client: nothing is recorded
  } catch (...) {
    return Future<http::Response>::failed(std::current_exception());
  }
  // The request has normally been carried out by this point, so a cancellation changes what the
  // caller receives and does not undo the effect on the backend.
  return orCancelled(handle(request), request.options.cancellation, [] {
    return std::make_exception_ptr(http::HttpError(http::HttpErrorKind::cancelled, "request cancelled"));
  });
}

Future<http::StreamedResponse> FakeBackend::sendStreamed(http::Request request) {
  http::validateRequestHeaders(request.headers);
  http::Response response = co_await handle(request);
  StreamController<std::string> controller;
  // The whole body goes out as one chunk; an empty body gives a stream without chunks.
  if (!response.body.empty()) controller.add(response.body);
  controller.close();
  co_return http::StreamedResponse{response.status, response.headers,
                                   static_cast<std::int64_t>(response.body.size()), controller.stream()};
}

http::Response FakeBackend::route(const http::Request& request) {
  if (request.url.rfind(url_, 0) != 0) return jsonResponse(404, Json{{"message", "no such host"}});
  std::string path = request.url.substr(url_.size());
  path = path.substr(0, path.find_first_of("?#"));
  // Checked before the path, so a wrong key gets 401 even for an address that does not exist.
  if (request.headers.get("apikey").value_or("") != key_) {
    return jsonResponse(401, Json{{"message", "Invalid API key"},
                                  {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
  }
  if (path.rfind("/rest/v1/", 0) == 0) return handleRest(request, path);
  // Dropping 8 characters keeps the slash: /auth/v1/token becomes /token. The function and storage
  // prefixes are dropped whole.
  if (path.rfind("/auth/v1/", 0) == 0) return handleAuth(request, path.substr(8));
  if (path.rfind("/functions/v1/", 0) == 0) return handleFunction(request, percentDecode(path.substr(14)));
  if (path.rfind("/storage/v1/object/", 0) == 0) return handleStorage(request, path.substr(19));
  return jsonResponse(404, Json{{"message", "no Route matched with those values"}});
}

http::Response FakeBackend::handleFunction(const http::Request& request, const std::string& name) {
  // The name is looked up before the token, so an unknown function gives 404 even to a caller with
  // a bad token. An anonymous caller gets through to the handler, which can tell from the context.
  auto it = functions_.find(name);
  if (it == functions_.end()) {
    return jsonResponse(404, Json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
  }
  Caller caller = callerOf(request, false);
  if (caller.refusal) return jsonResponse(401, Json{{"code", 401}, {"message", "Invalid JWT"}});
  return it->second(request, contextOf(caller, request));
}

http::Response FakeBackend::handleStorage(const http::Request& request, const std::string& path) {
  auto storageError = [](int status, const std::string& error, const std::string& message) {
    return jsonResponse(status,
                        Json{{"statusCode", std::to_string(status)}, {"error", error}, {"message", message}});
  };
  const bool upload = request.method == "POST" || request.method == "PUT";
  if (!upload && request.method != "GET") {
    return storageError(400, "invalid_request", "only downloads and uploads are served");
  }
  Caller caller = callerOf(request, false);
  // Unlike functions, storage turns anonymous callers away, and bad tokens get the same answer.
  if (caller.refusal || !caller.userId)
    return storageError(403, "Unauthorized", "the request needs a signed-in user");
  // An object is named "<bucket>/<path>"; a download may also say "authenticated/<bucket>/<path>".
  std::string key = percentDecode(path);
  if (!upload && key.rfind("authenticated/", 0) == 0) key.erase(0, 14);
  const std::size_t slash = key.find('/');
  // Both parts must be present. The first slash divides them: avatars/a/b.png is the object
  // a/b.png in the bucket avatars.
  if (slash == std::string::npos || slash == 0 || slash + 1 == key.size()) {
    return storageError(400, "invalid_key", "an object is named by its bucket and path");
  }
  const std::string bucket = key.substr(0, slash);
  const std::string objectPath = key.substr(slash + 1);
  // Without a rule, any signed-in user may read and write every object.
  const bool allowed =
      !storageRule_ || storageRule_(bucket, objectPath, upload ? RowAccess::write : RowAccess::read,
                                    contextOf(caller, request));
  if (upload) {
    // Asked before the object is looked up, so a refused upload does not reveal whether the object
    // exists.
    if (!allowed) {
      return storageError(403, "Unauthorized", "new row violates row-level security policy");
    }
    // POST adds an object (x-upsert: true also replaces one), PUT replaces one that exists.
    const bool exists = objects_.count(key) != 0;
    const bool upsert = fakeLowerAscii(request.headers.get("x-upsert").value_or("")) == "true";
    if (request.method == "POST" && exists && !upsert) {
      return storageError(409, "Duplicate", "The resource already exists");
    }
    if (request.method == "PUT" && !exists) return storageError(404, "not_found", "Object not found");
    objects_[key] = request.body;
    objectsRevision_ = ++revision_;
    return jsonResponse(200, Json{{"Key", key}});
  }
  // An object the caller may not read is not found, so that its existence stays hidden.
  auto it = allowed ? objects_.find(key) : objects_.end();
  if (it == objects_.end()) return storageError(404, "not_found", "Object not found");
  http::Response response;
  response.status = 200;
  response.headers.add("Content-Type", "application/octet-stream");
  response.body = it->second;
  return response;
}

// --- auth (GoTrue) ---

http::Response FakeBackend::handleAuth(const http::Request& request, const std::string& path) {
  authChanged();  // any auth call may change users, sessions, tokens or codes
  std::optional<Json> parsed =
      request.body.empty() ? std::optional<Json>(Json::object()) : json::tryParse(request.body);
  if (!parsed) return authError(400, "bad_json", "Could not parse request body as JSON");
  const Json body = std::move(*parsed);
  const std::string& method = request.method;

  if (method == "GET" && path == "/settings") {
    return jsonResponse(200, Json{{"external", {{"email", true}, {"google", googleEnabled_}}},
                                  {"disable_signup", false},
                                  {"mailer_autoconfirm", autoConfirm_}});
  }

  if (method == "POST" && path == "/token") {
    std::string grant = queryParam(request.url, "grant_type");
    if (grant == "password") {
      auto id = userIdByEmail(fakeTextOf(body, "email"));
      // An unknown email and a wrong password get the same answer. The unconfirmed state is told
      // only after the password has matched.
      if (!id || !verifyPassword(fakeTextOf(body, "password"), users_.at(*id).passwordHash)) {
        return authError(400, "invalid_credentials", "Invalid login credentials");
      }
      if (!users_.at(*id).confirmed) return authError(400, "email_not_confirmed", "Email not confirmed");
      return issueSession(*id, newSession(*id, "password"));
    }
    if (grant == "refresh_token") {
      auto it = refreshTokens_.find(tokenKey(fakeTextOf(body, "refresh_token")));
      if (it == refreshTokens_.end() || sessions_.at(it->second.sessionId).revoked) {
        return authError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
      }
      if (it->second.used)
        return authError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
      // Each refresh token works once. The answer brings a new one for the same session, so the
      // session's id and assurance level carry over.
      it->second.used = true;
      // Copied out, because issueSession adds to the map that the iterator points into.
      const std::string sessionId = it->second.sessionId;
      return issueSession(sessions_.at(sessionId).userId, sessionId);
    }
    if (grant == "pkce") {
      auto it = authCodes_.find(fakeTextOf(body, "auth_code"));
      if (it == authCodes_.end()) {
        return authError(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
      }
      AuthCode code = it->second;
      // Erased before the verifier is checked, so a code is spent by its first use even when the
      // verifier is wrong.
      authCodes_.erase(it);
      // The code was stored with the challenge, so the verifier sent now is put through the same
      // derivation and the results are compared.
      if (pkceChallenge(fakeTextOf(body, "code_verifier")) != code.challenge) {
        return authError(400, "bad_code_verifier",
                         "code challenge does not match previously saved code verifier");
      }
      return issueSession(code.userId, newSession(code.userId, code.recovery ? "recovery" : "oauth"));
    }
    return authError(400, "unsupported_grant_type", "unsupported_grant_type");
  }

  if (method == "POST" && path == "/signup") {
    std::string email = fakeLowerAscii(fakeTextOf(body, "email"));
    if (email.empty()) return authError(400, "validation_failed", "Signup requires a valid email");
    // Counts bytes, not characters, so a password of three two-byte letters passes.
    if (fakeTextOf(body, "password").size() < 6) {
      return authError(422, "weak_password", "Password should be at least 6 characters.");
    }
    if (userIdByEmail(email)) return authError(422, "user_already_exists", "User already registered");
    Json data = body.contains("data") && body["data"].isObject() ? body["data"] : Json::object();
    std::string id = addUser(email, fakeTextOf(body, "password"), data, autoConfirm_);
    // With automatic confirmation the sign-up answers with a session. Otherwise it records a mail
    // and returns the user alone, and a password sign-in is refused while the user is unconfirmed.
    if (autoConfirm_) return issueSession(id, newSession(id, "password"));
    mails_.push_back(SentMail{"signup", email, queryParam(request.url, "redirect_to"),
                              fakeTextOf(body, "code_challenge")});
    return jsonResponse(
        200, JsonObjectBuilder(userJson(id)).set("confirmation_sent_at", "2026-01-01T00:00:00Z").build());
  }

  if (method == "POST" && path == "/recover") {
    std::string email = fakeLowerAscii(fakeTextOf(body, "email"));
    // The mail is recorded only for a known user, but the answer below is the same either way.
    if (userIdByEmail(email)) {
      mails_.push_back(SentMail{"recovery", email, queryParam(request.url, "redirect_to"),
                                fakeTextOf(body, "code_challenge")});
    }
    return jsonResponse(200, Json::object());
  }

  // Everything below acts for the bearer's session.
  Caller caller = callerOf(request, true);
  if (caller.refusal) return *caller.refusal;
  if (!caller.userId)
    return authError(401, "no_authorization", "This endpoint requires a valid Bearer token");
  // A reference into the stored users, so the changes made through it below take effect directly.
  UserRecord& user = users_.at(*caller.userId);

  if (method == "POST" && path == "/logout") {
    std::string scope = queryParam(request.url, "scope");
    for (auto& [id, session] : sessions_) {
      if (session.userId != user.id) continue;
      bool mine = id == *caller.sessionId;
      // For a user with this session and one other, local revokes this one, others the other, and
      // global or no scope both. An unknown scope revokes nothing.
      if (scope == "global" || scope.empty() || (scope == "local" && mine) || (scope == "others" && !mine)) {
        session.revoked = true;
      }
    }
    return http::Response{204, {}, {}};
  }

  if (method == "GET" && path == "/user") return jsonResponse(200, userJson(user.id));

  if (method == "PUT" && path == "/user") {
    if (body.contains("password"))
      user.passwordHash = hashPassword(fakeTextOf(body, "password"), passwordIterations_);
    if (body.contains("data") && body["data"].isObject()) {
      JsonObjectBuilder metadata(user.userMetadata);
      // Merges at the top level: {"a":1,"b":2} updated with {"b":3} gives {"a":1,"b":3}. Nested
      // objects are replaced whole.
      for (const JsonMember& member : body["data"].members()) metadata.set(member.key, member.value);
      user.userMetadata = metadata.build();
    }
    if (body.contains("email")) {
      std::string email = fakeLowerAscii(fakeTextOf(body, "email"));
      if (email != user.email) {
        if (userIdByEmail(email))
          return authError(422, "email_exists", "A user with this email address has already been registered");
        // The current email stays in force; the new one is only noted and a mail to it recorded.
        // Sending the current address again does nothing.
        user.newEmail = email;
        mails_.push_back(SentMail{"email_change", email, queryParam(request.url, "redirect_to"),
                                  fakeTextOf(body, "code_challenge")});
      }
    }
    return jsonResponse(200, userJson(user.id));
  }

  if (method == "POST" && path == "/factors") {
    // The factor starts unverified and becomes verified by the first successful verify call below.
    std::string id = addFactor(user.id, fakeTextOf(body, "friendly_name"), false);
    return jsonResponse(200, Json{{"id", id},
                                  {"type", "totp"},
                                  {"friendly_name", fakeTextOf(body, "friendly_name")},
                                  {"totp",
                                   {{"qr_code", "data:image/svg+xml;utf-8,<svg/>"},
                                    {"secret", "FAKESECRET" + std::to_string(counter_)},
                                    {"uri", "otpauth://totp/fake:" + user.email}}}});
  }

  if (method == "POST" && path.rfind("/factors/", 0) == 0) {
    std::string rest = path.substr(9);
    std::size_t slash = rest.find('/');
    std::string factorId = percentDecode(rest.substr(0, slash));
    // For /factors/f1/verify the id is f1 and the action verify. Without a second slash the action
    // is empty and the request ends in the 404 at the bottom.
    std::string action = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    // Searches the caller's own factors only, so another user's factor id is answered as not
    // found.
    auto factor = std::find_if(user.factors.begin(), user.factors.end(),
                               [&](const Json& f) { return f["id"] == factorId; });
    if (factor == user.factors.end()) return authError(404, "mfa_factor_not_found", "Factor not found");
    if (action == "challenge") {
      std::string id = nextId();
      // Ties the challenge to its factor, so that it cannot be used to verify a different one.
      challenges_[id] = factorId;
      return jsonResponse(200, Json{{"id", id}, {"type", "totp"}, {"expires_at", nowSeconds() + 300}});
    }
    if (action == "verify") {
      auto challenge = challenges_.find(fakeTextOf(body, "challenge_id"));
      if (challenge == challenges_.end() || challenge->second != factorId) {
        return authError(404, "mfa_challenge_expired", "Challenge not found");
      }
      if (fakeTextOf(body, "code") != totpCode_) {
        return authError(422, "mfa_verification_failed", "Invalid TOTP code entered");
      }
      // Removed only after the right code, so a mistyped one can be tried again with the same
      // challenge.
      challenges_.erase(challenge);
      *factor = JsonObjectBuilder(*factor).set("status", "verified").build();
      // The session is raised before issueSession runs, because the new token's claims are copied
      // from it. Older access tokens of the session gain the level too, as callerOf reads it from
      // the session.
      SessionRecord& session = sessions_.at(*caller.sessionId);
      session.aal = "aal2";
      session.method = "totp";
      return issueSession(user.id, *caller.sessionId);
    }
  }

  // Also reached by a known path with another method and by an unknown factor action, though only
  // for a signed-in caller.
  return authError(404, "not_found", "no auth endpoint " + method + " " + path);
}

}  // namespace kit::backend::testing
