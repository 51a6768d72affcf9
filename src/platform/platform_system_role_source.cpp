// System role sources: the unconfigured default and the backend table read.
#include "src/platform/platform_system_role_source.h"

#include <utility>

#include "kit/backend/client.h"
#include "kit/text/trim.h"

namespace talvaris {

// Reduces stored role keys to the system roles the platform acts on, and supplies them through two
// sources: one that resolves at once to the empty set and one that queries the backend. The
// backend source gathers a key from each returned row and resolves only with what the filter
// keeps, so its caller never sees an unsupported role. The provider defaults to the source without
// a backend.
std::set<std::string> filterSupportedPlatformSystemRoles(const std::vector<std::string>& keys) {
  std::set<std::string> supported;
  for (const std::string& key : keys) {
    // Inserts the literal rather than the key, so " platform_owner " and "platform_owner" end up
    // as one entry.
    if (kit::text::trim(key) == "platform_owner") supported.insert("platform_owner");
  }
  return supported;
}

kit::Future<std::set<std::string>> UnconfiguredPlatformSystemRoleSource::fetchForProfile(const ProfileId&) {
  return kit::Future<std::set<std::string>>::ready({});
}

SupabasePlatformSystemRoleSource::SupabasePlatformSystemRoleSource(
    std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<std::set<std::string>> SupabasePlatformSystemRoleSource::fetchForProfile(
    const ProfileId& profileId) {
  const std::string id = profileId.value();  // copied: the caller's id need not outlive the first await
  // The coroutine holds its own share of the client, which keeps it alive if this source is
  // destroyed while the query is pending.
  auto client = client_;
  kit::backend::QueryResult result = co_await client->from("platform_system_role_assignments")
                                         .select("role_key")
                                         .eq("profile_id", id)
                                         .execute();
  std::vector<std::string> keys;
  if (result.data.isArray()) {
    for (const kit::Json& row : result.data.elements()) {
      const kit::Json* it = row.find("role_key");
      keys.push_back(it != nullptr && it->isString() ? std::string(kit::text::trim(it->asString())) : "");
    }
  }
  co_return filterSupportedPlatformSystemRoles(keys);
}

const kit::Provider<std::shared_ptr<PlatformSystemRoleSource>> platformSystemRoleSourceProvider =
    kit::Provider<std::shared_ptr<PlatformSystemRoleSource>>(
        [](kit::Ref&) -> std::shared_ptr<PlatformSystemRoleSource> {
          return std::make_shared<UnconfiguredPlatformSystemRoleSource>();
        })
        .named("platformSystemRoleSourceProvider");

}  // namespace talvaris
