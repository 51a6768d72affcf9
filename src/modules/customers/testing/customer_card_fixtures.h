// Test-only replies of the customer card RPCs as the backend sends them.
//
//   kit::Json card = talvaris::customers::testing::customerCardJson();
//   kit::Json page = talvaris::customers::testing::customerRecordsPageJson({contactRowJson("r-1")});
#pragma once

#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::customers::testing {

inline constexpr const char* kCardOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kCardOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";
inline constexpr const char* kCardCustomer = "c0ffee00-0000-4000-8000-000000000001";

// A card of kCardCustomer in kCardOrg bound to kPartyA at revision 3, managed by the reader.
kit::Json customerCardJson(std::int64_t revision = 4);
// A contact, address or activity row of the customer.
kit::Json customerRecordRowJson(const std::string& id, const std::string& kind = "contact");
// A history row: the after state (or null) and the before state (or null).
kit::Json customerHistoryRowJson(const std::string& recordId, kit::Json after, kit::Json before);
kit::Json customerRecordsPageJson(std::vector<kit::Json> rows, bool hasMore = false,
                                  kit::Json nextId = nullptr, kit::Json nextHistoryId = nullptr);

}  // namespace talvaris::customers::testing
