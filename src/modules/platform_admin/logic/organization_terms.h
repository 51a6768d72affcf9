// The organization details page's formatting of an organization's data and of its commercial terms as the
// backend's snapshot reports them: the label/value rows of both cards in the page's language.
//
//   std::vector<TermsRow> rows = commercialTermsRows(snapshot, texts, "pl");
//   formatTermsPrice(termsPriceOf(kit::Json(1500.5)), kit::Json("EUR"), "pl");  // "1 500,5 EUR"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "src/modules/platform_admin/data/terms_price.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_admin {

struct TermsRow {
  std::string label;
  std::string value;
};

// A number exactly as sent (every fraction digit), grouped by the language from four digits on; a JSON
// real whose literal was not exact is shown as its text.
std::string formatTermsNumber(const kit::Json& number, std::string_view language);
// The number (or the text of any other value), a space and the currency, with no trailing blank.
// The final price of the terms: every digit it has, grouped from four digits ("1 500,5").
inline constexpr kit::intl::AmountFormat kTermsPriceShown{.grouping = true};
// The exact price under kTermsPriceShown (an inexact number as the reply wrote it, text as it is) and the
// currency's text after it.
std::string formatTermsPrice(const TermsPrice& price, const kit::Json& currency, std::string_view language);
// A text holding an ISO-8601 date or date-time as the language's numeric date (a UTC time stays on its UTC
// day); "—" for anything else.
std::string formatTermsOptionalDate(const kit::Json& value, std::string_view language);
// "Program Beta" for betaFullAccess or "beta", then early access, legacy, standard, else the organization's.
std::string_view offerTypeKey(const kit::Json& offerType, bool betaFullAccess);
std::string_view accessStatusKey(const kit::Json& accessStatus);

// The ten rows of the commercial terms card.
std::vector<TermsRow> commercialTermsRows(const kit::Json& snapshot, const PlatformAdminTexts& texts,
                                          std::string_view language);
// The organization data card's rows: an absent value reads "—", an empty one stays empty (the row's "-").
std::vector<TermsRow> organizationDataRows(const ServiceCompany& company, const PlatformAdminTexts& texts);

}  // namespace talvaris::platform_admin
