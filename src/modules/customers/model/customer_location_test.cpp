// CustomerLocation::displayAddress: the formatted components win over the older one-line address.
#include "src/modules/customers/model/customer_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvaris::customers {
namespace {

// One row: `components` goes through PostalAddress::fromComponents, `address` is the fallback
// line, and `expected` is nullopt where there is nothing to show.
struct DisplayAddressCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> components;
  std::optional<std::string> address;
  std::optional<std::string> expected;
};

TEST(CustomerLocationDisplayAddress, ComponentsElseTheOneLineAddress) {
  // The two rows with an empty component list also need fromComponents to return no value for it:
  // an address that is present but blank would keep displayAddress from reaching the line.
  const std::vector<DisplayAddressCase> cases = {
      {"components only",
       {{"street", "Długa"}, {"buildingNumber", "5"}, {"city", "Łódź"}},
       std::nullopt,
       "Długa 5, Łódź"},
      {"components win over the line",
       {{"postalCode", "00-001"}, {"city", "Warszawa"}},
       "ul. Stara 1",
       "00-001 Warszawa"},
      {"no components: the line", {}, "ul. Stara 1", "ul. Stara 1"},
      {"neither", {}, std::nullopt, std::nullopt},
  };
  for (const DisplayAddressCase& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerLocation location{.id = CustomerLocationId::require("l-1"),
                              .customerId = CustomerId::require("c-1")};
    location.addressComponents = PostalAddress::fromComponents(c.components);
    location.address = c.address;
    // Whole optionals are compared, so "neither" passes on nullopt and would fail on an empty
    // string.
    EXPECT_EQ(location.displayAddress(), c.expected);
  }
}

}  // namespace
}  // namespace talvaris::customers
