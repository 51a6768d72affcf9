// The module catalogue page, headless: denials and another organization's snapshot, the retry, the grid's
// columns, the problem search, the acquisition buttons per state and their address, and the details
// dialog turning unavailable when the organization changes.
#include "src/modules/module_catalog/ui/talvaris_module_catalog_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/commerce/talvaris_catalog_access_providers.h"
#include "src/core/app_settings_providers.h"
#include "src/modules/module_catalog/logic/catalog_offer_terms.h"
#include "src/modules/module_catalog/logic/talvaris_catalog_providers.h"
#include "src/modules/module_catalog/testing/catalog_fakes.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::module_catalog {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

using testing::catalogContext;

// These fields live in a base class because base subobjects are built before the derived class's
// members. The tester in CatalogPageApp takes overrides() in its initializer, and those lambdas
// read and write the fields as soon as the first frame is pumped, so the fields must already be
// initialized.
struct CatalogPageSources {
  // Both the platform context override and the catalogue override watch this one provider, so one
  // state change moves the page's permissions and its data together.
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(catalogContext("org-1", "owner")); }};
  // The organization whose snapshot the catalogue answers; empty: the context's.
  std::string snapshotOrganization;
  bool emptyCatalog = false;  // no module has a definition
  // Counts runs of the catalogue override, failed ones included, as the increment comes before the
  // failure check.
  int catalogBuilds = 0;
  int moduleCatalogBuilds = 0;
  // How many of the next catalogue builds fail; each failing build uses up one. With 1, the next
  // build fails and the one after it succeeds.
  int failuresLeft = 0;
  std::vector<std::string> opened;
  std::vector<std::string> navigated;
};

// The override lambdas capture this, so an instance has to stay where it was constructed; a copy's
// overrides would still point at the original.
struct CatalogPageApp : CatalogPageSources {
  explicit CatalogPageApp(kit::ui::Size size = {1400, 1000}, std::string language = "en")
      : tester({.surfaceSize = size, .locale = std::move(language), .overrides = overrides()}) {
    // The page is built and settled inside the constructor, with the default sources. A test that
    // changes a plain field afterwards sees no effect until the catalogue provider runs again,
    // through an invalidation or a context change.
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<TalvarisModuleCatalogPage>()});
        }}));
    tester.pumpAndSettle();
  }

  std::vector<kit::Override> overrides() {
    using Snapshot = std::optional<TalvarisCatalogSnapshot>;
    return {
        activeOrganizationPlatformContextProvider.overrideWith(
            [this](kit::Ref& ref) { return ref.watch(context); }),
        currentTalvarisModuleCatalogProvider.overrideWith([this](kit::Ref&) {
          ++moduleCatalogBuilds;
          return kit::Future<std::optional<ModuleCatalogSnapshot>>::ready(std::nullopt);
        }),
        currentTalvarisCatalogProvider.overrideWith([this](kit::Ref& ref) {
          ++catalogBuilds;
          // The value is dropped; the watch only records the dependency. It makes the catalogue
          // sit on top of the module catalogue as a separate provider, which lets the retry test
          // tell which of the two was rebuilt.
          ref.watch(currentTalvarisModuleCatalogProvider);
          // Watched before the failure branch, so that a failed build still depends on the context
          // and a later switch of organization reruns it.
          const std::optional<PlatformContext> now = ref.watch(context);
          if (failuresLeft > 0) {
            --failuresLeft;
            return kit::Future<Snapshot>::failed(std::make_exception_ptr(kit::StateError("no catalogue")));
          }
          // Without a context there is no organization to read below, so the answer is an empty
          // snapshot and not an error.
          if (!now) return kit::Future<Snapshot>::ready(std::nullopt);
          // The organization id is dereferenced unchecked, so a context given to the tests needs
          // an active organization unless snapshotOrganization is set.
          const OrganizationId org = snapshotOrganization.empty()
                                         ? *now->activeOrganizationId()
                                         : OrganizationId::require(snapshotOrganization);
          if (emptyCatalog) {
            ModuleCatalogSnapshot bare{.organizationId = org, .modules = {}, .presets = {}};
            return kit::Future<Snapshot>::ready(TalvarisCatalogSnapshot(bare, {}));
          }
          return kit::Future<Snapshot>::ready(testing::demoCatalogSnapshot(org));
        }),
        appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = "https://site.test"}),
        talvarisCatalogRequestOpenerProvider.overrideWithValue(
            CatalogRequestOpener([this](std::string address) {
              // Records the address instead of opening it and reports success at once, so tests
              // can compare the exact addresses and their order.
              opened.push_back(std::move(address));
              return kit::Future<void>::ready();
            })),
        appNavigateToLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
            [this](const std::string& l) { navigated.push_back(l); }))};
  }

  // Replaces the context on the running page and settles, so callers can check the result
  // directly. Dialogs that are open stay under test through the switch.
  void setContext(std::optional<PlatformContext> next) {
    tester.container().read(context.notifier())->setState(std::move(next));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  // Returns the keys in the order of this fixed list, not in screen order. Expected vectors must
  // follow the same order, and a card whose key is not listed here goes unnoticed.
  std::vector<std::string> cardKeys() {
    std::vector<std::string> keys;
    for (const char* key :
         {"customers", "devices", "service_requests", "projects", "calendar", "costs", "rentals"}) {
      if (tester.exists(find::byKey(kit::ui::Key(std::string("module-offer-card-") + key))))
        keys.push_back(key);
    }
    return keys;
  }
  void search(const std::string& query) {
    tester.enterText(find::byKey(kit::ui::Key("module-catalog-problem-search")), query);
    tester.pumpAndSettle();
  }
  // As a member of the derived struct the tester is destroyed before the base fields, so callbacks
  // running during its teardown still find their counters and vectors alive.
  kit::ui::WidgetTester tester;
};

TEST(ModuleCatalogPage, DenialsAndAnotherOrganizationsSnapshot) {
  struct Case {
    const char* name;
    std::optional<PlatformContext> context;
    std::string snapshotOrganization;
    std::string shown;
    // Whether the button to the module settings is expected. It follows the context and not the
    // snapshot: the owner keeps it even while another organization's snapshot is held back.
    bool manageButton;
  };
  const Case cases[] = {
      {"no context", std::nullopt, "", "No active organization context.", false},
      {"a member", catalogContext("org-1", "member"), "", "You do not have permission to browse the catalog.",
       false},
      {"a customer", catalogContext("org-1", "customer"), "",
       "You do not have permission to browse the catalog.", false},
      {"another organization's snapshot", catalogContext("org-1", "owner"), "org-2", "Loading catalog…",
       true},
      {"the owner", catalogContext("org-1", "owner"), "", "Offer preview", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogPageApp app;
    app.snapshotOrganization = c.snapshotOrganization;
    app.setContext(c.context);
    // snapshotOrganization is a plain field that no provider watches. The explicit invalidation
    // makes the catalogue read it even if the new context equals the initial one, as in the two
    // owner cases.
    app.tester.container().invalidate(currentTalvarisCatalogProvider);
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.shows(c.shown));
    EXPECT_EQ(app.tester.exists(find::byKey(kit::ui::Key("catalog-manage-modules"))), c.manageButton);
    // Cards may appear only together with the offer heading. For the org-2 snapshot under an org-1
    // context this proves that the page shows the loading text and none of the foreign modules.
    EXPECT_EQ(app.cardKeys().empty(), c.shown != "Offer preview");
  }
}

TEST(ModuleCatalogPage, AnEmptyOfferShowsItsNotesWithoutSearch) {
  CatalogPageApp app;
  app.emptyCatalog = true;
  app.tester.container().invalidate(currentTalvarisCatalogProvider);
  app.tester.pumpAndSettle();
  const std::vector<std::string> texts = app.tester.texts();
  const std::vector<std::string> expected = {
      "Offer preview", "No visible items in the offer.",
      "Missing offer items do not revoke existing organization entitlements.",
      "Access requires approved commercial terms. This view does not place orders or activate items."};
  // Texts before the heading are skipped; the three notes must then follow it directly and in this
  // order.
  auto at = std::find(texts.begin(), texts.end(), expected[0]);
  ASSERT_NE(at, texts.end());
  EXPECT_EQ(std::vector<std::string>(at, std::min(at + 4, texts.end())), expected);
  EXPECT_FALSE(app.tester.exists(find::byKey(kit::ui::Key("module-catalog-problem-search"))));
  EXPECT_TRUE(app.cardKeys().empty());
}

TEST(ModuleCatalogPage, RetryInvalidatesOnlyTheCatalogue) {
  CatalogPageApp app;
  // Set before the context switch, whose rebuild consumes the single failure. The page then shows
  // the error, and the build started by the retry succeeds.
  app.failuresLeft = 1;
  app.setContext(catalogContext("org-2", "owner"));
  ASSERT_TRUE(app.shows("Could not load the catalog."));
  // Both counters are read after the failure, so the comparisons below cover only what the retry
  // triggers.
  const int modules = app.moduleCatalogBuilds;
  const int catalogs = app.catalogBuilds;
  EXPECT_TRUE(app.tester.exists(find::byKey(kit::ui::Key("catalog-manage-modules"))));
  app.tester.tap(find::text("Try again"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.catalogBuilds, catalogs + 1);
  EXPECT_EQ(app.moduleCatalogBuilds, modules);
  EXPECT_TRUE(app.shows("Offer preview"));
  app.tester.tap(find::byKey(kit::ui::Key("catalog-manage-modules")));
  EXPECT_EQ(app.navigated, std::vector<std::string>{"/settings?section=modules"});
}

TEST(ModuleCatalogPage, GridColumnsFollowTheWidth) {
  // The pairs sit on both sides of each threshold: 699 gives 1 and 700 gives 2, 1079 gives 2 and
  // 1080 gives 3.
  for (const auto& [width, columns] :
       {std::pair{699.0, 1}, {700.0, 2}, {1079.0, 2}, {1080.0, 3}, {1320.0, 3}}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(catalogGridColumns(width), columns);
  }
  // A wide page lays three tiles of equal width in the first row, 12 apart.
  CatalogPageApp app({1400, 1000});
  const kit::ui::Rect first = app.tester.rectOf(find::byKey(kit::ui::Key("module-offer-card-customers")));
  const kit::ui::Rect second = app.tester.rectOf(find::byKey(kit::ui::Key("module-offer-card-devices")));
  const kit::ui::Rect third =
      app.tester.rectOf(find::byKey(kit::ui::Key("module-offer-card-service_requests")));
  const kit::ui::Rect fourth = app.tester.rectOf(find::byKey(kit::ui::Key("module-offer-card-projects")));
  EXPECT_EQ(first.top, second.top);
  EXPECT_EQ(first.top, third.top);
  // The fourth card starts lower than the first, so the row wraps after three tiles.
  EXPECT_GT(fourth.top, first.top);
  EXPECT_NEAR(second.left - first.right, 12, 0.5);
  EXPECT_NEAR(first.width(), second.width(), 0.5);
}

TEST(ModuleCatalogPage, TheProblemSearch) {
  struct Case {
    const char* name;
    const char* query;
    std::vector<std::string> cards;
    const char* heading;
    bool noMatches;
  };
  const std::vector<std::string> all = {"customers", "devices", "service_requests", "projects",
                                        "calendar",  "costs",   "rentals"};
  const Case cases[] = {
      {"no query", "", all, "Moduły", false},
      {"stop words only", "chcę moduł", all, "Proponowane moduły", false},
      {"two letters", "ab", all, "Proponowane moduły", false},
      {"a request by its prefix", "Zgłoszenie", {"service_requests"}, "Proponowane moduły", false},
      {"nothing matches", "rakieta kosmiczna", {}, "Proponowane moduły", true},
  };
  // The queries and expected texts are Polish, so the page runs in that language.
  CatalogPageApp app({1400, 1000}, "pl");
  // All cases share one page, so each query has to replace the one before it. Stop words and
  // two-letter queries filter nothing, yet still switch the heading from the plain list to the
  // suggestions.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.search(c.query);
    EXPECT_EQ(app.cardKeys(), c.cards);
    EXPECT_TRUE(app.shows(c.heading));
    EXPECT_EQ(app.shows("Nie znaleźliśmy pasującego modułu. Spróbuj opisać potrzebę innymi słowami."),
              c.noMatches);
    // The offer heading stays even when nothing matches, which keeps a fruitless search distinct
    // from an empty offer.
    EXPECT_TRUE(app.shows("Podgląd oferty"));
  }
  app.search("zgłoszenia");
  app.tester.tap(find::semanticsId("module-catalog-problem-search-clear"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.cardKeys(), all);
  EXPECT_TRUE(app.shows("Moduły"));
}

TEST(ModuleCatalogPage, AcquisitionButtonsPerStateAndTheirAddress) {
  CatalogPageApp app;
  struct Case {
    const char* key;
    // No value means that the card must have no request button at all.
    std::optional<std::string> label;
  };
  const Case cases[] = {
      {"customers", std::nullopt},
      {"calendar", std::nullopt},
      {"costs", std::nullopt},
      {"devices", "Request activation"},
      {"service_requests", "Request access"},
      {"projects", "Request a quote"},
      {"rentals", "Request access"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const kit::ui::Finder button = find::byKey(kit::ui::Key(std::string("request-module-") + c.key));
    // Compares presence both ways, and stops the test on a mismatch before a label is looked up
    // inside a missing button.
    ASSERT_EQ(app.tester.exists(button), c.label.has_value());
    if (c.label) EXPECT_TRUE(app.tester.exists(find::descendant(button, find::text(*c.label))));
  }
  app.tester.tap(find::byKey(kit::ui::Key("request-module-projects")));
  app.tester.tap(find::byKey(kit::ui::Key("request-module-devices")));
  // The whole vector is compared, so each tap must open exactly one address. The path differs by
  // state: individual for the quote, subscription_match for the activation.
  EXPECT_EQ(app.opened,
            (std::vector<std::string>{
                "https://site.test/zbuduj-system?path=individual&module=projects&moduleName=Projects",
                "https://site.test/zbuduj-system?path=subscription_match&module=devices&"
                "moduleName=Devices"}));
}

TEST(ModuleCatalogPage, DetailsShowTheTermsAndTurnUnavailableOnASwitch) {
  CatalogPageApp app;
  app.tester.tap(find::semanticsId("module-offer-details-projects"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::semanticsId("module-offer-details")));
  EXPECT_TRUE(app.shows("Custom quote"));
  EXPECT_TRUE(app.shows("This is not an approved quote for this organization."));
  // The historical facts are read only after this heading has been tapped.
  app.tester.tap(find::text("Historical catalog facts — not the current offer"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Catalog price: 1200.50 PLN"));
  EXPECT_TRUE(app.shows("Catalog price — PLN"));
  EXPECT_TRUE(app.shows("Billing period: Monthly"));
  EXPECT_TRUE(app.shows("Implementation cost: 300 PLN"));
  app.tester.tap(find::text("Close"));
  app.tester.pumpAndSettle();
  // A free definition with a catalogue price shows the free label as its price line.
  app.tester.tap(find::semanticsId("module-offer-details-devices"));
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Historical catalog facts — not the current offer"));
  app.tester.pumpAndSettle();
  // A minimum and not an exact count, because the search covers the whole tree and the label may
  // also stand outside the price line.
  EXPECT_GE(app.tester.count(find::text("Free")), 2u);
  // The colon matters: the projects dialog also has a line starting "Catalog price —", which this
  // pattern would not match.
  EXPECT_FALSE(app.tester.exists(find::textContaining("Catalog price:")));
  app.tester.tap(find::text("Close"));
  app.tester.pumpAndSettle();
  // Neither a catalogue price nor an implementation cost: no historical facts.
  app.tester.tap(find::semanticsId("module-offer-details-rentals"));
  app.tester.pumpAndSettle();
  // Confirms that the dialog is open, so the missing facts below cannot be explained by a tap that
  // opened nothing.
  EXPECT_TRUE(app.tester.exists(find::semanticsId("module-offer-details")));
  EXPECT_FALSE(app.shows("Historical catalog facts — not the current offer"));
  // The rentals dialog is still open here. Organization and role change together, and the dialog
  // must swap its content for the unavailable notice while staying on screen until it is closed.
  app.setContext(catalogContext("org-2", "member"));
  EXPECT_TRUE(app.tester.exists(find::semanticsId("module-offer-details-unavailable")));
  EXPECT_TRUE(app.shows("These details are no longer available in the current context."));
  app.tester.tap(find::text("Close"));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::semanticsId("module-offer-details-unavailable")));
}

}  // namespace
}  // namespace talvaris::module_catalog
