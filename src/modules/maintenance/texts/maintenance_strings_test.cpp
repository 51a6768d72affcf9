// The maintenance texts: the overdue days by plural category and the texts built around a value.
#include "src/modules/maintenance/texts/maintenance_strings.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/l10n/app_localizations.h"
#include "src/l10n/testing/languages.h"

namespace talvaris::maintenance {
namespace {

using talvaris::testing::de;
using talvaris::testing::en;
using talvaris::testing::pl;

TEST(MaintenanceStrings, DueDaysOverdueUsesThePluralCategory) {
  struct Case {
    int count;
    const char* pl;
    const char* en;
    const char* de;
  };
  const std::vector<Case> cases = {
      {1, "1 dzień po terminie", "1 day overdue", "1 Tag überfällig"},
      {2, "2 dni po terminie", "2 days overdue", "2 Tage überfällig"},
      {5, "5 dni po terminie", "5 days overdue", "5 Tage überfällig"},
      {22, "22 dni po terminie", "22 days overdue", "22 Tage überfällig"},
      {0, "0 dni po terminie", "0 days overdue", "0 Tage überfällig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(MaintenanceStrings(pl()).dueDaysOverdue(c.count), c.pl);
    EXPECT_EQ(MaintenanceStrings(en()).dueDaysOverdue(c.count), c.en);
    EXPECT_EQ(MaintenanceStrings(de()).dueDaysOverdue(c.count), c.de);
  }
}

TEST(MaintenanceStrings, BuiltTexts) {
  EXPECT_EQ(MaintenanceStrings(pl()).intervalDays(1), "Interwał: 1 dni");
  EXPECT_EQ(MaintenanceStrings(en()).intervalDays(1), "Interval: 1 days");
  EXPECT_EQ(MaintenanceStrings(de()).intervalDays(30), "Intervall: 30 Tage");
  EXPECT_EQ(MaintenanceStrings(en()).nextDue("Jan 5, 2024"), "Next due: Jan 5, 2024");
  EXPECT_EQ(MaintenanceStrings(pl()).deactivateMessage("Filtry"),
            "Plan „Filtry” zostanie wyłączony. Jego dane i historia pozostaną zachowane.");
  EXPECT_EQ(MaintenanceStrings(en()).deactivateMessage("Filters"),
            "The plan \"Filters\" will be turned off. Its data and history will be kept.");
  EXPECT_EQ(MaintenanceStrings(de()).deactivateMessage("Filter"),
            "Der Plan „Filter“ wird deaktiviert. Seine Daten und Historie bleiben erhalten.");
  // A name that looks like a placeholder is shown as written.
  EXPECT_EQ(MaintenanceStrings(en()).deactivateMessage("{name}"),
            "The plan \"{name}\" will be turned off. Its data and history will be kept.");
  EXPECT_EQ(MaintenanceStrings(de()).nextDue("{date}"), "Nächster Termin: {date}");
  EXPECT_EQ(MaintenanceStrings(pl()).dueColumnDueDate(), "Termin");
  EXPECT_EQ(MaintenanceStrings(de()).dueColumnDueDate(), "Termin");
  EXPECT_EQ(MaintenanceStrings(en()).dueColumnDueDate(), "Due date");
}

}  // namespace
}  // namespace talvaris::maintenance
