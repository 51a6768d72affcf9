// Customer: one customer relationship of one organization, as the customers workspace and the forms read it.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::customers {

struct Customer {
  CustomerId id;
  OrganizationId serviceCompanyId;  // the owning organization
  std::string name;
  std::optional<std::string> nip;  // tax id as stored
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> address;
  kit::DateTime updatedAt;
};

}  // namespace talvaris::customers
