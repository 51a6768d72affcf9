// The authentication calls of the backend client and its session upkeep.
#include "kit/backend/auth_client.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/pkce.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/url_encoding.h"
#include "kit/crypto/random.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"

namespace kit::backend {
namespace {

// resetPasswordForEmail appends this to the stored verifier so that exchangeCodeForSession can
// tell a password recovery from a sign-in. The slash works as a separator because PKCE verifiers
// use an alphabet without it.
constexpr const char* kRecoverySuffix = "/PASSWORD_RECOVERY";
constexpr std::int64_t kMinRefreshWaitSeconds = 5;

bool isAuthSuccess(int status) {
  return status >= 200 && status < 300;
}

// A refusal that a later attempt cannot change; time-outs, rate limits and server faults are worth a retry.
bool isFinalRefusal(const AuthError& error) {
  // An error without a status was not a server's refusal; those raised in this class, such as
  // missingSession, therefore count as worth retrying.
  if (!error.status()) return false;
  int s = *error.status();
  return s >= 400 && s < 500 && s != 408 && s != 429;
}

const char* scopeName(SignOutScope scope) {
  switch (scope) {
    case SignOutScope::global:
      return "global";
    case SignOutScope::local:
      return "local";
    case SignOutScope::others:
      return "others";
  }
  return "global";
}

// An absent key and a value that is not a string both come back as an empty string, so callers
// that need the value test for empty.
std::string authTextOf(const Json& object, const char* key) {
  const Json* it = object.find(key);
  return (it != nullptr && it->isString()) ? std::string(it->asString()) : std::string();
}

AuthError missingSession() {
  return AuthError("Auth session missing!", std::nullopt, "session_missing");
}

}  // namespace

// Fields that are not set are left out and not written as null, so the request names just what the
// caller wants changed.
Json UserAttributes::toJson() const {
  JsonObjectBuilder out;
  if (email) out.set("email", *email);
  if (password) out.set("password", *password);
  if (phone) out.set("phone", *phone);
  if (nonce) out.set("nonce", *nonce);
  if (data) out.set("data", *data);
  return out.build();
}

// The client owns this object as auth_, so the plain reference lasts as long as the client does.
// Coroutines take shared_from_this to keep the client alive across their awaits;
// refreshWorthRetrying relies on its callers for that.
AuthClient::AuthClient(Client& owner)
    : owner_(owner),
      autoRefresh_(owner.config().auth.autoRefreshToken),
      retryDelay_(owner.config().auth.refreshRetryDelay) {}

std::optional<User> AuthClient::currentUser() const {
  if (!session_) return std::nullopt;
  return session_->user;
}

std::string AuthClient::storageKey() const {
  return owner_.config().auth.storageKey;
}

// Wall-clock time in whole seconds, because it is compared with expiresAt. It comes from the
// current event loop, so one must be running on the calling thread.
std::int64_t AuthClient::nowSeconds() const {
  return EventLoop::current().wallClockMicros() / 1000000;
}

// Covers just the tokens held at this moment; secrets that went out in a request body are handled
// in call.
std::string AuthClient::redact(std::string text) const {
  if (!session_) return text;
  return redactSecrets(std::move(text), {&session_->accessToken, &session_->refreshToken});
}

std::string AuthClient::authUrl(const std::string& path) const {
  return owner_.authUrl() + path;
}

// A null bearer means the publishable key is sent as the authorization. The pointer is read before
// this returns, so a caller's local token is enough. Without a body no content type is set either.
http::Request AuthClient::request(std::string method, std::string url, const std::optional<Json>& body,
                                  const std::string* bearer) const {
  http::Request r = owner_.baseRequest(std::move(method), std::move(url));
  r.headers.set("Authorization", "Bearer " + (bearer ? *bearer : owner_.config().publishableKey));
  r.headers.set("X-Supabase-Api-Version", "2024-01-01");
  if (body) {
    r.headers.set("Content-Type", "application/json;charset=UTF-8");
    r.body = kit::json::compact(*body);
  }
  return r;
}

// Sends one request and sorts the outcome: a status outside 200 to 299 becomes an AuthError, an
// empty success body becomes JSON null, and a success body that is not JSON becomes a FormatError.
// Exceptions from send pass through unchanged, which lets refreshWorthRetrying treat a lost
// connection differently from a refusal.
Future<Json> AuthClient::call(http::Request request) {
  auto self = owner_.shared_from_this();
  // Tokens may travel in the body; the secrets of this request are redacted from any error it brings back.
  std::string sentBody = request.body;
  http::Response response = co_await owner_.http_->send(std::move(request));
  if (!isAuthSuccess(response.status)) {
    std::string body = redact(response.body);
    Json sent = json::tryParse(sentBody).value_or(Json());
    if (sent.isObject()) {
      // These are the fields under which the methods below send secrets. A new request that
      // carries another secret in its body needs its key added here.
      for (const char* key : {"refresh_token", "password", "code_verifier", "auth_code"}) {
        std::string secret = authTextOf(sent, key);
        body = redactSecrets(std::move(body), {&secret});
      }
    }
    throw parseAuthError(response.status, body);
  }
  if (response.body.empty()) co_return Json(nullptr);
  std::optional<Json> value = json::tryParse(response.body);
  if (!value) throw FormatError("auth reply: not JSON");
  co_return std::move(*value);
}

// Sends session_ as it stands now, so callers change it first: installSession assigns it and
// clearSession resets it before emitting.
void AuthClient::emit(AuthEvent event) {
  events_.add(AuthState{event, session_});
}

// Memory, event and timer are dealt with before the storage write is awaited, so the session is in
// use even when the write is slow. A failed write reaches the caller with the session already
// installed.
Future<void> AuthClient::installSession(Session session, AuthEvent event) {
  auto self = owner_.shared_from_this();
  session_ = std::move(session);
  // A new session ends any back-off, so the next failure starts again from the configured first
  // delay.
  retryDelay_ = owner_.config().auth.refreshRetryDelay;
  emit(event);
  scheduleRefresh();
  if (owner_.config().auth.persistSession) {
    co_await owner_.config().auth.storage->write(storageKey(), kit::json::compact(session_->toJson()));
  }
}

// The session and its timer are gone before storage is awaited, so code that runs meanwhile
// already sees a signed-out client. Removing the verifier as well means that a sign-in begun
// earlier can no longer be completed with its code.
Future<void> AuthClient::clearSession(bool emitSignedOut) {
  auto self = owner_.shared_from_this();
  session_.reset();
  refreshTimer_.cancel();
  if (emitSignedOut) emit(AuthEvent::signedOut);
  co_await owner_.config().auth.storage->remove(storageKey());
  co_await owner_.config().auth.storage->remove(verifierKey());
}

// Storage has one slot for the verifier, so starting a new flow overwrites the one before it. The
// caller receives only the challenge to send; the verifier and its suffix stay behind for
// exchangeCodeForSession.
Future<std::string> AuthClient::storeNewVerifier(std::string suffix) {
  auto self = owner_.shared_from_this();
  RandomSource* random = owner_.config().auth.random;
  PkcePair pair = makePkcePair(random ? *random : secureRandomSource());
  co_await owner_.config().auth.storage->write(verifierKey(), pair.verifier + suffix);
  co_return pair.challenge;
}

void AuthClient::scheduleRefresh() {
  refreshTimer_.cancel();
  if (!autoRefresh_ || !session_) return;
  // The lead time before the expiry, but never less than half the remaining life, and a few seconds at
  // least: short-lived tokens or a skewed clock must not turn into a refresh loop.
  const std::int64_t lead = owner_.config().auth.refreshLeadTime.count();
  const std::int64_t remaining = session_->expiresAt - nowSeconds();
  // With a lead of 60 seconds and 3600 remaining, the wait is max(3540, 1800, 5) = 3540. With 90
  // remaining it is max(30, 45, 5) = 45. A token that expired 20 seconds ago gives max(-80, -10,
  // 5) = 5.
  const std::int64_t wait = std::max<std::int64_t>({remaining - lead, remaining / 2, kMinRefreshWaitSeconds});
  // The client owns the timer through this object, so a strong reference in the callback would
  // form a cycle and keep the client alive.
  std::weak_ptr<Client> weak = owner_.weak_from_this();
  refreshTimer_ = Timer::oneShot(std::chrono::seconds(wait), [weak] {
    if (auto client = weak.lock()) spawn(client->auth_.autoRefreshTick());
  });
}

void AuthClient::scheduleRetry() {
  refreshTimer_.cancel();
  if (!autoRefresh_ || !session_) return;
  auto delay = retryDelay_;
  // The current delay is used first and doubled for the next failure. Starting at 1 second with a
  // maximum of 10, the waits are 1, 2, 4, 8 and then 10.
  retryDelay_ = std::min(retryDelay_ * 2, owner_.config().auth.refreshRetryMaxDelay);
  std::weak_ptr<Client> weak = owner_.weak_from_this();
  refreshTimer_ = Timer::oneShot(delay, [weak] {
    if (auto client = weak.lock()) spawn(client->auth_.autoRefreshTick());
  });
}

// Turns a refresh into a yes or no and swallows the error. Success gives false because
// installSession has already set the next timer, and a final refusal gives false because another
// attempt would end the same way.
Future<bool> AuthClient::refreshWorthRetrying() {
  bool retry = false;
  try {
    co_await refreshSession();
  } catch (const AuthError& error) {
    retry = !isFinalRefusal(error);
  } catch (const std::exception&) {
    retry = true;  // no answer (kit::http::HttpError) or an unreadable one
  }
  co_return retry;
}

Future<void> AuthClient::autoRefreshTick() {
  auto self = owner_.shared_from_this();
  if (!session_) co_return;
  // Kept to recognise the session afterwards. A "session_changed" error has no status and so
  // counts as worth retrying; without the comparison below, a retry would replace the timer of the
  // new session.
  const std::string refreshToken = session_->refreshToken;
  bool retry = co_await refreshWorthRetrying();
  // A session installed meanwhile has its own timer.
  if (retry && session_ && session_->refreshToken == refreshToken) scheduleRetry();
}

// With a session in hand the timer starts at once. Otherwise scheduleRefresh returns, and the flag
// takes effect when a session is installed.
void AuthClient::startAutoRefresh() {
  autoRefresh_ = true;
  scheduleRefresh();
}

// A refresh already under way still finishes, but with the flag off neither scheduleRefresh nor
// scheduleRetry sets a timer for what follows.
void AuthClient::stopAutoRefresh() {
  autoRefresh_ = false;
  refreshTimer_.cancel();
}

// Emits initialSession once on each path that completes, whether nothing was stored, the stored
// text was unusable, the session was still good or it had to be refreshed, so a listener can wait
// for that event to learn the starting state.
Future<void> AuthClient::initialize() {
  auto self = owner_.shared_from_this();
  const auto& options = owner_.config().auth;
  std::optional<std::string> stored;
  if (options.persistSession) stored = co_await options.storage->read(storageKey());
  if (!stored) {
    emit(AuthEvent::initialSession);
    co_return;
  }
  std::optional<Session> session;
  try {
    session = Session::fromJson(Json::parse(*stored), nowSeconds());
  } catch (const std::exception&) {
    session.reset();
  }
  if (!session) {
    // Unusable text is removed, so the next start finds an empty slot and does not try to read it
    // again.
    co_await options.storage->remove(storageKey());
    emit(AuthEvent::initialSession);
    co_return;
  }
  if (!session->isExpiredAt(nowSeconds())) {
    // Assigned directly and not through installSession, since storage already holds this very
    // session and writing it back would gain nothing.
    session_ = std::move(session);
    scheduleRefresh();
    emit(AuthEvent::initialSession);
    co_return;
  }
  // Expired: keep it while the refresh runs, so that a lost connection leaves something to retry with.
  session_ = std::move(session);
  // The refresh emits its own event first: tokenRefreshed or signedIn on success, signedOut on a
  // final refusal. initialSession then follows with whatever session is left.
  bool retry = co_await refreshWorthRetrying();
  emit(AuthEvent::initialSession);
  if (retry && session_) scheduleRetry();
}

Future<AuthResponse> AuthClient::signInWithPassword(std::string email, std::string password) {
  auto self = owner_.shared_from_this();
  JsonObjectBuilder body;
  body.set("email", std::move(email));
  body.set("password", std::move(password));
  body.set("gotrue_meta_security", Json::object());  // no captcha token
  Json reply = co_await call(request("POST", authUrl("/token?grant_type=password"), body.build(), nullptr));
  Session session = Session::fromJson(reply, nowSeconds());
  co_await installSession(session, AuthEvent::signedIn);
  co_return AuthResponse{session, session.user};
}

Future<AuthResponse> AuthClient::signUp(std::string email, std::string password) {
  return signUp(std::move(email), std::move(password), SignUpOptions{});
}

Future<AuthResponse> AuthClient::signUp(std::string email, std::string password, SignUpOptions options) {
  auto self = owner_.shared_from_this();
  JsonObjectBuilder body;
  body.set("email", std::move(email));
  body.set("password", std::move(password));
  body.set("data", options.data);
  if (owner_.config().auth.flow == AuthFlow::pkce) {
    // The verifier is in storage before the request leaves, so a code that comes back later can be
    // exchanged for a session.
    body.set("code_challenge", co_await storeNewVerifier(std::string()));
    body.set("code_challenge_method", "s256");
  }
  std::string url = authUrl("/signup");
  if (options.emailRedirectTo) url += "?redirect_to=" + percentEncode(*options.emailRedirectTo);
  Json reply = co_await call(request("POST", url, body.build(), nullptr));
  // A reply with an access token signs the user in at once. Any other reply describes just the
  // user: no session is installed, no event is sent, and the response carries an empty session.
  if (reply.isObject() && reply.contains("access_token")) {
    Session session = Session::fromJson(reply, nowSeconds());
    co_await installSession(session, AuthEvent::signedIn);
    co_return AuthResponse{session, session.user};
  }
  // The user may be the reply itself or sit under "user". An "id" at the top level decides for the
  // reply itself, even when a "user" key is there too.
  const Json& user =
      (reply.isObject() && !reply.contains("id") && reply.contains("user")) ? reply["user"] : reply;
  co_return AuthResponse{std::nullopt, User::fromJson(user)};
}

Future<void> AuthClient::signOut(SignOutScope scope) {
  auto self = owner_.shared_from_this();
  // Copied because clearSession empties session_, while the logout request still needs the access
  // token.
  std::optional<Session> session = session_;
  // The local session ends before the server is asked, so the user is signed out here even if the
  // request then fails. The scope "others" leaves this client signed in, so nothing is cleared for
  // it.
  if (scope != SignOutScope::others) co_await clearSession(session.has_value());
  if (!session) co_return;
  std::exception_ptr failure;
  try {
    // The official client names a JSON body and sends none.
    http::Request logout = request("POST", authUrl(std::string("/logout?scope=") + scopeName(scope)),
                                   std::nullopt, &session->accessToken);
    logout.headers.set("Content-Type", "application/json;charset=UTF-8");
    co_await call(std::move(logout));
  } catch (const AuthError& error) {
    // Gone already: nothing left to revoke.
    int status = error.status().value_or(0);
    // An error without a status reads as 0 and is therefore reported.
    if (status != 401 && status != 403 && status != 404) failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

Future<std::string> AuthClient::getOAuthSignInUrl(std::string provider) {
  return getOAuthSignInUrl(std::move(provider), OAuthOptions{});
}

// Builds an address and sends no request. With PKCE the verifier is stored before the address is
// returned, so the code that the redirect brings back can be exchanged.
Future<std::string> AuthClient::getOAuthSignInUrl(std::string provider, OAuthOptions options) {
  auto self = owner_.shared_from_this();
  if (provider.empty()) throw ArgumentError("OAuth provider must not be empty");
  std::string url = authUrl("/authorize?provider=" + percentEncode(provider));
  if (options.redirectTo) url += "&redirect_to=" + percentEncode(*options.redirectTo);
  if (options.scopes) url += "&scopes=" + percentEncode(*options.scopes);
  // Extra parameters are appended as given, with both name and value encoded; they are not checked
  // against the ones already in the address.
  for (const auto& [name, value] : options.queryParams) {
    url += '&';
    url += percentEncode(name);
    url += '=';
    url += percentEncode(value);
  }
  if (owner_.config().auth.flow == AuthFlow::pkce) {
    std::string challenge = co_await storeNewVerifier(std::string());
    url += "&code_challenge=" + challenge + "&code_challenge_method=s256";
  }
  co_return url;
}

Future<AuthResponse> AuthClient::exchangeCodeForSession(std::string authCode) {
  auto self = owner_.shared_from_this();
  auto& storage = *owner_.config().auth.storage;
  std::optional<std::string> stored = co_await storage.read(verifierKey());
  if (!stored || stored->empty()) {
    throw AuthError("PKCE code verifier not found in storage", std::nullopt, "pkce_verifier_not_found");
  }
  std::string verifier = *stored;
  bool recovery = false;
  // A stored "abc/PASSWORD_RECOVERY" has its slash at 3, which sets recovery and leaves "abc" as
  // the verifier. Any other suffix is cut off too but leaves recovery false.
  if (std::size_t slash = verifier.find('/'); slash != std::string::npos) {
    recovery = verifier.substr(slash) == kRecoverySuffix;
    verifier.erase(slash);
  }
  // The failure is carried out of the handler because C++ forbids co_await inside a catch block,
  // and the verifier has to be removed whether the exchange succeeded or not.
  std::exception_ptr failure;
  Json reply;
  try {
    JsonObjectBuilder body;
    body.set("auth_code", std::move(authCode));
    body.set("code_verifier", verifier);
    reply = co_await call(request("POST", authUrl("/token?grant_type=pkce"), body.build(), nullptr));
  } catch (...) {
    failure = std::current_exception();
  }
  co_await storage.remove(verifierKey());  // a verifier is good for one exchange
  if (failure) std::rethrow_exception(failure);
  Session session = Session::fromJson(reply, nowSeconds());
  co_await installSession(session, recovery ? AuthEvent::passwordRecovery : AuthEvent::signedIn);
  co_return AuthResponse{session, session.user};
}

// Looks for three things in turn: an error in the query or the fragment, a code in the query, and
// tokens in the fragment. Errors come first so that a refused sign-in is reported in the
// provider's words and not as an address without a session.
Future<AuthResponse> AuthClient::getSessionFromUrl(std::string url) {
  auto self = owner_.shared_from_this();
  std::size_t hash = url.find('#');
  std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash + 1);
  // The fragment is cut off before the question mark is searched for, so a '?' inside the fragment
  // is not taken for the start of the query. Without a '#' the whole address remains.
  std::string beforeFragment = url.substr(0, hash);
  std::size_t question = beforeFragment.find('?');
  std::string query = question == std::string::npos ? std::string() : beforeFragment.substr(question + 1);
  auto queryParams = parseQuery(query);
  auto fragmentParams = parseQuery(fragment);
  // The first match counts when a name occurs more than once.
  auto find = [](const auto& params, const std::string& name) -> std::optional<std::string> {
    for (const auto& [n, v] : params) {
      if (n == name) return v;
    }
    return std::nullopt;
  };
  for (const auto* params : {&queryParams, &fragmentParams}) {
    auto error = find(*params, "error");
    auto errorCode = find(*params, "error_code");
    if (error || errorCode) {
      auto description = find(*params, "error_description");
      throw AuthError(description.value_or(error.value_or("the provider refused the sign-in")), std::nullopt,
                      errorCode.value_or(error.value_or("")));
    }
  }
  if (auto code = find(queryParams, "code"); code && !code->empty()) {
    co_return co_await exchangeCodeForSession(*code);
  }
  auto access = find(fragmentParams, "access_token");
  auto refresh = find(fragmentParams, "refresh_token");
  if (!access || !refresh || access->empty() || refresh->empty()) {
    throw AuthError("No session found in the address", std::nullopt, "no_session_in_url");
  }
  // The fragment carries tokens but no user, so the user is fetched with the new access token. If
  // the server refuses that token, this throws before any session is installed.
  Json userJson = co_await call(request("GET", authUrl("/user"), std::nullopt, &*access));
  Session session;
  session.accessToken = *access;
  session.refreshToken = *refresh;
  session.tokenType = find(fragmentParams, "token_type").value_or("bearer");
  // std::stoll reads a leading number, so "3600x" gives 3600. Text without a number, or one too
  // large for the type, gives nullopt and lets the defaults below apply.
  auto number = [](const std::optional<std::string>& text) -> std::optional<std::int64_t> {
    if (!text) return std::nullopt;
    try {
      return std::stoll(*text);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  session.expiresIn = number(find(fragmentParams, "expires_in")).value_or(3600);
  // An expires_at in the address wins. Without it the life is counted from now: at second 1000
  // with expires_in 3600 the session ends at 4600.
  session.expiresAt = number(find(fragmentParams, "expires_at")).value_or(nowSeconds() + session.expiresIn);
  session.user = User::fromJson(userJson);
  bool recovery = find(fragmentParams, "type") == std::optional<std::string>("recovery");
  co_await installSession(session, recovery ? AuthEvent::passwordRecovery : AuthEvent::signedIn);
  co_return AuthResponse{session, session.user};
}

Future<void> AuthClient::resetPasswordForEmail(std::string email, std::optional<std::string> redirectTo) {
  auto self = owner_.shared_from_this();
  JsonObjectBuilder body;
  body.set("email", std::move(email));
  if (owner_.config().auth.flow == AuthFlow::pkce) {
    // The suffix travels with the stored verifier, so the later exchange emits passwordRecovery
    // where it would otherwise emit signedIn.
    body.set("code_challenge", co_await storeNewVerifier(std::string(kRecoverySuffix)));
    body.set("code_challenge_method", "s256");
  }
  std::string url = authUrl("/recover");
  if (redirectTo) url += "?redirect_to=" + percentEncode(*redirectTo);
  co_await call(request("POST", url, body.build(), nullptr));
}

// Asks the server and returns its answer without touching the held session; updateUser is the
// method that stores a changed user.
Future<User> AuthClient::getUser() {
  auto self = owner_.shared_from_this();
  if (!session_) throw missingSession();
  if (session_->isExpiredAt(nowSeconds())) co_await refreshSession();
  // Checked again because the session may have been signed out while the refresh was awaited.
  if (!session_) throw missingSession();
  std::string token = session_->accessToken;
  Json reply = co_await call(request("GET", authUrl("/user"), std::nullopt, &token));
  co_return User::fromJson(reply);
}

Future<User> AuthClient::updateUser(UserAttributes attributes, std::optional<std::string> emailRedirectTo) {
  auto self = owner_.shared_from_this();
  if (!session_) throw missingSession();
  if (session_->isExpiredAt(nowSeconds())) co_await refreshSession();
  if (!session_) throw missingSession();
  // Kept as a copy: session_ may change during the awaits below, and the comparison after the
  // reply needs the token that made the request.
  std::string token = session_->accessToken;
  JsonObjectBuilder body(attributes.toJson());
  // A challenge goes along just when the email changes; other updates leave a verifier that is
  // already stored untouched.
  if (attributes.email && owner_.config().auth.flow == AuthFlow::pkce) {
    body.set("code_challenge", co_await storeNewVerifier(std::string()));
    body.set("code_challenge_method", "s256");
  }
  std::string url = authUrl("/user");
  if (emailRedirectTo) url += "?redirect_to=" + percentEncode(*emailRedirectTo);
  Json reply = co_await call(request("PUT", url, body.build(), &token));
  User user = User::fromJson(reply);
  // Only the session that asked takes the new user; one that changed meanwhile keeps its own.
  if (session_ && session_->accessToken == token && session_->user.id == user.id) {
    // The tokens and expiry stay as they are and only the user is replaced. Going through
    // installSession brings storage, the timer and the listeners up to date together.
    Session updated = *session_;
    updated.user = user;
    co_await installSession(updated, AuthEvent::userUpdated);
  }
  co_return user;
}

// Without an argument it refreshes the held session, and calls made while a refresh is running
// share its future, so the same refresh token is not sent twice. An explicit token skips that
// sharing and starts a request of its own.
Future<AuthResponse> AuthClient::refreshSession(std::optional<std::string> refreshToken) {
  bool held = !refreshToken;
  if (held) {
    if (refreshing_.valid() && !refreshing_.isReady()) return refreshing_;
    // Returned as a failed future and not thrown, so the caller meets this error at the same await
    // as the others.
    if (!session_) return Future<AuthResponse>::failed(std::make_exception_ptr(missingSession()));
    refreshToken = session_->refreshToken;
  }
  refreshing_ = doRefresh(std::move(*refreshToken), held);
  return refreshing_;
}

// held says that the token came from session_ and not from the caller. In that case the reply is
// accepted only while session_ still has that token; an explicit token may install a session over
// another one or over none.
Future<AuthResponse> AuthClient::doRefresh(std::string refreshToken, bool held) {
  auto self = owner_.shared_from_this();
  // Kept for after the handlers, since clearSession has to be awaited and co_await is not allowed
  // in a catch block.
  std::exception_ptr failure;
  bool refused = false;
  Json reply;
  try {
    JsonObjectBuilder body;
    body.set("refresh_token", refreshToken);
    reply = co_await call(request("POST", authUrl("/token?grant_type=refresh_token"), body.build(), nullptr));
  } catch (const AuthError& error) {
    refused = isFinalRefusal(error);
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A revoked or unknown refresh token ends the session it belongs to.
    if (refused && session_ && session_->refreshToken == refreshToken) co_await clearSession(true);
    std::rethrow_exception(failure);
  }
  Session session = Session::fromJson(reply, nowSeconds());
  // Signed out or signed in anew meanwhile: the answer belongs to a session that is gone.
  if (held && (!session_ || session_->refreshToken != refreshToken)) {
    throw AuthError("the session changed during the refresh", std::nullopt, "session_changed");
  }
  // With no session held, as when setSession is called on a fresh client, this is false and the
  // event is signedIn; the same holds when the reply is for another user.
  bool sameUser = session_ && session_->user.id == session.user.id;
  co_await installSession(session, sameUser ? AuthEvent::tokenRefreshed : AuthEvent::signedIn);
  co_return AuthResponse{session, session.user};
}

// Works without a held session, because the token is passed on explicitly. An empty token fails
// before any request is made.
Future<AuthResponse> AuthClient::setSession(std::string refreshToken) {
  if (refreshToken.empty()) return Future<AuthResponse>::failed(std::make_exception_ptr(missingSession()));
  return refreshSession(std::move(refreshToken));
}

Future<AuthResponse> AuthClient::recoverSession(std::string sessionJson) {
  auto self = owner_.shared_from_this();
  std::optional<Json> json = json::tryParse(sessionJson);
  if (!json) throw FormatError("auth session: not JSON");
  Session session = Session::fromJson(*json, nowSeconds());
  // The refresh token is passed explicitly because this session was not installed and session_ may
  // be empty or belong to someone else. A session that has not expired is installed below without
  // asking the server.
  if (session.isExpiredAt(nowSeconds())) co_return co_await refreshSession(session.refreshToken);
  co_await installSession(session, AuthEvent::signedIn);
  co_return AuthResponse{session, session.user};
}

Future<MfaEnrollment> AuthClient::mfaEnroll(std::string friendlyName, std::optional<std::string> issuer) {
  auto self = owner_.shared_from_this();
  if (!session_) throw missingSession();
  std::string token = session_->accessToken;
  JsonObjectBuilder body;
  body.set("factor_type", "totp");
  body.set("friendly_name", std::move(friendlyName));
  if (issuer) body.set("issuer", *issuer);
  Json reply = co_await call(request("POST", authUrl("/factors"), body.build(), &token));
  MfaEnrollment enrollment;
  enrollment.id = authTextOf(reply, "id");
  enrollment.type = authTextOf(reply, "type");
  enrollment.friendlyName = authTextOf(reply, "friendly_name");
  // The secret, address and code image stay empty when the reply has no totp object; only the id
  // is required, since the challenge and verify calls are built from it.
  if (const Json* totp = reply.find("totp"); totp != nullptr && totp->isObject()) {
    enrollment.secret = authTextOf(*totp, "secret");
    enrollment.uri = authTextOf(*totp, "uri");
    enrollment.qrCode = authTextOf(*totp, "qr_code");
  }
  if (enrollment.id.empty()) throw FormatError("MFA enrolment reply: missing id");
  co_return enrollment;
}

Future<MfaChallenge> AuthClient::mfaChallenge(std::string factorId) {
  auto self = owner_.shared_from_this();
  if (!session_) throw missingSession();
  std::string token = session_->accessToken;
  Json reply = co_await call(
      request("POST", authUrl("/factors/" + percentEncode(factorId) + "/challenge"), Json::object(), &token));
  MfaChallenge challenge{authTextOf(reply, "id"), authTextOf(reply, "type"), 0};
  // An expiry that is absent or not a usable integer stays 0, so callers must read 0 as unknown
  // and not as a time.
  if (const Json* it = reply.find("expires_at"))
    challenge.expiresAt = kit::json::intIfWithin(*it).value_or(0);
  if (challenge.id.empty()) throw FormatError("MFA challenge reply: missing id");
  co_return challenge;
}

Future<AuthResponse> AuthClient::mfaVerify(std::string factorId, std::string challengeId, std::string code) {
  auto self = owner_.shared_from_this();
  if (!session_) throw missingSession();
  std::string token = session_->accessToken;
  JsonObjectBuilder body;
  body.set("challenge_id", std::move(challengeId));
  body.set("code", std::move(code));
  // The user id and the session_id claim are noted before the request to identify the session that
  // asked. The access token would not do, since a refresh during the request replaces it.
  const std::string userId = session_->user.id;
  const std::optional<Json> claims = jwtPayload(token);
  // An unreadable token yields a default Json here and again in the check below, so two unreadable
  // tokens compare equal and the user ids alone decide.
  const Json sessionId = claims ? (*claims)["session_id"] : Json();
  Json reply = co_await call(
      request("POST", authUrl("/factors/" + percentEncode(factorId) + "/verify"), body.build(), &token));
  Session session = Session::fromJson(reply, nowSeconds());
  // The stepped-up session replaces only the session that asked for it (a token refresh meanwhile keeps the
  // same session id).
  auto heldClaims = session_ ? jwtPayload(session_->accessToken) : std::nullopt;
  // The held session must still exist and belong to the same user and session id, and the reply
  // must be for that user as well. Otherwise the new session is discarded and the held one stays
  // as it is.
  if (!session_ || session_->user.id != userId || session.user.id != userId ||
      (heldClaims ? (*heldClaims)["session_id"] : Json()) != sessionId) {
    throw AuthError("the session changed during the MFA verification", std::nullopt, "session_changed");
  }
  co_await installSession(session, AuthEvent::mfaChallengeVerified);
  co_return AuthResponse{session, session.user};
}

Future<AuthResponse> AuthClient::mfaChallengeAndVerify(std::string factorId, std::string code) {
  auto self = owner_.shared_from_this();
  // The factor id is copied for this call because the verification below needs it again. If the
  // challenge fails, its error goes to the caller and the code is not sent.
  MfaChallenge challenge = co_await mfaChallenge(factorId);
  co_return co_await mfaVerify(std::move(factorId), challenge.id, std::move(code));
}

}  // namespace kit::backend
