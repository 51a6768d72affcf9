// The ServiceRequestStrings texts.
#include "src/modules/service_requests/texts/service_request_strings.h"

#include <cstddef>

namespace talvaris::service_requests {

namespace {

// Expands one .inc list three times: into the table of texts, an enum of row numbers and the
// ServiceRequestStrings accessors. Enumerators and rows come from the same lines in the same
// order, so an enumerator cast to size_t is its row's index and no key is searched for.
constexpr TextTableEntry kServiceRequestTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/service_requests/texts/service_request_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// A row inserted out of order stops the build here.
static_assert(isSortedByKey(kServiceRequestTexts), "service_request_texts.inc stays sorted by name");

// TALVARIS_CASE rows must be expanded here as well; skipping them would shift each later
// enumerator off its row.
enum class ServiceRequestText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/service_requests/texts/service_request_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& serviceRequestRow(ServiceRequestText row) {
  return kServiceRequestTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                       \
  std::string_view ServiceRequestStrings::name() const {      \
    return pick(serviceRequestRow(ServiceRequestText::name)); \
  }
// Case rows stay in the table and the enum but get no accessor from this expansion.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/service_requests/texts/service_request_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

ServiceRequestStrings ServiceRequestStrings::of(kit::ui::BuildContext& context) {
  return ServiceRequestStrings(AppLocalizations::of(context));
}

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const TextTableEntry> serviceRequestTextTable() {
  return kServiceRequestTexts;
}

}  // namespace talvaris::service_requests
