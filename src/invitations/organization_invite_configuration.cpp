// The invite dialog's configuration over the backend.
#include "src/invitations/organization_invite_configuration.h"

#include "kit/backend/client.h"
#include "kit/json/document.h"
#include "src/core/backend_client_provider.h"
#include "src/organizations/organization_enabled_module_keys_source.h"

namespace talvaris {

namespace {

// Collects what the invite dialog offers for one organization: the configured module keys, the
// enabled ones and the customers. The three reads run one after another, and since nothing catches
// an error, the first that fails ends the fetch without a partial configuration. Customer rows go
// through a forgiving parser that uses this helper to turn ids and names of any JSON type into
// text. The provider builds the source on the shared backend client.
std::string asText(const kit::Json& value) {
  if (value.isString()) return std::string(value.asString());
  if (value.isNull()) return {};
  return kit::json::compact(value);
}

}  // namespace

// Odd data shortens the list instead of failing it: a reply that is no array gives no options, and
// a row that is no object or has no usable id is skipped. A numeric id 42 becomes "42". The email
// is set only from text, so null leaves it unset.
std::vector<OrganizationInviteCustomerOption> parseOrganizationInviteCustomers(const kit::Json& rows) {
  std::vector<OrganizationInviteCustomerOption> options;
  if (!rows.isArray()) return options;
  for (const kit::Json& row : rows.elements()) {
    if (!row.isObject()) continue;
    std::optional<CustomerId> id = CustomerId::from(asText(row["id"]));
    if (!id) continue;
    OrganizationInviteCustomerOption option{.id = std::move(*id), .name = asText(row["name"])};
    if (row["email"].isString()) option.email = std::string(row["email"].asString());
    options.push_back(std::move(option));
  }
  return options;
}

kit::Future<OrganizationInviteConfiguration> SupabaseOrganizationInviteConfigurationSource::fetch(
    OrganizationId organization) {
  // A copy held by the coroutine keeps the client alive across the awaits, even if the source is
  // destroyed meanwhile. The organization is taken by value for the same reason.
  std::shared_ptr<kit::backend::Client> client = client_;
  OrganizationInviteConfiguration configuration;
  const SupabaseOrganizationEnabledModuleKeysSource configured(
      client, "get_my_configured_module_keys_for_organization");
  const OrderedTextSet configuredKeys = co_await configured.fetchForOrganization(organization);
  configuration.configuredModuleKeys.insert(configuredKeys.begin(), configuredKeys.end());
  const SupabaseOrganizationEnabledModuleKeysSource enabled(client,
                                                            "get_my_enabled_module_keys_for_organization");
  const OrderedTextSet enabledKeys = co_await enabled.fetchForOrganization(organization);
  configuration.enabledModuleKeys.insert(enabledKeys.begin(), enabledKeys.end());
  kit::backend::OrderOptions order{.ascending = false, .nullsFirst = false};
  kit::backend::FilterBuilder query = client->from("customers").select("id, name, email", {});
  query.eq("service_company_id", kit::Json(organization.value())).isNull("archived_at").order("name", order);
  kit::Future<kit::backend::QueryResult> read = query.execute();
  kit::backend::QueryResult customers = co_await read;
  configuration.customers = parseOrganizationInviteCustomers(customers.data);
  co_return configuration;
}

const kit::Provider<std::shared_ptr<OrganizationInviteConfigurationSource>>
    organizationInviteConfigurationSourceProvider =
        kit::Provider<std::shared_ptr<OrganizationInviteConfigurationSource>>(
            [](kit::Ref& ref) -> std::shared_ptr<OrganizationInviteConfigurationSource> {
              return std::make_shared<SupabaseOrganizationInviteConfigurationSource>(
                  ref.read(backendClientProvider));
            })
            .named("organizationInviteConfigurationSourceProvider");

}  // namespace talvaris
