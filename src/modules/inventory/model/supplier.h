// Supplier: one supplier of the platform's global catalogue; updatedAt is the version an update compares.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/modules/inventory/model/inventory_ids.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::inventory {

struct Supplier {
  SupplierId id;
  std::string name;
  std::optional<std::string> taxNumber;
  std::optional<std::string> contactPerson;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> address;  // one line of text
  std::optional<PostalAddress> addressComponents;
  std::optional<std::string> notes;
  std::optional<kit::DateTime> archivedAt;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;
};

// A supplier not yet stored: the details the form edits; the backend gives the id and the times.
struct NewSupplier {
  std::string name;
  std::optional<std::string> taxNumber;
  std::optional<std::string> contactPerson;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> address;  // one line of text
  std::optional<PostalAddress> addressComponents;
  std::optional<std::string> notes;
};

}  // namespace talvaris::inventory
