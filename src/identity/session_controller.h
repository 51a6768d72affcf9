// SessionController: the application's identity session over the backend client, with password sign-in;
// its access issues go to sessionAccessIssueProvider.
//
//   std::optional<std::string> message = co_await controller->signInWithPassword(email, password);
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "src/identity/identity_session_controller.h"
#include "src/identity/session_access_issue.h"
#include "src/identity/session_auth_gateway.h"
#include "src/identity/texts/identity_keyed_texts.h"

namespace talvaris {

class SupabaseIdentitySessionGateway;

class SessionController final : public IdentitySessionController {
 public:
  static inline const char* const noSessionMessage =
      polishText(identityKeyedTextTable(), "sessionCouldNotCreated");

  SessionController(std::shared_ptr<SupabaseIdentitySessionGateway> gateway, IssueSink issueSink);

  // Null on success (also when the profile load ends in an access issue), else a message that is a
  // IdentityTexts key.
  kit::Future<std::optional<std::string>> signInWithPassword(std::string email, std::string password);

 private:
  std::shared_ptr<SupabaseIdentitySessionGateway> supabase_;
};

// The SessionAccessIssue of the same position as the identity issue.
std::optional<SessionAccessIssue> sessionAccessIssueOf(const std::optional<IdentitySessionIssue>& issue);

}  // namespace talvaris
