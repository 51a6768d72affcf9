// The file budget and numbering tables: the usage line in each language with and without a limit, the
// configuration version line, and a key missing from a table as an error rather than a blank text.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/numbering/texts/numbering_strings.h"
#include "src/organizations/configuration/texts/organization_configuration_strings.h"
#include "src/organizations/file_budget/texts/organization_file_budget_strings.h"

namespace talvaris::organization_settings {
namespace {

TEST(OrganizationFileBudgetStrings, UsageNamesBothByteCountsOrADash) {
  struct Case {
    const char* language;
    std::optional<std::int64_t> limit;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"pl", 9007199254740991, "Wykorzystano 12 z 9\u00A0007\u00A0199\u00A0254\u00A0740\u00A0991 bajtów."},
      {"en", std::nullopt, "12 of — bytes used."},
      {"de", 5000000, "12 von 5.000.000 Bytes belegt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(OrganizationFileBudgetStrings(*lookupAppLocalizations(c.language)).usage(12, c.limit), c.text);
  }
}

TEST(OrganizationStoreStrings, KeysOfTheTablesAndNothingElse) {
  const NumberingStrings numbering(*lookupAppLocalizations("de"));
  EXPECT_EQ(numbering.text("conflict"), "Einstellungen geändert. Schließen und neu laden.");
  EXPECT_EQ(numbering.text("retry"), numbering.retry());
  EXPECT_THROW((void)numbering.text("unconfirmed"), kit::ArgumentError);
  const OrganizationFileBudgetStrings budget(*lookupAppLocalizations("en"));
  EXPECT_EQ(budget.text("retryWrite"), "Check save again");
  EXPECT_THROW((void)budget.text("invalid"), kit::ArgumentError);
  EXPECT_EQ(OrganizationConfigurationStrings(*lookupAppLocalizations("pl")).version("v-3"),
            "Wersja konfiguracji: v-3");
}

}  // namespace
}  // namespace talvaris::organization_settings
