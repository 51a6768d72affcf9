// The calendar sources' texts: the column by language, the workforce statuses, and a missing key.
#include "src/modules/calendar_sources/texts/calendar_source_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/l10n/testing/text_table_checks.h"

namespace talvaris::calendar_sources {
namespace {

// Builds the calendar source strings for several language codes and compares what they return with
// literal texts, then tries a status and a key the table lacks.
TEST(CalendarSourceStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* completed;
    const char* maintenance;
  };
  // The "fr" row repeats the English texts, which pins the fallback for a language without a
  // column of its own.
  const Row rows[] = {{"pl", "Zakończono", "Przeglądy i utrzymanie"},
                      {"de", "Abgeschlossen", "Wartung"},
                      {"en", "Completed", "Maintenance"},
                      {"fr", "Completed", "Maintenance"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    const CalendarSourceStrings strings(row.language);
    // A status lookup returns an optional, so the expected text is wrapped in one, while text() on
    // the next line is compared with the plain text.
    EXPECT_EQ(strings.workforceStatus("completed"), std::optional<std::string_view>(row.completed));
    EXPECT_EQ(strings.text("dueMaintenance"), row.maintenance);
  }
  EXPECT_EQ(CalendarSourceStrings("pl").workforceStatus("assigned"),
            std::optional<std::string_view>("Przydzielono"));
  EXPECT_EQ(CalendarSourceStrings("de").workforceStatus("cancelled"),
            std::optional<std::string_view>("Abgebrochen"));
  EXPECT_EQ(CalendarSourceStrings("pl").text("dueServiceRequests"), "Zgłoszenia");
}

TEST(CalendarSourceStrings, AnUnknownStatusHasNoTextAndAnUnknownKeyFails) {
  EXPECT_FALSE(CalendarSourceStrings("en").workforceStatus("paused").has_value());
  // The cast to void drops the result, as the throw is what counts. An unknown status above gives
  // an empty optional instead.
  EXPECT_THROW((void)CalendarSourceStrings("en").text("nothing"), TextArgumentError);
  talvaris::testing::expectCompleteTextTable(calendarSourceTextTable(), "calendar sources");
}

}  // namespace
}  // namespace talvaris::calendar_sources
