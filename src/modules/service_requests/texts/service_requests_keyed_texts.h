// ServiceRequestsTexts: the texts of the service requests' screens, read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in service_requests_keyed_texts.inc.
//
//   talvaris::service_requests::ServiceRequestsTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::service_requests {

class ServiceRequestsTexts final : public KeyedStrings {
 public:
  explicit ServiceRequestsTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static ServiceRequestsTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static ServiceRequestsTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> serviceRequestsKeyedTextTable();

}  // namespace talvaris::service_requests
