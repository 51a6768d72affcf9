// The OrganizationConfigurationStrings texts.
#include "src/organizations/configuration/texts/organization_configuration_strings.h"

#include <cstddef>

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris {
namespace {

// Expands the one list in the .inc file three times, with TALVARIS_TEXT and TALVARIS_CASE
// redefined before each include: into table rows, into enumerators and into accessor bodies. An
// accessor turns its enumerator into a row index and lets pick choose the language. This works
// only while table and enum take the same entries in the same order.
constexpr TextTableEntry kOrganizationConfigurationTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/organizations/configuration/texts/organization_configuration_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// A name added out of order stops the build here.
static_assert(isSortedByKey(kOrganizationConfigurationTexts),
              "organization_configuration_texts.inc stays sorted by name");

enum class OrganizationConfigurationText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
// CASE entries must take an enumerator too, as they have a table row; leaving them out would shift
// the index of every later text.
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/organizations/configuration/texts/organization_configuration_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& organizationConfigurationRow(OrganizationConfigurationText row) {
  return kOrganizationConfigurationTexts[static_cast<std::size_t>(row)];
}

}  // namespace

OrganizationConfigurationStrings OrganizationConfigurationStrings::of(kit::ui::BuildContext& context) {
  return OrganizationConfigurationStrings(AppLocalizations::of(context));
}

#define TALVARIS_TEXT(name, pl, en, de)                                             \
  std::string_view OrganizationConfigurationStrings::name() const {                 \
    return pick(organizationConfigurationRow(OrganizationConfigurationText::name)); \
  }
// A CASE entry gets no generated accessor, which leaves room for a handwritten one that takes
// arguments.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/organizations/configuration/texts/organization_configuration_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string OrganizationConfigurationStrings::version(std::string_view version) const {
  std::string text(pick(organizationConfigurationRow(OrganizationConfigurationText::version)));
  const std::size_t at = text.find("{version}");
  // 9 is the length of "{version}". Only the first placeholder is replaced, and a text without one
  // is returned unchanged.
  if (at != std::string::npos) text.replace(at, 9, version);
  return text;
}

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const TextTableEntry> organizationConfigurationTextTable() {
  return kOrganizationConfigurationTexts;
}

}  // namespace talvaris
