// The industrial network directory over its two RPCs.
#include "src/modules/personal_account/data/industrial_network_directory.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/readers.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::personal_account {

namespace {

// Turns the raw reply into listings, all or nothing: one malformed row throws and the rows already
// read are lost with it. An empty array gives an empty list.
kit::Future<std::vector<IndustrialNetworkListing>> networkRows(kit::Future<kit::Json> call) {
  const kit::Json reply = co_await call;
  constexpr std::string_view context = "industrial network";
  kit::json::asArray(reply, context);
  std::vector<IndustrialNetworkListing> rows;
  for (const kit::Json& row : reply.elements()) {
    kit::json::asObject(row, context);
    // Category and name only have to be text and may be blank, but the organization id is trimmed
    // and must not be blank.
    rows.push_back({.category = kit::json::requiredText(row, "activity_category", context),
                    .name = kit::json::requiredText(row, "organization_name", context),
                    .organizationId = rowId<OrganizationId>(row, "organization_id", context)});
  }
  co_return rows;
}

// Awaits the call only to learn whether it failed; the reply's content is ignored.
kit::Future<void> networkListingSet(kit::Future<kit::Json> call) {
  try {
    const kit::Json reply = co_await call;
    (void)reply;
  } catch (const kit::backend::BackendError& error) {
    // Only code 55000 gets its own exception type. The bare throw passes every other backend error
    // on as it was, with its type and code intact.
    if (error.code() == "55000") throw IndustrialNetworkEnrollmentPending();
    throw;
  }
}

}  // namespace

SupabaseIndustrialNetworkDirectory::SupabaseIndustrialNetworkDirectory(
    std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<std::vector<IndustrialNetworkListing>> SupabaseIndustrialNetworkDirectory::list(
    std::optional<OrganizationId> afterOrganizationId) {
  kit::JsonObjectBuilder params;
  // With no cursor the parameter is still sent, as an explicit null.
  params.set("after_organization_id_input", idOrNull(afterOrganizationId));
  return networkRows(client_->rpc("list_industrial_network_organizations", params.build()));
}

kit::Future<void> SupabaseIndustrialNetworkDirectory::setListing(OrganizationId organizationId,
                                                                 std::optional<std::string> category) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // Null is how a withdrawal is sent, so the key must be present even without a category.
  params.set("activity_category_input", category ? kit::Json(*category) : kit::Json(nullptr));
  return networkListingSet(client_->rpc("set_industrial_network_listing", params.build()));
}

IndustrialNetworkListingPage industrialNetworkPage(std::vector<IndustrialNetworkListing> rows) {
  IndustrialNetworkListingPage page;
  // The extra row only signals that more follow. With 51 rows the last is erased first, so that
  // back() is then the 50th and its id becomes the cursor; reading back() before the erase would
  // skip row 51 on the next page. Exactly 50 rows leave the cursor empty.
  if (rows.size() > kIndustrialNetworkPageSize) {
    rows.erase(rows.begin() + kIndustrialNetworkPageSize, rows.end());
    page.nextCursor = rows.back().organizationId;
  }
  page.rows = std::move(rows);
  return page;
}

const kit::Provider<std::shared_ptr<IndustrialNetworkDirectory>> industrialNetworkDirectoryProvider =
    kit::Provider<std::shared_ptr<IndustrialNetworkDirectory>>([](kit::Ref& ref) {
      return std::shared_ptr<IndustrialNetworkDirectory>(
          std::make_shared<SupabaseIndustrialNetworkDirectory>(ref.watch(backendClientProvider)));
    }).named("industrialNetworkDirectoryProvider");

}  // namespace talvaris::personal_account
