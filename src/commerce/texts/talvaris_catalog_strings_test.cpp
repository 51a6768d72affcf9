// The module catalogue's texts: the codes of the commercial model, billing period, availability and
// acquisition.
#include "src/commerce/texts/talvaris_catalog_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/app_localizations.h"

namespace talvaris {
namespace {

// Checks that the module catalogue's codes and enum values turn into the right text in the
// language whose table the strings object was built over. The three helpers dereference the lookup
// directly, so the tests need the pl, en and de tables to exist.
const AppLocalizations& pl() {
  return *lookupAppLocalizations("pl");
}
const AppLocalizations& en() {
  return *lookupAppLocalizations("en");
}
const AppLocalizations& de() {
  return *lookupAppLocalizations("de");
}

TEST(TalvarisCatalogStrings, CodeMappings) {
  const TalvarisCatalogStrings strings(pl());
  EXPECT_EQ(strings.commercialModel("included"), "W pakiecie");
  EXPECT_EQ(strings.commercialModel("Included"), "Informacja niedostępna");
  EXPECT_EQ(strings.commercialModel(std::nullopt), "Informacja niedostępna");
  EXPECT_EQ(strings.billingPeriod(" Monthly "), "Miesięcznie");
  EXPECT_EQ(strings.billingPeriod("annual"), "Rocznie");
  // Three spaces trim to an empty code, which is no known period.
  EXPECT_EQ(strings.billingPeriod("   "), "Informacja niedostępna");
  EXPECT_EQ(TalvarisCatalogStrings(de()).availabilityState(TalvarisCatalogAvailabilityState::quoteRequired),
            "Angebot erforderlich");
  EXPECT_EQ(TalvarisCatalogStrings(en()).acquisitionAction(TalvarisCatalogAcquisitionIntent::requestQuote),
            "Request a quote");
}

}  // namespace
}  // namespace talvaris
