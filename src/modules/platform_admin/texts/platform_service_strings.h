// PlatformServiceStrings: the texts of the operator's customer service (the customer operations card and
// the service notice), read by key with the rules of KeyedStrings. The rows are in
// platform_service_texts.inc; PlatformOperationsTexts holds the operations tab's other texts.
//
//   PlatformServiceStrings::of(context).status(order["status"]);   // "Opłacone", or "Niepotwierdzone"
#pragma once

#include <span>
#include <string_view>

#include "kit/json/json.h"
#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::platform_admin {

class PlatformServiceStrings final : public KeyedStrings {
 public:
  explicit PlatformServiceStrings(std::string languageCode);
  static PlatformServiceStrings of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);

  // The text of a state the backend reports: its row when `value` is a text naming one, else
  // "notVerified".
  std::string_view status(const kit::Json& value) const;
};

class PlatformOperationsTexts final : public KeyedStrings {
 public:
  explicit PlatformOperationsTexts(std::string languageCode);
  static PlatformOperationsTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> platformServiceTextTable();
std::span<const TextTableEntry> platformOperationsTextTable();

}  // namespace talvaris::platform_admin
