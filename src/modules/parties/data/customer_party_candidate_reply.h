// The customer party candidate reply: a JSON array of at most 30 objects, in the reply's order, each read
// as a party projection; and the call's parameters.
//
//   std::vector<talvaris::PartyProjection> page = talvaris::parties::parseCustomerPartyCandidates(reply);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

inline constexpr std::size_t kMaxCustomerPartyCandidates = 30;

// kit::FormatError "Invalid customer candidate response" or "Invalid customer candidate".
std::vector<kit::Json> customerPartyCandidateItems(const kit::Json& reply);

// The items read with PartyProjection::fromJson, whose format errors pass as they are.
std::vector<PartyProjection> parseCustomerPartyCandidates(const kit::Json& reply);

// The parameters of find_my_customer_party_candidates; `kind` is "person" or "organization".
kit::Json customerPartyCandidateParams(const std::string& query, const OrganizationId& organizationId,
                                       const std::string& kind, const std::optional<std::string>& afterId);

}  // namespace talvaris::parties
