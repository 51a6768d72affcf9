// Formats over kit/intl.
#include "src/l10n/b5_formats.h"

#include "kit/intl/date_format.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "src/l10n/b5_strings.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

// The fallback text follows the same rule as B5Strings: "pl" and "de" get their own wording and
// any other locale gets the English one. It is copied because the function returns an owned
// string.
std::string B5Formats::date(const std::optional<kit::DateTime>& value) const {
  if (!value) return std::string(B5Strings(locale_).text("commonNoData"));
  return kit::intl::formatDateTime(*value, "yMMMd", locale_);
}

std::string B5Formats::dateTime(const std::optional<kit::DateTime>& value) const {
  if (!value) return std::string(B5Strings(locale_).text("commonNoData"));
  // Date and time are formatted separately and joined by a plain space, so the order is fixed for
  // every locale: "5. Jan. 2024 14:30" in German.
  return kit::intl::formatDateTime(*value, "yMMMd", locale_) + " " +
         kit::intl::formatDateTime(*value, "jm", locale_);
}

std::string B5Formats::weekday(int isoWeekday) const {
  return kit::intl::weekdayName(isoWeekday, locale_);
}

std::string B5Formats::number(double value) const {
  return kit::intl::formatDecimal(value, locale_);
}

std::string B5Formats::currency(const kit::Decimal& value) const {
  // The currency is fixed; the locale changes only the notation, so 1234.5 is "1234,50 zł" in
  // Polish and "1.234,50 PLN" in German.
  return kit::intl::formatMoney(value, kit::Currency::of("PLN"), locale_);
}

std::string B5Formats::count(std::int64_t value) const {
  return kit::intl::formatInteger(value, locale_);
}

B5Formats B5Formats::of(kit::ui::BuildContext& context) {
  return B5Formats(requiredScopeLanguageCode(context, "B5Formats::of"));
}

}  // namespace talvaris
