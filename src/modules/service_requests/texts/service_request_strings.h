// ServiceRequestStrings: the labels of a service request's status and priority in the scope's language;
// the service-request screens' other texts are ServiceRequestsTexts keys.
//
//   talvaris::service_requests::ServiceRequestStrings::of(context).statusInProgress();   // "W realizacji"
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::service_requests {

class ServiceRequestStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static ServiceRequestStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/service_requests/texts/service_request_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

// The rows of service_request_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> serviceRequestTextTable();

}  // namespace talvaris::service_requests
