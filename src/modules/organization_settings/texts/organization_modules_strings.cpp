// The OrganizationModulesStrings texts.
#include "src/modules/organization_settings/texts/organization_modules_strings.h"

#include <cstddef>

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris::organization_settings {
namespace {

// Turns one row file into a table, an index and accessors by including it several times under
// different macros. The table and the enum list the rows in the same order, so an enum value is
// the position of its row. Plain texts get a generated accessor, while texts with placeholders are
// filled by the handwritten methods through fillPlaceholder(). The macros are undefined after each
// include so that the next one can give them a new meaning.
constexpr TextTableEntry kOrganizationModulesTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/organization_settings/texts/organization_modules_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// A row added out of order stops the build here.
static_assert(isSortedByKey(kOrganizationModulesTexts),
              "organization_modules_texts.inc stays sorted by name");

// The third row has the value 2 here and sits at index 2 of the table. Both expansions must keep
// the same rows, or the lookups would pick wrong texts.
enum class OrganizationModulesText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/organization_settings/texts/organization_modules_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& organizationModulesRow(OrganizationModulesText row) {
  return kOrganizationModulesTexts[static_cast<std::size_t>(row)];
}

// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::string fillPlaceholder(std::string text, std::string_view placeholder, std::string_view value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                                 \
  std::string_view OrganizationModulesStrings::name() const {           \
    return pick(organizationModulesRow(OrganizationModulesText::name)); \
  }
// Case rows get no accessor here, but they keep their place in the table and the enum.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/organization_settings/texts/organization_modules_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string OrganizationModulesStrings::cannotTurnOn(std::string_view name, std::string_view missing) const {
  std::string text(pick(organizationModulesRow(OrganizationModulesText::cannotTurnOn)));
  // Each placeholder is searched for by name, so a translation may put them in either order.
  return fillPlaceholder(fillPlaceholder(std::move(text), "{name}", name), "{missing}", missing);
}

std::string OrganizationModulesStrings::disableTitle(std::string_view name) const {
  return fillPlaceholder(std::string(pick(organizationModulesRow(OrganizationModulesText::disableTitle))),
                         "{name}", name);
}

std::string OrganizationModulesStrings::disableMessage(std::string_view name, std::string_view mandatory,
                                                       std::string_view optional) const {
  // With "Devices", "Maintenance" and no optional names, the result is the body, a blank line and
  // the mandatory paragraph.
  std::string text = fillPlaceholder(
      std::string(pick(organizationModulesRow(OrganizationModulesText::disableBody))), "{name}", name);
  if (!mandatory.empty()) {
    // Both paragraphs use "{names}", so each is filled before it is appended; filling the joined
    // text would hit the first one twice.
    text += "\n\n" + fillPlaceholder(
                         std::string(pick(organizationModulesRow(OrganizationModulesText::disableMandatory))),
                         "{names}", mandatory);
  }
  if (!optional.empty()) {
    text += "\n\n" + fillPlaceholder(
                         std::string(pick(organizationModulesRow(OrganizationModulesText::disableOptional))),
                         "{names}", optional);
  }
  return text;
}

OrganizationModulesStrings OrganizationModulesStrings::of(kit::ui::BuildContext& context) {
  return OrganizationModulesStrings(AppLocalizations::of(context));
}

// The view points at a constant with static storage, so it stays valid for the whole run.
std::span<const TextTableEntry> organizationModulesTextTable() {
  return kOrganizationModulesTexts;
}

}  // namespace talvaris::organization_settings
