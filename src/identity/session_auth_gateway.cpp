// SessionAuthGateway over the backend client: sign-out revokes the session server-side first.
#include "src/identity/session_auth_gateway.h"

#include <exception>
#include <utility>

#include "kit/backend/client.h"
#include "kit/core/errors.h"

namespace talvaris {

namespace {

// Fills the identity session's record of authentication functions from the backend client and
// makes sign-out a two-step operation. Each function captures the shared client, so a copy of the
// record keeps it alive. The revocation runs first, while the client still holds its session, and
// its failure must not stop the local sign-out.
kit::Future<void> revokeThenSignOut(std::shared_ptr<kit::backend::Client> client) {
  std::exception_ptr revokeError;
  try {
    co_await client->rpc("revoke_my_identity_session");
  } catch (...) {
    // A handler cannot contain co_await, so the error is stored and raised after the second step.
    revokeError = std::current_exception();
  }
  std::exception_ptr signOutError;
  try {
    co_await client->auth().signOut();
  } catch (...) {
    signOutError = std::current_exception();
  }
  // When both steps fail, the revocation's error is raised and the sign-out's is dropped.
  if (revokeError) std::rethrow_exception(revokeError);
  if (signOutError) std::rethrow_exception(signOutError);
}

}  // namespace

SessionAuthGateway SessionAuthGateway::supabase(std::shared_ptr<kit::backend::Client> client) {
  if (!client) throw kit::StateError("The backend client is not initialized.");
  SessionAuthGateway gateway;
  gateway.authStateChanges = [client] { return client->auth().onAuthStateChange(); };
  gateway.signOut = [client] { return revokeThenSignOut(client); };
  gateway.currentSession = [client] { return client->auth().currentSession(); };
  gateway.currentUser = [client] { return client->auth().currentUser(); };
  gateway.refreshSession = [client] { return client->auth().refreshSession(); };
  gateway.signInWithPassword = [client](std::string email, std::string password) {
    return client->auth().signInWithPassword(std::move(email), std::move(password));
  };
  return gateway;
}

}  // namespace talvaris
