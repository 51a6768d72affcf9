// Role and relationship labels.
#include "src/l10n/talvaris_organization_context_strings.h"

namespace talvaris {

// An empty optional compares unequal to every text, so no separate test is needed and a missing
// role falls through to the general label. The match is exact: "Owner" gets the general label too.
std::string_view TalvarisOrganizationContextStrings::roleLabel(std::optional<std::string_view> role) const {
  if (role == "owner") return pick({"Właściciel", "Owner", "Inhaber"});
  if (role == "member") return pick({"Członek", "Member", "Mitglied"});
  if (role == "customer") return pick({"Klient", "Customer", "Kunde"});
  return pick({"Rola w organizacji", "Organization role", "Organisationsrolle"});
}

std::string_view TalvarisOrganizationContextStrings::relationshipLabel(
    std::optional<std::string_view> relationship) const {
  // The test is needed here, unlike in roleLabel(), because the value is dereferenced for
  // trimming.
  if (relationship) {
    // Trimming narrows this view and copies nothing. Case is kept, so " customer " matches but
    // "Customer" does not.
    std::string_view code = *relationship;
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!code.empty() && blank(code.front())) code.remove_prefix(1);
    while (!code.empty() && blank(code.back())) code.remove_suffix(1);
    if (code == "customer") return pick({"Klient", "Customer", "Kunde"});
    if (code == "employee") return pick({"Pracownik", "Employee", "Mitarbeiter"});
    if (code == "collaborator") return pick({"Współpracownik", "Collaborator", "Mitwirkende"});
    if (code == "subcontractor") return pick({"Podwykonawca", "Subcontractor", "Subunternehmer"});
  }
  // Reached for a missing, blank or unknown relationship alike.
  return pick({"Relacja z organizacją", "Organization relationship", "Beziehung zur Organisation"});
}

TalvarisOrganizationContextStrings TalvarisOrganizationContextStrings::of(kit::ui::BuildContext& context) {
  return TalvarisOrganizationContextStrings(AppLocalizations::of(context));
}

}  // namespace talvaris
