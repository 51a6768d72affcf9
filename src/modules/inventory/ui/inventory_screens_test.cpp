// The inventory screens over in-memory stores: the hub's tabs and the supplier handed to the catalogue,
// load failures shown with a retry (never as an empty inventory), the manage permission on the controls,
// failed category deletes in a snack bar, the category form saving once, and the part form's rules and
// saved references.
#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/money/decimal.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/testing/inventory_fake_stores.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/ui/catalog_parts_page.h"
#include "src/modules/inventory/ui/categories_page.h"
#include "src/modules/inventory/ui/inventory_page.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"
#include "src/modules/inventory/ui/parts_page.h"
#include "src/modules/inventory/ui/supplier_form.h"
#include "src/modules/inventory/ui/suppliers_page.h"
#include "src/platform/membership_role.h"
#include "src/testing/screen_action.h"

namespace talvaris::inventory {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// The fake stores and the test share one data object. A test prepares it before show(), can change
// its switches while the page is up, and reads from it afterwards what the screens have written.
class InventoryScreens : public ::testing::Test {
 protected:
  // Pumps the whole hub for a member with `role` and the permission `keys`. Anything the first
  // load must see, such as a failure switch, has to be set in `data_` before this call.
  void show(const std::string& role = "owner", std::set<std::string> keys = {},
            kit::ui::Size size = {1400, 900}) {
    kit::ui::WidgetTester::Options options{.surfaceSize = size, .locale = "en"};
    options.overrides = testing::inventoryFakeOverrides(data_, role, std::move(keys));
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<InventoryPage>()});
        }}));
    tester_->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester_->exists(find::text(text)); }

  std::shared_ptr<testing::InventoryFakeData> data_ = testing::inventoryDemoData(4);
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(InventoryScreens, TheHubShowsFiveTabsAndViewPartsOpensTheCatalogueForThatSupplier) {
  show();
  // Polish labels although the tester's locale is "en": the hub's tabs do not follow the language,
  // unlike the English texts checked further down.
  for (const char* label : {"Mój magazyn", "Katalog części", "Kategorie", "Dostawcy", "Historia ruchów"}) {
    EXPECT_TRUE(shows(label)) << label;
  }
  EXPECT_TRUE(shows("Zawór kulowy DN25"));
  tester_->tap(find::text("Dostawcy"));
  tester_->pumpAndSettle();
  // The suppliers tab searches for one supplier; the catalogue still filters by every offered one.
  tester_->container().read(supplierControllerProvider.notifier())->search("techmet");
  tester_->pumpAndSettle();
  // Limited to the table, because supplier names may also be on the screen in the catalogue's
  // filter, where the search does not apply.
  const auto inSuppliersTable = [this](const char* text) {
    return tester_->exists(find::descendant(find::byKey("suppliers-table"), find::text(text)));
  };
  EXPECT_FALSE(inSuppliersTable("Hurtownia Łożysk Kraków"));
  // Clearing the search brings the other supplier back, which proves that its absence above came
  // from the search and not from a text that is never there.
  tester_->container().read(supplierControllerProvider.notifier())->search("");
  tester_->pumpAndSettle();
  ASSERT_TRUE(inSuppliersTable("Hurtownia Łożysk Kraków"));
  tester_->container().read(supplierControllerProvider.notifier())->search("techmet");
  tester_->pumpAndSettle();
  // The search is set again so that the tap cannot land on the row of the other supplier.
  tester_->tap(find::descendant(find::byKey("suppliers-table"), find::text("View parts")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(shows("Parts catalog"));
  // The chosen supplier is s-1, so its part stays. The part of s-2 and the one without a supplier
  // must both disappear.
  EXPECT_TRUE(shows("Zawór kulowy DN25"));       // s-1
  EXPECT_FALSE(shows("Łożysko 6205-2RS"));       // s-2
  EXPECT_FALSE(shows("Olej silnikowy 15W-40"));  // no supplier
  EXPECT_TRUE(shows("Already in inventory"));
}

TEST_F(InventoryScreens, ATabSwitchSettlesAfterTwoHundredMilliseconds) {
  show();
  tester_->tap(find::text("Kategorie"));
  // The first short frame gets the switch going. After the next pump 150 to 166 ms have passed,
  // depending on whether one counts from this frame or from the tap, which is short of 200; the
  // last pump of 50 ms brings it to 200 to 216.
  tester_->pump(std::chrono::milliseconds(16));
  tester_->pump(std::chrono::milliseconds(150));
  const auto categoriesLeft = [this] {
    return tester_->rectOf(find::byType<inventory::CategoriesPage>()).left;
  };
  // A positive left edge means that the page is still sliding in from the right.
  EXPECT_GT(categoriesLeft(), 0);
  tester_->pump(std::chrono::milliseconds(50));
  EXPECT_DOUBLE_EQ(categoriesLeft(), 0);
}

TEST_F(InventoryScreens, AFailedPartsLoadShowsItsTextAndRetryLoadsTheParts) {
  // Set before show(), since the hub loads its parts while it is first pumped.
  data_->failPartsRead = true;
  show();
  EXPECT_TRUE(shows("The inventory parts could not be loaded."));
  // A failed read must not look like a successful read of nothing.
  EXPECT_FALSE(shows("No parts in inventory"));
  // Changing the switch does not reload anything by itself; the page has to read again because of
  // the tap on "Try again".
  data_->failPartsRead = false;
  tester_->tap(find::text("Try again"));
  tester_->pumpAndSettle();
  EXPECT_TRUE(shows("Zawór kulowy DN25"));
}

TEST_F(InventoryScreens, WithoutManageThereIsNoAddButtonNorRowActions) {
  // With the view key alone the parts are still listed, so the missing controls below are due to
  // the missing right and not to an empty table.
  show("member", {"inventory.view"});
  EXPECT_TRUE(shows("Zawór kulowy DN25"));
  EXPECT_FALSE(shows("Add part"));
  EXPECT_FALSE(tester_->exists(find::semanticsId("part-edit-p-1")));
  EXPECT_FALSE(tester_->exists(find::icon("delete")));
}

TEST_F(InventoryScreens, AMemberWithoutViewSeesTheRefusalNotAnEmptyInventory) {
  // The same role as in the test above but without the view key, so the refusal comes from the
  // permission and not from the role.
  show("member", {});
  EXPECT_TRUE(shows("You are not allowed to view the inventory."));
  EXPECT_FALSE(shows("No parts in inventory"));
}

TEST_F(InventoryScreens, AFailedCategoryDeleteShowsItsTextInASnackBar) {
  data_->failCategoryWrites = true;
  // A category that is in use is kept without a question. Without parts the flow gets as far as
  // the removal, which is the call that should fail here.
  data_->parts.clear();
  show();
  tester_->tap(find::text("Kategorie"));
  tester_->pumpAndSettle();
  ASSERT_TRUE(tester_->tap(find::semanticsId("category-delete-k-1")));
  tester_->pumpAndSettle();
  ASSERT_TRUE(tester_->tap(find::text("Delete")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(shows(std::string(InventoryTexts("en").text("operationUnconfirmed"))));
  // The category is still listed after the failed write: the row is not taken out ahead of the
  // store's answer.
  EXPECT_TRUE(shows("Zawory"));
}

// A part with stock history is not offered for deletion; one without goes to the confirmation.
TEST_F(InventoryScreens, DeletingAPartAsksOnlyWhenItHasNoStockHistory) {
  // One receipt, for p-2 only. That is enough to block this part, while p-3 has no movement and
  // may be deleted.
  data_->movements = {{StockMovementId::require("m-1"), PartId::require("p-2"), StockMovementType::receipt, 4,
                       kit::Decimal(12), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                       kit::DateTime::utc(2026, 3, 2, 9, 30)}};
  show();
  ASSERT_TRUE(tester_->tap(find::semanticsId("part-delete-p-2")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(shows(std::string(InventoryTexts("en").text("partsTableHistoryBlocksDelete"))));
  // The blocked part shows the snack bar in place of the question, not in addition to it.
  EXPECT_FALSE(shows(std::string(InventoryTexts("en").text("partsTableDeleteTitle"))));
  ASSERT_TRUE(tester_->tap(find::semanticsId("part-delete-p-3")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(shows(std::string(InventoryTexts("en").text("partsTableDeleteTitle"))));
}

// The part form and both delete questions close by themselves when the organization context changes
// under them, and nothing is saved or deleted.
TEST(InventoryDialogGuard, AContextChangeClosesTheOpenDialogUnanswered) {
  // The part form has no text of its own to look for, so its `shownText` is empty and the dialog
  // is found by the key of its name field instead.
  struct Case {
    const char* name;
    const char* tab;     // "" stays on the parts tab
    const char* opener;  // semantics id of the button that opens the dialog
    std::string shownText;
  };
  const InventoryTexts en("en");
  const std::vector<Case> cases = {
      {"part form", "", "part-edit-p-1", ""},
      {"part delete question", "", "part-delete-p-3", std::string(en.text("partsTableDeleteTitle"))},
      {"category delete question", "Kategorie", "category-delete-k-1",
       std::string(en.text("deleteCategory"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Holds the platform context in a provider that the test can write, so the organization can
    // change while a dialog is open. It is created anew for each case, which starts again from the
    // first context.
    kit::StateProvider<std::optional<PlatformContext>> context{
        [](kit::Ref&) { return std::optional<PlatformContext>(testing::inventoryTestContext("owner")); }};
    auto data = testing::inventoryDemoData(4);
    data->movements.clear();                  // no stock history: every part may be deleted
    if (*c.tab != '\0') data->parts.clear();  // no category in use
    // Counted after the data has been prepared, to show at the end that the category question has
    // deleted nothing.
    const std::size_t categories = data->categories.size();
    kit::ui::WidgetTester::Options options{.surfaceSize = {1400, 900}, .locale = "en"};
    options.overrides = testing::inventoryFakeOverrides(data, "owner", {}, &context);
    kit::ui::WidgetTester tester(std::move(options));
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<InventoryPage>()});
        }}));
    tester.pumpAndSettle();
    if (*c.tab != '\0') {
      tester.tap(find::text(c.tab));
      tester.pumpAndSettle();
    }
    // The dialog must really open first; otherwise its absence after the change would prove
    // nothing.
    ASSERT_TRUE(tester.tap(find::semanticsId(c.opener)));
    tester.pumpAndSettle();
    const kit::ui::Finder dialog =
        c.shownText.empty() ? find::byKey("part-form-name") : find::text(c.shownText);
    ASSERT_TRUE(tester.exists(dialog));

    // A context whose active organization is "o2" gives a snapshot different from the one the
    // guard copied when the dialog opened.
    PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
    const OrganizationId other = OrganizationId::require("o2");
    tester.container()
        .read(context.notifier())
        ->setState(std::optional<PlatformContext>(
            PlatformContext(identity, {{other, MembershipRole::owner, true, std::nullopt}}, other)));
    // No button is tapped between the change and this settle, so only the guard can have closed
    // the dialog.
    tester.pumpAndSettle();
    EXPECT_FALSE(tester.exists(dialog));
    // The form could have added or updated a part, and the delete question archived one; each kind
    // of write has its own list in the fake data.
    EXPECT_TRUE(data->addedParts.empty());
    EXPECT_TRUE(data->updatedParts.empty());
    EXPECT_TRUE(data->archivedParts.empty());
    EXPECT_EQ(data->categories.size(), categories);
  }
}

TEST_F(InventoryScreens, AddingACataloguePartSavesItsIdAndCategoryTextWithStockZero) {
  show();
  tester_->tap(find::text("Add part"));
  tester_->pumpAndSettle();
  tester_->tap(find::text("Add from parts catalog"));
  tester_->pumpAndSettle();
  // The browser marks a part that the organization holds, and g-2, chosen next, is still free to
  // add.
  EXPECT_TRUE(shows("This part is already in your inventory"));
  ASSERT_TRUE(tester_->tap(find::semanticsId("global-part-add-g-2")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(shows("Catalog category"));
  // Nothing is typed into the form, so each value checked below was filled in from the catalogue
  // part or is a default.
  tester_->tap(find::text("Save"));
  tester_->pumpAndSettle();
  ASSERT_EQ(data_->addedParts.size(), 1u);
  const Part& added = data_->addedParts[0];
  EXPECT_EQ(added.globalPartId, "g-2");
  // The category is saved as the catalogue's text, so the part can show it without having a
  // category of the organization's own.
  EXPECT_EQ(added.catalogCategorySnapshot, "Łożyska");
  EXPECT_EQ(added.sku, "6205-2RS");
  EXPECT_EQ(added.globalSupplierId, "s-2");
  // Adding a part brings in no goods; its stock starts at zero.
  EXPECT_EQ(added.currentStock, 0);
  // The table shows the new part without a manual reload.
  EXPECT_TRUE(shows("Łożysko 6205-2RS"));
}

// The category form shows what it edits, and a second tap on Save before the next frame saves nothing
// more: one category added (or one update), the dialog closed and the categories tab still shown.
// The part form's save sends one write; while it is stored the button is off, a second press adds nothing,
// and the form closes once the write is done.
TEST_F(InventoryScreens, APartsSaveSendsOneWriteWhileItIsStored) {
  show();
  tester_->tap(find::text("Add part"));
  tester_->pumpAndSettle();
  tester_->tap(find::text("Add from parts catalog"));
  tester_->pumpAndSettle();
  ASSERT_TRUE(tester_->tap(find::semanticsId("global-part-add-g-2")));
  tester_->pumpAndSettle();
  // Switched on only after the form is open. From here a write is recorded in `addedParts` and
  // then waits for its completer, which keeps the save pending for as long as the test needs.
  data_->holdPartWrites = true;
  // The number of recorded writes serves as the count of calls. A write is recorded when it is
  // sent, so a second press would show up even though none has finished.
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *tester_,
      {.button = find::semanticsId("part-form-save"), .calls = [&] { return data_->addedParts.size(); }}));
  EXPECT_EQ(data_->addedParts[0].globalPartId, "g-2");
  // The write is still held, so the form must not have closed yet.
  EXPECT_TRUE(tester_->exists(find::semanticsId("part-form-save")));
  data_->holdPartWrites = false;
  // Copied out before the list is cleared, because completing it lets the waiting save continue
  // and a reference into the emptied list would be invalid.
  kit::Completer<void> held = data_->heldWrites.front();
  data_->heldWrites.clear();
  held.complete();
  tester_->pumpAndSettle();
  EXPECT_FALSE(tester_->exists(find::semanticsId("part-form-save")));
  // Counted again after the form has closed, so a write that was only queued by the second press
  // would be found too.
  EXPECT_EQ(data_->addedParts.size(), 1u);
}

TEST_F(InventoryScreens, TheCategoryFormShowsItsCategoryAndTwoTapsOnSaveSaveOnce) {
  show();
  tester_->tap(find::text("Kategorie"));
  tester_->pumpAndSettle();
  // Counts within the table only, because the open form can show the same name. A count of one
  // also rules out a duplicate row.
  const auto inCategoriesTable = [this](const char* text) {
    return tester_->count(find::descendant(find::byKey("categories-table"), find::text(text)));
  };
  // No frame is pumped between the taps, so the second one meets the button as it was before the
  // first took effect, and disabling it at the next rebuild would come too late. An ASSERT that
  // fails in here leaves the lambda only, not the test.
  const auto saveTwice = [this] {
    ASSERT_TRUE(tester_->tap(find::semanticsId("category-form-save")));
    ASSERT_TRUE(tester_->tap(find::semanticsId("category-form-save")));
    tester_->pumpAndSettle();
  };

  ASSERT_TRUE(tester_->tap(find::semanticsId("categories-add")));
  tester_->pumpAndSettle();
  EXPECT_EQ(tester_->textOf(find::byKey("category-form-name")), "Name ");  // the label, an empty entry
  // The surrounding spaces are there to be trimmed; "Pompy" is what must be stored.
  ASSERT_TRUE(tester_->enterText(find::semanticsId("category-form-name"), "  Pompy  "));
  ASSERT_TRUE(tester_->enterText(find::semanticsId("category-form-description"), "Pompy wirowe"));
  saveTwice();
  // Three categories from the demo data and one new one. A second save would make it five, and the
  // assertion also makes index 3 below valid.
  ASSERT_EQ(data_->categories.size(), 4u);
  EXPECT_EQ(data_->categories[3].name, "Pompy");
  EXPECT_EQ(data_->categories[3].description, "Pompy wirowe");
  EXPECT_FALSE(tester_->exists(find::semanticsId("category-form-save")));
  EXPECT_EQ(inCategoriesTable("Pompy"), 1u);
  EXPECT_EQ(inCategoriesTable("Zawory"), 1u);

  ASSERT_TRUE(tester_->tap(find::semanticsId("category-edit-k-1")));
  tester_->pumpAndSettle();
  // The text of the field is its label followed by the entry, so this shows that the form was
  // filled from the category k-1.
  EXPECT_EQ(tester_->textOf(find::byKey("category-form-name")), "Name Zawory");
  EXPECT_EQ(tester_->textOf(find::byKey("category-form-description")), "Description Zawory kulowe i zwrotne");
  ASSERT_TRUE(tester_->enterText(find::semanticsId("category-form-name"), "Zawory kulowe"));
  saveTwice();
  // An edit leaves the number of categories unchanged, so the second tap is caught by the count of
  // update calls instead.
  ASSERT_EQ(data_->updatedCategories.size(), 1u);
  EXPECT_EQ(data_->updatedCategories[0].id, "k-1");
  EXPECT_EQ(data_->updatedCategories[0].name, "Zawory kulowe");
  EXPECT_FALSE(tester_->exists(find::semanticsId("category-form-save")));
  // Another row is still there, so the taps have closed the dialog alone and not the page under
  // it.
  EXPECT_EQ(inCategoriesTable("Filtry"), 1u);
}

TEST(PartFormRules, EntriesAreCheckedAsTheFormSays) {
  struct Case {
    // A rule returns nothing when the entry passes and the message otherwise. The messages are in
    // Polish, whatever language the screen has.
    std::optional<std::string> (*rule)(const std::string&);
    const char* entry;
    const char* failure;  // "" passes
  };
  // The entries sit at the edges of each rule: a comma and a point both work as decimal separator,
  // "inf" is not accepted as a price, spaces around an integer are ignored, and a required entry
  // of spaces alone counts as empty.
  const std::vector<Case> cases = {
      {partNonNegativePriceRule, "12,50", ""},
      {partNonNegativePriceRule, "12.50", ""},
      {partNonNegativePriceRule, "-1", "Wpisz cenę nieujemną"},
      {partNonNegativePriceRule, "", "Wpisz cenę nieujemną"},
      {partNonNegativePriceRule, "inf", "Wpisz cenę nieujemną"},
      {partNonNegativeIntegerRule, " 7 ", ""},
      {partNonNegativeIntegerRule, "-1", "Wpisz liczbę całkowitą nieujemną"},
      {partNonNegativeIntegerRule, "1.5", "Wpisz liczbę całkowitą nieujemną"},
      {partNonNegativeIntegerRule, "", "Wpisz liczbę całkowitą nieujemną"},
      {partRequiredRule, "   ", "Pole wymagane"},
      {partRequiredRule, "Nie podano", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // A passing rule becomes "" here and so matches the empty `failure` of its row.
    EXPECT_EQ(c.rule(c.entry).value_or(""), c.failure);
  }
  EXPECT_EQ(kit::Decimal::parseTyped("12,50", kit::Decimal::kJsonNumberDigits),
            kit::Decimal::parseTyped("12.50", kit::Decimal::kJsonNumberDigits));
  // The price field keeps at least one decimal and drops further zeros: 12 becomes "12.0" and
  // 12.50 becomes "12.5".
  EXPECT_EQ(kit::intl::formatAmount(kit::Decimal(12), "", kPartPriceInput), "12.0");
  EXPECT_EQ(kit::intl::formatAmount(kit::Decimal::parse("12.50"), "", kPartPriceInput), "12.5");
}

TEST(PartFormReferences, TheStoredReferenceStaysUnlessChangedOrGoneFromALoadedList) {
  // The choice as plain text, so that the table stays readable; the loop turns it into typed ids.
  struct TextChoice {
    std::optional<std::string> stored, selected;
    bool changedByUser;
  };
  struct Case {
    const char* name;
    TextChoice choice;
    std::vector<std::string> listed;
    kit::LoadPhase status;
    std::optional<std::string> saved;
  };
  // Passes an absent text on as an absent id, so "no reference" keeps its meaning on both the
  // input and the expected side.
  const auto id = [](const std::optional<std::string>& text) {
    return text ? InventoryCategoryId::from(*text) : std::nullopt;
  };
  // A list that failed or is still loading is empty as well, but its emptiness says nothing about
  // the reference. Only in the ready phase does a missing id drop it: k-1 against the loaded list
  // {k-2} gives none, against an empty list that failed it stays k-1.
  const std::vector<Case> cases = {
      {"kept while listed", {"k-1", "k-1", false}, {"k-1"}, kit::LoadPhase::ready, "k-1"},
      {"kept when the list failed", {"k-1", "k-1", false}, {}, kit::LoadPhase::failure, "k-1"},
      {"kept while the list loads", {"k-1", "k-1", false}, {}, kit::LoadPhase::loading, "k-1"},
      {"dropped when a loaded list lacks it",
       {"k-1", "k-1", false},
       {"k-2"},
       kit::LoadPhase::ready,
       std::nullopt},
      {"the user's choice", {"k-1", "k-2", true}, {"k-1", "k-2"}, kit::LoadPhase::ready, "k-2"},
      {"the user cleared it", {"k-1", std::nullopt, true}, {"k-1"}, kit::LoadPhase::ready, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PartReferenceChoice<InventoryCategoryId> choice{.stored = id(c.choice.stored),
                                                          .selected = id(c.choice.selected),
                                                          .changedByUser = c.choice.changedByUser};
    std::vector<InventoryCategoryId> listed;
    for (const std::string& text : c.listed) listed.push_back(InventoryCategoryId::require(text));
    EXPECT_EQ(savedPartReference(choice, listed, c.status), id(c.saved));
  }
}

// One failure is put through two separate mappings: the general sentence of the inventory texts,
// and the key that the supplier form chooses for itself.
TEST(InventoryFailureTexts, SelectionRules) {
  struct Case {
    const char* name;
    std::exception_ptr failure;
    std::string partSaveText;     // InventoryTexts::failure, English
    const char* supplierSaveKey;  // the supplier form's key
  };
  const InventoryTexts en("en");
  // The first two sentences have their own translation; the others fall back to
  // operationUnconfirmed. For the supplier form only the backend's duplicate key error is a
  // duplicate: the sentence about an existing SKU is a StateError and stays unconfirmed.
  const std::vector<Case> cases = {
      {"known part sentence",
       std::make_exception_ptr(kit::StateError("Ta część jest już w Twoim magazynie.")),
       "This part is already in your inventory.", "inventorySupplierUnconfirmed"},
      {"foreign category",
       std::make_exception_ptr(kit::StateError("Wybrana kategoria nie należy do aktywnej firmy.")),
       "The selected category is unavailable in the active organization.", "inventorySupplierUnconfirmed"},
      {"duplicate sku message",
       std::make_exception_ptr(kit::StateError("Pozycja o takim SKU, kodzie kreskowym lub QR już istnieje.")),
       std::string(en.text("operationUnconfirmed")), "inventorySupplierUnconfirmed"},
      {"duplicate supplier",
       std::make_exception_ptr(kit::backend::BackendError(409, "23505", "duplicate key value")),
       std::string(en.text("operationUnconfirmed")), "inventorySupplierDuplicate"},
      {"stale supplier version", std::make_exception_ptr(kit::StateError("Supplier update not confirmed")),
       std::string(en.text("operationUnconfirmed")), "inventorySupplierUnconfirmed"},
      {"stale organization",
       std::make_exception_ptr(kit::StateError("Aktywna organizacja zmieniła się. Spróbuj ponownie.")),
       std::string(en.text("operationUnconfirmed")), "inventorySupplierUnconfirmed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(en.failure(c.failure), c.partSaveText);
    // Compares the characters of the keys; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(supplierSaveFailureKey(c.failure), c.supplierSaveKey);
  }
}

TEST(SupplierFormSave, AnEditKeepsTheLoadedVersionAndBlanksAreNone) {
  Supplier loaded{.id = SupplierId::require("s-1")};
  loaded.name = "Techmet";
  // Both times are set to known values so that the end of the test can tell whether the edit kept
  // them or replaced them.
  loaded.createdAt = kit::DateTime::utc(2026, 1, 5);
  loaded.updatedAt = kit::DateTime::utc(2026, 3, 1, 9, 0);
  // Covers each form of a blank: a run of spaces, an empty string and an entry that is absent. The
  // filled entries carry spaces at their ends, which must go.
  const SupplierFormEntries entries{"  Techmet Sp. z o.o. ", "   ", " Anna Wiśniewska ", "",
                                    "+48 22 615 40 10",      " ",   std::nullopt,        std::nullopt};
  // The form knows nothing of the id or the times. They come from `loaded`, and the entries supply
  // the rest.
  const Supplier edited = editedSupplier(loaded, supplierFromForm(entries));
  EXPECT_EQ(edited.id, "s-1");
  EXPECT_EQ(edited.name, "Techmet Sp. z o.o.");
  EXPECT_EQ(edited.taxNumber, std::nullopt);
  EXPECT_EQ(edited.contactPerson, "Anna Wiśniewska");
  EXPECT_EQ(edited.email, std::nullopt);
  EXPECT_EQ(edited.notes, std::nullopt);
  // The time stays the loaded one and is not set to now, so the save still carries the version
  // that the user was editing.
  EXPECT_EQ(edited.updatedAt.microsecondsSinceEpoch(), loaded.updatedAt.microsecondsSinceEpoch());
  EXPECT_EQ(edited.createdAt.microsecondsSinceEpoch(), loaded.createdAt.microsecondsSinceEpoch());
  EXPECT_EQ(supplierFromForm(entries).phone, "+48 22 615 40 10");
}

TEST(InventoryCells, StockTonesQuantityChangesAndCategoryTexts) {
  Part part{.id = PartId::require("p-1"), .serviceCompanyId = OrganizationId::require("o1")};
  // With a minimum of 5, a stock of 0 is empty, 3 and 5 are low and 6 is plain. The minimum itself
  // still counts as low.
  part.minimumStock = 5;
  struct ToneCase {
    std::int64_t stock;
    StockLevelTone tone;
  };
  for (const ToneCase& c : std::vector<ToneCase>{{0, StockLevelTone::empty},
                                                 {3, StockLevelTone::low},
                                                 {5, StockLevelTone::low},
                                                 {6, StockLevelTone::plain}}) {
    part.currentStock = c.stock;
    EXPECT_EQ(stockLevelTone(part), c.tone) << c.stock;
  }
  EXPECT_EQ(quantityChangeText(5, "en"), "+5");
  // The sign is the typographic minus U+2212 and not the ASCII hyphen, so a comparison with "-3"
  // would fail.
  EXPECT_EQ(quantityChangeText(-3, "en"), "\u22123");
  // Only a quantity above zero gets the plus, so zero is written with the minus.
  EXPECT_EQ(quantityChangeText(0, "en"), "\u22120");
  part.categoryId = InventoryCategoryId::require("k-1");
  part.catalogCategorySnapshot = "Zawory katalogowe";
  // The catalogue's text wins even though categoryId k-1 has a name in the map.
  EXPECT_EQ(partCategoryText(part, {{"k-1", "Zawory"}}), "Zawory katalogowe");
  part.catalogCategorySnapshot.reset();
  // With the catalogue's text gone the id decides, and k-1 is not among the names given, so the
  // cell shows a dash instead of a raw id.
  EXPECT_EQ(partCategoryText(part, {{"k-2", "Filtry"}}), "-");
  part.globalSupplierId = SupplierId::require("s-9");
  // The same for a supplier: s-9 has no name in the map.
  EXPECT_EQ(partSupplierText(part, {{"s-1", "Techmet"}}), "-");
}

// A refused load names the missing right whatever list it is; a failed one keeps the list's own text.
TEST(InventoryLoadFailureCard, ARefusalSaysSoAndAFailureKeepsTheListsText) {
  struct Case {
    kit::LoadPhase status;
    const char* shown;
    const char* hidden;
  };
  // Both rows pass the same list text to the card, so the phase alone decides which sentence is
  // shown.
  for (const Case& c : std::vector<Case>{
           {kit::LoadPhase::denied, "You are not allowed to view the inventory.", "Suppliers failed."},
           {kit::LoadPhase::failure, "Suppliers failed.", "You are not allowed to view the inventory."}}) {
    SCOPED_TRACE(c.shown);
    // Declared before the tester, because the retry callback holds a reference to it for as long
    // as the card exists.
    int retries = 0;
    kit::ui::WidgetTester tester({.surfaceSize = {800, 400}, .locale = "en"});
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [&](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Builder>([&](kit::ui::BuildContext& context) {
                return inventoryLoadFailure(
                    context, c.status, "Suppliers failed.", [&retries] { ++retries; }, "list-load-failure");
              })});
        }}));
    tester.pumpAndSettle();
    EXPECT_TRUE(tester.exists(find::text(c.shown)));
    EXPECT_FALSE(tester.exists(find::text(c.hidden)));
    // The button's semantics id is the id given to the card with "-retry" added, and the retry is
    // offered for a refusal as well as for a failure.
    ASSERT_TRUE(tester.tap(find::semanticsId("list-load-failure-retry")));
    EXPECT_EQ(retries, 1);
  }
}

}  // namespace
}  // namespace talvaris::inventory
