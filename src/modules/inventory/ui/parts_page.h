// The first inventory tab: the organization's own parts with their search, the add flow (source dialog,
// then the part form) and the parts table with its edit and delete actions.
#pragma once

#include <map>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/inventory/model/part.h"

namespace talvaris::inventory {

// Stock 0 in the error colour, at or below the minimum in orange (both bold), else plain.
enum class StockLevelTone { plain, low, empty };
StockLevelTone stockLevelTone(const Part& part);

class PartsTable final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The parts screen of the first tab (the hub is talvaris::inventory::InventoryPage).
class PartsInventoryPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The category and supplier texts of a row: the catalogue category text first, then the category's
// name, else "-"; the supplier's name, else "-".
std::string partCategoryText(const Part& part, const std::map<std::string, std::string>& categoryNames);
std::string partSupplierText(const Part& part, const std::map<std::string, std::string>& supplierNames);

}  // namespace talvaris::inventory
