// The tools host: routes, message fallback, pages chosen from the registry, the archive button, the
// related tools and when the run page keeps its controller.
#include "src/tools/platform/host/talvaris_tools_host.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/tool_route.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

// A key in a path is lower case with underscores: a capital, a hyphen, a trailing slash or a
// further segment gives notFound. "/toolsx" is outside because sharing the first letters with
// "/tools" is not enough.
TEST(ToolRouteSelectionTest, RouteTable) {
  struct Case {
    const char* path;
    ToolRouteKind kind;
    const char* key;
  };
  const Case cases[] = {
      {"/tools", ToolRouteKind::catalog, ""},
      {"/tools/", ToolRouteKind::notFound, ""},
      {"/tools/Sheet_metal", ToolRouteKind::notFound, ""},
      {"/tools/sheet-metal", ToolRouteKind::notFound, ""},
      {"/tools/sheet_metal", ToolRouteKind::product, "sheet_metal"},
      {"/tools/sheet_metal/extra", ToolRouteKind::notFound, ""},
      {"/", ToolRouteKind::outside, ""},
      {"/account", ToolRouteKind::outside, ""},
      {"/toolsx", ToolRouteKind::outside, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ToolRouteSelection selection = ToolRouteSelection::parse(c.path);
    EXPECT_EQ(selection.kind, c.kind);
    // An absent key is compared as an empty string, so the rows without a product also check that
    // no key is returned.
    EXPECT_EQ(selection.toolKey ? selection.toolKey->value() : "", c.key);
  }
}

// Covers the fallbacks in turn: a region is ignored, so "de-AT" reads German; a language without
// texts reads English; an unknown key gives the general failure text in the requested language.
TEST(ToolMessagesTest, LanguageAndKeyFallbacks) {
  EXPECT_EQ(localizeToolMessage("host.cancel", "de-AT"), "Abbrechen");
  EXPECT_EQ(localizeToolMessage("host.cancel", "fr-FR"), "Cancel");
  EXPECT_EQ(localizeToolMessage("host.cancel", "pl"), "Anuluj");
  EXPECT_EQ(localizeToolMessage("tool.output.too_large", "pl"), "Nie udało się wykonać operacji.");
  EXPECT_EQ(localizeToolMessage("no.such.key", "de"), "Der Vorgang konnte nicht abgeschlossen werden.");
  // A small table makes the rules visible on their own. The first row has only English, so every
  // locale gets it; the second is the row that an unknown key falls back to.
  const ToolMessageRow englishOnly[] = {
      {"only.english", "", "English text", ""},
      {"tool.message.fallback", "Błąd", "Error", "Fehler"},
  };
  for (const char* locale : {"pl", "de", "en", "fr"}) {
    EXPECT_EQ(localizeToolMessage(englishOnly, "only.english", locale), "English text") << locale;
  }
  EXPECT_EQ(localizeToolMessage(englishOnly, "unknown", "pl"), "Błąd");
}

// On screen a missing translation would be covered by the English fallback, so the table itself is
// checked for gaps.
TEST(ToolMessagesTest, EveryKeyHasThreeTexts) {
  for (const auto& row : toolMessageTable()) {
    EXPECT_FALSE(row.pl.empty() || row.en.empty() || row.de.empty()) << row.key;
  }
}

// Tools made with makeTool() collect in the fixture, and optionsFor() puts those present at that
// moment into a new registry. A tool added later appears only after another optionsFor() and
// show().
class ToolsHostTest : public ::testing::Test {
 protected:
  // Returns the concrete fake, because tests need its runs list to finish a run by hand.
  std::shared_ptr<testing::ControlledTool> makeTool(const std::string& key,
                                                    std::vector<std::string> integrations = {}) {
    auto tool = std::make_shared<testing::ControlledTool>(
        testing::testManifest(key, {ToolAccessMode::anonymous}, 1000, 1000, std::move(integrations)));
    tools.push_back(tool);
    return tool;
  }

  // Pumps into the same tester each time, so a second call updates the page already on screen
  // instead of starting over. The tests of keeping and dropping a controller depend on this.
  void show(TalvarisToolsHostOptions options) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [options](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<TalvarisToolsHost>(options);
        }}));
    tester.pumpAndSettle();
  }

  TalvarisToolsHostOptions optionsFor(std::optional<std::string> key, ToolHostServices services) {
    auto registry = std::make_shared<ToolRegistry>(
        std::vector<std::shared_ptr<const TalvarisTool>>(tools.begin(), tools.end()));
    // The callback holds one copy of the services and returns it on every build, so the service
    // pointers stay the same and a rebuild alone does not replace the controller.
    TalvarisToolsHostOptions options{.registry = registry,
                                     .servicesFor = [services](const TalvarisTool&) { return services; },
                                     .openTool = [this](const ToolKey& k) { opened.push_back(k.value()); }};
    if (key) options.selectedKey = ToolKey(*key);
    return options;
  }

  // Drops the runs that the fakes still hold, such as that of a cancelled test, and pumps once
  // more while the tester and the tools still exist.
  void TearDown() override {
    for (auto& tool : tools) tool->runs.clear();
    tester.pump();
  }

  WidgetTester tester{{.surfaceSize = {900, 1400}, .locale = "en"}};
  std::vector<std::shared_ptr<testing::ControlledTool>> tools;
  std::vector<std::string> opened;
};

TEST_F(ToolsHostTest, CatalogListsToolsAndOpensOne) {
  makeTool("alpha");
  makeTool("beta");
  show(optionsFor(std::nullopt, {}));
  EXPECT_TRUE(tester.exists(find::text("Talvaris Tools")));
  // The fake tool's texts are the message key followed by the language, which shows that the name
  // came from the tool's presentation and was asked for in English.
  EXPECT_TRUE(tester.exists(find::text("alpha.name@en")));
  tester.tap(find::byKey(kit::ui::Key("tool-card-beta")));
  EXPECT_EQ(opened, std::vector<std::string>{"beta"});
}

TEST_F(ToolsHostTest, EmptyRegistryShowsTheEmptyText) {
  // No tool was made, so the registry exists but is empty.
  show(optionsFor(std::nullopt, {}));
  EXPECT_TRUE(tester.exists(find::text("No tools are available.")));
}

TEST_F(ToolsHostTest, TheCatalogueHeaderShowsAboveTheToolsAndNotOnARunPage) {
  makeTool("alpha");
  TalvarisToolsHostOptions options = optionsFor(std::nullopt, {});
  options.catalogHeader = kit::ui::keyed<kit::ui::Text>(kit::ui::Key("catalog-header"), "header");
  show(options);
  ASSERT_TRUE(tester.exists(find::byKey(kit::ui::Key("catalog-header"))));
  // Compares positions on screen: the header has to end above the point where the first card
  // begins.
  EXPECT_LT(tester.rectOf(find::byKey(kit::ui::Key("catalog-header"))).bottom,
            tester.rectOf(find::byKey(kit::ui::Key("tool-card-alpha"))).top);
  // The header stays set in the options, so its absence afterwards comes from the chosen page and
  // not from the configuration.
  options.selectedKey = ToolKey("alpha");
  show(options);
  EXPECT_FALSE(tester.exists(find::byKey(kit::ui::Key("catalog-header"))));
}

// Reaches the page in two ways: first a well-formed key that the registry does not have, then the
// notFound flag, which must win although alpha is registered and selected.
TEST_F(ToolsHostTest, AValidKeyOutsideTheRegistryShowsNotFound) {
  makeTool("alpha");
  show(optionsFor("gamma", {}));
  EXPECT_TRUE(tester.exists(find::byKey(kit::ui::Key("tool-not-found"))));
  EXPECT_TRUE(tester.exists(find::text("Tool not found")));
  auto options = optionsFor("alpha", {});
  options.notFound = true;
  show(options);
  EXPECT_TRUE(tester.exists(find::byKey(kit::ui::Key("tool-not-found"))));
}

TEST_F(ToolsHostTest, RunPageShowsRelatedToolsOnlyWhenThereAreOthers) {
  makeTool("alpha");
  show(optionsFor("alpha", {}));
  EXPECT_TRUE(tester.exists(find::byKey(kit::ui::Key("tool-run-alpha"))));
  EXPECT_FALSE(tester.exists(find::text("Related tools")));
  // The first registry was built before beta existed, so the page has to be shown again with new
  // options for the related section to appear.
  makeTool("beta");
  show(optionsFor("alpha", {}));
  EXPECT_TRUE(tester.exists(find::text("Related tools")));
  tester.tap(find::byKey(kit::ui::Key("related-tool-beta")));
  EXPECT_EQ(opened, std::vector<std::string>{"beta"});
}

TEST_F(ToolsHostTest, ArchiveButtonNeedsALibraryAndThePersonalLibraryIntegration) {
  struct Case {
    const char* name;
    bool integration;
    bool library;
    bool shown;
  };
  const Case cases[] = {
      {"both", true, true, true}, {"no integration", false, true, false}, {"no library", true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case registers a single alpha of its own. The personal_library integration changes from
    // one case to the next, so the manifests differ and the page takes a new controller; with a
    // kept one, the run would go to the previous case's tool and the new tool's runs would stay
    // empty.
    tools.clear();
    auto tool = makeTool(
        "alpha", c.integration ? std::vector<std::string>{"personal_library"} : std::vector<std::string>{});
    ToolHostServices services;
    if (c.library) services.personalLibrary = std::make_shared<testing::RecordingLibrary>();
    show(optionsFor("alpha", services));
    // The tap only starts the run; the pump lets it reach the fake, where it waits until the test
    // completes it.
    ASSERT_TRUE(tester.tap(find::byKey(kit::ui::Key("controlled-run"))));
    tester.pump();
    ASSERT_EQ(tool->runs.size(), 1u);
    tool->runs.back().complete(kit::Json{{"text", "done"}});
    tester.pumpAndSettle();
    // The button is part of the result section, so the result must be on screen before its absence
    // says anything about the library or the integration.
    EXPECT_TRUE(tester.exists(find::text("result done")));
    EXPECT_EQ(tester.exists(find::byKey(kit::ui::Key("tool-archive-result"))), c.shown);
  }
}

TEST_F(ToolsHostTest, ControllerIsKeptForTheSameServicesObjectAndDroppedForAnEqualCopy) {
  auto tool = makeTool("alpha");
  ToolHostServices services;
  services.exportPort = std::make_shared<testing::RecordingExportPort>();
  show(optionsFor("alpha", services));
  ASSERT_TRUE(tester.tap(find::byKey(kit::ui::Key("controlled-run"))));
  tester.pump();
  tool->runs.back().complete(kit::Json{{"text", "kept"}});
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.exists(find::text("result kept")));

  // The registry and the servicesFor callback are new here, but the tool definition and the
  // service objects are not, so the result survives.
  show(optionsFor("alpha", services));
  EXPECT_TRUE(tester.exists(find::text("result kept")));

  // The port has the same type and is set up the same way, yet it is another object. That alone
  // replaces the controller, and the result goes with it.
  ToolHostServices copy;
  copy.exportPort = std::make_shared<testing::RecordingExportPort>();
  show(optionsFor("alpha", copy));
  EXPECT_FALSE(tester.exists(find::text("result kept")));
}

TEST_F(ToolsHostTest, RunningShowsCancelAndACancelledRunSaysSo) {
  auto tool = makeTool("alpha");
  show(optionsFor("alpha", {}));
  ASSERT_TRUE(tester.tap(find::byKey(kit::ui::Key("controlled-run"))));
  tester.pump();
  // The button exists only while the run is in progress, so finding it proves that the run has
  // started and its absence at the end proves that it is over.
  ASSERT_TRUE(tester.exists(find::byKey(kit::ui::Key("tool-cancel"))));
  ASSERT_TRUE(tester.tap(find::text("Cancel")));
  tester.pump();
  EXPECT_TRUE(tester.exists(find::byKey(kit::ui::Key("tool-state-cancelled"))));
  EXPECT_TRUE(tester.exists(find::text("The operation was cancelled.")));
  EXPECT_FALSE(tester.exists(find::byKey(kit::ui::Key("tool-cancel"))));
}

// A failed run says why: an engine's refusal in the tool's own texts, a host code in the host's, and a
// failure without a code in the generic text.
TEST_F(ToolsHostTest, AFailedRunShowsItsCodeInTheTextsOfItsOwner) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::string shown;
  };
  // Builds the failure an engine raises when it refuses, carrying one issue with the given code.
  const auto refusal = [](const char* code) {
    return std::make_exception_ptr(ToolExecutionFailure({{code, std::nullopt}}));
  };
  // The fake's own code comes back with "@en" added, which marks the tool's texts. The other two
  // expectations are read from the host's table, so they follow it when its wording changes.
  const std::vector<Case> cases = {
      {"engine code", refusal("alpha.calibration_refused"), "alpha.calibration_refused@en"},
      {"host code", refusal("tool.capability.pending"), localizeToolMessage("tool.capability.pending", "en")},
      {"no code", std::make_exception_ptr(std::runtime_error("lost")),
       localizeToolMessage("tool.run.failed", "en")},
  };
  auto tool = makeTool("alpha");
  show(optionsFor("alpha", {}));
  // All cases run on the same page, so from the second one on the run starts from a failed state;
  // this also checks that a failure leaves the input usable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tester.tap(find::byKey(kit::ui::Key("controlled-run"))));
    tester.pump();
    ASSERT_FALSE(tool->runs.empty());
    tool->runs.front().completeError(c.error);
    // Removing the finished run keeps the next case's run at the front of the queue.
    tool->runs.pop_front();
    tester.pumpAndSettle();
    ASSERT_TRUE(tester.exists(find::byKey(kit::ui::Key("tool-state-failure"))));
    EXPECT_TRUE(tester.exists(find::text(c.shown)));
  }
}

TEST(KeepsToolRunControllerTest, ProductDefinitionAndIdenticalServices) {
  auto a =
      std::make_shared<testing::ControlledTool>(testing::testManifest("alpha", {ToolAccessMode::anonymous}));
  // A second object with an equal manifest, to show that the definition counts and not the address
  // of the tool.
  auto same =
      std::make_shared<testing::ControlledTool>(testing::testManifest("alpha", {ToolAccessMode::anonymous}));
  auto bigger = std::make_shared<testing::ControlledTool>(
      testing::testManifest("alpha", {ToolAccessMode::anonymous}, 2000));
  ToolHostServices services;
  services.exportPort = std::make_shared<testing::RecordingExportPort>();
  EXPECT_TRUE(keepsToolRunController(*a, services, *same, services));
  EXPECT_FALSE(keepsToolRunController(*a, services, *bigger, services));
  // Starts as a full copy and then changes one service, so a single different object is enough to
  // give up the controller.
  ToolHostServices copy = services;
  copy.exportPort = std::make_shared<testing::RecordingExportPort>();
  EXPECT_FALSE(keepsToolRunController(*a, services, *a, copy));
}

TEST_F(ToolsHostTest, PublicLinksCallTheirCallbacks) {
  int website = 0;
  int account = 0;
  auto options = optionsFor(std::nullopt, {});
  // The counters are captured by reference, so the callbacks may run only while this test body is
  // active.
  options.publicLinks = ToolPublicLinks{.website = [&] { ++website; }, .account = [&] { ++account; }};
  show(options);
  tester.tap(find::text("Website"));
  tester.tap(find::text("Account"));
  EXPECT_EQ(website, 1);
  EXPECT_EQ(account, 1);
}

}  // namespace
}  // namespace talvaris
