// PlatformSystemRoleSource: where the platform identity's system roles come from; only
// "platform_owner" is supported. The composition root binds SupabasePlatformSystemRoleSource.
//
//   std::set<std::string> roles = co_await source->fetchForProfile(*talvaris::ProfileId::from("profile-1"));
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class PlatformSystemRoleSource {
 public:
  virtual ~PlatformSystemRoleSource() = default;
  virtual kit::Future<std::set<std::string>> fetchForProfile(const ProfileId& profileId) = 0;
};

// Always the empty set.
class UnconfiguredPlatformSystemRoleSource final : public PlatformSystemRoleSource {
 public:
  kit::Future<std::set<std::string>> fetchForProfile(const ProfileId& profileId) override;
};

// Reads `platform_system_role_assignments.role_key` of the profile.
class SupabasePlatformSystemRoleSource final : public PlatformSystemRoleSource {
 public:
  explicit SupabasePlatformSystemRoleSource(std::shared_ptr<kit::backend::Client> client);
  // A KernelArgumentError for a blank profile id.
  kit::Future<std::set<std::string>> fetchForProfile(const ProfileId& profileId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The keys trimmed, keeping "platform_owner" only.
std::set<std::string> filterSupportedPlatformSystemRoles(const std::vector<std::string>& keys);

extern const kit::Provider<std::shared_ptr<PlatformSystemRoleSource>> platformSystemRoleSourceProvider;

}  // namespace talvaris
