// The customer party candidate reply's shape and the call's parameters.
#include "src/modules/parties/data/customer_party_candidate_reply.h"

#include "kit/core/errors.h"

namespace talvaris::parties {

// Checks a candidate reply's shape before any item is read as a party, and builds the parameters
// of the call. The parser takes its items from the shape check, so one item that is not an object
// fails the whole page instead of shortening it.
std::vector<kit::Json> customerPartyCandidateItems(const kit::Json& reply) {
  // 30 items pass and 31 throw; an empty array gives an empty page.
  if (!reply.isArray() || reply.size() > kMaxCustomerPartyCandidates) {
    throw kit::FormatError("Invalid customer candidate response");
  }
  std::vector<kit::Json> items;
  for (const kit::Json& item : reply.elements()) {
    if (!item.isObject()) throw kit::FormatError("Invalid customer candidate");
    items.push_back(item);
  }
  return items;
}

std::vector<PartyProjection> parseCustomerPartyCandidates(const kit::Json& reply) {
  std::vector<PartyProjection> parties;
  for (const kit::Json& item : customerPartyCandidateItems(reply))
    parties.push_back(PartyProjection::fromJson(item));
  return parties;
}

kit::Json customerPartyCandidateParams(const std::string& query, const OrganizationId& organizationId,
                                       const std::string& kind, const std::optional<std::string>& afterId) {
  kit::JsonObjectBuilder params;
  params.set("query_input", query);
  params.set("organization_id_input", organizationId.value());
  params.set("kind_input", kind);
  // Without a cursor the parameter is still sent, as an explicit null.
  params.set("after_id_input", afterId ? kit::Json(*afterId) : kit::Json(nullptr));
  return params.build();
}

}  // namespace talvaris::parties
