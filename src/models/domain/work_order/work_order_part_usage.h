// WorkOrderPartUsage: a stock part used on a work order, with the quantity and its unit cost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace talvaris {

struct WorkOrderPartUsage {
  std::string id;
  std::string workOrderId;
  std::string partId;
  std::optional<std::string> partName;
  std::int64_t quantity = 0;
  double unitCost = 0;
  std::optional<std::string> notes;
};

}  // namespace talvaris
