// OrganizationLogoSource: reads, uploads and removes an organization's logo; the backend adapter pins the
// session: every result belongs to the session that started the call (same user, same session id, before
// and after each backend call), else a StateError "Identity session changed".
//
//   talvaris::SupabaseOrganizationLogoSource logos(client, [](const OrganizationId&) { reloadDirectory(); });
//   talvaris::OrganizationLogoReference next = co_await logos.upload(organizationId, 3, bytes);  // version 4
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/platform/organization_public_identity.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class OrganizationLogoSource {
 public:
  virtual ~OrganizationLogoSource() = default;
  virtual kit::Future<std::string> read(OrganizationId organizationId, OrganizationLogoReference logo) = 0;
  virtual kit::Future<OrganizationLogoReference> upload(OrganizationId organizationId,
                                                        std::int64_t expectedVersion, std::string bytes) = 0;
  virtual kit::Future<void> remove(OrganizationId organizationId, std::int64_t expectedVersion) = 0;
};

// The "session_id" claim of an access token (base64url JSON payload), none when it cannot be read.
std::optional<std::string> accessTokenSessionId(const std::string& accessToken);

class SupabaseOrganizationLogoSource final : public OrganizationLogoSource {
 public:
  SupabaseOrganizationLogoSource(std::shared_ptr<kit::backend::Client> client,
                                 std::function<void(const OrganizationId&)> onChanged)
      : client_(std::move(client)), onChanged_(std::move(onChanged)) {}
  // ReadFailure "logoReplyInvalid" (OrganizationsTexts), detail "Logo version mismatch": another version, or
  // an object outside the organization's folder.
  kit::Future<std::string> read(OrganizationId organizationId, OrganizationLogoReference logo) override;
  // ReadFailure "logoSaveUnconfirmed" (OrganizationsTexts), detail "Invalid confirmed logo", unless the
  // answer is the next version.
  kit::Future<OrganizationLogoReference> upload(OrganizationId organizationId, std::int64_t expectedVersion,
                                                std::string bytes) override;
  kit::Future<void> remove(OrganizationId organizationId, std::int64_t expectedVersion) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::function<void(const OrganizationId&)> onChanged_;
};

}  // namespace talvaris
