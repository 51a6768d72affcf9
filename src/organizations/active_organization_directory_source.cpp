// The directory RPC and its strict row reader.
#include "src/organizations/active_organization_directory_source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/uuid.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/core/json_type_name.h"

namespace talvaris {

namespace {

constexpr const char* kRpc = "get_my_active_organization_directory_v2";
constexpr std::array<std::string_view, 5> kColumns = {
    "organization_id", "organization_name", "organization_access_state", "logo_asset_id", "logo_version"};

const kit::Json* directoryMember(const kit::Json& row, const char* key) {
  auto it = row.find(key);
  return it == row.end() ? nullptr : &*it;
}

[[noreturn]] void failDirectoryRow(const std::string& message) {
  throw kit::FormatError(std::string(kRpc) + message);
}

std::string requiredTrimmedText(const kit::Json& row, const char* column, const char* blankMessage) {
  const kit::Json* value = directoryMember(row, column);
  if (!value || !value->is_string()) {
    failDirectoryRow(std::string(".") + column + " musi być String, otrzymano: " + jsonTypeName(value));
  }
  std::string trimmed(kit::text::trim(value->get<std::string>()));
  if (trimmed.empty()) failDirectoryRow(std::string(".") + column + blankMessage);
  return trimmed;
}

}  // namespace

OrganizationPublicIdentity organizationPublicIdentityFromDirectoryRow(const kit::Json& row) {
  if (!row.is_object()) failDirectoryRow(" musi zwrócić listę obiektów, otrzymano: " + jsonTypeName(&row));
  std::string unexpected;
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (std::find(kColumns.begin(), kColumns.end(), it.key()) != kColumns.end()) continue;
    unexpected += (unexpected.empty() ? "" : ", ") + it.key();
  }
  if (!unexpected.empty()) failDirectoryRow(" zwróciło nieoczekiwane kolumny: " + unexpected);

  OrganizationPublicIdentity identity;
  identity.organizationId = requiredTrimmedText(row, "organization_id", " nie może być pusty");
  identity.organizationName = requiredTrimmedText(row, "organization_name", " nie może być pusta");
  const kit::Json* access = directoryMember(row, "organization_access_state");
  if (access && *access == "available") {
    identity.isAvailable = true;
  } else if (!access || *access != "unavailable") {
    throw kit::FormatError("Invalid organization access state");
  }
  const kit::Json* asset = directoryMember(row, "logo_asset_id");
  const kit::Json* version = directoryMember(row, "logo_version");
  const bool validAsset =
      asset && (asset->is_null() || (asset->is_string() && kit::isUuid(asset->get<std::string>())));
  const bool validVersion =
      version && version->is_number_integer() &&
      (version->is_number_unsigned()
           ? version->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())
           : version->get<std::int64_t>() >= 0);
  if (!validAsset || !validVersion) throw kit::FormatError("Invalid organization logo reference");
  identity.logoVersion = version->get<std::int64_t>();
  if (!asset->is_null()) {
    if (identity.logoVersion < 1) throw kit::FormatError("Invalid organization logo reference");
    identity.logo = OrganizationLogoReference{asset->get<std::string>(), identity.logoVersion};
  }
  return identity;
}

std::vector<OrganizationPublicIdentity> parseActiveOrganizationDirectory(const kit::Json& reply) {
  if (!reply.is_array()) failDirectoryRow(" musi zwrócić listę, otrzymano: " + jsonTypeName(&reply));
  std::vector<OrganizationPublicIdentity> rows;
  rows.reserve(reply.size());
  for (const kit::Json& row : reply) rows.push_back(organizationPublicIdentityFromDirectoryRow(row));
  return rows;
}

kit::Future<std::vector<OrganizationPublicIdentity>>
SupabaseActiveOrganizationDirectorySource::fetchForCurrentAccount() {
  auto client = client_;
  kit::Json reply = co_await client->rpc(kRpc);
  co_return parseActiveOrganizationDirectory(reply);
}

const kit::Provider<std::shared_ptr<ActiveOrganizationDirectorySource>>
    activeOrganizationDirectorySourceProvider =
        kit::Provider<std::shared_ptr<ActiveOrganizationDirectorySource>>(
            [](kit::Ref& ref) -> std::shared_ptr<ActiveOrganizationDirectorySource> {
              return std::make_shared<SupabaseActiveOrganizationDirectorySource>(
                  ref.read(backendClientProvider));
            })
            .named("activeOrganizationDirectorySourceProvider");

}  // namespace talvaris
