// SessionAuthGateway: the few authentication operations of the backend client that the identity session
// needs, as a record of functions, with one factory over the running client.
//
//   auto gateway = talvaris::SessionAuthGateway::supabase(client);
//   co_await gateway.signOut();   // revokes the session on the server, then signs the client out
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "kit/backend/auth_client.h"
#include "kit/backend/session.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

struct SessionAuthGateway {
  std::function<kit::Stream<kit::backend::AuthState>()> authStateChanges;
  // Revokes the session on the server, then signs the client out; a failed revocation is raised after
  // the local sign-out.
  std::function<kit::Future<void>()> signOut;
  std::function<std::optional<kit::backend::Session>()> currentSession;
  std::function<std::optional<kit::backend::User>()> currentUser;
  std::function<kit::Future<kit::backend::AuthResponse>()> refreshSession;
  std::function<kit::Future<kit::backend::AuthResponse>(std::string email, std::string password)>
      signInWithPassword;

  // A StateError when `client` is null (start-up has not initialised it).
  static SessionAuthGateway supabase(std::shared_ptr<kit::backend::Client> client);
};

}  // namespace talvaris
