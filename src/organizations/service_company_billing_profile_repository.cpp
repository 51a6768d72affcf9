// ServiceCompanyBillingProfileRepository over its read and upsert RPCs.
#include "src/organizations/service_company_billing_profile_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/postal_address_rows.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/shared/values/postal_address.h"

namespace talvaris {
namespace {

// Reads and saves one billing profile through two RPCs. Both methods build named parameters, await
// the client, require a list, settle the empty case in their own way and pass the reply to
// profileOfOrganization. That function has the first element parsed here and then compares its
// organization with the requested one, so a row of another organization does not reach the caller.
// The row's two timestamps are validated although the profile does not keep them, so a reply
// without updated_at fails.
ServiceCompanyBillingProfile billingProfileFromRow(const kit::Json& row, std::string_view context) {
  kit::json::asObject(row, context);
  ServiceCompanyBillingProfile profile{.serviceCompanyId =
                                           rowId<OrganizationId>(row, "service_company_id", context)};
  profile.legalName = rowText(row, "legal_name", context);
  profile.taxNumber = rowOptionalText(row, "tax_number", context);
  profile.billingEmail = rowOptionalText(row, "billing_email", context);
  profile.billingPhone = rowOptionalText(row, "billing_phone", context);
  profile.addressLine1 = rowOptionalText(row, "address_line_1", context);
  profile.addressComponents = rowPostalAddress(row, "address_components", context);
  profile.addressLine2 = rowOptionalText(row, "address_line_2", context);
  profile.postalCode = rowOptionalText(row, "postal_code", context);
  profile.city = rowOptionalText(row, "city", context);
  profile.countryCode = rowText(row, "country_code", context);
  profile.contactName = rowOptionalText(row, "contact_name", context);
  validateDateTime(row, "created_at", context);
  validateDateTime(row, "updated_at", context);
  return profile;
}

ServiceCompanyBillingProfile profileOfOrganization(const kit::Json& reply, const std::string& rpc,
                                                   const OrganizationId& organizationId) {
  // The caller must have ruled out an empty list, as element 0 is taken without a check. The
  // context starts the parse errors, for example "get_organization_billing_profile[0]: updated_at
  // is required".
  ServiceCompanyBillingProfile profile = billingProfileFromRow(reply[0], rpc + "[0]");
  if (profile.serviceCompanyId != organizationId) {
    throw kit::StateError("Billing profile organization does not match the requested organization.");
  }
  return profile;
}

}  // namespace

kit::Future<std::optional<ServiceCompanyBillingProfile>>
ServiceCompanyBillingProfileRepository::getForOrganization(OrganizationId organizationId) const {
  // The copy lives in the coroutine's frame and keeps the client alive across the await, even if
  // the repository is destroyed meanwhile.
  auto client = client_;
  const std::string rpc = "get_organization_billing_profile";
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  const kit::Json reply = co_await client->rpc(rpc, params.build());
  kit::json::asArray(reply, rpc);
  // No row is a normal answer here, unlike after a save.
  if (reply.empty()) co_return std::nullopt;
  co_return profileOfOrganization(reply, rpc, organizationId);
}

kit::Future<ServiceCompanyBillingProfile> ServiceCompanyBillingProfileRepository::saveForOrganization(
    BillingProfileSave save) const {
  auto client = client_;
  const OrganizationId organizationId = save.organizationId;
  const std::string rpc = "upsert_organization_billing_profile_v2";
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("legal_name_input", save.legalName);
  // A missing postal address goes out as an empty object, whereas the missing optional texts below
  // go out as null.
  params.set("address_components_input",
             save.postalAddress ? save.postalAddress->toJson() : kit::Json::object());
  params.set("tax_number_input", textOrNull(save.taxNumber));
  params.set("billing_email_input", textOrNull(save.billingEmail));
  params.set("billing_phone_input", textOrNull(save.billingPhone));
  params.set("address_line_1_input", textOrNull(save.addressLine1));
  params.set("address_line_2_input", textOrNull(save.addressLine2));
  params.set("postal_code_input", textOrNull(save.postalCode));
  params.set("city_input", textOrNull(save.city));
  params.set("country_code_input", save.countryCode);
  params.set("contact_name_input", textOrNull(save.contactName));
  const kit::Json reply = co_await client->rpc(rpc, params.build());
  kit::json::asArray(reply, rpc);
  // A save has to hand back the stored row, so an empty list counts as a failure and not as "no
  // profile".
  if (reply.empty()) throw kit::StateError("Billing profile save returned no row.");
  co_return profileOfOrganization(reply, rpc, organizationId);
}

}  // namespace talvaris
