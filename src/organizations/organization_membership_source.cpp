// Reads and checks `organization_memberships` rows.
#include "src/organizations/organization_membership_source.h"

#include <utility>

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/core/json_type_name.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/read_failure.h"
#include "src/platform/membership_role.h"

namespace talvaris {

namespace {

// Loads a profile's memberships and turns each row into a checked value. fetchForProfile runs the
// query and passes the rows to organizationMembershipFromRow, which throws a ReadFailure at the
// first broken rule. One bad row therefore fails the whole read, and callers get no partial list.
constexpr const char* kPrefix = "organization_memberships.";

// The reply's refusal; `detail` (what broke, after the table's name) goes to the logs.
[[noreturn]] void failMembershipRow(const std::string& detail) {
  // Never returns, which is what lets the checks below dereference a pointer or optional right
  // after a failed test has called this.
  throw ReadFailure("membershipsReplyInvalid", kPrefix + detail);
}

}  // namespace

// Checks presence and type before content for each column, then the rule that ties role and
// customer together. The input row is left unchanged.
OrganizationMembership organizationMembershipFromRow(const kit::Json& row) {
  if (!row.isObject())
    throw ReadFailure("membershipsReplyInvalid",
                      "organization_memberships row must be a Map, got: " + jsonTypeName(&row));
  const kit::Json* company = row.find("service_company_id");
  if (!company || !company->isString())
    failMembershipRow("service_company_id must be a String, got: " + jsonTypeName(company));
  std::optional<OrganizationId> organizationId = OrganizationId::from(company->asString());
  if (!organizationId) failMembershipRow("service_company_id must not be blank");
  const kit::Json* roleValue = row.find("membership_role");
  if (!roleValue || !roleValue->isString())
    failMembershipRow("membership_role must be a String, got: " + jsonTypeName(roleValue));
  // Trimmed before the lookup, so a role with spaces around it is accepted and one made of spaces
  // is reported as blank.
  const std::string role(kit::text::trim(roleValue->asString()));
  if (role.empty()) failMembershipRow("membership_role must not be blank");
  const std::optional<MembershipRole> typedRole = membershipRoleFromWire(role);
  if (!typedRole) failMembershipRow("membership_role has an unsupported value: " + role);
  const kit::Json* active = row.find("is_active");
  if (!active || !active->isBool())
    failMembershipRow("is_active must be a bool, got: " + jsonTypeName(active));
  // A missing column and an explicit null both mean no customer; a blank string is an error.
  const kit::Json* customer = row.find("customer_id");
  std::optional<CustomerId> customerId;
  if (customer && !customer->isNull()) {
    if (!customer->isString())
      failMembershipRow("customer_id must be a String or null, got: " + jsonTypeName(customer));
    customerId = CustomerId::from(customer->asString());
    if (!customerId) failMembershipRow("customer_id must not be blank");
  }
  // customer_id is present exactly when the role is customer. Both directions are checked, so an
  // accessScope is never missing for a customer nor set for another role.
  const bool customerRole = *typedRole == MembershipRole::customer;
  if (customerRole && !customerId) failMembershipRow("customer_id is required for the role customer");
  if (!customerRole && customerId) failMembershipRow("customer_id must be null for the role " + role);
  // An inactive membership is returned too, with its flag, so callers have to look at it
  // themselves.
  OrganizationMembership membership{std::move(*organizationId), *typedRole, active->asBool(), std::nullopt};
  if (customerId) membership.accessScope = OrganizationAccessScope(*customerId);
  return membership;
}

SupabaseOrganizationMembershipSource::SupabaseOrganizationMembershipSource(
    std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<std::vector<OrganizationMembership>> SupabaseOrganizationMembershipSource::fetchForProfile(
    ProfileId profileId) {
  // The coroutine keeps its own shared pointer, so the client stays alive across the suspension
  // even if this source is destroyed meanwhile.
  auto client = client_;
  kit::backend::QueryResult result = co_await client->from("organization_memberships")
                                         .select("service_company_id,membership_role,is_active,customer_id")
                                         .eq("profile_id", profileId.value())
                                         .order("service_company_id")
                                         .execute();
  if (!result.data.isArray())
    throw ReadFailure("membershipsReplyInvalid", "organization_memberships must return a list");
  std::vector<OrganizationMembership> memberships;
  // An empty array gives an empty vector, not a failure. The order is the query's, by
  // service_company_id.
  for (const kit::Json& row : result.data.elements())
    memberships.push_back(organizationMembershipFromRow(row));
  co_return memberships;
}

const kit::Provider<std::shared_ptr<OrganizationMembershipSource>> organizationMembershipSourceProvider =
    kit::Provider<std::shared_ptr<OrganizationMembershipSource>>(
        [](kit::Ref& ref) -> std::shared_ptr<OrganizationMembershipSource> {
          return std::make_shared<SupabaseOrganizationMembershipSource>(ref.read(backendClientProvider));
        })
        .named("organizationMembershipSourceProvider");

}  // namespace talvaris
