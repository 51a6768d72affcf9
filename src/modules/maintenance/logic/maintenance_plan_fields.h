// The plan form's values (texts trimmed, blank description and instructions none) and a new plan's first
// due date.
//
//   MaintenancePlanEditableFields fields(" Przegląd ", std::nullopt, "", 30, newMaintenancePlanDueDate(now));
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/time/date_time.h"

namespace talvaris::maintenance {

struct MaintenancePlanEditableFields {
  MaintenancePlanEditableFields(const std::string& title, const std::optional<std::string>& description,
                                const std::optional<std::string>& instructions, std::int64_t intervalDays,
                                kit::DateTime nextDueDate);
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> instructions;
  std::int64_t intervalDays;
  kit::DateTime nextDueDate;
  friend bool operator==(const MaintenancePlanEditableFields&,
                         const MaintenancePlanEditableFields&) = default;
};

// A new plan's first due date: local midnight 90 calendar days after today's local date.
kit::DateTime newMaintenancePlanDueDate(const kit::DateTime& now);

}  // namespace talvaris::maintenance
