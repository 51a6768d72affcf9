// SubscriptionPaymentTexts: the texts of the operator's payment orders section, read by key with the rules
// of KeyedStrings. The rows are in subscription_payment_texts.inc.
//
//   SubscriptionPaymentTexts::of(context).textOrKey("expired");   // "expired" in every language
#pragma once

#include <span>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::platform_admin {

class SubscriptionPaymentTexts final : public KeyedStrings {
 public:
  explicit SubscriptionPaymentTexts(std::string languageCode);
  static SubscriptionPaymentTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> subscriptionPaymentTextTable();

}  // namespace talvaris::platform_admin
