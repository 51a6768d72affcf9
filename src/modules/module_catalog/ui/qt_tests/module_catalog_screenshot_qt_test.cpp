// Offscreen screenshots of the module catalogue page (the grid, a problem search, the details dialog) in
// the light theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/pointer_event.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/modules/module_catalog/logic/talvaris_catalog_providers.h"
#include "src/modules/module_catalog/testing/catalog_fakes.h"
#include "src/modules/module_catalog/ui/talvaris_module_catalog_page.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::module_catalog {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
namespace find = kit::ui::find;

// Types `text` into the text input under `finder`, as the host's input would.
bool typeInto(kit::qt::QtHostApplication& app, const kit::ui::Finder& finder, const std::string& text) {
  // Finders work on the built element tree. Without a root there is nothing to search, and the
  // false result makes the caller's expectation fail.
  kit::ui::Element* root = app.root().rootElement();
  if (root == nullptr) return false;
  // The key in the test sits on the outer text field, while the input is taken by an editable text
  // inside it, hence the search among descendants.
  for (kit::ui::Element* found :
       find::descendant(finder, find::byType<kit::ui::EditableText>()).evaluate(*root)) {
    auto* input = dynamic_cast<kit::ui::RenderEditableText*>(found->findRenderBox());
    if (input == nullptr) continue;
    // The length is in bytes, so "Chcę" counts 5 and not 4. Passing it twice gives an empty range
    // at the end of the text.
    const int n = static_cast<int>(text.size());
    input->handleHostTextInput({text, n, n});
    return true;
  }
  // No editable text was found, so nothing was typed.
  return false;
}

// Hosts the real page over fixed data and returns a picture of it. A test gives the finders that
// the picture must show and, if needed, an action to perform before it is taken.
class ModuleCatalogScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(talvaris::testing::ScreenshotHost&)>& act = {}) {
    using Snapshot = std::optional<TalvarisCatalogSnapshot>;
    // The context and the catalogue are replaced by ready values, so the pictures need no load of
    // either. Both must name org-1: the page shows its loading pane when the snapshot belongs to
    // another organization than the context.
    talvaris::testing::ScreenshotHost app(
        "module-catalog", {1280, 900},
        {activeOrganizationPlatformContextProvider.overrideWith([](kit::Ref&) {
           return std::optional<PlatformContext>(testing::catalogContext("org-1", "owner"));
         }),
         currentTalvarisCatalogProvider.overrideWith([](kit::Ref&) {
           return kit::Future<Snapshot>::ready(
               testing::demoCatalogSnapshot(OrganizationId::require("org-1")));
         })});
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false, [] { return make<TalvarisModuleCatalogPage>(); }, &home, language));
    app.show();
    // The wait for a first painted frame comes before the action, because the finders and taps
    // need a page that has been laid out.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    // Left out for the plain grid; an empty function is skipped.
    if (act) act(app);
    kit::qt::testing::runFor(std::chrono::milliseconds(600));  // frames and animations
    return kit::qt::testing::grabPicture(app, shows);
  }
};

// Three pictures in two languages, six files in all. Each picture comes from a render of its own,
// so a typed query or an open dialog does not carry over to the next.
TEST_F(ModuleCatalogScreenshots, TheGridASearchAndTheDetailsInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    const bool pl = language == "pl";
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, {find::byKey(kit::ui::Key("module-offer-grid"))}),
                                       path("module-catalog-grid-" + language + ".png")));
    // The picture has to show the service requests card, so the query must keep that module among
    // the results in both languages.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(kit::ui::Key("module-offer-card-service_requests"))},
               [pl](talvaris::testing::ScreenshotHost& app) {
                 EXPECT_TRUE(typeInto(app, find::byKey(kit::ui::Key("module-catalog-problem-search")),
                                      pl ? "Chcę przyjmować zgłoszenia od klientów" : "customer requests"));
               }),
        path("module-catalog-search-" + language + ".png")));
    // The projects module is opened because its demo definition has a price and an implementation
    // cost; without either, the dialog has no section of historical facts to unfold.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("module-offer-details")},
               [pl](talvaris::testing::ScreenshotHost& app) {
                 EXPECT_TRUE(
                     talvaris::testing::tapOnScreen(app, find::semanticsId("module-offer-details-projects"),
                                                    std::chrono::milliseconds(600)));
                 // The section is found by its visible title, so the two literals must match the
                 // text rows of their language exactly.
                 EXPECT_TRUE(talvaris::testing::tapOnScreen(
                     app,
                     find::text(pl ? "Historyczne informacje katalogowe — nie są bieżącą ofertą"
                                   : "Historical catalog facts — not the current offer"),
                     std::chrono::milliseconds(0)));
               }),
        path("module-catalog-details-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::module_catalog
