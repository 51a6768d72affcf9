// The tools catalogue page: its modes, the guide and account links, the language choice, the search
// profiles and the catalogue projection.
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

// The language tag is reduced before it goes into the address: "de-AT" becomes lang=de, and "fr",
// which the site has no version for, becomes lang=en. The return path is percent-encoded, so
// %2Ftools%2Fsheet_bend%3F reads "/tools/sheet_bend?", while lang stands beside it as a parameter
// of its own.
TEST(ToolsAccountLink, ReturnsToTheToolsAddressWithTheLanguage) {
  struct Case {
    const char* name;
    std::optional<ToolKey> key;
    const char* language;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"catalogue", std::nullopt, "pl", "https://app.talvaris.test/login?returnTo=%2Ftools%3F&lang=pl"},
      {"a tool", ToolKey("sheet_bend"), "de-AT",
       "https://app.talvaris.test/login?returnTo=%2Ftools%2Fsheet_bend%3F&lang=de"},
      {"other language", std::nullopt, "fr", "https://app.talvaris.test/login?returnTo=%2Ftools%3F&lang=en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toolsAccountLink("app.talvaris.test", c.key, c.language), c.expected);
  }
  // Without a host there is nothing to link to, so the result is nullopt and not a relative
  // address.
  EXPECT_EQ(toolsAccountLink("", std::nullopt, "pl"), std::nullopt);
}

// A tool whose guide is its own, as the preflight's is.
std::shared_ptr<testing::ControlledTool> toolWithGuide(const char* key) {
  auto tool =
      std::make_shared<testing::ControlledTool>(testing::testManifest(key, {ToolAccessMode::anonymous}));
  tool->guide = [](std::string_view site, std::string_view language) -> std::optional<std::string> {
    while (!site.empty() && site.back() == '/') site.remove_suffix(1);
    // Checked after the trimming, so a site made of nothing but slashes also yields no guide.
    if (site.empty()) return std::nullopt;
    return std::string(site) + "/guide-" + std::string(language);
  };
  return tool;
}

TEST(ToolGuideUri, TheToolsOwnGuideThenBrowserToolsAndNeverForNotFound) {
  const ToolGuidePaths paths;
  // Two registered tools, one with a guide and one without. csv_to_json, pdf_docx and
  // json_formatter are left out of the registry on purpose: their addresses must come from the
  // browser tools' table.
  const ToolRegistry registry(
      {toolWithGuide("dxf_step_preflight"), std::make_shared<testing::ControlledTool>(testing::testManifest(
                                                "sheet_bend", {ToolAccessMode::anonymous}))});
  struct Case {
    const char* name;
    std::optional<ToolKey> key;
    bool notFound;
    const char* language;
    std::optional<std::string> expected;
  };
  // The rows follow the order of the lookup: the registered tool's own answer, then the browser
  // table, then none. The not-found row uses the key that does have a guide, which shows that the
  // flag wins over the key.
  const Case cases[] = {
      {"the tool is asked", ToolKey("dxf_step_preflight"), false, "de", "https://talvaris.test/guide-de"},
      {"browser tool en", ToolKey("csv_to_json"), false, "en",
       "https://talvaris.test/en/narzedzia/csv-to-json"},
      {"browser tool other language", ToolKey("pdf_docx"), false, "fr",
       "https://talvaris.test/en/narzedzia/pdf-to-word"},
      {"json formatter", ToolKey("json_formatter"), false, "pl",
       "https://talvaris.test/narzedzia/formater-json"},
      {"json formatter de", ToolKey("json_formatter"), false, "de-AT",
       "https://talvaris.test/de/narzedzia/json-formatierer"},
      {"a browser tool the page links none for", ToolKey("pdf_compress"), false, "pl", std::nullopt},
      {"tool without a guide", ToolKey("sheet_bend"), false, "pl", std::nullopt},
      {"not found keeps none", ToolKey("dxf_step_preflight"), true, "pl", std::nullopt},
      {"catalogue", std::nullopt, false, "pl", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The site is passed with a trailing slash and the expected addresses have no double slash, so
    // both sources of a guide have to cope with it.
    EXPECT_EQ(toolGuideUri(registry, c.key, c.notFound, "https://talvaris.test/", paths, c.language),
              c.expected);
  }
  // An empty site address must give no guide from either source, here the browser table and on the
  // next line the tool itself; otherwise a bare path would come out as a link.
  EXPECT_EQ(toolGuideUri(registry, ToolKey("csv_to_json"), false, "", paths, "pl"), std::nullopt);
  EXPECT_EQ(toolGuideUri(registry, ToolKey("dxf_step_preflight"), false, "", paths, "pl"), std::nullopt);
}

// The browser tools' table: every page in the three languages, French in English, none for other keys.
TEST(ToolGuideUri, BrowserToolsHaveTheirPagesAndOtherKeysNone) {
  // Pins the size of the table: adding or removing a guide page means changing this number too.
  EXPECT_EQ(browserToolGuidePages().size(), 19u);
  // The page name is not derived from the key: pdf_docx lives under "pdf-to-word", and the name
  // differs per language. French falls back to the English page.
  EXPECT_EQ(browserToolGuideUri("pdf_docx", "https://talvaris.test", "fr"),
            "https://talvaris.test/en/narzedzia/pdf-to-word");
  // A region is dropped ("pl-PL" reads as Polish), and Polish addresses carry no language segment,
  // unlike /en/ and /de/.
  EXPECT_EQ(browserToolGuideUri("csv_split", "https://talvaris.test", "pl-PL"),
            "https://talvaris.test/narzedzia/podziel-csv-wedlug-wierszy");
  EXPECT_EQ(browserToolGuideUri("heic_converter", "https://talvaris.test", "de"),
            "https://talvaris.test/de/narzedzia/heic-in-jpg");
  for (const char* key : {"env_compare", "json_patch", "sheet_bend", "unknown_tool"}) {
    EXPECT_EQ(browserToolGuideUri(key, "https://talvaris.test", "pl"), std::nullopt) << key;
  }
}

TEST(ToolsSearchProfiles, LaterRowsReplaceEarlierOnes) {
  // Three aliases with different fates: the one for csv_columns gives way to a later row, while
  // those for csv_to_json and base64 come through unchanged.
  const ToolSearchProfiles profiles = talvarisToolsSearchProfiles(
      {{"csv_to_json", "alias words"}, {"csv_columns", "ignored"}, {"base64", "kod"}});
  // at() throws for a missing key, so each of these lines also checks that the tool has a profile
  // at all.
  EXPECT_EQ(profiles.at("csv_to_json").keywords, "alias words");
  EXPECT_TRUE(profiles.at("csv_to_json").conversions.empty());
  EXPECT_EQ(profiles.at("base64").keywords, "kod");
  // "umbenennen" comes from the row that replaced the alias; had the alias won, the keywords would
  // be just "ignored".
  EXPECT_NE(profiles.at("csv_columns").keywords.find("umbenennen"), std::string::npos);
  // Conversions map a source format to the set of its targets, here heic to a set that includes
  // png.
  EXPECT_TRUE(profiles.at("heic_converter").conversions.at("heic").contains("png"));
  EXPECT_EQ(profiles.at("dxf_step_preflight").conversions.size(), 0u);
}

TEST(ToolsCatalogProjection, ItemsInOrderWithPolishNamesAndAnonymousAccess) {
  auto open = std::make_shared<testing::ControlledTool>(
      testing::testManifest("open_tool", {ToolAccessMode::anonymous}));
  auto closed = std::make_shared<testing::ControlledTool>(
      testing::testManifest("closed_tool", {ToolAccessMode::signedIn}));
  // The closed tool is passed first, so a projection that sorted by name or put anonymous tools in
  // front would still pass the first check but must also keep "closed_tool" at index 0 with
  // anonymous false.
  const TalvarisToolsCatalog catalog = projectTalvarisToolsCatalog({closed, open});
  ASSERT_EQ(catalog.items->size(), 2u);
  EXPECT_EQ((*catalog.items)[0],
            (TalvarisToolsCatalogItem{ToolKey("closed_tool"), "closed_tool.name@pl", false}));
  EXPECT_EQ((*catalog.items)[1], (TalvarisToolsCatalogItem{ToolKey("open_tool"), "open_tool.name@pl", true}));
  // A default catalogue holds an empty list and not a null pointer, so readers may dereference
  // items without a check.
  EXPECT_TRUE(TalvarisToolsCatalog{}.items->empty());
}

// Mounts the page in a small app with a registry of two tools and fakes for the launcher and the
// preferences. A test calls show() first, since the tester does not exist before that, and then
// acts through the tester and reads the results from the fakes.
class ToolsCatalogPageTest : public ::testing::Test {
 protected:
  void show(TalvarisToolsCatalogPageOptions options, const std::string& locale = "pl",
            std::vector<kit::Override> extra = {}) {
    std::vector<std::shared_ptr<const TalvarisTool>> tools;
    tools.push_back(std::make_shared<testing::ControlledTool>(
        testing::testManifest("sheet_bend", {ToolAccessMode::anonymous})));
    tools.push_back(toolWithGuide("dxf_step_preflight"));
    auto registry = std::make_shared<const ToolRegistry>(tools);
    std::vector<kit::Override> overrides{
        talvarisToolsHistoryRegistryProvider.overrideWithValue(registry),
        talvarisToolsCatalogHeaderProvider.overrideWithValue(
            ToolsCatalogHeaderBuilder([this](std::function<void()> openAccount) -> kit::ui::WidgetPtr {
              // Keeps the callback that the page hands to the commerce panel, so that a test can
              // call it as the panel would.
              headerOpenAccount = std::move(openAccount);
              return make<kit::ui::Text>("commerce panel");
            })),
        appUrlLauncherProvider.overrideWithValue(launcher),
        publicSiteUrlProvider.overrideWithValue(std::string("https://talvaris.test")),
        webAppHostProvider.overrideWithValue(std::string("app.talvaris.test")),
        localPreferencesProvider.overrideWithValue(prefs),
        platformLanguageTagProvider.overrideWithValue(std::string("pl-PL"))};
    // Appended after the fixture's own overrides; they are moved out, which is fine because extra
    // is taken by value.
    for (auto& o : extra) overrides.push_back(std::move(o));
    // emplace destroys the tester of an earlier show() before building the new one, which lets one
    // test mount the page several times in a loop.
    tester.emplace(
        WidgetTester::Options{.surfaceSize = {1000, 900}, .locale = locale, .overrides = overrides});
    // The options are captured by value because the builder can run again after show() has
    // returned and its parameter is gone.
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [options](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<TalvarisToolsCatalogPage>(options);
        }}));
    tester->pumpAndSettle();
  }

  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  // Empty until a page with the commerce panel has been built. A later show() does not reset it.
  std::function<void()> headerOpenAccount;
  std::shared_ptr<kit::testing::InMemoryPreferences> prefs =
      std::make_shared<kit::testing::InMemoryPreferences>();
  // Declared last so that it is destroyed first: the widget tree goes away while the members its
  // overrides refer to through this are still alive.
  std::optional<WidgetTester> tester;
};

TEST_F(ToolsCatalogPageTest, ModesShowTheirParts) {
  struct Case {
    const char* name;
    TalvarisToolsCatalogPageOptions options;
    bool panel, guide, search, notFound;
  };
  // The flags are in the order panel, guide, search, notFound. An unknown key leads to the
  // not-found view even with notFound left false, and notFound = true hides a tool that is
  // registered.
  const Case cases[] = {
      {"catalogue", {}, true, false, true, false},
      {"a tool with a guide", {.toolKey = ToolKey("dxf_step_preflight")}, false, true, false, false},
      {"a tool without a guide", {.toolKey = ToolKey("sheet_bend")}, false, false, false, false},
      {"a well-formed unknown key", {.toolKey = ToolKey("no_such_tool")}, false, false, false, true},
      {"not found", {.toolKey = ToolKey("dxf_step_preflight"), .notFound = true}, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.options);
    // The language bar belongs to every mode, so it has no column in the table.
    EXPECT_TRUE(tester->exists(find::semanticsId("tools-ui-language")));
    EXPECT_EQ(tester->exists(find::text("commerce panel")), c.panel);
    EXPECT_EQ(tester->exists(find::semanticsId("tools-guide")), c.guide);
    EXPECT_EQ(tester->exists(find::semanticsId("tools-search")), c.search);
    EXPECT_EQ(tester->exists(find::byKey(kit::ui::Key("tool-not-found"))), c.notFound);
  }
}

TEST_F(ToolsCatalogPageTest, TheCommercePanelsSignInOpensTheSignInPageReturningToTheCatalogue) {
  show({}, "en");
  // Calling an empty std::function throws, so the test stops here if the panel was not built.
  ASSERT_TRUE(headerOpenAccount);
  headerOpenAccount();
  tester->pumpAndSettle();
  ASSERT_EQ(launcher->launched().size(), 1u);
  EXPECT_EQ(launcher->launched()[0], (kit::testing::FakeUrlLauncher::Launch{
                                         "https://app.talvaris.test/login?returnTo=%2Ftools%3F&lang=en",
                                         kit::LaunchTarget::sameWindow}));
}

TEST_F(ToolsCatalogPageTest, OpeningAToolStacksItsPageAndItsBackReturnsToTheCatalogue) {
  // Neither onOpenTool nor onBack is given, so this goes through the page's defaults: a push onto
  // the navigator and a pop from it.
  show({});
  ASSERT_TRUE(tester->exists(find::semanticsId("tools-search")));
  tester->tap(find::byKey(kit::ui::Key("tool-card-sheet_bend")));
  tester->pumpAndSettle();
  EXPECT_TRUE(tester->exists(find::byKey(kit::ui::Key("tool-run-sheet_bend"))));  // over the catalogue
  tester->tap(find::semanticsId("tool-back"));
  tester->pumpAndSettle();
  EXPECT_TRUE(tester->exists(find::semanticsId("tools-search")));
  EXPECT_FALSE(tester->exists(find::byKey(kit::ui::Key("tool-run-sheet_bend"))));
}

TEST_F(ToolsCatalogPageTest, GuideButtonOpensTheGuideInANewWindowInTheLanguage) {
  show({.toolKey = ToolKey("dxf_step_preflight")}, "de");
  ASSERT_TRUE(tester->exists(find::text("Anleitung")));
  tester->tap(find::semanticsId("tools-guide"));
  tester->pumpAndSettle();
  ASSERT_EQ(launcher->launched().size(), 1u);
  EXPECT_EQ(launcher->launched()[0], (kit::testing::FakeUrlLauncher::Launch{"https://talvaris.test/guide-de",
                                                                            kit::LaunchTarget::newWindow}));
}

void choose(WidgetTester& tester, const std::string& label) {
  tester.tap(find::semanticsId("tools-ui-language"));
  tester.pumpAndSettle();
  tester.tap(find::text(label));
  // One frame only, so the caller decides when the pending save is settled.
  tester.pump();
}

constexpr const char* kLanguageUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
constexpr const char* kDeviceOnly =
    "Język wybrano na tym urządzeniu. Nie udało się zapisać preferencji konta; ponów wybór, aby ją zapisać.";

// A signed-in person whose account language the adapter saves to the fake backend.
class SignedInLanguageTest : public ToolsCatalogPageTest {
 protected:
  // The user and the table are seeded before the page is shown, and the session is signed in last,
  // under the same id as the backend user. A failed ASSERT here leaves start() but not the calling
  // test.
  void start() {
    fake->addUserWithId(kLanguageUser, "ola@example.com", "correct-horse-9");
    fake->setTable("user_preferences", kit::Json::array(), {"profile_id"});
    show({}, "pl", {talvarisPersonalToolsAdapterProvider.overrideWithValue(adapter)});
    auto signedIn = client->auth().signInWithPassword("ola@example.com", "correct-horse-9");
    // The sign-in result becomes ready while the tester pumps, so it can be checked only after
    // this.
    tester->pumpAndSettle();
    ASSERT_TRUE(signedIn.isReady() && !signedIn.hasError());
    session->signIn(kLanguageUser, 1);
  }
  // Counts the requests sent, including one that was made to fail.
  std::size_t writes() { return fake->callsTo("POST", "/rest/v1/user_preferences").size(); }

  // Members are initialised in declaration order: the client needs the fake, and the adapter needs
  // the client and the session, so the order must stay.
  std::shared_ptr<kit::backend::testing::FakeBackend> fake =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(fake->config(), fake);
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter =
      TalvarisPersonalToolsAdapter::create(client, session, {});
};

TEST_F(SignedInLanguageTest, AFailedSaveOfTheLatestChoiceShowsTheSnackBar) {
  start();
  // Injected after start(), so that the failure meets the save of the choice and not the set-up.
  fake->inject("POST", "/rest/v1/user_preferences", kit::backend::testing::InjectedFailure::network());
  choose(*tester, "Deutsch");
  tester->pumpAndSettle();
  // The choice holds on the device although the account save failed; only the message tells the
  // difference.
  EXPECT_EQ(tester->container().read(publicLocaleProvider).languageCode(), "de");
  EXPECT_TRUE(tester->exists(find::text(kDeviceOnly)));
}

TEST_F(SignedInLanguageTest, ASaveThatFailsAfterANewerChoiceShowsNothing) {
  start();
  fake->inject("POST", "/rest/v1/user_preferences", kit::backend::testing::InjectedFailure::network());
  // Two choices in one go: the first save fails only after the second choice was made.
  const auto* bar = tester->widget<material::DropdownButton<std::string>>(
      find::byType<material::DropdownButton<std::string>>());
  ASSERT_NE(bar, nullptr);
  // A copy, because the first call may rebuild the bar and leave the widget pointer dangling
  // before the second.
  const auto onChanged = bar->options.onChanged;
  onChanged("de");
  // No pump between the two calls, so the second choice is in place before the outcome of the
  // first save is handled.
  onChanged("en");
  tester->pumpAndSettle();
  EXPECT_EQ(tester->container().read(publicLocaleProvider).languageCode(), "en");
  // Both choices were sent, which shows that the missing message is due to the newer choice and
  // not to a skipped save.
  EXPECT_EQ(writes(), 2u);
  EXPECT_FALSE(tester->exists(find::text(kDeviceOnly)));
}

// No personal tools adapter is bound and nobody signs in, so the language changes without any
// message about the account setting.
TEST_F(ToolsCatalogPageTest, ChoosingALanguageSignedOutSwitchesOnTheDeviceOnly) {
  show({});
  tester->tap(find::semanticsId("tools-ui-language"));
  tester->pumpAndSettle();
  tester->tap(find::text("Deutsch"));
  tester->pumpAndSettle();
  EXPECT_EQ(tester->container().read(publicLocaleProvider).languageCode(), "de");
  EXPECT_TRUE(tester->exists(find::text("Deutsch")));
  EXPECT_FALSE(tester->exists(find::textContaining("Kontoeinstellung")));
}

}  // namespace
}  // namespace talvaris
