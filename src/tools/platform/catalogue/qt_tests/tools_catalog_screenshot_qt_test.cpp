// Offscreen screenshots of the tools catalogue page: the catalogue with a query (light, Polish), the
// specialist tab (dark, English) and a tool's page (light, German), written into the build folder
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/os/testing/in_memory_preferences.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/ticker_mode.h"
#include "kit/ui/ui_root.h"
#include "src/core/app_settings_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

// Real names and descriptions over a controlled tool's pages.
class DemoPresentation final : public ToolPresentationAdapter {
 public:
  // Shares ownership of the wrapped adapter, which still builds both pages; only localize is
  // answered from texts.
  DemoPresentation(std::shared_ptr<const ToolPresentationAdapter> inner,
                   std::map<std::string, std::string> texts)
      : inner_(std::move(inner)), texts_(std::move(texts)) {}
  std::shared_ptr<const kit::ui::Widget> buildInput(const ToolInputBinding& b,
                                                    const std::string& l) const override {
    return inner_->buildInput(b, l);
  }
  std::shared_ptr<const kit::ui::Widget> buildResult(const ToolResultBinding& b,
                                                     const std::string& l) const override {
    return inner_->buildResult(b, l);
  }
  // Tries the asked language, then English, then returns the key itself. For "sheet_metal.name" in
  // German there is no "@de" row, so the result is "Sheet-metal designer"; a key with no rows
  // comes back unchanged and would be visible in the picture.
  std::string localize(const std::string& key, const std::string& language) const override {
    auto it = texts_.find(key + "@" + language);
    if (it == texts_.end()) it = texts_.find(key + "@en");
    return it == texts_.end() ? key : it->second;
  }

 private:
  std::shared_ptr<const ToolPresentationAdapter> inner_;
  std::map<std::string, std::string> texts_;
};

// Builds a controlled tool and swaps its presentation for one with readable texts.
std::shared_ptr<const TalvarisTool> demoTool(const std::string& key,
                                             std::map<std::string, std::string> texts) {
  auto tool =
      std::make_shared<testing::ControlledTool>(testing::testManifest(key, {ToolAccessMode::anonymous}));
  // The argument is read before the assignment takes place, so the new adapter wraps the previous
  // one and not itself.
  tool->presentation_ = std::make_shared<DemoPresentation>(tool->presentation_, std::move(texts));
  return tool;
}

// Only sheet_bend has German texts; the other two show English names in a German page through the
// fallback in localize. Keys must be spelt "<tool>.name@<language>" or
// "<tool>.description@<language>" to be found.
std::shared_ptr<const ToolRegistry> demoRegistry() {
  return std::make_shared<const ToolRegistry>(std::vector<std::shared_ptr<const TalvarisTool>>{
      demoTool("sheet_bend", {{"sheet_bend.name@pl", "Planer gięcia blach"},
                              {"sheet_bend.description@pl", "Kolejność gięć, rozwinięcie i karta operatora."},
                              {"sheet_bend.name@en", "Bend planner"},
                              {"sheet_bend.description@en", "Bend order, flat pattern and operator sheet."},
                              {"sheet_bend.name@de", "Biegeplaner"},
                              {"sheet_bend.description@de", "Biegefolge, Abwicklung und Bedienerblatt."}}),
      demoTool("sheet_metal", {{"sheet_metal.name@pl", "Kreator blach i flansz"},
                               {"sheet_metal.description@pl", "Płyty, flansze i otwory z wymiarami."},
                               {"sheet_metal.name@en", "Sheet-metal designer"},
                               {"sheet_metal.description@en", "Plates, flanges and holes with dimensions."}}),
      demoTool("dxf_to_document",
               {{"dxf_to_document.name@pl", "DXF na dokument"},
                {"dxf_to_document.description@pl", "Wydruk rysunku z warstwami do PDF lub SVG."},
                {"dxf_to_document.name@en", "DXF to document"},
                {"dxf_to_document.description@en", "Print a drawing with its layers to PDF or SVG."}}),
  });
}

class ToolsCatalogScreenshots : public testing::ScreenshotTest {
 protected:
  // Returns the first widget of type W in the current tree, or nullptr when there is none. The
  // pointer refers to a widget held by its element, so use it at once and do not keep it across a
  // rebuild.
  template <class W>
  static const W* first(kit::qt::QtHostApplication& app) {
    for (kit::ui::Element* e : find::byType<W>().evaluate(*app.root().rootElement())) {
      if (const auto* w = dynamic_cast<const W*>(&e->widget())) return w;
    }
    return nullptr;
  }

  // Runs one shot from start to end: fixed settings, mount, first frame, optional interaction,
  // capture. The waits between the steps matter, because act searches the mounted tree and the
  // capture has to come after the changes act caused.
  static void render(const std::string& name, bool dark, const std::string& language,
                     TalvarisToolsCatalogPageOptions options,
                     const std::function<void(kit::qt::QtHostApplication&)>& act,
                     const std::vector<kit::ui::Finder>& shows) {
    // The stored choice, for example "choice:pl", and the platform language tag below both come
    // from language, so the two sources agree and the machine's own locale does not decide the
    // texts.
    auto prefs = std::make_shared<kit::testing::InMemoryPreferences>(
        std::map<std::string, std::string>{{"talvaris.ui_language", "choice:" + language}});
    // The overrides replace the registry, site addresses and preferences, so the page shows the
    // demo tools and reads no settings of the user running the test.
    testing::ScreenshotHost app(
        "tools", {1280, 760},
        {talvarisToolsHistoryRegistryProvider.overrideWithValue(demoRegistry()),
         publicSiteUrlProvider.overrideWithValue(std::string("https://talvaris.test")),
         webAppHostProvider.overrideWithValue(std::string("app.talvaris.test")),
         localPreferencesProvider.overrideWithValue(std::shared_ptr<kit::Preferences>(prefs)),
         platformLanguageTagProvider.overrideWithValue(language)});
    // TickerMode with false holds the animations below it still, so the picture does not depend on
    // how far one had got.
    app.setRootWidget(make<kit::ui::TickerMode>(
        false, testing::themedApp(
                   dark,
                   [options] {
                     return make<material::Scaffold>(
                         material::ScaffoldOptions{.body = make<TalvarisToolsCatalogPage>(options)});
                   },
                   nullptr, language)));
    app.show();
    // Waits for an actual paint and not a fixed time, as the first frame can take longer on a slow
    // machine.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // Null for a shot that needs no interaction, as in the German one.
    if (act) act(app);
    // Gives the page time to rebuild after act before the picture is taken.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    // The finders name the texts the shot must contain, so the check covers what is on the page as
    // well as the saved picture.
    EXPECT_TRUE(kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, shows), path(name)));
  }
};

// One shot for each view of the page, each in another language, with the dark theme used for the
// specialist tab.
TEST_F(ToolsCatalogScreenshots, CatalogueWithAQuerySpecialistTabAndAToolPage) {
  render("tools-catalog-query-pl-light.png", false, "pl", {},
         [](kit::qt::QtHostApplication& app) {
           // Setting the controller's text fills the field, and calling onChanged passes the query
           // on as typing would; the picture needs both to agree.
           const auto* field = first<material::TextField>(app);
           // A failed ASSERT leaves only this lambda. It prevents the null dereference below, but
           // render still goes on to take its picture.
           ASSERT_NE(field, nullptr);
           field->options.controller->setText("gięcie");
           field->options.onChanged("gięcie");
         },
         {find::text("Planer gięcia blach"), find::text("Co chcesz zrobić?")});
  render("tools-catalog-specialist-en-dark.png", true, "en", {},
         [](kit::qt::QtHostApplication& app) {
           for (kit::ui::Element* e :
                find::semanticsId("tools-category-specialist").evaluate(*app.root().rootElement())) {
             // The semantics id sits inside the chip, so the search goes up from it to the
             // ChoiceChip that holds the callback.
             for (kit::ui::Element* chip : find::ancestor(find::semanticsId("tools-category-specialist"),
                                                          find::byType<material::ChoiceChip>())
                                               .evaluate(*app.root().rootElement())) {
               // The cast holds because the finder matched this exact type. Returning right after
               // the call also avoids walking on through elements that the selection may have
               // replaced.
               static_cast<const material::ChoiceChip&>(chip->widget()).options.onSelected(true);
               return;
             }
             (void)e;
           }
         },
         {find::text("Veltrin"), find::text("Specialist applications")});
  // A toolKey opens that tool's page instead of the list. onBack does nothing because the shot
  // never goes back, and "Biegeplaner" comes from the "@de" row without any fallback.
  render("tools-catalog-tool-de-light.png", false, "de", {.toolKey = ToolKey("sheet_bend"), .onBack = [] {}},
         nullptr, {find::text("Biegeplaner")});
}

}  // namespace
}  // namespace talvaris
