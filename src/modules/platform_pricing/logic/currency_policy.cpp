// The currency policy form, its definition and the preview's reader.
#include "src/modules/platform_pricing/logic/currency_policy.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "kit/text/trim.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"

namespace talvaris::platform_pricing {
namespace {

// Turns the stored currency settings into an editable form and the edited form back into the
// definition that is saved. CurrencyPolicyForm::open reads the settings strictly, registerInputs
// writes the stored corrections into EditorFields as texts, and definition parses those texts back
// into integers. The form itself holds just the currency codes and payment methods, while the
// correction values live in EditorFields under the keys built by percentKey and fixedKey. A
// corrected currency therefore needs both of its inputs before definition runs, because a missing
// input reads as an empty text and is refused.
std::string percentKey(const std::string& code) {
  return "percent_" + code;
}
std::string fixedKey(const std::string& code) {
  return "fixed_" + code;
}

// The set already iterates in ascending order without duplicates, so equal selections give equal
// lists whatever order they were clicked in.
kit::Json sortedList(const std::set<std::string>& values) {
  kit::JsonArrayBuilder list;
  for (const std::string& value : values) list.push(value);
  return std::move(list).build();
}

}  // namespace

CurrencySettings CurrencySettings::read(const kit::Json& value) {
  const kit::Json settings = mapOf(value);
  CurrencySettings read;
  // A map with any entry counts as supported, even when its revision turns out to be unusable.
  read.supported = settings.isObject() && !settings.empty();
  // A revision of another type only stops the save.
  if (const std::optional<std::int64_t> revision = kit::json::intIfWithin(settings["revision"]))
    read.revision = *revision;
  read.policy = mapOf(settings["definition"]);
  read.market = mapOf(settings["market"]);
  // When a code is repeated the first row wins: EUR with exponent 2 followed by EUR with exponent
  // 3 keeps 2. A row without a code still fails the whole read.
  for (const kit::Json& row : rowsOf(read.market["currencies"])) {
    const std::optional<std::string> code = textAt(row, "code");
    if (!code) throw kit::FormatError("a market currency without a code");
    const int exponent = static_cast<int>(integerAt(row, "exponent").value_or(2));
    const bool known = std::any_of(read.currencies.begin(), read.currencies.end(),
                                   [&](const MarketCurrency& c) { return c.code == *code; });
    if (!known) read.currencies.push_back({*code, exponent});
  }
  read.observedAt = textAt(read.market, "observedAt");
  read.hasRates = !rowsOf(read.market["rates"]).empty();
  // The policy's own parts are read now, so that a wrong type fails the card, not a later step.
  const kit::Json& methods = read.policy["paymentMethods"];
  // Null means that no methods are stored and is accepted; another value that is not a list is
  // refused.
  if (!methods.isNull() && !methods.isArray()) throw kit::FormatError("payment methods that are no list");
  if (methods.isArray()) {
    for (const kit::Json& method : methods.elements()) {
      if (!method.isString()) throw kit::FormatError("a payment method that is no text");
    }
  }
  // Called just for its type check, so the result is dropped.
  mapOf(read.policy["adjustments"]);
  return read;
}

// The fallback also covers a stored correction whose currency the market does not list, so such a
// correction can still be opened and saved.
int CurrencySettings::exponentOf(std::string_view code) const {
  for (const MarketCurrency& currency : currencies) {
    if (currency.code == code) return currency.exponent;
  }
  return 2;
}

// Relies on read having checked the method list, so asString meets texts here. The corrections
// keep the member order of the stored map, and previewCurrency stays empty when the market lists
// nothing but PLN.
CurrencyPolicyForm CurrencyPolicyForm::open(const kit::Json& settings) {
  CurrencyPolicyForm form{.settings = CurrencySettings::read(settings)};
  const kit::Json& methods = form.settings.policy["paymentMethods"];
  if (methods.isArray()) {
    for (const kit::Json& method : methods.elements()) form.methods.insert(std::string(method.asString()));
  }
  const kit::Json adjustments = mapOf(form.settings.policy["adjustments"]);
  for (const kit::JsonMember& member : adjustments.members()) {
    // Checks that the correction is a map before its code is taken over; the values are read
    // later, in registerInputs.
    mapOf(member.value);
    form.adjustments.emplace_back(member.key);
  }
  for (const MarketCurrency& currency : form.settings.currencies) {
    if (currency.code != "PLN") {
      form.previewCurrency = currency.code;
      break;
    }
  }
  return form;
}

// EditorFields::field keeps a text that already exists, so a second call does not overwrite what
// was typed.
void CurrencyPolicyForm::registerInputs(EditorFields& fields) const {
  const kit::Json adjustmentsMap = mapOf(settings.policy["adjustments"]);
  for (const std::string& code : adjustments) {
    // Stored minor units as the field edits them: whole units for exponent 0, else two digits.
    const int digits = settings.exponentOf(code) == 0 ? 0 : 2;
    const CurrencyCorrection correction =
        currencyCorrectionOf(adjustmentsMap[code], kit::Currency::of(offerCurrency(code).code(), digits));
    // Basis points are hundredths of a percent, so they are shown as a number with two decimals:
    // -250 becomes "-2.50".
    fields.field(percentKey(code), kit::Decimal::fromUnits(correction.basisPoints, 2).fixedText(2));
    fields.field(fixedKey(code), correction.fixed.amount().fixedText(digits));
  }
}

// Lists codes in market order. PLN is left out because it is the base currency that definition
// writes.
std::vector<std::string> CurrencyPolicyForm::addOptions() const {
  std::vector<std::string> options;
  for (const MarketCurrency& currency : settings.currencies) {
    if (currency.code == "PLN") continue;
    if (std::find(adjustments.begin(), adjustments.end(), currency.code) != adjustments.end()) continue;
    options.push_back(currency.code);
  }
  return options;
}

// Unlike addOptions, this keeps currencies that already have a correction.
std::vector<std::string> CurrencyPolicyForm::previewOptions() const {
  std::vector<std::string> options;
  for (const MarketCurrency& currency : settings.currencies) {
    if (currency.code != "PLN") options.push_back(currency.code);
  }
  return options;
}

// The choice is checked against the current options again, which keeps PLN, unlisted codes and
// duplicates out of adjustments. No inputs are created here; the caller has to add them before
// definition is called.
void CurrencyPolicyForm::addPending() {
  if (!pendingAdjustment) return;
  const std::vector<std::string> options = addOptions();
  if (std::find(options.begin(), options.end(), *pendingAdjustment) != options.end())
    adjustments.push_back(*pendingAdjustment);
  // Cleared also when the code was not accepted, so a refused choice does not linger.
  pendingAdjustment.reset();
}

// The two inputs stay in EditorFields, so adding the currency again brings its last texts back. A
// code that is not present changes nothing.
void CurrencyPolicyForm::remove(const std::string& code) {
  adjustments.erase(std::remove(adjustments.begin(), adjustments.end(), code), adjustments.end());
}

void CurrencyPolicyForm::setMethod(const std::string& method, bool on) {
  if (on) {
    methods.insert(method);
  } else {
    methods.erase(method);
  }
}

// Parses the texts in the order of adjustments and stops with an exception at the first unreadable
// one, so no partial definition is returned.
kit::Json CurrencyPolicyForm::definition(const EditorFields& fields) const {
  kit::JsonObjectBuilder corrections;
  for (const std::string& code : adjustments) {
    // The percentage is parsed as if it were an amount with two decimals, which yields basis
    // points directly: "-2.50" gives -250. The last argument allows the minus sign.
    const std::int64_t basisPoints =
        commerce::priceMinor(fields.text(percentKey(code)), "PLN", 2, percentKey(code), true);
    // Here the currency's own exponent decides: "1.99" in EUR gives 199 and "300" in JPY gives
    // 300, while "3.5" in JPY is refused.
    const std::int64_t fixedMinor = commerce::priceMinor(fields.text(fixedKey(code)), code,
                                                         settings.exponentOf(code), fixedKey(code), true);
    corrections.set(code, kit::Json::object({{"basisPoints", basisPoints}, {"fixedMinor", fixedMinor}}));
  }
  // The form has no input for proration, so the loaded value is passed through; without it a save
  // would send a definition that lacks the rule.
  return kit::Json::object({{"baseCurrency", "PLN"},
                            {"paymentMethods", sortedList(methods)},
                            {"proration", settings.policy["proration"]},
                            {"adjustments", std::move(corrections).build()}});
}

kit::Json CurrencyPolicyForm::payload(const EditorFields& fields) const {
  return kit::Json::object({{"definition_input", definition(fields)}});
}

// Sorting the codes means that removing EUR and adding it again, which moves it to the end of
// adjustments, does not count as a change. The pending and preview currencies are not included, so
// choosing them does not make the draft differ.
kit::Json CurrencyPolicyForm::draftState(const EditorFields& fields) const {
  const std::set<std::string> sortedAdjustments(adjustments.begin(), adjustments.end());
  return kit::Json::object({{"fields", fields.draftState()},
                            {"methods", sortedList(methods)},
                            {"adjustments", sortedList(sortedAdjustments)}});
}

// With a rate of 0 the gross amount carries no tax, so the preview starts from exactly 10000 minor
// units.
kit::Json previewPriceInput() {
  return kit::Json::object(
      {{"currency", "PLN"},
       {"priceInput",
        kit::Json::object(
            {{"enteredMinor", 10000}, {"basis", "gross"}, {"rateBasisPoints", 0}, {"taxExempt", true}})}});
}

}  // namespace talvaris::platform_pricing
