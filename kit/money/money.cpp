// Currency's digit table and Money's checked arithmetic.
#include "kit/money/money.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "kit/money/big_integer.h"
#include "kit/text/trim.h"

namespace kit {
namespace {

// Codes whose minor unit is not the hundredth, sorted for the search.
struct CodeDigits {
  std::string_view code;
  int digits;
};
// A code put out of order can be missed by the binary search, and currencyDigits then answers 2
// with no error. Codes with two digits need no row.
constexpr CodeDigits kUncommonDigits[] = {
    {"ADP", 0}, {"AFN", 0}, {"ALL", 0}, {"BHD", 3}, {"BIF", 0}, {"BYR", 0}, {"CLF", 4}, {"CLP", 0},
    {"COP", 0}, {"DJF", 0}, {"ESP", 0}, {"GNF", 0}, {"HUF", 0}, {"IDR", 0}, {"IQD", 0}, {"IRR", 0},
    {"ISK", 0}, {"ITL", 0}, {"JOD", 3}, {"JPY", 0}, {"KMF", 0}, {"KPW", 0}, {"KRW", 0}, {"KWD", 3},
    {"LAK", 0}, {"LBP", 0}, {"LUF", 0}, {"LYD", 3}, {"MGA", 0}, {"MGF", 0}, {"MMK", 0}, {"MRO", 0},
    {"OMR", 3}, {"PKR", 0}, {"PYG", 0}, {"RSD", 0}, {"RWF", 0}, {"SLL", 0}, {"SOS", 0}, {"STD", 0},
    {"SYP", 0}, {"TMM", 0}, {"TND", 3}, {"TRL", 0}, {"UGX", 0}, {"UYI", 0}, {"UYW", 4}, {"VND", 0},
    {"VUV", 0}, {"XAF", 0}, {"XOF", 0}, {"XPF", 0}, {"YER", 0}, {"ZMK", 0}, {"ZWD", 0},
};

// Keeps an error message short and on one line whatever was passed in: at most 16 bytes, control
// characters shown as '?'.
std::string shownCode(std::string_view code) {
  std::string out = "\"";
  // Where char is signed, bytes from 0x80 up are negative and would count as control characters
  // without the cast.
  for (char c : code.substr(0, 16)) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  return out + "\"";
}

void requireSameCurrency(const Money& a, const Money& b) {
  if (!(a.currency() == b.currency())) {
    throw ArgumentError("amounts of " + std::string(a.currency().code()) + " and " +
                        std::string(b.currency().code()) + " do not add up");
  }
}

// unitsAt also gives nothing when fraction digits are left over, yet the message speaks only of
// size. Callers therefore bring an amount that already fits the currency's digits: exact checks
// it, rounded and dividedBy round to it, and sums have it from their operands.
Money fromAmount(const Decimal& amount, Currency currency, const char* operation) {
  const std::optional<Int128> minor = amount.unitsAt(currency.digits());
  if (!minor) throw ArgumentError(std::string("money ") + operation + " beyond 38 digits");
  return Money::ofMinor(*minor, currency);
}

}  // namespace

bool isCurrencyCodeText(std::string_view code) {
  return code.size() == 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

int currencyDigits(std::string_view code) {
  if (!isCurrencyCodeText(code)) throw ArgumentError("not a currency code: " + shownCode(code));
  const auto found =
      std::lower_bound(std::begin(kUncommonDigits), std::end(kUncommonDigits), code,
                       [](const CodeDigits& entry, std::string_view c) { return entry.code < c; });
  // lower_bound stops at the first entry not below the code, which may be another currency or the
  // end: "PLN" lands on "PYG", does not match, and gets 2.
  return found != std::end(kUncommonDigits) && found->code == code ? found->digits : 2;
}

Currency Currency::of(std::string_view code) {
  return of(code, currencyDigits(code));
}

Currency Currency::of(std::string_view code, int digits) {
  if (!isCurrencyCodeText(code)) throw ArgumentError("not a currency code: " + shownCode(code));
  if (digits < 0 || digits > 18)
    throw ArgumentError("currency digits must be 0 to 18: " + std::to_string(digits));
  Currency currency;
  // code_ has room for three characters and no terminator, so the length check above has to come
  // first.
  std::copy(code.begin(), code.end(), currency.code_);
  currency.digits_ = static_cast<std::uint8_t>(digits);
  return currency;
}

std::optional<Currency> Currency::tryOf(std::string_view code) {
  if (!isCurrencyCodeText(code)) return std::nullopt;
  // Cannot throw here: the code has passed the check, and the digits found for it are 0 to 4.
  return of(code);
}

Money Money::ofMinor(Int128 minor, Currency currency) {
  // Decimal checks the 38 digits.
  (void)Decimal::fromUnits(minor, 0);
  return Money(minor, currency);
}

std::optional<Money> Money::tryOfMinor(const BigInteger& minor, Currency currency) {
  const std::string digits = minor.abs().toString();
  // Has to precede the loop: 38 digits stay below the Int128 limit of about 1.7 * 10^38, while a
  // longer number could overflow it.
  if (digits.size() > static_cast<std::size_t>(Decimal::kMaxDigits)) return std::nullopt;
  Int128 units = 0;
  for (char c : digits) units = units * 10 + (c - '0');
  return Money(minor.isNegative() ? -units : units, currency);
}

Money Money::exact(const Decimal& amount, Currency currency) {
  // scale() leaves out trailing zeros, so 12.50 would pass even for a currency with one digit.
  if (amount.scale() > currency.digits()) {
    throw ArgumentError(amount.toString() + " has more fraction digits than " + std::string(currency.code()));
  }
  return fromAmount(amount, currency, "amount");
}

Money Money::rounded(const Decimal& amount, Currency currency, RoundingMode mode) {
  return fromAmount(amount.rounded(currency.digits(), mode), currency, "amount");
}

Money Money::parseTyped(std::string_view text, Currency currency) {
  return parseTyped(text, currency, AmountTextRules{});
}

Money Money::parseTyped(std::string_view text, Currency currency, const AmountTextRules& rules) {
  const std::string_view trimmed = kit::text::trim(text);
  // Takes off one '-' at most. In "--5" or "- 5" the rest still starts with a character that is no
  // digit and is refused below.
  const bool negative = rules.sign && !trimmed.empty() && trimmed.front() == '-';
  const std::string_view digits = negative ? trimmed.substr(1) : trimmed;
  const std::size_t separator = digits.find_first_of(".,");
  // Without a separator the position is npos, and substr then yields the whole text.
  const std::string_view whole = digits.substr(0, separator);
  const std::string_view fraction =
      separator == std::string_view::npos ? std::string_view() : digits.substr(separator + 1);
  const auto digitsOnly = [](std::string_view part) {
    // An empty part is refused, which rules out "12.", ".5", "" and a lone "-".
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const bool tooLong =
      rules.maxWholeDigits > 0 && whole.size() > static_cast<std::size_t>(rules.maxWholeDigits);
  // Only the first separator splits the text, so "1,000.50" leaves the fraction "000.50", whose
  // point fails the digit check.
  if (tooLong || !digitsOnly(whole) || (separator != std::string_view::npos && !digitsOnly(fraction))) {
    throw AmountTextError(AmountTextFault::malformed,
                          "not an amount: \"" + std::string(trimmed.substr(0, 40)) + "\"");
  }
  // Counts digits as typed, unlike exact(): "12.0" is too precise for JPY although it is worth 12.
  if (fraction.size() > static_cast<std::size_t>(currency.digits())) {
    throw AmountTextError(AmountTextFault::tooPrecise,
                          "more fraction digits than " + std::string(currency.code()) + " has");
  }
  // Rebuilt with a point because tryParse refuses a comma.
  std::string plain(whole);
  if (!fraction.empty()) plain.append(".").append(fraction);
  const std::optional<Decimal> amount = Decimal::tryParse(plain);
  // Size can fail at either step: in tryParse, or here when scaling adds digits, as 10^36 PLN is
  // 10^38 minor units.
  const std::optional<Int128> minor = amount ? amount->unitsAt(currency.digits()) : std::nullopt;
  if (!minor) throw AmountTextError(AmountTextFault::outOfRange, "amount beyond 38 digits");
  return Money(negative ? -*minor : *minor, currency);
}

std::optional<std::int64_t> Money::minorInt64() const {
  if (minor_ > INT64_MAX || minor_ < INT64_MIN) return std::nullopt;
  return static_cast<std::int64_t>(minor_);
}

Decimal Money::amount() const {
  return Decimal::fromUnits(minor_, currency_.digits());
}

std::string Money::amountText() const {
  // amount() drops trailing zeros and fixedText puts them back; nothing is rounded, since the
  // scale never exceeds the currency's digits.
  return amount().fixedText(currency_.digits());
}

Money operator+(const Money& a, const Money& b) {
  requireSameCurrency(a, b);
  return fromAmount(a.amount() + b.amount(), a.currency(), "sum");
}

Money operator-(const Money& a, const Money& b) {
  requireSameCurrency(a, b);
  return fromAmount(a.amount() - b.amount(), a.currency(), "difference");
}

Money Money::times(const Decimal& factor, RoundingMode mode) const {
  // The product is exact and rounded once: 19.99 * 0.08 = 1.5992 gives 1.60. A product too long
  // for Decimal throws even if its rounded value would fit.
  return rounded(amount() * factor, currency_, mode);
}

Money Money::dividedBy(const Decimal& divisor, RoundingMode mode) const {
  return fromAmount(amount().dividedBy(divisor, currency_.digits(), mode), currency_, "quotient");
}

std::ostream& operator<<(std::ostream& out, const Money& value) {
  return out << value.amountText() << ' ' << value.currency().code();
}

}  // namespace kit
