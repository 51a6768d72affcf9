// The operator screens' values: the organization form's submission and demo lock, the accounts' names and
// days, the catalogue's supplier names, offered suppliers, part details and messages.
#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/time/date_time.h"
#include "kit/time/time_zone.h"
#include "src/modules/platform_admin/logic/global_catalog.h"
#include "src/modules/platform_admin/logic/organization_form.h"
#include "src/modules/platform_admin/logic/personal_accounts.h"

namespace talvaris::platform_admin {
namespace {

// Checks the plain functions behind the operator's forms and lists, with no backend and no
// provider. Most tests are tables of inputs and expected results, and small builders supply
// accounts and suppliers that differ only in what a case needs. For organizations and catalogue
// parts both directions are covered: a stored value opens as form entries, where absent becomes
// empty text, and entries turn back into a value, where blank becomes absent. Fixed instants and
// named zones keep the day checks independent of the machine's clock and zone.
TEST(OrganizationForm, SubmitsTheNameTrimmedAndBlankTextsAsAbsent) {
  struct Case {
    const char* name;
    OrganizationFormEntries entries;
    bool editing;
    OrganizationSubmission submitted;
  };
  // "bez-malpy" has no @ sign and "PL12ab" keeps its mixed case: the submission trims but neither
  // validates nor rewrites. In the last case the entries ask for the current owner, and the
  // editing flag overrides them.
  const Case cases[] = {
      {"a padded name, blank texts",
       {.name = "  Serwis  ", .taxNumber = "   ", .email = "", .phone = " \t"},
       false,
       {.name = "Serwis", .createMode = PlatformOrganizationCreateMode::forCurrentOwner}},
      {"texts accepted as typed, trimmed",
       {.name = "Serwis",
        .taxNumber = " PL12ab ",
        .email = "bez-malpy",
        .phone = "+48 1",
        .isDemo = true,
        .createMode = PlatformOrganizationCreateMode::forAnotherOwner},
       false,
       {.name = "Serwis",
        .taxNumber = "PL12ab",
        .email = "bez-malpy",
        .phone = "+48 1",
        .isDemo = true,
        .createMode = PlatformOrganizationCreateMode::forAnotherOwner}},
      {"an edit is always for another owner",
       {.name = "Serwis", .createMode = PlatformOrganizationCreateMode::forCurrentOwner},
       true,
       {.name = "Serwis", .createMode = PlatformOrganizationCreateMode::forAnotherOwner}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole submission, so a field left out of the expected value must come out at
    // its default as well.
    EXPECT_EQ(organizationSubmission(c.entries, c.editing), c.submitted);
  }
  // The name is judged by the same trimming, so blanks alone count as missing.
  EXPECT_TRUE(organizationNameMissing("   "));
  EXPECT_TRUE(organizationNameMissing(""));
  EXPECT_FALSE(organizationNameMissing(" a "));
}

TEST(OrganizationForm, StartsFromTheEditedOrganizationAndLocksASeededDemo) {
  ServiceCompany seeded{
      .id = OrganizationId::require("sc-1"), .name = "Demo", .email = "d@x.pl", .isDemo = true};
  seeded.demoSeededAt = kit::DateTime::utc(2026, 1, 5);
  // The copy is still a demo and loses only its seeding time, which shows that the time, and not
  // the demo flag, locks the switch.
  ServiceCompany plain = seeded;
  plain.demoSeededAt.reset();
  const OrganizationFormEntries start = organizationFormEntriesOf(seeded);
  EXPECT_EQ(start.name, "Demo");
  EXPECT_EQ(start.email, "d@x.pl");
  // The organization has no tax number; the form gets an empty text for it.
  EXPECT_EQ(start.taxNumber, "");
  EXPECT_TRUE(start.isDemo);
  EXPECT_TRUE(organizationDemoSwitchLocked(seeded));
  EXPECT_FALSE(organizationDemoSwitchLocked(plain));
  EXPECT_FALSE(organizationDemoSwitchLocked(std::nullopt));
  // No organization means a new one, which starts out for the current owner.
  EXPECT_EQ(organizationFormEntriesOf(std::nullopt).createMode,
            PlatformOrganizationCreateMode::forCurrentOwner);
}

// All accounts share one id because these tests never look at it; the default time serves the name
// tests, which ignore it.
PlatformPersonalAccount account(std::string first, std::string last,
                                const char* created = "2025-03-05T10:00:00Z") {
  return PlatformPersonalAccount{.id = ProfileId::require("p"),
                                 .firstName = std::move(first),
                                 .lastName = std::move(last),
                                 .createdAt = kit::parseIso8601(created)};
}

TEST(PersonalAccounts, NamesAndCreationDays) {
  EXPECT_EQ(personalAccountName(account("Ala", "Nowak")), "Ala Nowak");
  EXPECT_EQ(personalAccountName(account("", "Nowak")), "Nowak");
  EXPECT_EQ(personalAccountName(account("Ala", "")), "Ala");
  EXPECT_EQ(personalAccountName(account("", "")), "");
  struct Case {
    const char* name;
    const char* created;
    const char* zone;
    const char* day;
  };
  // 23:30 UTC on 31 January is 00:30 on 1 February in Warsaw, an hour ahead, and 18:30 on 31
  // January in New York, five hours behind. The first case shows the leading zeros.
  const Case cases[] = {
      {"two-digit day and month", "2025-03-05T10:00:00Z", "UTC", "05.03.2025"},
      {"23:30 UTC on the month's last day, east of UTC", "2025-01-31T23:30:00Z", "Europe/Warsaw",
       "01.02.2025"},
      {"the same instant in UTC", "2025-01-31T23:30:00Z", "UTC", "31.01.2025"},
      {"west of UTC stays on the day", "2025-01-31T23:30:00Z", "America/New_York", "31.01.2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(personalAccountCreatedDay(account("", "", c.created), kit::TimeZone::fromId(c.zone)), c.day);
  }
}

// The archive time is what marks a supplier as archived; an active one leaves it unset.
inventory::Supplier supplier(const char* id, const char* name, bool archived) {
  inventory::Supplier s{.id = inventory::SupplierId::require(id), .name = name};
  if (archived) s.archivedAt = kit::DateTime::utc(2026, 1, 1);
  return s;
}

TEST(GlobalCatalog, AnArchivedSupplierNamesItsPartsButIsNotOffered) {
  const std::vector<inventory::Supplier> suppliers = {supplier("s-1", "Hurt", false),
                                                      supplier("s-2", "Stary", true)};
  inventory::GlobalInventoryPart part{
      .id = inventory::GlobalPartId::require("g-1"), .catalogNumber = "N", .name = "Zawór", .unit = "szt."};
  // A part without a supplier and, further down, a part whose supplier id is not in the list both
  // give no name, while the archived supplier in between still gives its own.
  EXPECT_EQ(globalPartSupplierName(part, suppliers), std::nullopt);
  part.supplierId = inventory::SupplierId::require("s-2");
  EXPECT_EQ(globalPartSupplierName(part, suppliers), "Stary");
  part.supplierId = inventory::SupplierId::require("s-404");
  EXPECT_EQ(globalPartSupplierName(part, suppliers), std::nullopt);
  // Only the choice for new assignments drops the archived supplier; the list used for names keeps
  // it.
  const std::vector<inventory::Supplier> offered = offerableSuppliers(suppliers);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].id, inventory::SupplierId::require("s-1"));
}

TEST(GlobalCatalog, ANewPartStartsInPiecesAndBlankTextsAreStoredAsAbsent) {
  EXPECT_EQ(globalPartEntriesOf(std::nullopt).unit, "szt.");
  EXPECT_EQ(globalPartEntriesOf(std::nullopt).supplierId, std::nullopt);
  inventory::GlobalInventoryPart stored{.id = inventory::GlobalPartId::require("g-1"),
                                        .supplierId = inventory::SupplierId::require("s-2"),
                                        .catalogNumber = "N-1",
                                        .name = "Zawór",
                                        .category = "Hydraulika",
                                        .unit = "kpl"};
  const GlobalPartEntries edited = globalPartEntriesOf(stored);
  EXPECT_EQ(edited.supplierId, stored.supplierId);
  EXPECT_EQ(edited.category, "Hydraulika");
  // The stored part has no manufacturer, and the form shows that as an empty text.
  EXPECT_EQ(edited.manufacturer, "");
  // The texts are padded, blank or empty to cover each kind of input: padding is cut, and an
  // optional text with nothing left becomes absent. The supplier id passes through unchanged.
  const inventory::NewGlobalInventoryPart details =
      globalPartFromEntries({.catalogNumber = " N-2 ",
                             .name = " Pompa ",
                             .manufacturer = "  ",
                             .category = " ",
                             .unit = " kg ",
                             .description = "",
                             .supplierId = inventory::SupplierId::require("s-1")});
  EXPECT_EQ(details.catalogNumber, "N-2");
  EXPECT_EQ(details.name, "Pompa");
  EXPECT_EQ(details.unit, "kg");
  EXPECT_EQ(details.manufacturer, std::nullopt);
  EXPECT_EQ(details.category, std::nullopt);
  EXPECT_EQ(details.description, std::nullopt);
  EXPECT_EQ(details.supplierId, inventory::SupplierId::require("s-1"));
  // Saving an edit joins two sources: the id comes from the stored part, the name from the new
  // details.
  const inventory::GlobalInventoryPart saved = inventory::editedGlobalPart(stored, details);
  EXPECT_EQ(saved.id, stored.id);
  EXPECT_EQ(saved.name, "Pompa");
}

TEST(GlobalCatalog, AFailedArchiveIsToldByTheRefusalItsTextHolds) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::string_view key;
  };
  // P0001 is PostgreSQL's general code for a raised exception, so the first case can be told only
  // by its words. The duplicates are recognised by either sign alone: XX000 says nothing of a
  // duplicate but the message does, and with 23505, the unique violation, the message does not. An
  // error from outside the backend gets the general message.
  const Case cases[] = {
      {"a supplier with an active part",
       std::make_exception_ptr(kit::backend::BackendError(
           400, "P0001", "Nie można zarchiwizować dostawcy z aktywnej części globalnej")),
       "adminInventoryActivePartsDenial"},
      {"a duplicate by its words",
       std::make_exception_ptr(kit::backend::BackendError(409, "XX000", "duplicate key value")),
       "adminInventoryDuplicate"},
      {"a duplicate by its code",
       std::make_exception_ptr(kit::backend::BackendError(409, "23505", "conflict")),
       "adminInventoryDuplicate"},
      {"anything else", std::make_exception_ptr(kit::StateError("Supplier archive not confirmed")),
       "adminInventoryUnconfirmed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(globalCatalogMessageKey(c.error), c.key);
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
