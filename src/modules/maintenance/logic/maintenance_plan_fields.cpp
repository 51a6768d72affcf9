// The plan form's values and a new plan's first due date.
#include "src/modules/maintenance/logic/maintenance_plan_fields.h"

#include "kit/text/trim.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::maintenance {

namespace {

// Normalizes the plan form's input once, on construction, so that later readers get cleaned texts,
// and works out the due date a new plan starts with.
std::string trimmed(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// None and blank text end up as the same none: "  " gives none, " a " gives "a".
std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string t = trimmed(*text);
  if (t.empty()) return std::nullopt;
  return t;
}

}  // namespace

// A title of blanks becomes an empty string, not none, and intervalDays is kept as given, zero
// included.
MaintenancePlanEditableFields::MaintenancePlanEditableFields(const std::string& title,
                                                             const std::optional<std::string>& description,
                                                             const std::optional<std::string>& instructions,
                                                             std::int64_t intervalDays,
                                                             kit::DateTime nextDueDate)
    : title(trimmed(title)),
      description(trimmedOrNone(description)),
      instructions(trimmedOrNone(instructions)),
      intervalDays(intervalDays),
      nextDueDate(nextDueDate) {}

// Counts calendar days, not 90 times 24 hours: any time on 1 October gives 30 December, 00:00.
kit::DateTime newMaintenancePlanDueDate(const kit::DateTime& now) {
  return localMidnightAfterDays(now, 90);
}

}  // namespace talvaris::maintenance
