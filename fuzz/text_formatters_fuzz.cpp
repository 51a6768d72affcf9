// The input formatters of kit/ui/material on any edit: the decimal formatter keeps the old value or gives
// a decimal number of its form, digitsOnly keeps digits, lengthLimit stays within its limit, upperCase
// keeps valid text valid, and every result's selection lies within its text.
// The first bytes pick the options; the rest is the old text, a NUL, the new text.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/text/utf8.h"
#include "kit/ui/material/text_input_formatter.h"

namespace {

using kit::ui::TextEditingValue;

// An offset equal to the size is allowed, since a caret may stand after the last character: "abc"
// takes 0 to 3. The negative checks are needed because the offsets are signed.
bool selectionInside(const TextEditingValue& value) {
  auto size = static_cast<int>(value.text.size());
  return value.selectionBase >= 0 && value.selectionExtent >= 0 && value.selectionBase <= size &&
         value.selectionExtent <= size;
}

// Either side of the separator may be empty, so half-typed texts such as "", "-" and "5," pass. A
// negative maxDecimals means no limit. With ',' and a limit of 2, "-12,345" loses its minus,
// splits into "12" and "345", and fails on three decimals.
bool isDecimalText(std::string_view text, char separator, int maxDecimals, bool allowNegative) {
  if (allowNegative && !text.empty() && text.front() == '-') text.remove_prefix(1);
  // Only the first separator splits the text. A second one stays in the fraction and fails the
  // digit check: "1.2.3" gives "1" and "2.3".
  std::size_t at = text.find(separator);
  std::string_view whole = text.substr(0, at);
  std::string_view fraction = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  auto digits = [](std::string_view part) {
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  return digits(whole) && digits(fraction) &&
         (maxDecimals < 0 || fraction.size() <= std::size_t(maxDecimals));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  namespace formatters = kit::ui::material::formatters;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::uint8_t options = talvaris::fuzz::takeByte(text);
  std::uint8_t cursor = talvaris::fuzz::takeByte(text);
  char separator = (options & 1) != 0 ? ',' : '.';
  bool allowNegative = (options & 2) != 0;
  // Either -1 for no limit or 0 to 4. The length limit below comes from the same upper bits, so
  // the two vary together: options 28 gives three decimals and a maximum length of 3.
  int maxDecimals = (options & 4) != 0 ? (options >> 3) % 5 : -1;
  int maxLength = (options >> 3) % 12;
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(text, 2);
  TextEditingValue oldValue{std::string(parts[0]), 0, 0};
  oldValue.selectionBase = oldValue.selectionExtent = static_cast<int>(oldValue.text.size());
  TextEditingValue newValue{std::string(parts[1]), 0, 0};
  // The low four bits place the base and the high four the extent, each clamped to the text.
  // Cursor 0x25 on a text of eight bytes gives base 5 and extent 2, so backward selections are
  // tried too.
  newValue.selectionBase = std::min<int>(cursor & 0x0F, static_cast<int>(newValue.text.size()));
  newValue.selectionExtent = std::min<int>(cursor >> 4, static_cast<int>(newValue.text.size()));

  std::optional<int> decimals = maxDecimals < 0 ? std::nullopt : std::optional<int>(maxDecimals);
  TextEditingValue decimal = formatters::decimal(separator, decimals, allowNegative)(oldValue, newValue);
  // The old value has to be let through by comparison, because it is arbitrary input and need not
  // be a decimal number itself.
  require(decimal == oldValue || isDecimalText(decimal.text, separator, maxDecimals, allowNegative),
          "the decimal formatter keeps the old value or gives a decimal number");
  require(decimal == oldValue || selectionInside(decimal), "a decimal edit keeps its selection inside");

  TextEditingValue digits = formatters::digitsOnly()(oldValue, newValue);
  // Zero decimals and no minus turn the decimal check into a digits check. Returning the old value
  // is no excuse here, as it may hold letters.
  require(isDecimalText(digits.text, '\0', 0, false) && selectionInside(digits), "digitsOnly keeps digits");

  TextEditingValue limited = formatters::lengthLimit(maxLength)(oldValue, newValue);
  // The limit counts UTF-16 units, while selections are measured against text.size(). An old value
  // already over the limit may come back unchanged.
  require(limited == oldValue || kit::text::utf16Length(limited.text) <= std::size_t(maxLength),
          "lengthLimit stays within its limit");
  require(limited == oldValue || selectionInside(limited), "a limited edit keeps its selection inside");

  TextEditingValue upper = formatters::upperCase()(oldValue, newValue);
  require(selectionInside(upper), "upperCase keeps the selection inside");
  // Ill-formed input carries no promise about the result, so the check applies to valid text only.
  if (kit::text::isValidUtf8(newValue.text))
    require(kit::text::isValidUtf8(upper.text), "upperCase keeps UTF-8");

  TextEditingValue both = kit::ui::applyFormatters(
      {formatters::decimal(separator, decimals, allowNegative), formatters::lengthLimit(maxLength)}, oldValue,
      newValue);
  require(selectionInside(both) || both == oldValue, "chained formatters keep the selection inside");
  return 0;
}
