// The invoice draft form's values.
#include "src/modules/finance/model/finance_draft_form.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"

namespace talvaris::finance {
namespace {

// Checks the draft form's values as typed text, turns them into the saved JSON and reads stored
// lines back. No value becomes a number, so digits are kept as entered and only blanks, the
// decimal comma and the currency's case are normalised. draftPayload checks nothing: a caller asks
// complete() first. The decimal check and the sent form trim alike, so a number accepted with
// blanks around it is sent without them.
std::string trimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// Replaces each comma without checking: "12,5" becomes "12.5", but "1,2,3" would become "1.2.3",
// which isFinanceDecimal has to refuse beforehand.
std::string decimalSent(std::string_view text) {
  std::string out = trimmed(text);
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

bool blank(std::string_view text) {
  return kit::text::trim(text).empty();
}

// A missing key and a value that is not a string both give the fallback; a quantity stored as the
// number 2 is read as "1".
std::string storedText(const kit::Json& object, const char* key, std::string fallback) {
  const kit::Json* value = object.find(key);
  return value != nullptr && value->isString() ? std::string(value->asString()) : fallback;
}

}  // namespace

bool isFinanceDecimal(std::string_view text) {
  const std::string_view value = kit::text::trim(text);
  std::size_t at = 0;
  while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
  // Without a leading digit the text is refused, which covers "", "-1", "+1" and ".5" in one test.
  if (at == 0) return false;
  if (at == value.size()) return true;
  if (value[at] != '.' && value[at] != ',') return false;
  // Steps over the separator first: for "12.5" fraction is 3, the loop ends at 4 and digits is 1.
  const std::size_t fraction = ++at;
  while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
  const std::size_t digits = at - fraction;
  // "1,2,3" stops at the second comma, before the end; "12." reaches the end with no digits after
  // the separator.
  return at == value.size() && digits >= 1 && digits <= 6;
}

bool FinanceDraftLine::complete() const {
  return !blank(name) && !blank(unit) && isFinanceDecimal(quantity) && isFinanceDecimal(unitPrice) &&
         isFinanceDecimal(taxRate);
}

kit::Json FinanceDraftLine::value() const {
  return kit::JsonObjectBuilder()
      .set("name", trimmed(name))
      .set("quantity", decimalSent(quantity))
      .set("unit", trimmed(unit))
      .set("unitPrice", decimalSent(unitPrice))
      .set("taxRate", decimalSent(taxRate))
      .build();
}

std::vector<FinanceDraftLine> draftLinesOf(const kit::Json& fields) {
  const kit::Json* stored = fields.isObject() ? fields.find("lines") : nullptr;
  // An empty array counts as none stored, so the form has a line to fill in.
  if (stored == nullptr || !stored->isArray() || stored->empty()) return {FinanceDraftLine{}};
  std::vector<FinanceDraftLine> lines;
  for (const kit::Json& element : stored->elements()) {
    if (element.isNull()) {
      lines.emplace_back();
      continue;
    }
    // One such element refuses the whole draft, and the lines read before it are dropped.
    if (!element.isObject()) throw kit::FormatError("Invalid finance record");
    lines.push_back(FinanceDraftLine{.name = storedText(element, "name", ""),
                                     .quantity = storedText(element, "quantity", "1"),
                                     .unit = storedText(element, "unit", ""),
                                     .unitPrice = storedText(element, "unitPrice", ""),
                                     .taxRate = storedText(element, "taxRate", "")});
  }
  return lines;
}

bool FinanceDraftForm::complete() const {
  if (blank(currency) || blank(issueDate) || blank(saleDate) || blank(paymentDue) || externalBuyerId.empty())
    return false;
  // The empty test is needed because all_of is true for no lines.
  if (lines.empty() || lines.size() > kFinanceDraftMaxLines) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [](const FinanceDraftLine& line) { return line.complete(); });
}

kit::Json draftPayload(const FinanceDraftForm& form) {
  const std::string currency = kit::text::asciiUpper(trimmed(form.currency));
  kit::JsonArrayBuilder lines;
  for (const FinanceDraftLine& line : form.lines) lines.push(line.value());
  return kit::JsonObjectBuilder()
      .set("currency", currency)
      .set("issueDate", trimmed(form.issueDate))
      .set("saleDate", trimmed(form.saleDate))
      .set("paymentDue", trimmed(form.paymentDue))
      .set("priceBasis", form.priceBasis)
      .set("externalBuyerId", form.externalBuyerId)
      .set("lines", std::move(lines).build())
      .build();
}

}  // namespace talvaris::finance
