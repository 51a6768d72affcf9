// Formats over kit/intl.
#include "src/l10n/b5_formats.h"

#include "kit/intl/date_format.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/money/big_integer.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "src/l10n/b5_strings.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

std::string B5Formats::date(const std::optional<kit::DateTime>& value) const {
  if (!value) return std::string(B5Strings(locale_).text("commonNoData"));
  return kit::intl::formatDateTime(*value, "yMMMd", locale_);
}

std::string B5Formats::dateTime(const std::optional<kit::DateTime>& value) const {
  if (!value) return std::string(B5Strings(locale_).text("commonNoData"));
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
  return kit::intl::formatMoney(value, kit::Currency::of("PLN"), locale_);
}

std::string B5Formats::money(const kit::BigInteger& amountMinor, std::string_view currencyCode) const {
  if (const std::optional<std::int64_t> small = amountMinor.toInt64()) return money(*small, currencyCode);
  // Past the int64 range: the decimal text in the currency's digits.
  const int digits = kit::currencyDigits(currencyCode);
  std::string magnitude = amountMinor.abs().toString();
  if (digits > 0) {
    if (magnitude.size() <= static_cast<std::size_t>(digits))
      magnitude.insert(0, static_cast<std::size_t>(digits) + 1 - magnitude.size(), '0');
    magnitude.insert(magnitude.size() - static_cast<std::size_t>(digits), ".");
  }
  const std::string text = (amountMinor.isNegative() ? "-" : "") + magnitude;
  return kit::intl::formatMoney(text, currencyCode, locale_, kit::intl::MoneyStyle::code);
}

std::string B5Formats::money(std::int64_t amountMinor, std::string_view currencyCode) const {
  return kit::intl::formatMoney(kit::Money::ofMinor(amountMinor, kit::Currency::of(currencyCode)), locale_,
                                kit::intl::MoneyStyle::code);
}

std::optional<std::string> B5Formats::moneyText(std::string_view decimalText,
                                                std::string_view currencyCode) const {
  const std::optional<kit::Decimal> amount = kit::Decimal::tryParse(decimalText);
  const std::optional<kit::Currency> currency = kit::Currency::tryOf(currencyCode);
  if (!amount || !currency) return std::nullopt;
  return kit::intl::formatMoney(*amount, *currency, locale_, kit::intl::MoneyStyle::code);
}

std::string B5Formats::count(std::int64_t value) const {
  return kit::intl::formatInteger(value, locale_);
}

B5Formats B5Formats::of(kit::ui::BuildContext& context) {
  return B5Formats(requiredScopeLanguageCode(context, "B5Formats::of"));
}

}  // namespace talvaris
