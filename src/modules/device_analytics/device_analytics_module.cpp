// The device analytics module's entry.
#include "src/modules/device_analytics/device_analytics_module.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/device_analytics/ui/customer_analytics_section.h"

#include "src/modules/device_analytics/logic/customer_analytics.h"
#include "src/modules/device_analytics/model/device_analytics_definitions.h"
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.h"

namespace talvaris::device_analytics {

// Assembles what the module offers the application: its extension, the dashboard tile, the text
// table and the customer card action. The extension carries no tile, so the tile is added here.
ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "device_analytics",
                    .module = deviceAnalyticsExtension(),
                    .dashboardTiles = {deviceAnalyticsDashboardContribution()}};
  // The sentence keys are taken from an "en" instance, while the rows come from the table
  // function.
  entry.texts = {{.file = "src/modules/device_analytics/texts/device_analytics_keyed_texts.inc",
                  .rows = deviceAnalyticsKeyedTextTable(),
                  .sentenceKeys = DeviceAnalyticsTexts("en").table().sentenceKeys}};
  // The section reaches the customer card through this slot.
  entry.slots.add(customers::customerCardActionsSlot,
                  customers::customerCardContribution(deviceAnalyticsCustomerContribution()));
  return entry;
}

}  // namespace talvaris::device_analytics
