// The global currency policy: the currency settings the pricing administration carries (revision, policy,
// market data), the form that edits the policy (payment methods, per-currency corrections as signed
// percentage and amount texts in the currency's digits, read back by commerce::priceMinor with a sign), the
// definition it sends, and the preview's price
// input and the ticket that tells whether a reply still answers what the form shows (the reply is read by
// data/price_amounts.h).
//
//   CurrencyPolicyForm form = CurrencyPolicyForm::open(administration["currencySettings"]);
//   form.registerInputs(fields);                  // "percent_EUR" "-2.50", "fixed_EUR" "1.99"
//   kit::Json definition = form.definition(fields);   // or a PriceFieldError
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/async/request_clock.h"
#include "kit/json/json.h"
#include "kit/money/money.h"
#include "src/modules/platform_pricing/data/price_amounts.h"

namespace talvaris::platform_pricing {

class EditorFields;

struct MarketCurrency {
  std::string code;
  int exponent = 2;
};

// The currency settings of the pricing administration, read strictly: a wrong JSON type (a currency row
// without a text `code`, a market that is no map) is a kit::FormatError.
struct CurrencySettings {
  std::optional<std::int64_t> revision;  // none unless an integer
  kit::Json policy = kit::Json::object();
  kit::Json market = kit::Json::object();
  std::vector<MarketCurrency> currencies;  // in market order, each code once
  std::optional<std::string> observedAt;
  bool hasRates = false;
  // An empty map: the backend keeps no currency settings yet.
  bool supported = false;

  static CurrencySettings read(const kit::Json& settings);
  // The digits of a market currency; 2 when it is not listed.
  int exponentOf(std::string_view code) const;
};

class CurrencyPolicyForm {
 public:
  static CurrencyPolicyForm open(const kit::Json& settings);

  CurrencySettings settings;
  std::set<std::string> methods;
  std::vector<std::string> adjustments;  // in order
  std::optional<std::string> pendingAdjustment;
  std::optional<std::string> previewCurrency;  // the first market currency that is not PLN

  // Creates the two inputs of every stored correction with its stored texts.
  void registerInputs(EditorFields& fields) const;
  // The market currencies a correction may be added for: not PLN, not already corrected.
  std::vector<std::string> addOptions() const;
  // The market currencies a preview may convert to.
  std::vector<std::string> previewOptions() const;
  // Appends the pending currency (the inputs of an earlier card keep their texts).
  void addPending();
  void remove(const std::string& code);
  void setMethod(const std::string& method, bool on);

  // {baseCurrency "PLN", paymentMethods sorted, proration as loaded, adjustments in order}, or a
  // PriceFieldError for an unreadable text.
  kit::Json definition(const EditorFields& fields) const;
  // The save's parameters {definition_input}.
  kit::Json payload(const EditorFields& fields) const;
  // {fields, methods sorted, adjustments sorted}.
  kit::Json draftState(const EditorFields& fields) const;
};

// 100.00 PLN without tax, as a price input.
kit::Json previewPriceInput();

// The ticket of one preview: the reply counts only while no newer preview started, the editor is still
// open, and the preview currency and the definition's text are those it was asked for.
using CurrencyPreviewClock = kit::RequestClock<std::pair<std::string, std::string>>;

}  // namespace talvaris::platform_pricing
