// What the catalogue page shows of an offer's terms and where its acquisition request goes: the catalogue
// amount as digits, the request address on the maker's public web site, and the opener of that address.
//
//   kit::intl::formatAmount(kit::Decimal::parse("99.5"), "", kCatalogAmountShown);  // "99.50"
//   std::string address = talvaris::module_catalog::catalogAcquisitionAddress(
//       "https://talvaris.com", "/zbuduj-system", intent, "calendar", "Kalendarz");
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/intl/money_format.h"
#include "kit/money/decimal.h"
#include "kit/state/provider.h"
#include "src/commerce/texts/talvaris_catalog_strings.h"

namespace talvaris::module_catalog {

// A catalogue amount: a whole one without decimals, any other with exactly two (half-up), a full stop, no
// grouping.
inline constexpr kit::intl::AmountFormat kCatalogAmountShown{
    .minFractionDigits = 2, .maxFractionDigits = 2, .wholeWithoutFraction = true};

// https on the site's host with `path` and path ("individual" for a quote, else "subscription_match"),
// module and moduleName; empty when the site address has no host.
std::string catalogAcquisitionAddress(std::string_view publicSiteUrl, std::string_view path,
                                      TalvarisCatalogAcquisitionIntent intent, std::string_view moduleKey,
                                      std::string_view displayName);

// The path of the acquisition page on the maker's public web site ("/zbuduj-system"); the site's address
// is the run's publicSiteUrl setting.
extern const kit::Provider<std::string> talvarisCatalogAcquisitionPathProvider;

using CatalogRequestOpener = std::function<kit::Future<void>(std::string address)>;

// Opens the address with the URL launcher (the platform's default mode) and completes when it answers.
extern const kit::Provider<CatalogRequestOpener> talvarisCatalogRequestOpenerProvider;

}  // namespace talvaris::module_catalog
