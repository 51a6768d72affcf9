// The problem search's tokens, matching and ranking, and the offer terms' amounts and request address.
#include "src/modules/module_catalog/logic/catalog_problem_search.h"

#include <gtest/gtest.h>

#include "src/modules/module_catalog/logic/catalog_offer_terms.h"

namespace talvaris::module_catalog {
namespace {

using Strings = std::vector<std::string>;

// Checks the search from the inside out, first the tokens of a query, then the match of one token,
// then the ranking of a small offer, and after that the amount format and the request address. The
// tests are tables of named cases, with SCOPED_TRACE putting the case name into a failure. The
// ranking test takes display names and descriptions from lambdas, so its results rest on no real
// catalogue texts.
TEST(CatalogProblemSearch, TokensOfAQuery) {
  struct Case {
    const char* name;
    const char* query;
    Strings tokens;
  };
  const Case cases[] = {
      {"stop words only", "Chcę moduł, który potrzebuję", {}},
      {"two letters", "ab", {}},
      {"three letters", "abc", {"abc"}},
      {"accents folded and repeats dropped", "Zgłoszenia ZGŁOSZENIA łóżko", {"zgloszenia", "lozko"}},
      {"German stop words and sharp s", "Ich möchte Straße und Maße", {"strasse", "masse"}},
      {"split at everything outside a-z and 0-9", "faktury-VAT/2026 x1", {"faktury", "vat", "2026"}},
      {"an English need", "I want the calendar and need devices", {"calendar", "devices"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole vector, so the order of first appearance counts as well as the words. In
    // "faktury-VAT/2026 x1" the digits survive as a token, while "x1" is dropped for its length.
    EXPECT_EQ(searchTokens(c.query), c.tokens);
  }
}

TEST(CatalogProblemSearch, MatchesWholeTokensOrASevenLetterPrefix) {
  struct Case {
    const char* name;
    const char* haystack;
    const char* token;
    bool matches;
  };
  // The haystacks and tokens are already lower-case and folded, because matchesSearchToken does no
  // normalising of its own.
  const Case cases[] = {
      {"contained", "zgloszenia serwisowe", "serwis", true},
      {"a long token by its prefix", "zgloszenia serwisowe", "zgloszenie", true},
      {"a five-letter token needs the whole", "kalendarz", "kalej", false},
      {"a six-letter token is its own prefix", "magazyn", "magazy", true},
      {"no match", "koszty", "faktury", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchesSearchToken(c.haystack, c.token), c.matches);
  }
}

TalvarisCatalogOfferModule offered(const std::string& key,
                                   std::optional<std::string> description = std::nullopt) {
  // The definition is always present, so an omitted description exercises the empty optional
  // inside a definition, not a missing definition.
  CommercialModuleDefinition d{.id = CatalogModuleId::require("id-" + key)};
  d.moduleKey = key;
  d.description = std::move(description);
  return {{{ModuleKey(key), key, ModuleCatalogTechnicalStatus::notEnabledReady}, d},
          {TalvarisCatalogAvailabilityState::availableToRequest, std::nullopt}};
}

// costs gets its words from the commercial description, devices from the built-in one and
// service_requests from the display name, so each source of the haystack has a case that depends
// on it.
TEST(CatalogProblemSearch, RanksByMatchedTokensKeepingOfferOrderOnTies) {
  const std::vector<TalvarisCatalogOfferModule> offer = {offered("calendar"), offered("service_requests"),
                                                         offered("costs", "Koszty i faktury klientów"),
                                                         offered("devices")};
  const CatalogSearchTexts texts{
      .displayName =
          [](const TalvarisCatalogOfferModule& m) {
            const std::string key = m.item.entry.moduleKey.value();
            // The other modules show their bare key as the name.
            return key == "service_requests" ? std::string("Zgłoszenia serwisowe") : key;
          },
      .builtInDescription =
          [](const TalvarisCatalogOfferModule& m) {
            return m.item.entry.moduleKey.value() == "devices" ? std::string("Urządzenia klientów")
                                                               : std::string();
          }};
  auto keys = [&](std::string_view query) {
    Strings result;
    for (const TalvarisCatalogOfferModule& m : rankModules(offer, texts, query))
      result.push_back(m.item.entry.moduleKey.value());
    return result;
  };
  struct Case {
    const char* name;
    const char* query;
    Strings keys;
  };
  // "klientów" scores 1 for both costs and devices, so offer order decides. Adding "urządzenia"
  // lifts devices to 2 and puts it ahead of costs, which comes earlier in the offer; that case
  // shows that score outranks position.
  const Case cases[] = {
      {"no tokens: the offer unchanged", "chcę moduł", {"calendar", "service_requests", "costs", "devices"}},
      {"Zgłoszenie finds zgloszenia by its prefix", "Zgłoszenie", {"service_requests"}},
      {"a tie keeps the offer order", "klientów", {"costs", "devices"}},
      {"more tokens first", "klientów faktury", {"costs", "devices"}},
      {"more tokens first, then the tie", "urządzenia klientów", {"devices", "costs"}},
      {"nothing matches", "rakieta", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keys(c.query), c.keys);
  }
}

TEST(CatalogOfferTerms, AmountsAreWrittenFromTheirDigits) {
  // Covers both sides of the whole-amount rule: "100.00" loses its decimals although it was
  // written with them, while "99.5" is padded to two. "12.345" and "0.005" sit exactly halfway and
  // go up, and the seven-digit amount shows that no grouping is inserted.
  const std::pair<const char*, const char*> cases[] = {
      {"100", "100"},    {"99.5", "99.50"}, {"12.345", "12.35"},
      {"100.00", "100"}, {"0.005", "0.01"}, {"1234567.1", "1234567.10"},
  };
  for (const auto& [amount, text] : cases) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(kit::intl::formatAmount(kit::Decimal::parse(amount), "", kCatalogAmountShown), text);
  }
}

TEST(CatalogOfferTerms, TheRequestAddressOnThePublicSite) {
  using I = TalvarisCatalogAcquisitionIntent;
  // The site's trailing slash must not double the one that starts the path, and the ampersand in
  // the name must be escaped as %26, or it would begin a new query parameter.
  EXPECT_EQ(
      catalogAcquisitionAddress("https://talvaris.com/", "/zbuduj-system", I::requestQuote, "projects",
                                "Projekty & prace"),
      "https://talvaris.com/zbuduj-system?path=individual&module=projects&moduleName=Projekty%20%26%20prace");
  // Shows the port being kept and an intent other than a quote.
  EXPECT_EQ(
      catalogAcquisitionAddress("https://site.test:8443", "/zbuduj-system", I::requestFreeActivation,
                                "calendar", "Kalendarz"),
      "https://site.test:8443/zbuduj-system?path=subscription_match&module=calendar&moduleName=Kalendarz");
  // With no site configured the result is the empty string, not an address without a host.
  EXPECT_EQ(
      catalogAcquisitionAddress("", "/zbuduj-system", I::requestAccessOrConfirmation, "costs", "Koszty"), "");
}

}  // namespace
}  // namespace talvaris::module_catalog
