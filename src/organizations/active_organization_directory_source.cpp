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
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/backend_client_provider.h"
#include "src/core/json_type_name.h"
#include "src/core/read_failure.h"

namespace talvaris {

namespace {

// Also opens each refusal's detail, for instance the RPC name followed by ".organization_name must
// not be blank".
constexpr const char* kRpc = "get_my_active_organization_directory_v2";
// The full set of columns a row may have. A reply with one more column is refused until its name
// is added here.
constexpr std::array<std::string_view, 5> kColumns = {
    "organization_id", "organization_name", "organization_access_state", "logo_asset_id", "logo_version"};

// The reply's refusal; `detail` (what broke, after the RPC's name) goes to the logs.
[[noreturn]] void failDirectoryRow(const std::string& detail) {
  // The detail brings its own separator: a dot before a column name, a space before a remark on
  // the whole row or reply.
  throw ReadFailure("directoryReplyInvalid", std::string(kRpc) + detail);
}

// A text column's refusal: a value that is not text is named by its kind, a blank text as blank.
kit::json::Refuse refuseDirectoryText(const kit::Json& row) {
  // The returned function refers to the row without copying it, so it must not outlive the row.
  // Here it is used only within the call that reads the column.
  return [&row](std::string_view column, kit::json::Broken rule) {
    if (rule == kit::json::Broken::blank) failDirectoryRow("." + std::string(column) + " must not be blank");
    failDirectoryRow("." + std::string(column) + " must be a String, got: " + jsonTypeName(row.find(column)));
  };
}

}  // namespace

// Checks the shape first, then stray columns, then the values, and throws at the first stage that
// fails. No partly filled identity is ever returned.
OrganizationPublicIdentity organizationPublicIdentityFromDirectoryRow(const kit::Json& row) {
  if (!row.isObject()) failDirectoryRow(" must return a list of objects, got: " + jsonTypeName(&row));
  std::string unexpected;
  for (const kit::JsonMember& column : row.members()) {
    if (std::find(kColumns.begin(), kColumns.end(), column.key) != kColumns.end()) continue;
    // Collects the stray names, so one failure lists them together, such as "a, b".
    unexpected += (unexpected.empty() ? "" : ", ") + std::string(column.key);
  }
  if (!unexpected.empty()) failDirectoryRow(" returned unexpected columns: " + unexpected);

  OrganizationPublicIdentity identity{
      .organizationId = rowId<OrganizationId>(row, "organization_id", refuseDirectoryText(row))};
  identity.organizationName = rowTrimmedText(row, "organization_name", refuseDirectoryText(row));
  const kit::Json* access = row.find("organization_access_state");
  if (access && *access == "available") {
    identity.isAvailable = true;
  } else if (!access || *access != "unavailable") {
    failDirectoryRow(".organization_access_state has an unknown value");
  }
  const kit::Json* asset = row.find("logo_asset_id");
  const kit::Json* version = row.find("logo_version");
  // A null pointer means the column is missing, which is refused, while a JSON null is a valid way
  // to say there is no logo.
  const bool validAsset =
      asset && (asset->isNull() || (asset->isString() && kit::isUuid(std::string(asset->asString()))));
  // The kind is tested before asInt(), so a fraction or a text is refused without being read as a
  // number.
  const bool validVersion = version && version->kind() == kit::Json::Kind::integer && version->asInt() >= 0;
  if (!validAsset || !validVersion) failDirectoryRow(" holds an invalid logo reference");
  identity.logoVersion = version->asInt();
  if (!asset->isNull()) {
    // Version 0 is accepted only without an asset: null with 0 passes and leaves the logo unset, a
    // UUID with 0 is refused, a UUID with 1 gives a reference.
    if (identity.logoVersion < 1) failDirectoryRow(" holds an invalid logo reference");
    // A UUID is never blank.
    identity.logo =
        OrganizationLogoReference{OrganizationLogoAssetId::require(asset->asString()), identity.logoVersion};
  }
  return identity;
}

// One bad row fails the whole reply, so callers never get a shortened list. An empty array gives
// an empty directory.
std::vector<OrganizationPublicIdentity> parseActiveOrganizationDirectory(const kit::Json& reply) {
  if (!reply.isArray()) failDirectoryRow(" must return a list, got: " + jsonTypeName(&reply));
  std::vector<OrganizationPublicIdentity> rows;
  rows.reserve(reply.size());
  for (const kit::Json& row : reply.elements())
    rows.push_back(organizationPublicIdentityFromDirectoryRow(row));
  return rows;
}

kit::Future<std::vector<OrganizationPublicIdentity>>
SupabaseActiveOrganizationDirectorySource::fetchForCurrentAccount() {
  // Copied into the coroutine frame, so nothing of this object is read once the call is waiting.
  auto client = client_;
  kit::Json reply = co_await client->rpc(kRpc);
  co_return parseActiveOrganizationDirectory(reply);
}

const kit::Provider<std::shared_ptr<ActiveOrganizationDirectorySource>>
    activeOrganizationDirectorySourceProvider =
        kit::Provider<std::shared_ptr<ActiveOrganizationDirectorySource>>(
            [](kit::Ref& ref) -> std::shared_ptr<ActiveOrganizationDirectorySource> {
              // The client is read once, when the source is created.
              return std::make_shared<SupabaseActiveOrganizationDirectorySource>(
                  ref.read(backendClientProvider));
            })
            .named("activeOrganizationDirectorySourceProvider");

}  // namespace talvaris
