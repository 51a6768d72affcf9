// Role and relationship labels.
#include "src/organizations/texts/talvaris_organization_context_strings.h"

#include <cstddef>

namespace talvaris {

namespace {

// Turns role and relationship codes into labels by way of an enum whose values are row positions
// in one constant table. Table and enum are both expanded from the same row list, which keeps a
// row's name and its index in step. Each label method starts from the generic row and replaces it
// only for a recognised code, so null or unknown input still gives a text.
constexpr TextTableEntry kOrganizationContextTexts[] = {
#define TALVARIS_TEXT_ROWS "src/organizations/texts/talvaris_organization_context_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kOrganizationContextTexts),
              "talvaris_organization_context_texts.inc stays sorted by name");

// The position of each row in kOrganizationContextTexts.
enum class OrganizationContextText : std::size_t {
// Keeps only the name of each row, so the first row becomes 0, the second 1, and so on in file
// order.
#define TALVARIS_CASE(name, pl, en, de) name,
#include "src/organizations/texts/talvaris_organization_context_texts.inc"
#undef TALVARIS_CASE
};

// The index is not range-checked: it relies on the value being one of the enumerators above.
constexpr const TextTableEntry& organizationContextRow(OrganizationContextText row) {
  return kOrganizationContextTexts[static_cast<std::size_t>(row)];
}

}  // namespace

// Null and a code that is no known role both end in the generic label. Nothing is trimmed first,
// so " owner " is not read as owner.
std::string_view TalvarisOrganizationContextStrings::roleLabel(std::optional<std::string_view> role) const {
  return roleLabel(role ? membershipRoleFromWire(*role) : std::nullopt);
}

// An empty optional compares unequal to each role, so it falls through to roleOther without a test
// of its own.
std::string_view TalvarisOrganizationContextStrings::roleLabel(std::optional<MembershipRole> role) const {
  OrganizationContextText row = OrganizationContextText::roleOther;
  if (role == MembershipRole::owner) {
    row = OrganizationContextText::roleOwner;
  } else if (role == MembershipRole::member) {
    row = OrganizationContextText::roleMember;
  } else if (role == MembershipRole::customer) {
    row = OrganizationContextText::roleCustomer;
  }
  return pick(organizationContextRow(row));
}

std::string_view TalvarisOrganizationContextStrings::relationshipLabel(
    std::optional<std::string_view> relationship) const {
  OrganizationContextText row = OrganizationContextText::relationshipOther;
  if (relationship) {
    std::string_view code = *relationship;
    // Blank means a space or one of the characters from tab to carriage return. Trimming only
    // narrows the view, so nothing is copied: " employee " becomes "employee", and a text of
    // blanks alone ends empty and keeps the generic row. Case still matters.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!code.empty() && blank(code.front())) code.remove_prefix(1);
    while (!code.empty() && blank(code.back())) code.remove_suffix(1);
    if (code == "customer") {
      row = OrganizationContextText::relationshipCustomer;
    } else if (code == "employee") {
      row = OrganizationContextText::relationshipEmployee;
    } else if (code == "collaborator") {
      row = OrganizationContextText::relationshipCollaborator;
    } else if (code == "subcontractor") {
      row = OrganizationContextText::relationshipSubcontractor;
    }
  }
  return pick(organizationContextRow(row));
}

TalvarisOrganizationContextStrings TalvarisOrganizationContextStrings::of(kit::ui::BuildContext& context) {
  return TalvarisOrganizationContextStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> talvarisOrganizationContextTextTable() {
  return kOrganizationContextTexts;
}

}  // namespace talvaris
