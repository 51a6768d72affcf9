// Activating an access invitation for a person without an account: the token or one-time code, names and
// password go to the edge function "activate-access-invitation"; when it opens a session, its refresh
// token is exchanged at the auth endpoint and the session installed, so the person is signed in at once.
// Every step is bound to the attempt (epoch, wanted, session user and token); nothing ever throws.
//
//   auto result = co_await ref.read(talvaris::accessInvitationActivationSourceProvider)->activate(request);
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/invitations/invitation_outcomes.h"

namespace kit::http {
class Client;
}
namespace kit::backend {
class Client;
}

namespace talvaris {

inline constexpr std::chrono::seconds kInvitationActivationTimeLimit{12};

struct AccessInvitationActivationRequest {
  std::optional<std::string> code{};  // the one-time code (code mode)
  std::optional<std::string> email{};
  std::string firstName{};
  std::string lastName{};
  std::optional<std::string> organizationName{};
  std::string password{};              // sent exactly as typed, never logged
  std::optional<std::string> token{};  // the invitation token (link mode)
  std::function<bool()> stillWanted{};
  std::function<void()> beforeSessionInstall{};
  bool previewOnly = false;
};

class AccessInvitationActivationSource {
 public:
  virtual ~AccessInvitationActivationSource() = default;
  // Never throws: a failure is an outcome. No result carries a refresh token, a refused one included.
  virtual kit::Future<AccessInvitationActivationResult> activate(
      AccessInvitationActivationRequest request) = 0;
};

class AccessInvitationRepository final : public AccessInvitationActivationSource {
 public:
  using EpochReader = std::function<int()>;
  using HttpClientFactory = std::function<std::shared_ptr<kit::http::Client>()>;
  AccessInvitationRepository(std::shared_ptr<kit::backend::Client> client, EpochReader epoch,
                             HttpClientFactory http);
  kit::Future<AccessInvitationActivationResult> activate(AccessInvitationActivationRequest request) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  EpochReader epoch_;
  HttpClientFactory http_;
};

// The edge function's body: token, code and e-mail trimmed and only when not blank, the names trimmed,
// the password as typed, "previewOnly" only in a preview, the organization name twice when not blank.
kit::Json accessInvitationActivationBody(const AccessInvitationActivationRequest& request);

// The auth endpoint of the refresh-token exchange: the REST base with its "/rest/v1" ending replaced.
std::string invitationRefreshTokenAddress(const std::string& restUrl);

// The page's source; its epoch reader answers -1 once the provider is disposed.
extern const kit::Provider<std::shared_ptr<AccessInvitationActivationSource>>
    accessInvitationActivationSourceProvider;
// Set when the person chose to sign in with the existing account; the gate then shows the login page.
extern const kit::StateProvider<bool> invitationContinueAsExistingAccountProvider;
// The invitation material kept for the acceptance page after that sign-in.
extern const kit::StateProvider<std::optional<std::string>> invitationExistingAccountMaterialProvider;
// Whether the backend client holds a session; recomputed on every session auth epoch.
extern const kit::Provider<bool> invitationAuthSessionPresentProvider;

}  // namespace talvaris
