// The catalogue's supplier filter and search: a chosen supplier applies only while the organization's list
// holds it, parts of other suppliers (or none) are left out, and the search also finds a supplier's name.
#include "src/modules/inventory/ui/catalog_parts_page.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvaris::inventory {
namespace {

// Checks the two free functions behind the catalogue page without building a widget: one settles
// which supplier filter applies, the other whether a part passes that filter and the search. The
// builders supply small suppliers and parts, and each test walks a table of named cases.
// SCOPED_TRACE puts the case's name into a failure message, and EXPECT_EQ lets the loop go on, so
// one failing row doesn't hide the rows after it.
Supplier supplierOf(const char* id, const char* name) {
  return Supplier{.id = SupplierId::require(id), .name = name};
}

// Name and number are the same for every part, so the cases differ just in supplier, query and
// filter. The manufacturer stays unset.
GlobalInventoryPart partOf(std::optional<const char*> supplier) {
  return GlobalInventoryPart{.id = GlobalPartId::require("g1"),
                             .supplierId = supplier ? SupplierId::from(*supplier) : std::nullopt,
                             .catalogNumber = "KT-100",
                             .name = "Filtr powietrza"};
}

TEST(CatalogSupplierFilter, AppliesOnlyToAListedSupplier) {
  // "s9" is missing here, so choosing it must yield no filter, which shows parts of any supplier
  // instead of an empty list.
  const std::vector<Supplier> listed{supplierOf("s1", "Hydro"), supplierOf("s2", "Termo")};
  const struct {
    const char* name;
    std::optional<SupplierId> chosen;
    std::optional<SupplierId> applied;
  } cases[] = {
      {"none chosen", std::nullopt, std::nullopt},
      {"a listed supplier", SupplierId::require("s2"), SupplierId::require("s2")},
      {"a supplier no longer listed", SupplierId::require("s9"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(effectiveCatalogSupplierFilter(c.chosen, listed), c.applied);
  }
}

TEST(CatalogSupplierFilter, MatchesTheSupplierAndTheSearch) {
  // "s1" alone has a name: "hydr" finds its part through this map, while a part of "s2" has no
  // name to search and its raw id must not count as one. The queries are already lower-cased, so
  // "kt-1" has to find "KT-100".
  const std::map<SupplierId, std::string> names{{SupplierId::require("s1"), "Hydro"}};
  const struct {
    const char* name;
    GlobalInventoryPart part;
    std::string query;
    std::optional<SupplierId> filter;
    bool matches;
  } cases[] = {
      {"no filter, no search", partOf(std::nullopt), "", std::nullopt, true},
      {"the filtered supplier's part", partOf("s1"), "", SupplierId::require("s1"), true},
      {"another supplier's part", partOf("s2"), "", SupplierId::require("s1"), false},
      {"a part of no supplier", partOf(std::nullopt), "", SupplierId::require("s1"), false},
      {"the number", partOf(std::nullopt), "kt-1", std::nullopt, true},
      {"the supplier's name", partOf("s1"), "hydr", std::nullopt, true},
      {"an unknown supplier's id is no name", partOf("s2"), "s2", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(catalogPartMatches(c.part, c.query, c.filter, names), c.matches);
  }
}

}  // namespace
}  // namespace talvaris::inventory
