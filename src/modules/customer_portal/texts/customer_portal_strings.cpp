// The CustomerPortalStrings texts.
#include "src/modules/customer_portal/texts/customer_portal_strings.h"

#include <algorithm>
#include <cstddef>

#include "kit/core/errors.h"

namespace talvaris::customer_portal {

namespace {

// Expands one row list three times: into a sorted table, into an enum of row positions, and into
// one accessor per TALVARIS_TEXT row. An accessor reaches its row by index, with no search, while
// row() finds a row by name with a binary search. Both leave the language choice to pick().
constexpr TextTableEntry kCustomerPortalTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/customer_portal/texts/customer_portal_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// The binary search in row() depends on this order, so a misplaced row stops the build.
static_assert(isSortedByKey(kCustomerPortalTexts), "customer_portal_texts.inc stays sorted by name");

// Same include, same order, so an enumerator equals its index in the table: the third row has
// value 2.
enum class CustomerPortalText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/customer_portal/texts/customer_portal_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& portalRow(CustomerPortalText row) {
  return kCustomerPortalTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                  \
  std::string_view CustomerPortalStrings::name() const { \
    return pick(portalRow(CustomerPortalText::name));    \
  }
// Case rows get no accessor here; row() still finds them by name.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/customer_portal/texts/customer_portal_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string_view CustomerPortalStrings::row(std::string_view name) const {
  const auto* end = std::end(kCustomerPortalTexts);
  const auto* found = std::lower_bound(std::begin(kCustomerPortalTexts), end, name,
                                       [](const TextTableEntry& e, std::string_view k) { return e.key < k; });
  // lower_bound stops at the first key not below the name, so a missing name lands on a later row
  // or on the end; both throw.
  if (found == end || found->key != name) throw kit::ArgumentError("no portal text " + std::string(name));
  return pick(*found);
}

std::string resolveCustomerPortalSectionLabel(const AppLocalizations& localizations, std::string_view label) {
  const CustomerPortalStrings strings(localizations);
  if (label == "customerCasesSectionTitle") return std::string(strings.sectionCasesTitle());
  if (label == "portalServiceRequestListTitle") return std::string(strings.sectionRequestsTitle());
  return std::string(label);
}

std::string CustomerPortalStrings::rolePrefixed(std::string_view role) const {
  return std::string(row("rolePrefix")) + std::string(role);
}

CustomerPortalStrings CustomerPortalStrings::of(kit::ui::BuildContext& context) {
  return CustomerPortalStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> customerPortalTextTable() {
  return kCustomerPortalTexts;
}

}  // namespace talvaris::customer_portal
