// The product's text tables.
#include "src/composition/product_text_tables.h"
#include "src/identity/texts/account_keyed_texts.h"
#include "src/organizations/texts/organizations_keyed_texts.h"
#include "src/tools/platform/catalogue/tools_catalog_categories.h"

#include "src/app/auth/google_auth_strings.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/app/legal/texts/legal_pages_keyed_texts.h"
#include "src/app/texts/app_shell_keyed_texts.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/commerce/texts/talvaris_catalog_strings.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/composition/talvaris_tools_extension.h"
#include "src/composition/texts/composition_keyed_texts.h"
#include "src/identity/texts/identity_keyed_texts.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/b5_strings.h"
#include "src/legal/texts/legal_keyed_texts.h"
#include "src/numbering/texts/numbering_strings.h"
#include "src/organizations/configuration/texts/organization_configuration_strings.h"
#include "src/organizations/file_budget/texts/organization_file_budget_strings.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/address/texts/address_keyed_texts.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"
#include "src/shared/controls/texts/shared_controls_strings.h"
#include "src/shared/dialogs/texts/dialogs_keyed_texts.h"
#include "src/tools/platform/catalogue/personal_tools_strings.h"
#include "src/workspace/texts/workspace_keyed_texts.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris {

namespace {

// Gathers the product's text tables into one vector, so that a single walk over it reaches them
// all. The list starts with the base tables written out by hand, continues with those of the tool
// packages and ends with those of the product modules. Tables whose wording is read through a
// keyed Texts class go through a small helper, which adds that class's sentence keys to the rows.
// The helper takes the rows as a span, which owns nothing, so the row storage has to outlive the
// tables built on it.
template <class Texts>
ModuleTextTable keyed(std::string file, std::span<const TextTableEntry> rows) {
  // Texts cannot be deduced from the arguments, so the caller names it, and nothing but that name
  // ties the class to the rows: pairing CommerceTexts with another package's rows would compile
  // and carry the wrong sentence keys. The Texts("en") object is a temporary that dies when this
  // statement ends, so the keys kept from it must not point into the object itself.
  return ModuleTextTable{
      .file = std::move(file), .rows = rows, .sentenceKeys = Texts("en").table().sentenceKeys};
}

}  // namespace

// The vector is built anew on each call and nothing is cached. Repeats are not filtered out: a
// table listed below and also named by a tool package or a module entry would come back twice.
std::vector<ModuleTextTable> productTextTables() {
  // Entries written as plain braces leave sentenceKeys at its default, while those made by keyed
  // fill it, so a table that moves to a keyed class has to change form here too. The file strings
  // are only labels in this function, which opens none of them; after a rename of an .inc file the
  // compiler will not point out an old path.
  std::vector<ModuleTextTable> tables{
      {.file = "src/l10n/texts/b5_texts.inc", .rows = b5StringsTable()},
      keyed<AccountTexts>("src/identity/texts/account_keyed_texts.inc", accountKeyedTextTable()),
      keyed<OrganizationsTexts>("src/organizations/texts/organizations_keyed_texts.inc",
                                organizationsKeyedTextTable()),
      {.file = "src/platform/texts/module_display_name_texts.inc", .rows = moduleDisplayNameTextTable()},
      {.file = "src/platform/texts/module_description_texts.inc", .rows = moduleDescriptionTextTable()},
      {.file = "src/organizations/texts/talvaris_organization_context_texts.inc",
       .rows = talvarisOrganizationContextTextTable()},
      {.file = "src/organizations/configuration/texts/organization_configuration_texts.inc",
       .rows = organizationConfigurationTextTable()},
      {.file = "src/organizations/file_budget/texts/organization_file_budget_texts.inc",
       .rows = organizationFileBudgetTextTable()},
      {.file = "src/organizations/people/texts/organization_people_texts.inc",
       .rows = organizationPeopleTextTable()},
      {.file = "src/numbering/texts/numbering_texts.inc", .rows = numberingTextTable()},
      {.file = "src/commerce/texts/talvaris_catalog_texts.inc", .rows = talvarisCatalogTextTable()},
      {.file = "src/commerce/texts/public_offer_texts.inc", .rows = publicOfferStringsTable()},
      keyed<CommerceTexts>("src/commerce/texts/commerce_keyed_texts.inc", commerceKeyedTextTable()),
      {.file = "src/invitations/invitation_texts.inc", .rows = invitationTextTable()},
      keyed<IdentityTexts>("src/identity/texts/identity_keyed_texts.inc", identityKeyedTextTable()),
      keyed<AddressTexts>("src/shared/address/texts/address_keyed_texts.inc", addressKeyedTextTable()),
      keyed<DialogsTexts>("src/shared/dialogs/texts/dialogs_keyed_texts.inc", dialogsKeyedTextTable()),
      {.file = "src/shared/controls/texts/shared_controls_texts.inc", .rows = sharedControlsStringsTable()},
      keyed<SharedControlsTexts>("src/shared/controls/texts/shared_controls_keyed_texts.inc",
                                 sharedControlsKeyedTextTable()),
      {.file = "src/workspace/texts/workspace_shell_texts.inc", .rows = workspaceShellTextTable()},
      keyed<WorkspaceTexts>("src/workspace/texts/workspace_keyed_texts.inc", workspaceKeyedTextTable()),
      keyed<AppShellTexts>("src/app/texts/app_shell_keyed_texts.inc", appShellKeyedTextTable()),
      keyed<AuthTexts>("src/app/auth/texts/auth_keyed_texts.inc", authKeyedTextTable()),
      {.file = "src/app/auth/texts/google_auth_texts.inc", .rows = googleAuthTextTable()},
      keyed<LegalPagesTexts>("src/app/legal/texts/legal_pages_keyed_texts.inc", legalPagesKeyedTextTable()),
      keyed<LegalTexts>("src/legal/texts/legal_keyed_texts.inc", legalKeyedTextTable()),
      {.file = "src/tools/platform/catalogue/personal_tools_texts.inc", .rows = personalToolsTextTable()},
      {.file = "src/tools/platform/catalogue/texts/tools_catalog_categories_texts.inc",
       .rows = toolsCatalogCategoriesTextTable()},
      keyed<CompositionTexts>("src/composition/texts/composition_keyed_texts.inc",
                              compositionKeyedTextTable()),
  };
  // A package may bring several tables or none: one with two texts adds two entries, one with an
  // empty list adds nothing. Just the file and the rows are carried over, so sentenceKeys keeps
  // its default for these tables.
  for (const ToolPackage& package : talvarisToolPackages()) {
    for (const ToolPackageTexts& texts : package.texts)
      tables.push_back({.file = texts.file, .rows = texts.rows});
  }
  // Module entries hold their tables ready made, so they are appended whole and in the entry's own
  // order. The end position is asked for again on each pass, because an insert that grows the
  // vector invalidates earlier iterators.
  for (const ModuleEntry& entry : talvarisProductModules())
    tables.insert(tables.end(), entry.texts.begin(), entry.texts.end());
  return tables;
}

}  // namespace talvaris
