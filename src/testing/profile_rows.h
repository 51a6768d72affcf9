// The `profiles` row of the signed-in person of the session tests, Ala Nowak, as the backend sends it.
//
//   backend->setTable("profiles", kit::Json::array({talvaris::testing::alaProfileRow(userId)}));
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris::testing {

struct ProfileRowStamps {
  kit::Json organization = nullptr;  // service_company_id
  std::string createdAt = "2026-01-01T10:00:00+00:00";
  std::string updatedAt = "2026-01-01T10:00:00+00:00";
};

inline kit::Json alaProfileRow(const std::string& id, const ProfileRowStamps& stamps = {}) {
  return kit::Json{{"id", id},
                   {"first_name", "Ala"},
                   {"last_name", "Nowak"},
                   {"role", "member"},
                   {"service_company_id", stamps.organization},
                   {"customer_id", nullptr},
                   {"is_active", true},
                   {"created_at", stamps.createdAt},
                   {"updated_at", stamps.updatedAt}};
}

}  // namespace talvaris::testing
