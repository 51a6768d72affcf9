// The personal accounts and global catalogue tabs, headless: what an account's row shows, a reply that is
// no list and the retry that reads anew; archived suppliers without buttons and not offered for a part,
// a new part in pieces, the archive's messages and the reload after a cancelled dialog.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/material/dropdown.h"
#include "src/modules/inventory/testing/inventory_rows.h"
#include "src/modules/platform_admin/logic/personal_accounts.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/global_inventory_catalog_section.h"
#include "src/modules/platform_admin/ui/personal_accounts_section.h"
#include "src/testing/screen_action.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using testing::PlatformAdminScreenWorld;

// Tests two operator tabs by seeding a fake backend, showing the section and checking texts, keys
// and recorded requests. Each screen struct prepares its backend data in its constructor; the
// catalogue one also shows its section, while the accounts tests call show() themselves so they
// can change the reply first. Write tests inject a failure or a stalled reply only after the
// screen has loaded, then press the control and look at the calls or the message. Table-driven
// tests build a new world per case, so calls and archived rows never carry over.
Json account(const char* id, Json first, Json last, Json email, Json active, const char* created) {
  return Json{{"id", id},
              {"first_name", std::move(first)},
              {"last_name", std::move(last)},
              {"email", std::move(email)},
              {"is_active", std::move(active)},
              {"created_at", created}};
}

struct AccountsScreen : PlatformAdminScreenWorld {
  AccountsScreen() : PlatformAdminScreenWorld("pl") {
    // Returns the member as it is at each call, so assigning `reply` changes what the next read
    // gets.
    backend->onRpc("list_platform_personal_accounts", [this](const Json&, const auto&) { return reply; });
  }
  // One complete account, one with nothing but its id and date, and one with only a last name and
  // the text "true" where a boolean is expected.
  Json reply =
      Json::array({account("p-1", "Ala", "Nowak", "ala@example.com", true, "2025-03-05T10:00:00Z"),
                   account("p-2", nullptr, nullptr, nullptr, nullptr, "2025-01-31T23:30:00Z"),
                   account("p-3", nullptr, "Wrona", "w@example.com", "true", "2025-02-01T10:00:00Z")});
  std::size_t reads() const {
    return backend->callsTo("POST", "/rest/v1/rpc/list_platform_personal_accounts").size();
  }
};

TEST(PlatformPersonalAccountsSection, ShowsEachAccountAsItsRowSays) {
  // Set before the screen is built, since the shown dates depend on the local zone.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  AccountsScreen world;
  world.show(make<PlatformPersonalAccountsSection>());
  EXPECT_TRUE(world.shows("Ala Nowak"));
  // From p-2, which has neither name; p-3 below has only a last name and must show it without a
  // gap in front.
  EXPECT_TRUE(world.shows("Bez nazwy"));
  EXPECT_TRUE(world.shows("Wrona"));
  EXPECT_TRUE(world.shows("Brak adresu"));
  EXPECT_TRUE(world.shows("Aktywne"));
  EXPECT_TRUE(world.shows("Nieaktywne"));
  EXPECT_TRUE(world.shows("05.03.2025"));
  // 23:30 UTC on the month's last day is the next day in Warsaw.
  EXPECT_TRUE(world.shows("01.02.2025"));
  // This line pins the date of p-2: p-3 was created on 1 February as well, so the check above
  // would pass without it. In Warsaw's winter time, UTC+1, 23:30 on 31 January is 00:30 on 1
  // February.
  EXPECT_FALSE(world.shows("31.01.2025"));
}

TEST(PlatformPersonalAccountsSection, AReplyThatIsNoListShowsTheErrorAndTheRetryReadsAnew) {
  AccountsScreen world;
  // Kept aside so that the same accounts can be served to the retry.
  const Json list = world.reply;
  // A well-formed reply of the wrong shape: the list sits inside an object, so reading it must end
  // in the error and not in an empty tab.
  world.reply = Json{{"accounts", list}};
  world.show(make<PlatformPersonalAccountsSection>());
  EXPECT_TRUE(world.shows("Nie udało się pobrać kont osobistych."));
  EXPECT_FALSE(world.shows("Ala Nowak"));
  // Exactly one read shows that the error did not set off a retry by itself.
  EXPECT_EQ(world.reads(), 1u);
  world.reply = list;
  ASSERT_TRUE(world.tap("platform-personal-accounts-retry"));
  EXPECT_EQ(world.reads(), 2u);
  EXPECT_TRUE(world.shows("Ala Nowak"));
  world.reply = Json::array();
  // The list state has no retry button to press, so the provider is invalidated directly to make
  // it read the empty list.
  world.container.invalidate(platformPersonalAccountsProvider);
  world.settle();
  EXPECT_TRUE(world.shows("Nie ma jeszcze kont osobistych."));
}

Json supplierRow(const char* id, const char* name, Json archivedAt = nullptr) {
  return inventory::testing::supplierRowJson(
      {.id = id, .name = name, .archivedAt = std::move(archivedAt), .updatedAt = "2026-01-03T12:00:00Z"});
}

Json partRow(const char* id, const char* name, Json supplier, Json category, Json archivedAt = nullptr) {
  return Json{{"id", id},
              {"supplier_id", std::move(supplier)},
              {"catalog_number", std::string("CN-") + id},
              {"name", name},
              {"manufacturer", nullptr},
              {"description", nullptr},
              {"category", std::move(category)},
              {"unit", "szt."},
              {"archived_at", std::move(archivedAt)},
              {"created_at", "2026-01-01T00:00:00Z"},
              {"updated_at", "2026-01-01T00:00:00Z"}};
}

// The tables are filled before show(), because showing the section is what first reads them.
struct CatalogScreen : PlatformAdminScreenWorld {
  CatalogScreen() : PlatformAdminScreenWorld("en") {
    // s-1 is active and s-2 archived, so each check on buttons has a counterpart.
    backend->setTable("global_inventory_suppliers",
                      Json::array({supplierRow("s-1", "Hurtownia"),
                                   supplierRow("s-2", "Stary Dostawca", "2026-02-01T00:00:00Z")}));
    // g-1 is an active part of the archived supplier, g-2 has no supplier or category, and g-3 is
    // an archived part of the active supplier.
    backend->setTable(
        "global_inventory_parts",
        Json::array({partRow("g-1", "Zawór", "s-2", "Hydraulika"), partRow("g-2", "Pompa", nullptr, nullptr),
                     partRow("g-3", "Uszczelka", "s-1", nullptr, "2026-02-02T00:00:00Z")}));
    show(make<GlobalInventoryCatalogSection>());
  }
  std::size_t reads() const { return backend->callsTo("GET", "/rest/v1/global_inventory_parts").size(); }
};

TEST(GlobalInventoryCatalogSection, ArchivedEntriesHaveNoButtonsAndTheirSupplierStillNamesParts) {
  CatalogScreen world;
  EXPECT_TRUE(world.has("platform-catalog-edit-supplier-s-1"));
  EXPECT_FALSE(world.has("platform-catalog-edit-supplier-s-2"));
  EXPECT_FALSE(world.has("platform-catalog-archive-supplier-s-2"));
  // Matches a whole text, so the combined line of an archived part, such as the one for g-3, does
  // not satisfy it.
  EXPECT_TRUE(world.shows("Archived"));
  // The archived supplier is still looked up for its name; leaving it out of the lookup would lose
  // the name of a part that is itself active.
  EXPECT_TRUE(world.shows("Stary Dostawca • Hydraulika • Active"));
  EXPECT_TRUE(world.shows("No supplier • No category • Active"));
  EXPECT_TRUE(world.shows("Hurtownia • No category • Archived"));
  EXPECT_TRUE(world.shows("Zawór (CN-g-1)"));
  EXPECT_FALSE(world.has("platform-catalog-edit-part-g-3"));
}

TEST(GlobalInventoryCatalogSection, ANewPartIsInPiecesAndOffersOnlyActiveSuppliers) {
  CatalogScreen world;
  // Taken after the first load, as the baseline for the reload at the end.
  const std::size_t reads = world.reads();
  ASSERT_TRUE(world.tap("platform-catalog-add-part"));
  EXPECT_TRUE(world.shows("szt."));
  // The choices are read from the widget's own items, so the menu need not be opened.
  const auto* suppliers = world.tester->widget<kit::ui::material::DropdownButton<std::string>>(
      kit::ui::find::byType<kit::ui::material::DropdownButton<std::string>>());
  ASSERT_NE(suppliers, nullptr);
  std::vector<std::string> offered;
  for (const auto& item : suppliers->options.items) offered.push_back(item.label);
  // s-2 is missing because it is archived. The comparison is of the whole list, so an extra entry
  // or another order fails too.
  EXPECT_EQ(offered, (std::vector<std::string>{"No supplier", "Hurtownia"}));
  // A unit of spaces is refused, and nothing is saved.
  world.type("global-part-number", "N-9");
  // Number and name are valid, which leaves the unit as the only field that can be refused.
  world.type("global-part-name", "Filtr");
  world.type("global-part-unit", "   ");
  world.tap("global-part-save");
  EXPECT_TRUE(world.shows("Required field"));
  EXPECT_TRUE(world.backend->callsTo("POST", "/rest/v1/global_inventory_parts").empty());
  // Cancelling still reads the catalogue again.
  world.tap("global-part-cancel");
  // Only an increase is required, as the number of reads per reload is not what is tested.
  EXPECT_GT(world.reads(), reads);
}

TEST(GlobalInventoryCatalogSection, EachWriteButtonSendsOneCallAndWaitsWhileItRuns) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    const char* button;
    // Steps that bring the button on screen, run before the stalled reply is injected; empty when
    // the button is there from the start.
    std::function<void(CatalogScreen&)> before;
    // Replaces the action's own press where one tap is not enough; empty leaves it as it is.
    std::function<void(CatalogScreen&)> press;
  };
  // An archive sends its call only after the confirmation, so a press here means both taps.
  const auto confirmAfterTap = [](const char* button) {
    return [button](CatalogScreen& world) {
      world.tap(button);
      world.tap("app-confirm-dialog-confirm");
    };
  };
  const std::vector<Case> cases = {
      {"a new part",
       "POST",
       "/rest/v1/global_inventory_parts",
       "global-part-save",
       [](CatalogScreen& world) {
         // The unit is left untyped: the dialog starts with "szt.", so number and name are enough
         // to save.
         world.tap("platform-catalog-add-part");
         world.type("global-part-number", "N-9");
         world.type("global-part-name", "Filtr");
       },
       {}},
      {"an edited part",
       "PATCH",
       "/rest/v1/global_inventory_parts",
       "global-part-save",
       [](CatalogScreen& world) { world.tap("platform-catalog-edit-part-g-2"); },
       {}},
      {"a part archived",
       "PATCH",
       "/rest/v1/global_inventory_parts",
       "platform-catalog-archive-part-g-2",
       {},
       confirmAfterTap("platform-catalog-archive-part-g-2")},
      {"a supplier archived",
       "PATCH",
       "/rest/v1/global_inventory_suppliers",
       "platform-catalog-archive-supplier-s-1",
       {},
       confirmAfterTap("platform-catalog-archive-supplier-s-1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogScreen world;
    if (c.before) c.before(world);
    // Injected for the case's own method and path, so the write stays unanswered while the presses
    // are counted and the reads are left alone.
    world.backend->inject(c.method, c.path, InjectedFailure::timeout());
    talvaris::testing::ScreenAction action{
        .button = kit::ui::find::byKey(kit::ui::Key(c.button)),
        .calls = [&world, &c] { return world.backend->callsTo(c.method, c.path).size(); }};
    // Captures the world by reference, which holds because both the action and the world live
    // within this iteration.
    if (c.press) action.press = [&world, press = c.press] { press(world); };
    EXPECT_TRUE(talvaris::testing::expectOneCallPerPress(*world.tester, action));
    // The stalled write is let go while the world still exists, so that its screen can finish.
    world.backend->releasePending();
    world.settle();
  }
}

TEST(GlobalInventoryCatalogSection, AnArchiveSaysHowItWent) {
  struct Case {
    const char* name;
    const char* control;
    // None lets the write succeed.
    std::optional<InjectedFailure> refusal;
    const char* message;
  };
  // The refusals differ by Postgres code: P0001 is an error raised by database code, here with a
  // message about active parts, 23505 a unique violation and XX000 an internal error, which must
  // fall through to the general message.
  const std::vector<Case> cases = {
      {"a part archived", "platform-catalog-archive-part-g-2", std::nullopt,
       "Global inventory catalog updated."},
      {"a supplier with active parts", "platform-catalog-archive-supplier-s-1",
       InjectedFailure::postgres("P0001", "Dostawca ma co najmniej jedną aktywnej części globalnej"),
       "Archive this supplier’s active parts first."},
      {"a duplicate", "platform-catalog-archive-part-g-2", InjectedFailure::postgres("23505", "unique"),
       "A record with this name or catalog number already exists."},
      {"anything else", "platform-catalog-archive-part-g-2", InjectedFailure::postgres("XX000", "boom"),
       "The global catalog change could not be confirmed. Refresh the data before making another change."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogScreen world;
    ASSERT_TRUE(world.tap(c.control));
    // Injected between opening the dialog and confirming it, in time for the write. The path is
    // the common beginning of the suppliers' and the parts' tables, so one line serves both kinds
    // of case.
    if (c.refusal) world.backend->inject("PATCH", "/rest/v1/global_inventory_", *c.refusal);
    ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
    EXPECT_TRUE(world.shows(c.message));
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
