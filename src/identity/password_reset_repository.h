// PasswordResetRepository: password-reset mails, the recovery link of such a mail and the new password,
// over the backend client's authentication.
//
//   auto repository = ref.read(talvaris::passwordResetRepositoryProvider);
//   co_await repository->sendResetEmail(" ala@example.com ");  // WriteFailure when no reset address is set
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
struct Session;
}  // namespace kit::backend

namespace talvaris {

enum class PasswordRecoveryLinkResult { ready, expired, error };

// The address reset mails lead to: `appWebUrl` (trimmed) with the path "/reset-password", without query
// and fragment; none unless it has a scheme and an authority.
std::optional<std::string> passwordResetRedirectAddress(const std::string& appWebUrl);

// True when the session's access token says it came from a recovery link ("amr" holds "recovery").
bool isRecoverySession(const std::optional<kit::backend::Session>& session);

class PasswordResetRepository {
 public:
  PasswordResetRepository(std::shared_ptr<kit::backend::Client> client, std::string appWebUrl);

  // Whether a reset mail can be sent from here (a usable APP_WEB_URL is configured).
  bool canSendResetEmail() const { return redirect_.has_value(); }
  // Fails with WriteFailure(unavailable, "passwordResetNeedsWebAddress") before any call when no reset
  // address is configured; passes on the service's refusals.
  kit::Future<void> sendResetEmail(std::string email);
  kit::Future<PasswordRecoveryLinkResult> initializeRecoveryLink(std::string entryAddress);
  // Sets the password of the current (recovery) session.
  kit::Future<void> updateRecoveryPassword(std::string password);

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::optional<std::string> redirect_;
};

// One instance over the backend client and the run's APP_WEB_URL.
extern const kit::Provider<std::shared_ptr<PasswordResetRepository>> passwordResetRepositoryProvider;

}  // namespace talvaris
