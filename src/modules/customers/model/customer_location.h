// CustomerLocation: one site of one customer; updatedAt is the version an update compares.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::customers {

struct CustomerLocation {
  CustomerLocationId id;
  CustomerId customerId;
  std::string name;
  std::optional<std::string> address;  // the free-text, one-line address
  std::optional<PostalAddress> addressComponents;
  std::optional<std::string> contactPerson;
  std::optional<std::string> contactPhone;
  std::optional<std::string> notes;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;

  // The one line shown for the site: the formatted components when there are any, else `address`.
  std::optional<std::string> displayAddress() const;
};

}  // namespace talvaris::customers
