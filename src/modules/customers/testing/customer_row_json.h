// A customer's row as the backend sends it, for the tests of the stores and screens that read customers:
// the columns a test varies are named, the rest hold a customer of organization "o1" without contact data.
//
//   kit::Json row = talvaris::customers::testing::customerRowJson({.id = "c-1", .name = "Mleczarnia"});
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris::customers::testing {

struct CustomerRow {
  std::string id;
  std::string organization = "o1";
  std::string name = "Mleczarnia";
  kit::Json email = nullptr;
  std::string createdAt = "2026-01-01T00:00:00Z";
  std::string updatedAt = "2026-01-01T00:00:00Z";
  kit::Json archivedAt = nullptr;
  bool archivedColumn = true;  // false: a reply without archived_at
};

inline kit::Json customerRowJson(const CustomerRow& customer) {
  kit::JsonObjectBuilder row(kit::Json{{"id", customer.id},
                                       {"service_company_id", customer.organization},
                                       {"name", customer.name},
                                       {"nip", nullptr},
                                       {"email", customer.email},
                                       {"phone", nullptr},
                                       {"address", nullptr},
                                       {"created_at", customer.createdAt},
                                       {"updated_at", customer.updatedAt}});
  if (customer.archivedColumn) row.set("archived_at", customer.archivedAt);
  return row.build();
}

}  // namespace talvaris::customers::testing
