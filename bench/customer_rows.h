// The customers the table benchmarks show: `count` of them, with a tax number, phone and e-mail on most;
// and the customers table over them in a Polish material app.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/table_frame.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/ui/customer_table.h"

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

inline kit::ui::WidgetPtr customersTableApp(std::vector<talvaris::customers::Customer> rows) {
  // The table widget itself (taking the list and keying its content) is made here.
  talvaris::customers::CustomerTableActions actions{.openCard = [](const talvaris::customers::Customer&) {},
                                                    .edit = [](const talvaris::customers::Customer&) {},
                                                    .archive = [](const talvaris::customers::Customer&) {}};
  kit::ui::WidgetPtr table =
      kit::ui::make<talvaris::customers::CustomerTable>(std::move(rows), false, std::move(actions));
  return inPolishMaterialApp(std::move(table));
}

}  // namespace talvaris::bench
