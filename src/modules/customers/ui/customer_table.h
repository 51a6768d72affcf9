// CustomerTable: the customers page's table: name, tax identifier, phone, e-mail and the row actions
// (open the card, edit, archive or restore), rows built lazily so a long list costs the rows on screen.
// Tapping a row opens the card.
//
//   make<CustomerTable>(customers, false, CustomerTableActions{.openCard = open, .edit = edit});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/widget.h"
#include "src/modules/customers/model/customer.h"

namespace talvaris::customers {

struct CustomerTableActions {
  std::function<void(const Customer&)> openCard{};
  std::function<void(const Customer&)> edit{};     // none: no edit buttons (also for archived customers)
  std::function<void(const Customer&)> archive{};  // none: no archive or restore buttons
};

class CustomerTable final : public kit::ui::StatelessWidget {
 public:
  CustomerTable(std::vector<Customer> customers, bool showingArchived, CustomerTableActions actions);
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::shared_ptr<const std::vector<Customer>> customers;  // shared with the lazy rows
  const bool showingArchived;
  const CustomerTableActions actions;
  // What the rows show: other content gets a fresh table.
  const std::string contentKey;
};

}  // namespace talvaris::customers
