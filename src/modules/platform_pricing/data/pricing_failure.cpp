// The failure keys of pricing commands.
#include "src/modules/platform_pricing/data/pricing_failure.h"

#include <array>
#include <string_view>
#include <utility>

#include "kit/backend/errors.h"

namespace talvaris::platform_pricing {

// Turns an exception into a text key by rethrowing it and catching it by type. A backend error is
// matched by code first and by message second; other exceptions, and a null pointer, end at the
// general key.
std::string commercePriceFailureKey(std::exception_ptr error) {
  try {
    // Rethrowing a null exception_ptr is undefined behaviour, so null skips the throw and reaches
    // the last return.
    if (error) std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& refusal) {
    const std::string& code = refusal.code();
    if (code == "40001") return "priceChangeConflict";
    if (code == "42501") return "priceAccessDenied";
    if (code == "PGRST202") return "basePriceBackendRequired";
    // Keep the size equal to the entries: a larger one leaves empty pairs at the end, and an error
    // with an empty message would match one and give an empty key.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kMessages = {{
        {"commerce.preset_base_price_required", "presetBasePriceMissing"},
        {"commerce.price_total_zero", "priceTotalInvalid"},
        {"commerce.price_total_invalid", "priceTotalOutOfRange"},
        {"commerce.base_price_editor_required", "basePricePlnMissing"},
        {"commerce.base_price_pln_required", "basePricePlnMissing"},
        {"commerce.currency_policy_invalid", "currencyPolicyInvalid"},
        {"commerce.currency_adjustment_invalid", "currencyPolicyInvalid"},
        {"commerce.currency_rates_unavailable", "currencyQuoteUnavailable"},
        {"Live product publication requires a separate activation decision", "priceLiveNotActive"},
        {"Live publication requires separate activation", "priceLiveNotActive"},
    }};
    for (const auto& [message, key] : kMessages) {
      // The whole message must match, so one with a detail appended gives "priceSaveFailed".
      if (refusal.message() == message) return std::string(key);
    }
    return "priceSaveFailed";
  } catch (...) {
  }
  return "priceSaveFailed";
}

}  // namespace talvaris::platform_pricing
