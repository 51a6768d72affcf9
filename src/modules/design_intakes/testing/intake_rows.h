// Intake and reply rows as the backend answers them, for the module's tests.
//
//   kit::Json row = intakeRow("i-1", {{"companyName", "Windy"}, {"path", "individual"}});
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::design_intakes::testing {

// A complete camelCase intake row with `changes` set over it (a null value keeps the key as null).
inline kit::Json intakeRow(const std::string& id,
                           std::vector<std::pair<std::string, kit::Json>> changes = {}) {
  kit::JsonObjectBuilder row(kit::Json{{"id", id},
                                       {"path", "subscription_match"},
                                       {"status", "new"},
                                       {"industry", "Serwis dźwigów"},
                                       {"teamSize", "6-20"},
                                       {"importantProcesses", "Przeglądy"},
                                       {"organizeNeeds", "Zlecenia"},
                                       {"currentTools", nullptr},
                                       {"missingFunctions", nullptr},
                                       {"budgetNote", nullptr},
                                       {"timelineNote", nullptr},
                                       {"contactName", "Anna Nowak"},
                                       {"contactEmail", "anna@firma.example"},
                                       {"companyName", "Firma " + id},
                                       {"organizationId", nullptr},
                                       {"availableModulesNote", nullptr},
                                       {"subscriptionGrowthNote", nullptr},
                                       {"individualScopeNote", nullptr},
                                       {"createdAt", "2025-03-05T10:00:00Z"}});
  for (auto& [key, value] : changes) row.set(key, std::move(value));
  return row.build();
}

inline kit::Json replyRow(const std::string& id, const std::string& state,
                          const std::string& body = "Dzień dobry") {
  return kit::Json{{"id", id}, {"body", body}, {"state", state}, {"createdAt", "2025-03-06T09:00:00Z"}};
}

}  // namespace talvaris::design_intakes::testing
