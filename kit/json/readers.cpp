// Strict readers for JSON values: rule checks and their messages.
#include "kit/json/readers.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/member_readers.h"
#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"

namespace kit::json {
namespace {

// Outside text quoted in a message is cut to this many bytes, so a message never carries a document.
constexpr std::size_t kQuotedLimit = 40;

// Names the value a message is about: context "reply" and key "amount" give "reply: amount", and
// an empty context gives the key alone. The 2 extra bytes reserved are for the colon and space.
std::string subject(std::string_view context, std::string_view key) {
  std::string out;
  out.reserve(context.size() + key.size() + 2);
  if (!context.empty()) {
    out.append(context);
    out.append(": ");
  }
  out.append(key);
  return out;
}

// Joins subject and rule with one space, so a rule is worded as the rest of a sentence: "reply:
// amount is required". Being noreturn, it lets callers use a value straight after their check.
[[noreturn]] void fail(std::string_view context, std::string_view key, std::string_view rule) {
  std::string message = subject(context, key);
  message.push_back(' ');
  message.append(rule);
  throw FormatError(message);
}

// A short, printable rendering of outside text for a message.
std::string shownText(std::string_view text) {
  std::size_t end = text.size();
  bool cut = false;
  if (end > kQuotedLimit) {
    // Reading text[end] below is in bounds because the text is longer than the limit. With one
    // ASCII letter followed by two-byte characters, byte 40 is the second half of a character, so
    // the cut moves back to 39.
    end = kQuotedLimit;
    // Back off to the start of a UTF-8 sequence so the cut never splits a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    cut = true;
  }
  std::string out = "\"";
  for (char c : text.substr(0, end)) {
    auto byte = static_cast<unsigned char>(c);
    // Only control bytes are replaced; bytes from 0x80 up pass through, which keeps UTF-8
    // characters whole.
    out.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  out.append(cut ? "...\"" : "\"");
  return out;
}

// Hands back the same reference it was given, so a caller can check and look up in one expression.
// With an empty context the message speaks of "value".
const Json& objectOf(const Json& value, std::string_view context) {
  if (!value.isObject()) {
    std::string message(context.empty() ? std::string_view("value") : context);
    throw FormatError(message + " must be an object");
  }
  return value;
}

// The member, or nullptr when it is absent or null.
const Json* member(const Json& object, std::string_view key, std::string_view context) {
  // Throws when the outer value is no object, unlike memberOrNull further down, which treats that
  // as an absent member.
  const Json* value = objectOf(object, context).find(key);
  if (value == nullptr || value->isNull()) return nullptr;
  return value;
}

// The base of the required readers: {} and {"a":null} both fail with "is required", and the kind
// is left to the caller to check.
const Json& present(const Json& object, std::string_view key, std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) fail(context, key, "is required");
  return *value;
}

// The view points into the value's own bytes and must not outlive it; readers that return
// std::string copy it.
std::string_view textOf(const Json& value, std::string_view key, std::string_view context) {
  if (!value.isString()) fail(context, key, "must be text");
  return value.asString();
}

bool boolOf(const Json& value, std::string_view key, std::string_view context) {
  if (!value.isBool()) fail(context, key, "must be true or false");
  return value.asBool();
}

// Names only the bounds the caller really set: 1 to 12 gives "must be between 1 and 12", while a
// minimum of 1 with the default maximum gives "must be at least 1". The fully open range has to be
// tested first, or it would be reported as a one-sided bound.
[[noreturn]] void failRange(std::string_view context, std::string_view key, std::int64_t min,
                            std::int64_t max) {
  if (min == kIntMin && max == kIntMax) fail(context, key, "is out of the 64-bit integer range");
  if (min == kIntMin) fail(context, key, "must be at most " + std::to_string(max));
  if (max == kIntMax) fail(context, key, "must be at least " + std::to_string(min));
  fail(context, key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
}

// An empty range is the calling code's mistake, not the document's, hence ArgumentError instead of
// FormatError. Equal bounds are allowed and admit a single value.
void checkRange(std::string_view key, std::int64_t min, std::int64_t max) {
  if (min > max) {
    throw ArgumentError("integer range for " + std::string(key) + " is empty: " + std::to_string(min) +
                        " > " + std::to_string(max));
  }
}

std::int64_t intOf(const Json& value, std::string_view key, std::string_view context, std::int64_t min,
                   std::int64_t max) {
  // Integers above the int64 range are the only unsigned ones.
  if (value.kind() == Json::Kind::unsignedInteger) failRange(context, key, min, max);
  if (value.kind() != Json::Kind::integer) fail(context, key, "must be an integer");
  std::int64_t n = value.asInt();
  if (n < min || n > max) failRange(context, key, min, max);
  return n;
}

bool isReaderDigit(char c) {
  return c >= '0' && c <= '9';
}

// Does no checking: the range must lie inside the text and hold digits only, which parseIsoDate
// establishes first. From "2024-02-29", position 5 and count 2 give 2.
int digits(std::string_view text, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
  return n;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be known to be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

CivilDate dateOf(const Json& value, std::string_view key, std::string_view context) {
  std::string_view text = textOf(value, key, context);
  std::optional<CivilDate> date = parseIsoDate(text);
  if (!date) fail(context, key, "must be a calendar day as yyyy-MM-dd, got " + shownText(text));
  return *date;
}

// Checks the text before changing it, so a refusal quotes it as sent. Lowering A to F gives one
// spelling per id, so results can be compared as plain text.
std::string uuidOf(const Json& value, std::string_view key, std::string_view context) {
  std::string text(textOf(value, key, context));
  if (!isUuid(text)) fail(context, key, "must be a UUID, got " + shownText(text));
  for (char& c : text) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Accepts numbers of each kind and also decimal text; booleans and containers are refused. Every
// failure leaves as a FormatError that names the member.
Decimal decimalOf(const Json& value, std::string_view key, std::string_view context) {
  switch (value.kind()) {
    case Json::Kind::integer:
      return Decimal(value.asInt());
    case Json::Kind::unsignedInteger:
      // An unsigned value can be above the int64 maximum, so it goes through the 128-bit type,
      // with scale 0 as a whole number.
      return Decimal::fromUnits(static_cast<Int128>(value.asUint()), 0);
    case Json::Kind::real: {
      // Asked before the conversion, since a double that has already lost digits would still
      // convert without complaint.
      if (!value.hasExactDigits()) fail(context, key, "has more digits than can be read exactly");
      try {
        return Decimal::fromDouble(value.asDouble());
      } catch (const ArgumentError&) {
        // The range error of the conversion is turned into the document's error, so callers have
        // one exception type to handle for bad input.
        fail(context, key, "is out of range");
      }
    }
    case Json::Kind::string: {
      std::optional<Decimal> parsed = Decimal::tryParse(value.asString());
      if (!parsed) fail(context, key, "must be a decimal number, got " + shownText(value.asString()));
      return *parsed;
    }
    default:
      fail(context, key, "must be a number");
  }
}

}  // namespace

Decimal requiredDecimal(const Json& object, std::string_view key, std::string_view context) {
  return decimalOf(present(object, key, context), key, context);
}

std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key, std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return decimalOf(*value, key, context);
}

// For a value that has no member name: the word "value" stands in for the key, as in "row: value
// must be a number".
Decimal decimalValue(const Json& value, std::string_view context) {
  return decimalOf(value, "value", context);
}

Json decimalNumber(const Decimal& value) {
  // A double carries any 15 significant digits there and back, but not every 16: 9007199254740993
  // would become 9007199254740992. Such a value is refused instead of being rounded.
  if (value.significantDigits() > 15) {
    throw ArgumentError(value.toString() + " has more than the 15 digits a JSON number carries exactly");
  }
  return Json(value.toDouble());
}

const Json& asObject(const Json& value, std::string_view context) {
  return objectOf(value, context);
}

const Json& asArray(const Json& value, std::string_view context) {
  if (!value.isArray()) {
    std::string message(context.empty() ? std::string_view("value") : context);
    throw FormatError(message + " must be an array");
  }
  return value;
}

const Json& requiredObject(const Json& object, std::string_view key, std::string_view context) {
  const Json& value = present(object, key, context);
  if (!value.isObject()) fail(context, key, "must be an object");
  return value;
}

// The result serves as the context for reading inside that member: "reply" and "order" give
// "reply: order", so a missing id there reads "reply: order: id is required".
std::string memberContext(std::string_view context, std::string_view key) {
  return subject(context, key);
}

std::string requiredText(const Json& object, std::string_view key, std::string_view context) {
  return std::string(textOf(present(object, key, context), key, context));
}

std::optional<std::string> optionalText(const Json& object, std::string_view key, std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return std::string(textOf(*value, key, context));
}

// Only zero-length text is refused; a single space passes, as nothing is trimmed.
std::string requiredNonEmptyText(const Json& object, std::string_view key, std::string_view context) {
  std::string_view text = textOf(present(object, key, context), key, context);
  if (text.empty()) fail(context, key, "must not be empty");
  return std::string(text);
}

bool requiredBool(const Json& object, std::string_view key, std::string_view context) {
  return boolOf(present(object, key, context), key, context);
}

std::optional<bool> optionalBool(const Json& object, std::string_view key, std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return boolOf(*value, key, context);
}

std::int64_t requiredInt(const Json& object, std::string_view key, std::string_view context, std::int64_t min,
                         std::int64_t max) {
  // Runs before the member is looked up, so a wrong range shows on the first call whatever the
  // document holds.
  checkRange(key, min, max);
  return intOf(present(object, key, context), key, context, min, max);
}

std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key, std::string_view context,
                                        std::int64_t min, std::int64_t max) {
  checkRange(key, min, max);
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return intOf(*value, key, context, min, max);
}

double requiredNumber(const Json& object, std::string_view key, std::string_view context) {
  const Json& value = present(object, key, context);
  if (!value.isNumber()) fail(context, key, "must be a number");
  double n = value.asDouble();
  if (!std::isfinite(n)) fail(context, key, "must be a finite number");
  return n;
}

// Reads the member as a number first, which settles presence, kind and finiteness, and only then
// chooses between the exact and the truncating path.
std::int64_t requiredTruncatedInt(const Json& object, std::string_view key, std::string_view context) {
  const double value = requiredNumber(object, key, context);
  const Json& member = present(object, key, context);
  // Integers are read again as integers because the double may have rounded them: 9007199254740993
  // would come out as 9007199254740992.
  if (member.isInteger()) return requiredInt(object, key, context);
  const double whole = std::trunc(value);
  // The lower bound is -2^63, which int64 holds; the upper is 2^63, which it does not, so that
  // comparison is strict. The int64 maximum itself has no double, and casting a value outside
  // these bounds is undefined.
  if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) {
    fail(context, key, "is out of range");
  }
  return static_cast<std::int64_t>(whole);
}

CivilDate requiredDate(const Json& object, std::string_view key, std::string_view context) {
  return dateOf(present(object, key, context), key, context);
}

std::optional<CivilDate> optionalDate(const Json& object, std::string_view key, std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return dateOf(*value, key, context);
}

std::optional<CivilDate> parseIsoDate(std::string_view text) {
  // The length test comes first and makes every fixed index below valid.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isReaderDigit(text[i])) return std::nullopt;
  }
  CivilDate date{digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)};
  // The month has to be settled before daysInMonth uses it as an index. Then 2023-02-29 fails, as
  // 29 exceeds 28, while 2024-02-29 passes; year 0000 is refused.
  if (date.year < 1 || date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

std::string requiredUuid(const Json& object, std::string_view key, std::string_view context) {
  return uuidOf(present(object, key, context), key, context);
}

std::optional<std::string> optionalUuid(const Json& object, std::string_view key, std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return uuidOf(*value, key, context);
}

namespace {

// The caller's function is expected to throw. Should it return, this throws in its place, because
// the readers go on to dereference the pointer they have just refused.
[[noreturn]] void refused(const Refuse& refuse, std::string_view key, Broken rule) {
  refuse(key, rule);
  throw ArgumentError("a reader's refusal returned instead of throwing");
}

// Treats an outer value that is no object like a missing member, so required readers report
// Broken::absent and optional ones give none.
const Json* memberOrNull(const Json& object, std::string_view key) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  return value == nullptr || value->isNull() ? nullptr : value;
}

std::string textOrRefuse(const Json* value, std::string_view key, const Refuse& refuse,
                         std::size_t maxUtf16Length = kNoLengthLimit) {
  if (value == nullptr || value->isNull()) refused(refuse, key, Broken::absent);
  if (!value->isString()) refused(refuse, key, Broken::kind);
  // Length is counted in UTF-16 units, not bytes: an emoji outside the basic plane takes 4 bytes
  // in UTF-8 but counts as 2. Without a limit the text is not scanned at all.
  if (maxUtf16Length != kNoLengthLimit && kit::text::utf16Length(value->asString()) > maxUtf16Length)
    refused(refuse, key, Broken::range);
  return std::string(value->asString());
}

std::int64_t intOrRefuse(const Json* value, std::string_view key, const Refuse& refuse, std::int64_t min,
                         std::int64_t max) {
  checkRange(key, min, max);
  if (value == nullptr || value->isNull()) refused(refuse, key, Broken::absent);
  // An unsigned integer exceeds any int64 maximum, so this is a range fault and must be caught
  // before the kind check calls it a wrong kind.
  if (value->kind() == Json::Kind::unsignedInteger) refused(refuse, key, Broken::range);
  if (value->kind() != Json::Kind::integer) refused(refuse, key, Broken::kind);
  const std::int64_t n = value->asInt();
  if (n < min || n > max) refused(refuse, key, Broken::range);
  return n;
}

}  // namespace

Refuse refuseWith(std::string message) {
  // The function owns the message, so it can outlive the caller's string and be called repeatedly.
  // It ignores key and rule: each refusal reads the same.
  return [message = std::move(message)](std::string_view, Broken) { throw FormatError(message); };
}

std::string textValue(const Json* value, const Refuse& refuse, std::size_t maxUtf16Length) {
  // A bare value has no name, so the refusal function receives an empty key.
  return textOrRefuse(value, {}, refuse, maxUtf16Length);
}

std::optional<std::string> optionalTextValue(const Json* value, const Refuse& refuse,
                                             std::size_t maxUtf16Length) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  return textOrRefuse(value, {}, refuse, maxUtf16Length);
}

std::int64_t intValue(const Json* value, const Refuse& refuse, std::int64_t min, std::int64_t max) {
  return intOrRefuse(value, {}, refuse, min, max);
}

std::string requiredText(const Json& object, std::string_view key, const Refuse& refuse) {
  return textOrRefuse(memberOrNull(object, key), key, refuse);
}

std::optional<std::string> optionalText(const Json& object, std::string_view key, const Refuse& refuse) {
  const Json* value = memberOrNull(object, key);
  if (value == nullptr) return std::nullopt;
  return textOrRefuse(value, key, refuse);
}

std::int64_t requiredInt(const Json& object, std::string_view key, const Refuse& refuse, std::int64_t min,
                         std::int64_t max) {
  return intOrRefuse(memberOrNull(object, key), key, refuse, min, max);
}

std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key, const Refuse& refuse,
                                        std::int64_t min, std::int64_t max) {
  // Checked here as well because an absent member returns before intOrRefuse would check it.
  checkRange(key, min, max);
  const Json* value = memberOrNull(object, key);
  if (value == nullptr) return std::nullopt;
  return intOrRefuse(value, key, refuse, min, max);
}

const Json& requiredTextMember(const Json& object, std::string_view key, const Refuse& refuse) {
  const Json* value = memberOrNull(object, key);
  if (value == nullptr) refused(refuse, key, Broken::absent);
  if (!value->isString()) refused(refuse, key, Broken::kind);
  return *value;
}

std::int64_t requiredTruncatedInt(const Json& object, std::string_view key, const Refuse& refuse) {
  const Json* value = memberOrNull(object, key);
  if (value == nullptr) refused(refuse, key, Broken::absent);
  // Integers return untouched by any double. Unsigned ones go on below and end as Broken::range:
  // 9223372036854775808 becomes exactly 2^63, which the strict upper bound excludes.
  if (value->kind() == Json::Kind::integer) return value->asInt();
  if (!value->isNumber()) refused(refuse, key, Broken::kind);
  const double whole = std::trunc(value->asDouble());
  // Written as a negated "inside" test so that NaN, for which every comparison is false, is
  // refused too.
  if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
    refused(refuse, key, Broken::range);
  return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> optionalIntOrIntText(const Json& object, std::string_view key,
                                                 const Refuse& refuse) {
  const Json* value = memberOrNull(object, key);
  if (value == nullptr) return std::nullopt;
  if (value->kind() == Json::Kind::integer) return value->asInt();
  if (value->kind() == Json::Kind::unsignedInteger) refused(refuse, key, Broken::range);
  if (!value->isString()) refused(refuse, key, Broken::kind);
  const std::string_view text = value->asString();
  std::int64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, parsed);
  // The whole text must be consumed: "-12" gives -12, but "12x" stops at the x, and "+5" or " 5"
  // does not start at all, since from_chars takes neither a plus nor leading spaces.
  if (text.empty() || error != std::errc() || at != end) refused(refuse, key, Broken::range);
  return parsed;
}

const Json* optionalArrayMember(const Json& object, std::string_view key, const Refuse& refuse,
                                std::size_t maxSize) {
  const Json* value = memberOrNull(object, key);
  if (value == nullptr) return nullptr;
  // The kind comes before the size, so an object with many members is reported as the wrong kind
  // and not as too long. Exactly maxSize elements still pass.
  if (!value->isArray()) refused(refuse, key, Broken::kind);
  if (value->size() > maxSize) refused(refuse, key, Broken::range);
  return value;
}

const Json& requiredArrayMember(const Json& object, std::string_view key, const Refuse& refuse,
                                std::size_t maxSize) {
  // Kind and size are refused inside the optional form, so a nullptr here can only mean absent or
  // null.
  const Json* value = optionalArrayMember(object, key, refuse, maxSize);
  if (value == nullptr) refused(refuse, key, Broken::absent);
  return *value;
}

// Never refuses: a null pointer or another kind gives none, while an empty text gives an empty
// string, so the two stay apart.
std::optional<std::string> textIfText(const Json* value) {
  if (value == nullptr || !value->isString()) return std::nullopt;
  return std::string(value->asString());
}

std::optional<std::string> textMemberIfText(const Json& object, std::string_view key) {
  return textIfText(object.isObject() ? object.find(key) : nullptr);
}

std::optional<bool> boolMemberIfBool(const Json& object, std::string_view key) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  if (value == nullptr || !value->isBool()) return std::nullopt;
  return value->asBool();
}

std::optional<std::int64_t> intIfWithin(const Json& value, std::int64_t min, std::int64_t max) {
  // Lenient about the value but not about the bounds: an empty range still throws ArgumentError.
  checkRange("value", min, max);
  std::int64_t n = 0;
  if (value.kind() == Json::Kind::unsignedInteger) {
    // A negative maximum is ruled out before the cast, since -1 as unsigned would be 2^64 - 1 and
    // let every value through. Once past this test, the value fits int64.
    if (max < 0 || value.asUint() > static_cast<std::uint64_t>(max)) return std::nullopt;
    n = static_cast<std::int64_t>(value.asUint());
  } else if (value.kind() == Json::Kind::integer) {
    n = value.asInt();
  } else {
    return std::nullopt;
  }
  if (n < min || n > max) return std::nullopt;
  return n;
}

// Null and containers give an empty string, the same as an empty text, so a caller cannot tell
// them apart here; textForm writes them out as JSON instead.
std::string scalarText(const Json& value) {
  if (value.isString()) return std::string(value.asString());
  if (value.isNumber() || value.isBool()) return compact(value);
  return {};
}

std::string textForm(const Json& value) {
  return value.isString() ? std::string(value.asString()) : compact(value);
}

namespace detail {

// Returns a view into the object, which must stay alive while the text is in use.
std::string_view wireText(const Json& object, std::string_view key, std::string_view context) {
  return textOf(present(object, key, context), key, context);
}

std::optional<std::string_view> optionalWireText(const Json& object, std::string_view key,
                                                 std::string_view context) {
  const Json* value = member(object, key, context);
  if (value == nullptr) return std::nullopt;
  return textOf(*value, key, context);
}

void throwUnknownWire(std::string_view key, std::string_view wire, std::string_view context) {
  fail(context, key, "has an unknown value " + shownText(wire));
}

const Json& arrayMember(const Json& object, std::string_view key, std::string_view context) {
  const Json& value = present(object, key, context);
  if (!value.isArray()) fail(context, key, "must be an array");
  return value;
}

// Context "reply", key "rows" and index 3 give "reply: rows[3]"; with an empty key the index
// follows the context itself, as in "reply[3]".
std::string elementContext(std::string_view context, std::string_view key, std::size_t index) {
  std::string out = key.empty() ? std::string(context) : subject(context, key);
  out.push_back('[');
  out.append(std::to_string(index));
  out.push_back(']');
  return out;
}

void prefetchMembers(const Json& value) noexcept {
  const std::span<const JsonMember> members = value.members();
  // back() below needs at least one member.
  if (members.empty()) return;
  const char* from = reinterpret_cast<const char*>(members.data());
  const char* to = members.back().key.data() + members.back().key.size();
  for (const char* at = from; at < to; at += 64) __builtin_prefetch(at);
}

// Builds the fixed part, such as "reply: rows[", once and remembers its length, so that naming
// each element of a long array does not rebuild it.
ElementContexts::ElementContexts(std::string_view context, std::string_view key)
    : text_(key.empty() ? std::string(context) : subject(context, key)) {
  text_.push_back('[');
  prefix_ = text_.size();
}

// The returned reference is to the one shared buffer, so the next call overwrites it; copy the
// text to keep it.
const std::string& ElementContexts::at(std::size_t index) {
  // A 64-bit index has at most 20 digits, so the conversion cannot run out of room and its error
  // code is not looked at.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, index);
  // Cuts the previous index off: after "reply: rows[9]" the text is back to "reply: rows[" before
  // 10 and the bracket are added.
  text_.resize(prefix_);
  text_.append(digits, written.ptr);
  text_.push_back(']');
  return text_;
}

}  // namespace detail
}  // namespace kit::json
