// The one-line address of a customer location.
#include "src/modules/customers/model/customer_location.h"

namespace talvaris::customers {

std::optional<std::string> CustomerLocation::displayAddress() const {
  if (addressComponents) return addressComponents->format();
  return address;
}

}  // namespace talvaris::customers
