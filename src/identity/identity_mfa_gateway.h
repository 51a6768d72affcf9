// IdentityMfaGateway: the second-factor step-up of the current session with a six-digit authenticator
// code (TOTP): the verified factors, enrolling a new one, and challenge plus verify through the backend's
// factor endpoints, bound to the session (auth epoch, user, session id claim) that started it.
//
//   auto gateway = ref.read(talvaris::identityMfaGatewayProvider);
//   co_await gateway->verify(factors.front().id, "123456");   // the stepped-up session is now current
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}
namespace kit::http {
class Client;
}

namespace talvaris {

struct MfaFactorIdTag;
// One authenticator factor of the signed-in user.
using MfaFactorId = TypedId<MfaFactorIdTag>;

struct IdentityMfaFactor {
  MfaFactorId id;
  std::string friendlyName{};  // "Authenticator" when the factor has none
  friend bool operator==(const IdentityMfaFactor&, const IdentityMfaFactor&) = default;
};

struct IdentityMfaEnrollment {
  MfaFactorId factorId;
  std::string setupKey{};  // the TOTP secret the person enters into the authenticator
};

class IdentityMfaGateway {
 public:
  virtual ~IdentityMfaGateway() = default;
  // The verified TOTP factors of a fresh user read, in order (a factor without an id is left out).
  virtual kit::Future<std::vector<IdentityMfaFactor>> factors() = 0;
  // kit::StateError "MFA enrollment refused" for an answer without a factor id.
  virtual kit::Future<IdentityMfaEnrollment> enroll() = 0;
  // Throws on any failure; on success the client holds the stepped-up session.
  virtual kit::Future<void> verify(MfaFactorId factorId, std::string code) = 0;
};

// How long each of the challenge and the verify call may take before the attempt fails.
inline constexpr std::chrono::seconds kMfaCallTimeLimit{15};

class SupabaseMfaGateway final : public IdentityMfaGateway {
 public:
  using HttpClientFactory = std::function<std::shared_ptr<kit::http::Client>()>;
  using EpochReader = std::function<int()>;
  // nowMillis: the wall clock in milliseconds since 1970 (the new factor's name).
  SupabaseMfaGateway(std::shared_ptr<kit::backend::Client> client, HttpClientFactory http, EpochReader epoch,
                     std::function<std::int64_t()> nowMillis);
  kit::Future<std::vector<IdentityMfaFactor>> factors() override;
  kit::Future<IdentityMfaEnrollment> enroll() override;
  // StateErrors "Authentication required", "Auth session ID missing", "Session changed during MFA
  // challenge", "Session changed during MFA verification", "MFA session binding changed", "MFA
  // verification refused"; kit::TimeoutError when a call takes longer than kMfaCallTimeLimit.
  kit::Future<void> verify(MfaFactorId factorId, std::string code) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  HttpClientFactory http_;
  EpochReader epoch_;
  std::function<std::int64_t()> nowMillis_;
};

// A SupabaseMfaGateway over backendClientProvider and appHttpClientProvider, reading
// sessionAuthEpochProvider.
extern const kit::Provider<std::shared_ptr<IdentityMfaGateway>> identityMfaGatewayProvider;

}  // namespace talvaris
