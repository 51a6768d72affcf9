// The details page's formatting: the data rows' absent values, the commercial terms' labels, limits,
// exact prices grouped by language and dates read as sent.
#include "src/modules/platform_admin/logic/organization_terms.h"

#include <gtest/gtest.h>

namespace talvaris::platform_admin {
namespace {

using kit::Json;

// Checks the formatting in two ways: directly, through tables of JSON inputs and expected strings,
// and through finished card rows, which are found by their visible label. A lookup by label
// therefore tests the translated label and the value at once, and a changed translation fails here
// too. The expected strings are written out rather than computed. The no-break space groups Polish
// thousands and has a name here because in a literal it would look like an ordinary space.
const std::string kNbsp = "\u00a0";

// Returns the value of the first row with that label. A missing label records a non-fatal failure
// and yields an empty string, so where the expected value is itself empty, as for "NIP", the
// recorded failure is what tells a missing row from an empty one.
std::string valueOf(const std::vector<TermsRow>& rows, const std::string& label) {
  for (const TermsRow& row : rows)
    if (row.label == label) return row.value;
  ADD_FAILURE() << "no row " << label;
  return {};
}

TEST(OrganizationTerms, BetaFullAccessOverridesTheOfferTypeAndEveryLimit) {
  const PlatformAdminTexts pl("pl");
  // The offer type and the limits 5 and 50 would each show a text of their own; the flag has to
  // win over all of them, and over the null limit as well.
  const std::vector<TermsRow> rows = commercialTermsRows(Json{{"offerType", "standard"},
                                                              {"betaFullAccess", true},
                                                              {"maxActiveOrganizationUsers", 5},
                                                              {"maxActiveCustomers", 50},
                                                              {"maxActiveDevices", nullptr}},
                                                         pl, "pl");
  // The count also covers the rows that no lookup below asks for.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(valueOf(rows, "Rodzaj dostępu"), "Program Beta");
  EXPECT_EQ(valueOf(rows, "Pełny dostęp"), "Tak — pełny dostęp Beta");
  for (const char* limit : {"Limit użytkowników", "Limit klientów", "Limit urządzeń"})
    EXPECT_EQ(valueOf(rows, limit), "Bez limitu (Beta)") << limit;
  // Only the value true counts.
  const std::vector<TermsRow> text = commercialTermsRows(
      Json{{"betaFullAccess", "true"}, {"maxActiveOrganizationUsers", 1234}, {"maxActiveCustomers", "dużo"}},
      pl, "pl");
  EXPECT_EQ(valueOf(text, "Pełny dostęp"), "Nie");
  // 1234 has four digits and is already grouped. A limit sent as text is shown as it came, and one
  // that is absent reads as no limit.
  EXPECT_EQ(valueOf(text, "Limit użytkowników"), "1" + kNbsp + "234");
  EXPECT_EQ(valueOf(text, "Limit klientów"), "dużo");
  EXPECT_EQ(valueOf(text, "Limit urządzeń"), "Bez limitu");
  // Both parts of this row are absent, and each gets its own dash.
  EXPECT_EQ(valueOf(text, "Plan bazowy"), "— (—)");
  EXPECT_EQ(valueOf(text, "Cena końcowa"), "Do ustalenia");
}

TEST(OrganizationTerms, PricesKeepEveryDecimalGroupedByLanguageWithoutATrailingBlank) {
  struct Case {
    Json price;
    Json currency;
    const char* language;
    std::string shown;
  };
  // The twelve-decimal price would show any rounding to a currency's usual two places. A null
  // currency must also drop the space before it, and a price sent as text is neither parsed nor
  // grouped.
  const Case cases[] = {
      {Json(1500.5), Json("EUR"), "pl", "1" + kNbsp + "500,5 EUR"},
      {Json(1500.5), Json("EUR"), "en", "1,500.5 EUR"},
      {Json(1500.5), Json("EUR"), "de", "1.500,5 EUR"},
      {Json(1200), Json("PLN"), "pl", "1" + kNbsp + "200 PLN"},
      {Json(1500.5), Json(nullptr), "pl", "1" + kNbsp + "500,5"},
      {Json(0.123456789012), Json("PLN"), "en", "0.123456789012 PLN"},
      {Json("wg umowy"), Json("PLN"), "pl", "wg umowy PLN"},
      {Json("199.99"), Json(nullptr), "en", "199.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(formatTermsPrice(termsPriceOf(c.price), c.currency, c.language), c.shown);
  }
  const PlatformAdminTexts en("en");
  // The same price through the whole card: the currency is taken from the snapshot, and a null
  // price gives a phrase instead of a number.
  EXPECT_EQ(valueOf(commercialTermsRows(Json{{"finalPrice", 1500.5}, {"currency", "EUR"}}, en, "en"),
                    "Final price"),
            "1,500.5 EUR");
  EXPECT_EQ(valueOf(commercialTermsRows(Json{{"finalPrice", nullptr}}, en, "en"), "Final price"),
            "To be agreed");
}

TEST(OrganizationTerms, DatesAreReadAsSentAndAnythingElseIsADash) {
  struct Case {
    Json value;
    const char* language;
    const char* shown;
  };
  // "2025-02-30" has the right shape but is no calendar day, and 20250324 is a number rather than
  // text, so both give the dash. Polish pads day and month to two digits, while German and English
  // do not.
  const Case cases[] = {
      {Json("2025-03-24"), "pl", "24.03.2025"},
      {Json("2025-03-24"), "en", "3/24/2025"},
      {Json("2025-03-24"), "de", "24.3.2025"},
      // A UTC time late in the day stays on its UTC day in every zone.
      {Json("2025-03-24T23:30:00Z"), "pl", "24.03.2025"},
      {Json("2025-03-24T00:15:00+00:00"), "pl", "24.03.2025"},
      {Json("nie data"), "pl", "—"},
      {Json("2025-02-30"), "pl", "—"},
      {Json(20250324), "pl", "—"},
      {Json(nullptr), "pl", "—"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(formatTermsOptionalDate(c.value, c.language), c.shown);
  }
}

TEST(OrganizationTerms, EveryOfferTypeAndAccessStatusHasItsLabel) {
  const PlatformAdminTexts pl("pl");
  struct Offer {
    Json type;
    bool beta;
    const char* label;
  };
  // The second entry pairs "standard" with the flag to show that the flag wins. An unknown type,
  // null and a number all end at the organization's own terms.
  const Offer offers[] = {
      {Json("beta"), false, "Program Beta"},           {Json("standard"), true, "Program Beta"},
      {Json("early_access"), false, "Wczesny dostęp"}, {Json("legacy"), false, "Warunki historyczne"},
      {Json("standard"), false, "Oferta standardowa"}, {Json("enterprise"), false, "Warunki organizacji"},
      {Json(nullptr), false, "Warunki organizacji"},   {Json(3), false, "Warunki organizacji"},
  };
  // The key is resolved to its Polish text, so a key without the right translation fails as well.
  for (const Offer& o : offers) EXPECT_EQ(pl.text(offerTypeKey(o.type, o.beta)), o.label) << o.label;
  struct Status {
    Json value;
    const char* label;
  };
  // "trial" is a status with no label of its own and reads the same as an absent one.
  const Status statuses[] = {
      {Json("paid_active"), "Aktywny dostęp płatny"},
      {Json("suspended"), "Dostęp zawieszony"},
      {Json("trial"), "Status dostępu niedostępny"},
      {Json(nullptr), "Status dostępu niedostępny"},
  };
  for (const Status& s : statuses) EXPECT_EQ(pl.text(accessStatusKey(s.value)), s.label) << s.label;
}

TEST(OrganizationTerms, TheDataRowsMarkAnAbsentValueWithADashAndKeepAnEmptyOne) {
  // The tax number is present but empty while the e-mail and phone are absent; the rows must keep
  // these two states apart.
  ServiceCompany company{.id = OrganizationId::require("sc-1"),
                         .name = "Serwis",
                         .taxNumber = std::string(),
                         .email = std::nullopt,
                         .phone = std::nullopt,
                         .status = ServiceCompanyStatus::active};
  const std::vector<TermsRow> rows = organizationDataRows(company, PlatformAdminTexts("pl"));
  EXPECT_EQ(valueOf(rows, "E-mail"), "—");
  EXPECT_EQ(valueOf(rows, "Telefon"), "—");
  EXPECT_EQ(valueOf(rows, "NIP"), "");
  EXPECT_EQ(valueOf(rows, "Status"), "Aktywny");
  company.status = ServiceCompanyStatus::pendingApproval;
  EXPECT_EQ(valueOf(organizationDataRows(company, PlatformAdminTexts("pl")), "Status"),
            "Oczekuje na zatwierdzenie");
  company.status = ServiceCompanyStatus::suspended;
  EXPECT_EQ(valueOf(organizationDataRows(company, PlatformAdminTexts("pl")), "Status"), "Zawieszona");
}

}  // namespace
}  // namespace talvaris::platform_admin
