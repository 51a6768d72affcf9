// The shape check of a customer party candidate reply: a JSON array of at most 30 objects, in the
// reply's order (each is then read as a party projection).
//
//   for (const kit::Json& item : talvaris::customerPartyCandidateItems(reply)) parse(item);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris {

inline constexpr std::size_t kMaxCustomerPartyCandidates = 30;

// kit::FormatError "Invalid customer candidate response" or "Invalid customer candidate".
std::vector<kit::Json> customerPartyCandidateItems(const kit::Json& reply);

// The parameters of find_my_customer_party_candidates; `kind` is "person" or "organization".
kit::Json customerPartyCandidateParams(const std::string& query, const std::string& organizationId,
                                       const std::string& kind, const std::optional<std::string>& afterId);

}  // namespace talvaris
