// The exact messages the commerce RPCs refuse with and the OrganizationCommerceTexts key each is shown as.
// The stand-in backend refuses with these same rows, so the table is the contract between the two (header
// only).
//
//   for (const auto& row : talvaris::commerce::kCommerceRefusalMessages) if (row.message == m) return
//   row.key;
#pragma once

#include <string_view>

namespace talvaris::commerce {

struct CommerceRefusalMessage {
  std::string_view message;  // compared exactly
  std::string_view key;
};

inline constexpr CommerceRefusalMessage kCommerceRefusalMessages[] = {
    {"commerce.currency_rates_unavailable", "currencyQuoteUnavailable"},
    {"commerce.currency_unavailable", "currencyQuoteUnavailable"},
    {"commerce.currency_amount_unavailable", "currencyQuoteUnavailable"},
    {"commerce.addon_requires_billing_cycle", "pricePlanCycleUnavailable"},
    {"commerce.addon_already_active", "addonAlreadyActive"},
    {"commerce.addon_context_changed", "addonContextChanged"},
    {"commerce.addon_period_unavailable", "addonPeriodUnavailable"},
    {"commerce.independent_addon_unavailable", "addonPeriodUnavailable"},
    {"Existing full/internal access is separate from a paid catalog purchase", "priceInternalAccess"},
    {"Existing order must be resolved first", "pricePendingOrder"},
    {"Organization already has an active subscription order", "pricePendingOrder"},
    {"Quote expired; preview again", "quoteExpired"},
    {"Offer revision conflict", "quoteExpired"},
    {"Offer calculation changed", "quoteExpired"},
    {"Commercial context changed; preview again", "quoteExpired"},
    {"Commerce revision conflict", "quoteExpired"},
    {"commerce.free_after_paid_period", "priceKeepPaidPeriod"},
    {"commerce.free_no_discount", "priceFreeNoDiscount"},
};

// Whether the message is one of the table's (the stand-in checks its refusals with it at compile time).
constexpr bool isCommerceRefusalMessage(std::string_view message) {
  for (const CommerceRefusalMessage& row : kCommerceRefusalMessages) {
    if (row.message == message) return true;
  }
  return false;
}

}  // namespace talvaris::commerce
