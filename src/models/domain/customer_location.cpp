// The one-line address of a customer location.
#include "src/models/domain/customer_location.h"

namespace talvaris {

std::optional<std::string> CustomerLocation::displayAddress() const {
  if (addressComponents) return addressComponents->format();
  return address;
}

}  // namespace talvaris
