// The IdentitySessionGateway over a SessionAuthGateway: maps the client's sessions, users and events to
// the identity values and reads the person's `profiles` row.
//
//   auto gateway = std::make_shared<talvaris::SupabaseIdentitySessionGateway>(auth, client);
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "src/identity/identity_session_gateway.h"
#include "src/identity/session_auth_gateway.h"

namespace talvaris {

// The `session_id` claim of the session's access token; none when the token cannot be read. The token's
// payload is used for this comparison only.
std::optional<std::string> supabaseSessionId(const std::optional<kit::backend::Session>& session);

// None without a user or for a user whose id is blank; the id is trimmed.
std::optional<IdentityAuthPrincipal> identityPrincipalFrom(const std::optional<kit::backend::User>& user);
std::optional<IdentityAuthSession> identitySessionFrom(const std::optional<kit::backend::Session>& session);

// The AppUser of an active `profiles` row; a kit::FormatError when the row breaks its contract. Null
// names read as empty texts.
AppUser compatibilityAppUserFromActiveProfile(const std::string& principalEmail, const kit::Json& row);

class SupabaseIdentitySessionGateway final : public IdentitySessionGateway {
 public:
  // `client` serves the profile read; null only where the read is never asked for.
  SupabaseIdentitySessionGateway(SessionAuthGateway auth, std::shared_ptr<kit::backend::Client> client);
  ~SupabaseIdentitySessionGateway() override;

  kit::Stream<IdentityAuthState> onAuthStateChange() override;
  std::optional<IdentityAuthSession> readSession() override;
  std::optional<IdentityAuthPrincipal> readUser() override;
  kit::Future<std::optional<IdentityAuthSession>> refreshSession() override;
  kit::Future<IdentityProfileRead<AppUser>> readProfile(IdentityAuthPrincipal principal) override;
  kit::Future<void> signOutLocal() override;

  const SessionAuthGateway& auth() const { return auth_; }

 private:
  SessionAuthGateway auth_;
  std::shared_ptr<kit::backend::Client> client_;
  kit::StreamController<IdentityAuthState> events_;
  kit::Subscription source_;
};

}  // namespace talvaris
