// The commercial configuration's rows and replies and the subscription-order ledger from any JSON: each
// reader maps the value or refuses it with a FormatError naming the field.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/commerce/subscription_order_repository.h"
#include "src/commerce/talvaris_catalog_rules.h"

using talvaris::fuzz::refusedOnlyAsFormatError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  const kit::Json& row = *reply;
  refusedOnlyAsFormatError([&] { (void)talvaris::commercialBasePlanFromRow(row, "fuzz"); });
  refusedOnlyAsFormatError([&] { (void)talvaris::commercialAccessProgramFromRow(row, "fuzz"); });
  refusedOnlyAsFormatError([&] { (void)talvaris::commercialModuleDefinitionFromRow(row, "fuzz"); });
  refusedOnlyAsFormatError([&] { (void)talvaris::commercialProgramAvailabilityFromJson(row); });
  refusedOnlyAsFormatError([&] { (void)talvaris::platformModuleDistributionTargetFromJson(row, "fuzz"); });
  refusedOnlyAsFormatError(
      [&] { (void)talvaris::platformTechnicalCatalogRegistryEntryFromJson(row, "fuzz"); });
  refusedOnlyAsFormatError([&] {
    const talvaris::SubscriptionOrder order = talvaris::SubscriptionOrder::fromJson(row);
    (void)order.displayPlanName();
  });
  // A visible catalogue reply: its rows mapped for one organization, the visible ones in order.
  refusedOnlyAsFormatError([&] {
    if (!row.isArray()) return;
    const std::vector<kit::Json> rows(row.elements().begin(), row.elements().end());
    const auto visible = talvaris::OrganizationVisibleCommercialCatalogMapper{}.mapRows(
        rows, talvaris::OrganizationId::require("org-1"));
    for (std::size_t i = 1; i < visible.size(); ++i) {
      talvaris::fuzz::require(visible[i - 1].displayOrder <= visible[i].displayOrder,
                              "sorted by display order");
    }
  });
  return 0;
}
