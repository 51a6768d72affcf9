/*
 * Builds the card, record, history and page replies as JSON with fixed ids and times, so a test
 * states just the values it is about. The card and the rows take their customer and organization
 * from the same two constants, which keeps them consistent with each other. Rows are built first
 * and then handed to the page function, which wraps them with the paging fields.
 */
#include "src/modules/customers/testing/customer_card_fixtures.h"

namespace talvaris::customers::testing {

using kit::Json;

// `revision` lands in the nested customer object, not at the top level. The four flags describe a
// reader who may manage and archive the customer but not edit the party.
Json customerCardJson(std::int64_t revision) {
  return Json{{"schemaVersion", 1},
              {"customer", Json{{"id", kCardCustomer},
                                {"service_company_id", kCardOrg},
                                {"party_id", talvaris::testing::kPartyA},
                                {"revision", revision},
                                {"name", "Serwis Północ sp. z o.o."},
                                {"nip", "5260250274"},
                                {"email", "biuro@polnoc.example"},
                                {"phone", Json()},
                                {"address", "ul. Portowa 4, 80-001 Gdańsk"},
                                {"local_alias", "Północ"},
                                {"created_at", "2025-01-10T08:00:00Z"},
                                {"updated_at", "2025-03-02T09:15:30Z"},
                                {"archived_at", Json()}}},
              {"party", talvaris::testing::partyJson()},
              {"canManage", true},
              {"canArchive", true},
              {"canEditParty", false},
              {"readOnly", false}};
}

// Only `id` and `kind` vary: an "address" row still carries a name and an email under `fields`,
// and the row's revision stays 2 whatever the card's is.
Json customerRecordRowJson(const std::string& id, const std::string& kind) {
  return Json{{"id", id},
              {"customer_id", kCardCustomer},
              {"organization_id", kCardOrg},
              {"record_kind", kind},
              {"revision", 2},
              {"is_primary", true},
              {"fields", Json{{"name", "Anna Nowak"}, {"email", "anna@polnoc.example"}}},
              {"created_at", "2025-02-01T10:00:00Z"},
              {"updated_at", "2025-02-03T10:00:00Z"},
              {"created_by", "p-1"}};
}

// The parameters run after, then before, while the fields are written the other way round. Both
// are Json, so swapped arguments still compile.
Json customerHistoryRowJson(const std::string& recordId, Json after, Json before) {
  return Json{{"record_id", recordId},
              {"customer_id", kCardCustomer},
              {"organization_id", kCardOrg},
              {"record_kind", "relationship"},
              {"recorded_at", "2025-02-04T11:00:00Z"},
              {"actor_id", Json()},
              {"before_record", std::move(before)},
              {"after_record", std::move(after)}};
}

// Paging values are passed through unchecked: with `hasMore` true, the caller also supplies the
// cursor that the next request should use.
Json customerRecordsPageJson(std::vector<Json> rows, bool hasMore, Json nextId, Json nextHistoryId) {
  return Json{{"records", Json::array(std::move(rows))},
              {"hasMore", hasMore},
              {"nextId", std::move(nextId)},
              {"nextHistoryId", std::move(nextHistoryId)}};
}

}  // namespace talvaris::customers::testing
