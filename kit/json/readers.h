// Strict readers for JSON from outside (backend rows, stored documents). Each takes the caller's
// context and throws kit::FormatError naming the first rule the value breaks:
//
//   std::string name = kit::json::requiredText(row, "name", "customer row");
//   // throws "customer row: name is required" or "customer row: name must be text"
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/decimal.h"

namespace kit::json {

// A calendar day read from yyyy-MM-dd (proleptic Gregorian, years 1 to 9999).
struct CivilDate {
  int year = 1;
  int month = 1;
  int day = 1;

  friend bool operator==(const CivilDate&, const CivilDate&) = default;
  friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

// One row of an enumeration table: the text on the wire and the value it stands for.
//
//   constexpr kit::json::WireName<Status> kStatuses[] = {{"open", Status::open}, {"done", Status::done}};
//   Status s = kit::json::enumByWire(row, "status", "work order", kStatuses);
template <class T>
struct WireName {
  std::string_view wire;
  T value;
};

inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int64_t>::max();

// The value itself must be an object (or an array); returns it. Context names the value.
const Json& asObject(const Json& value, std::string_view context);
const Json& asArray(const Json& value, std::string_view context);

// Members of an object. "Required" readers refuse an absent or null member; "optional" readers
// return nullopt for both, but still refuse a value of the wrong kind. Every reader refuses a
// container that is not an object.
const Json& requiredObject(const Json& object, std::string_view key, std::string_view context);
// The context for the members of a nested object: memberContext("customer row", "address") is
// "customer row: address", so its readers fail with "customer row: address: city is required".
std::string memberContext(std::string_view context, std::string_view key);

std::string requiredText(const Json& object, std::string_view key, std::string_view context);
std::optional<std::string> optionalText(const Json& object, std::string_view key, std::string_view context);
// Text of at least one byte; Unicode trimming, where wanted, is kit/text's job.
std::string requiredNonEmptyText(const Json& object, std::string_view key, std::string_view context);

bool requiredBool(const Json& object, std::string_view key, std::string_view context);
std::optional<bool> optionalBool(const Json& object, std::string_view key, std::string_view context);

// A JSON integer within [min, max]. Reals are refused even when whole (12.0), and so are
// unsigned values above the int64 range. min > max is an ArgumentError.
std::int64_t requiredInt(const Json& object, std::string_view key, std::string_view context,
                         std::int64_t min = kIntMin, std::int64_t max = kIntMax);
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key, std::string_view context,
                                        std::int64_t min = kIntMin, std::int64_t max = kIntMax);

// Any finite JSON number, integer or real, as a double.
double requiredNumber(const Json& object, std::string_view key, std::string_view context);
// Any finite JSON number cut toward zero (2.9 is 2, -2.5 is -2); a real no int64 holds fails
// "is out of range".
std::int64_t requiredTruncatedInt(const Json& object, std::string_view key, std::string_view context);

// An exact number: a JSON integer or real as written, or a text in plain decimal form ("12.50", "-3"), as
// the backend sends numeric columns; never through double. A real whose literal had more than 15
// significant digits (Json::hasExactDigits) and any number past kit::Decimal's 38 digits are refused.
Decimal requiredDecimal(const Json& object, std::string_view key, std::string_view context);
std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key, std::string_view context);
// The same rule on a bare value; context names it.
Decimal decimalValue(const Json& value, std::string_view context);
// A Decimal as amounts travel: a JSON real (12.5; 12 as 12.0), exact up to 15 significant digits.
// kit::ArgumentError beyond, where a double would send another number.
Json decimalNumber(const Decimal& value);

// A yyyy-MM-dd text that names a real calendar day (2024-02-29 yes, 2023-02-29 no).
CivilDate requiredDate(const Json& object, std::string_view key, std::string_view context);
std::optional<CivilDate> optionalDate(const Json& object, std::string_view key, std::string_view context);
// The same rule on a bare text; nullopt when it is not such a day.
std::optional<CivilDate> parseIsoDate(std::string_view text);

// An 8-4-4-4-12 hex text in either case; returned in lower case.
std::string requiredUuid(const Json& object, std::string_view key, std::string_view context);
std::optional<std::string> optionalUuid(const Json& object, std::string_view key, std::string_view context);

// Readers for replies whose refusals carry the caller's own texts: `refuse(key, rule)` is called at the
// first broken rule and must throw (it is an ArgumentError when it returns). The rules are the ones
// above; a container that is not an object holds no member.
//
//   const kit::json::Refuse refuse = [](std::string_view key, kit::json::Broken) {
//     throw kit::FormatError("profiles." + std::string(key) + " must be a string");
//   };
//   std::string id = kit::json::requiredText(row, "id", refuse);
enum class Broken { absent, kind, range, blank };
using Refuse = std::function<void(std::string_view key, Broken rule)>;
// A refusal that throws kit::FormatError(message) whatever broke.
Refuse refuseWith(std::string message);
inline constexpr std::size_t kNoLengthLimit = std::numeric_limits<std::size_t>::max();

std::string requiredText(const Json& object, std::string_view key, const Refuse& refuse);
std::optional<std::string> optionalText(const Json& object, std::string_view key, const Refuse& refuse);
std::int64_t requiredInt(const Json& object, std::string_view key, const Refuse& refuse,
                         std::int64_t min = kIntMin, std::int64_t max = kIntMax);
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key, const Refuse& refuse,
                                        std::int64_t min = kIntMin, std::int64_t max = kIntMax);
// The same rules on a bare value, which may be absent (nullptr); the refusal gets an empty key. A text
// longer than `maxUtf16Length` UTF-16 units (as a text field counts) is Broken::range.
std::string textValue(const Json* value, const Refuse& refuse, std::size_t maxUtf16Length = kNoLengthLimit);
// Absent or null gives none.
std::optional<std::string> optionalTextValue(const Json* value, const Refuse& refuse,
                                             std::size_t maxUtf16Length = kNoLengthLimit);
std::int64_t intValue(const Json* value, const Refuse& refuse, std::int64_t min = kIntMin,
                      std::int64_t max = kIntMax);

// Lenient forms, where another kind means "nothing" on purpose (labels, lists that skip foreign
// entries): they never throw.
// The text of a text value; none for anything else, absent (nullptr) included.
std::optional<std::string> textIfText(const Json* value);
std::optional<std::string> textMemberIfText(const Json& object, std::string_view key);
// An integer within [min, max] (unsigned ones too); none for anything else, an integer past the int64
// range included when no bounds are given:
//
//   std::int64_t revision = kit::json::intIfWithin(row["revision"]).value_or(0);
std::optional<std::int64_t> intIfWithin(const Json& value, std::int64_t min = kIntMin,
                                        std::int64_t max = kIntMax);
// A scalar as a person reads it: a text as it is, a number or truth value as written, "" for the rest.
std::string scalarText(const Json& value);

namespace detail {
std::string_view wireText(const Json& object, std::string_view key, std::string_view context);
// The same for a member that may be absent or null (none then).
std::optional<std::string_view> optionalWireText(const Json& object, std::string_view key,
                                                 std::string_view context);
[[noreturn]] void throwUnknownWire(std::string_view key, std::string_view wire, std::string_view context);
const Json& arrayMember(const Json& object, std::string_view key, std::string_view context);
std::string elementContext(std::string_view context, std::string_view key, std::size_t index);

// Asks the processor to fetch an object's members and names; anything else is ignored.
void prefetchMembers(const Json& value) noexcept;

// The contexts of one array's elements ("<prefix>[3]") in one reused text.
class ElementContexts {
 public:
  ElementContexts(std::string_view context, std::string_view key);
  const std::string& at(std::size_t index);

 private:
  std::string text_;
  std::size_t prefix_ = 0;
};

// Makes the element where the vector stores it: the value a reader returns is not moved again.
template <class Make>
struct InPlace {
  Make make;
  operator std::invoke_result_t<Make&>() { return make(); }
};
// A type that takes anything (std::any) would keep an InPlace itself, so such elements are moved.
struct Unrelated {};
template <class Element, class Make>
inline constexpr bool madeInPlace =
    std::is_constructible_v<Element, InPlace<Make>> && !std::is_constructible_v<Element, Unrelated>;

template <class ReadElement>
auto readElements(const Json& array, std::string_view context, std::string_view key, ReadElement& readElement)
    -> std::vector<std::remove_cvref_t<std::invoke_result_t<ReadElement&, const Json&, const std::string&>>> {
  using Element = std::remove_cvref_t<std::invoke_result_t<ReadElement&, const Json&, const std::string&>>;
  std::vector<Element> out;
  out.reserve(array.size());
  ElementContexts contexts(context, key);
  const std::span<const Json> elements = array.elements();
  for (std::size_t index = 0; index < elements.size(); ++index) {
    const Json& element = elements[index];
    // Rows come from memory, not cache: the one after next is fetched while this one is read.
    if (index + 2 < elements.size()) prefetchMembers(elements[index + 2]);
    const std::string& elementContext = contexts.at(index);
    auto read = [&]() -> Element { return readElement(element, elementContext); };
    if constexpr (madeInPlace<Element, decltype(read)>) {
      out.emplace_back(InPlace<decltype(read)>{read});
    } else {
      out.push_back(read());
    }
  }
  return out;
}
}  // namespace detail

// A text member looked up in a table of WireName<T>; an unknown text is refused by name.
template <class Table>
auto enumByWire(const Json& object, std::string_view key, std::string_view context, const Table& table)
    -> std::remove_cvref_t<decltype(std::begin(table)->value)> {
  std::string_view wire = detail::wireText(object, key, context);
  for (const auto& entry : table) {
    if (entry.wire == wire) return entry.value;
  }
  detail::throwUnknownWire(key, wire, context);
}

// An array member read element by element. readElement(const Json& element, const std::string&
// context) gets a context that names the element ("customer reply: items[3]").
template <class ReadElement>
auto requiredArray(const Json& object, std::string_view key, std::string_view context,
                   ReadElement&& readElement)
    -> std::vector<std::remove_cvref_t<std::invoke_result_t<ReadElement&, const Json&, const std::string&>>> {
  return detail::readElements(detail::arrayMember(object, key, context), context, key, readElement);
}

// A value that must itself be an array (a reply of rows); elements are named "<context>[3]".
template <class ReadElement>
auto arrayOf(const Json& value, std::string_view context, ReadElement&& readElement)
    -> std::vector<std::remove_cvref_t<std::invoke_result_t<ReadElement&, const Json&, const std::string&>>> {
  return detail::readElements(asArray(value, context), context, {}, readElement);
}

}  // namespace kit::json
