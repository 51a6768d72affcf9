// The customers the table benchmarks show: `count` of them, with a tax number, phone and e-mail on most.
#pragma once

#include <string>
#include <vector>

#include "src/modules/customers/model/customer.h"

namespace talvaris::bench {

inline std::vector<talvaris::customers::Customer> demoCustomers(int count) {
  std::vector<talvaris::customers::Customer> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::customers::Customer c{.id = talvaris::CustomerId::require("customer-" + std::to_string(i)),
                                    .serviceCompanyId = talvaris::OrganizationId::require("org-1")};
    c.name = (i % 2 == 0 ? "Mleczarnia " : "Piekarnia ") + std::to_string(i);
    if (i % 3 != 0) c.nip = std::to_string(8340000000LL + i);
    if (i % 4 != 0) c.phone = "+48 46 830 " + std::to_string(1000 + i % 9000);
    c.email = "biuro" + std::to_string(i) + "@example.pl";
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace talvaris::bench
