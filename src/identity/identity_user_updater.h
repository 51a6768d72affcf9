// IdentityUserUpdater: changes the signed-in person's e-mail address or password through the backend's
// user endpoint, bound to the session that started the change; an e-mail change stores the PKCE verifier
// that the confirmation link's code exchange needs.
//
//   kit::backend::UserAttributes attributes{.password = "new-secret"};
//   co_await updater.update(std::move(attributes));
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/backend/auth_client.h"

namespace kit {
class RandomSource;
}
namespace kit::http {
class Client;
}
namespace kit::backend {
class Client;
class SessionStorage;
}  // namespace kit::backend

namespace talvaris {

// How long the user endpoint may take before the change fails with kit::TimeoutError.
inline constexpr std::chrono::seconds kIdentityUpdateTimeLimit{20};

class IdentityUserUpdater {
 public:
  // Makes the HTTP client of one call; it is dropped when the call ends.
  using HttpClientFactory = std::function<std::shared_ptr<kit::http::Client>()>;

  IdentityUserUpdater(std::shared_ptr<kit::backend::Client> client, HttpClientFactory http,
                      std::shared_ptr<kit::backend::SessionStorage> preferences, kit::RandomSource& random);

  // Throws AuthError "Authentication required" or "Identity update refused" (status as code text),
  // StateError "Identity session changed" or "Identity session changed after update", TimeoutError after
  // kIdentityUpdateTimeLimit; network errors pass through.
  kit::Future<void> update(kit::backend::UserAttributes attributes,
                           std::optional<std::string> emailRedirectTo = std::nullopt);

 private:
  std::shared_ptr<kit::backend::Client> client_;
  HttpClientFactory http_;
  std::shared_ptr<kit::backend::SessionStorage> preferences_;
  kit::RandomSource& random_;
};

}  // namespace talvaris
