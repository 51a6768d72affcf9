// Test-only: valid JSON of the finance terms, overview and history and of the materials of the test
// organization's project 1.
//
//   kit::Json overview = talvaris::project_finance::testing::financeOverviewJson();  // complete, PLN net
//   kit::Json cable = talvaris::project_finance::testing::materialJson(3, "10", "4", "1");
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/modules/project_finance/model/project_finance_ids.h"
#include "src/modules/projects/testing/project_json.h"

namespace talvaris::project_finance::testing {

using projects::testing::kOrg;
using projects::testing::projectUuidOf;

// Builds valid JSON for the finance and material readers, all within one organization and project
// 1. Ids come from small numbers, so the text and typed forms of the same number agree across
// objects. financeOverviewJson is put together from the terms and cost builders with fixed sums,
// while materialJson works out its totals from the quantities it is given. Callers vary a value by
// argument or edit the returned object.
inline std::string projectOne() {
  return projectUuidOf(1);
}
// The same ids typed, as the readers give them.
inline OrganizationId financeOrg() {
  return OrganizationId::require(kOrg);
}
inline ProjectId projectIdOf(int n) {
  return ProjectId::require(projectUuidOf(n));
}
inline ProjectId projectOneId() {
  return projectIdOf(1);
}

// Terms of project 1: revision 0 gives empty terms.
inline kit::Json financeTermsJson(int revision = 3, const char* agreed = "1500000",
                                  const char* budget = "900000") {
  // Empty terms leave out the amounts, currency, basis and time altogether instead of setting them
  // to null. The agreed and budget arguments are ignored in this case.
  if (revision == 0)
    return kit::Json{
        {"schemaVersion", 1}, {"organizationId", kOrg}, {"projectId", projectOne()}, {"revision", 0}};
  // A null pointer for agreed or budget becomes JSON null, which is how a test leaves one amount
  // unset. Amounts are text in minor units: 1500000 is 15,000.00 PLN.
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", kOrg},
                   {"projectId", projectOne()},
                   {"revision", revision},
                   {"agreedAmountMinor", agreed ? kit::Json(agreed) : kit::Json(nullptr)},
                   {"costBudgetMinor", budget ? kit::Json(budget) : kit::Json(nullptr)},
                   {"currency", "PLN"},
                   {"amountBasis", "net"},
                   {"updatedAt", "2026-11-04T10:15:00Z"}};
}

// The amount and the entry count are text, not numbers. The default 250000 stands for 2,500.00.
inline kit::Json costTotalJson(const char* category = "material", const char* amount = "250000",
                               const char* basis = "net", const char* currency = "PLN") {
  return kit::Json{{"currency", currency},
                   {"category", category},
                   {"amountBasis", basis},
                   {"amountMinor", amount},
                   {"entryCount", "3"}};
}

// A complete overview: agreed 15,000.00, budget 9,000.00, known costs 4,000.00 (2,500 material and 1,500
// labour), all approved time priced.
inline kit::Json financeOverviewJson() {
  // The calculation holds literals that must fit the parts above it: 250000 + 150000 = 400000
  // known costs, 1500000 - 400000 = 1100000 profit and 900000 - 400000 = 500000 of budget left.
  // All 600 approved minutes are covered, so none are unpriced. Changing a default in
  // financeTermsJson or costTotalJson means changing these as well.
  return kit::Json{
      {"schemaVersion", 1},
      {"organizationId", kOrg},
      {"projectId", projectOne()},
      {"terms", financeTermsJson()},
      {"costs", kit::Json{{"state", "available"},
                          {"totals", kit::Json::array({costTotalJson(), costTotalJson("labour", "150000")})},
                          {"recordedCostsOnly", true}}},
      {"timeCoverage", kit::Json{{"schemaVersion", 1},
                                 {"state", "available"},
                                 {"organizationId", kOrg},
                                 {"projectId", projectOne()},
                                 {"approvedMinutes", "600"},
                                 {"coveredMinutes", "600"},
                                 {"unpricedMinutes", "0"},
                                 {"approvedEntryCount", "4"},
                                 {"unpricedEntryCount", "0"},
                                 {"recordedTimeOnly", true}}},
      {"calculation", kit::Json{{"recordedCostsOnly", true},
                                {"complete", true},
                                {"reasons", kit::Json::array()},
                                {"knownCostsMinor", "400000"},
                                {"profitMinor", "1100000"},
                                {"budgetRemainingMinor", "500000"}}}};
}

// A material or event id that differs by its last digits.
inline std::string materialUuidOf(int n) {
  char text[40];
  // The number fills the last group of the UUID, padded with zeros to 12 digits, so 7 ends in
  // 000000000007. The text is 36 characters plus the terminator and fits the buffer. Numbers must
  // not be negative, or a minus sign would land in the id.
  std::snprintf(text, sizeof text, "5c6d7e8f-9a0b-4c1d-8e2f-%012d", n);
  return text;
}
inline std::string eventUuidOf(int n) {
  char text[40];
  // The prefix differs from the material one, so event 1 and material 1 have different ids and a
  // mix-up of the two shows.
  std::snprintf(text, sizeof text, "6d7e8f9a-0b1c-4d2e-9f3a-%012d", n);
  return text;
}
inline ProjectMaterialId materialIdOf(int n) {
  return ProjectMaterialId::require(materialUuidOf(n));
}
inline ProjectMaterialEventId eventIdOf(int n) {
  return ProjectMaterialEventId::require(eventUuidOf(n));
}

// A material with its totals as the backend derives them (kg unless told).
inline kit::Json materialJson(int n, const std::string& required = "10", const std::string& delivered = "4",
                              const std::string& consumed = "1", const std::string& unit = "kg",
                              const std::string& source = "purchase", int revision = 3) {
  // Turns decimal text into whole millionths so that the sums are exact, which binary fractions
  // would not be. For 2.5 the fraction 5 is padded to 500000, giving 2500000. The text may have at
  // most six fraction digits, since the padding length is 6 minus their number, and must have no
  // minus sign.
  auto millionths = [](const std::string& q) {
    const std::size_t point = q.find('.');
    std::string whole = q.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : q.substr(point + 1);
    fraction.append(6 - fraction.size(), '0');
    return std::stoll(whole) * 1000000 + std::stoll(fraction);
  };
  // The way back from millionths to the shortest decimal text, without trailing zeros, as the
  // quantity readers refuse 10.0.
  auto text = [](long long m) {
    std::string out = std::to_string(m / 1000000);
    // Adding 1000000 and cutting the first digit keeps the leading zeros: 50000 becomes 1050000,
    // then 050000, and after trimming 05, so the result is 0.05.
    std::string fraction = std::to_string(1000000 + m % 1000000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? out : out + "." + fraction;
  };
  const long long r = millionths(required), d = millionths(delivered), c = millionths(consumed);
  // The defaults 10, 4 and 1 give 3 available, 6 short and no overrun. Shortage and overrun stop
  // at 0, but available does not, so consumed should not exceed delivered unless the caller edits
  // the result. The three quantities given are written unchanged, which lets a test pass in text
  // that the reader refuses.
  return kit::Json{{"schemaVersion", 1},
                   {"materialId", materialUuidOf(n)},
                   {"organizationId", kOrg},
                   {"projectId", projectOne()},
                   {"revision", revision},
                   {"name", "Kabel YDY " + std::to_string(n)},
                   {"specification", nullptr},
                   {"notes", nullptr},
                   {"unitKey", unit},
                   {"sourceKind", source},
                   {"requiredQuantity", required},
                   {"deliveredQuantity", delivered},
                   {"consumedQuantity", consumed},
                   {"availableQuantity", text(d - c)},
                   {"shortageQuantity", text(r > d ? r - d : 0)},
                   {"overrunQuantity", text(c > r ? c - r : 0)},
                   {"needOn", "2026-12-01"},
                   {"createdAt", "2026-11-01T08:00:00Z"},
                   {"updatedAt", "2026-11-02T09:30:00Z"},
                   {"archivedAt", nullptr}};
}

inline kit::Json materialEventJson(int n, int material, const std::string& quantity = "2",
                                   const std::string& kind = "delivery", int revision = 1) {
  // The reason follows the revision, as the reader demands: null at revision 1, text from revision
  // 2 on. The event and its material are numbered separately, so a test can attach event 1 to
  // material 2 to get a wrong parent.
  return kit::Json{{"schemaVersion", 1},
                   {"kind", kind},
                   {"eventId", eventUuidOf(n)},
                   {"materialId", materialUuidOf(material)},
                   {"organizationId", kOrg},
                   {"projectId", projectOne()},
                   {"revision", revision},
                   {"quantity", quantity},
                   {"correctionReason", revision > 1 ? kit::Json("Pomyłka w dostawie") : kit::Json(nullptr)},
                   {"notes", nullptr},
                   {"happenedOn", "2026-11-03"},
                   {"createdAt", "2026-11-03T08:00:00Z"},
                   {"updatedAt", "2026-11-03T08:00:00Z"}};
}

}  // namespace talvaris::project_finance::testing
