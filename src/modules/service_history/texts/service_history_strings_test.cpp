// The service history's texts: labels per language, the event types and device statuses, the summary.
#include "src/modules/service_history/texts/service_history_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/app_localizations.h"
#include "src/l10n/testing/languages.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_history/model/service_history_entry.h"

namespace talvaris::service_history {
namespace {

using talvaris::testing::de;
using talvaris::testing::en;
using talvaris::testing::pl;

// Checks labels in Polish, English and German, the labels chosen by event type or device status,
// and the filled-in status summary. The expected texts are literals, so rewording one of these
// rows means changing it here too.
TEST(ServiceHistoryStrings, LabelsAndSummary) {
  EXPECT_EQ(ServiceHistoryStrings(pl()).columnType(), "Typ");
  EXPECT_EQ(ServiceHistoryStrings(en()).columnType(), "Type");
  EXPECT_EQ(ServiceHistoryStrings(en()).eventType(ServiceEventType::installation), "Installation");
  EXPECT_EQ(ServiceHistoryStrings(de()).eventType(ServiceEventType::installation), "Installation");
  // English and German share the word "Installation", so the Polish label is the one that shows
  // the language being applied to this row.
  EXPECT_EQ(ServiceHistoryStrings(pl()).eventType(ServiceEventType::installation), "Montaż");
  EXPECT_EQ(ServiceHistoryStrings(de()).deviceStatus(devices::DeviceStatus::retired), "Außer Betrieb");
  EXPECT_EQ(ServiceHistoryStrings(pl()).deviceStatusSummaryChange("Aktywne", "W serwisie"),
            "Po zapisaniu status zmieni się z Aktywne na W serwisie.");
  // The first label is itself a placeholder. Replacing "{from}" and then "{to}" over the whole
  // string would give "from Broken to Broken" and fail here.
  EXPECT_EQ(ServiceHistoryStrings(en()).deviceStatusSummaryChange("{to}", "Broken"),
            "After saving, the status will change from {to} to Broken.");
  EXPECT_EQ(ServiceHistoryStrings(de()).deviceStatusSummaryChange("Aktiv", "Defekt"),
            "Nach dem Speichern ändert sich der Status von Aktiv zu Defekt.");
}

}  // namespace
}  // namespace talvaris::service_history
