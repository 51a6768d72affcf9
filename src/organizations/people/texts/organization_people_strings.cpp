// The OrganizationPeopleStrings texts.
#include "src/organizations/people/texts/organization_people_strings.h"

#include <cstddef>

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris {
namespace {

// TALVARIS_CASE is defined as TALVARIS_TEXT here, so both kinds of entry become rows. The enum
// below has to do the same.
constexpr TextTableEntry kOrganizationPeopleTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/organizations/people/texts/organization_people_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kOrganizationPeopleTexts), "organization_people_texts.inc stays sorted by name");

// Built from the same list in the same order, so an enumerator's value is the index of its row. If
// the cases were left out here but kept in the table, each name after a case would point at a
// wrong row.
enum class OrganizationPeopleText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/organizations/people/texts/organization_people_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

}  // namespace

// Defines one accessor per text, with the row fixed by the enumerator and the language chosen by
// pick.
#define TALVARIS_TEXT(name, pl, en, de)                                                            \
  std::string_view OrganizationPeopleStrings::name() const {                                       \
    return pick(kOrganizationPeopleTexts[static_cast<std::size_t>(OrganizationPeopleText::name)]); \
  }
// Empty, as in the header: a case has a row in the table but no accessor of its own.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/organizations/people/texts/organization_people_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string OrganizationPeopleStrings::capabilityActionLabel(std::string_view key,
                                                             std::string_view action) const {
  // Comes before the table, where the action "manage" would match and give the general label.
  if (key == "inventory.manage") return std::string(actionInventoryManage());
  struct Row {
    std::string_view action;
    std::string_view (OrganizationPeopleStrings::*label)() const;
  };
  // Holds accessors instead of texts, so a label is fetched at the call in the language of this
  // object.
  static constexpr Row rows[] = {
      {"view", &OrganizationPeopleStrings::actionView},
      {"view_assigned", &OrganizationPeopleStrings::actionViewAssigned},
      {"finance_view", &OrganizationPeopleStrings::actionFinanceView},
      {"finance_manage", &OrganizationPeopleStrings::actionFinanceManage},
      {"cad_approve", &OrganizationPeopleStrings::actionCadApprove},
      {"self_service", &OrganizationPeopleStrings::actionSelfService},
      {"manage", &OrganizationPeopleStrings::actionManage},
      {"connect", &OrganizationPeopleStrings::actionConnect},
      {"issue", &OrganizationPeopleStrings::actionIssue},
      {"archive", &OrganizationPeopleStrings::actionArchive},
      {"service_history_create", &OrganizationPeopleStrings::actionServiceHistoryCreate},
      {"deactivate", &OrganizationPeopleStrings::actionDeactivate},
      {"cancel", &OrganizationPeopleStrings::actionCancel},
  };
  for (const Row& row : rows) {
    // The whole action is compared, so "view_assigned" does not stop at the "view" row.
    if (row.action == action) return std::string((this->*row.label)());
  }
  return std::string(action);
}

std::string OrganizationPeopleStrings::invitationStatusLabel(std::string_view status) const {
  if (status == "pending") return std::string(invitationPending());
  if (status == "accepted") return std::string(invitationAccepted());
  if (status == "revoked") return std::string(invitationRevoked());
  if (status == "expired") return std::string(invitationExpired());
  return std::string(status);
}

std::string OrganizationPeopleStrings::cancelInvitationMessage(std::string_view email) const {
  const std::string e(email);
  // Column 0 is Polish and 1 is English; any other value gets the German text. The default also
  // ensures that each path returns.
  switch (column()) {
    case 0:
      return "Czy na pewno anulować zaproszenie dla " + e + "? Link i kod przestaną działać.";
    case 1:
      return "Cancel the invitation for " + e + "? The link and code will stop working.";
    default:
      return "Einladung für " + e + " wirklich zurückziehen? Link und Code funktionieren danach nicht mehr.";
  }
}

OrganizationPeopleStrings OrganizationPeopleStrings::of(kit::ui::BuildContext& context) {
  return OrganizationPeopleStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> organizationPeopleTextTable() {
  // The table is a constant with static storage, so the span stays valid for the whole run.
  return kOrganizationPeopleTexts;
}

}  // namespace talvaris
