// Offscreen screenshots of the module catalogue's item dialog (build/<preset>/src/screenshots/): an
// implemented key whose implementation is not ready, with the readiness notice, in Polish and English.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "kit/async/future.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "src/modules/platform_offer/ui/platform_module_catalog_item_dialog.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::platform_offer {
namespace {

using kit::ui::make;
namespace find = kit::ui::find;
namespace material = kit::ui::material;

// Renders the item dialog offscreen once per language and saves one picture for each. The widget
// is mounted and shown first, then the test waits for a painted frame before grabbing, and the
// picture counts only if the readiness notice and the lifecycle field are found in it.
class CatalogItemDialogScreenshots : public talvaris::testing::ScreenshotTest {};

TEST_F(CatalogItemDialogScreenshots, AnImplementationNotReadyForPublication) {
  // The loop variable is a std::string, not a character pointer, so the file name below can be
  // joined with +.
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    talvaris::testing::ScreenshotHost app("catalog-item-dialog", {900, 1600});
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [] {
          // The scroll view lets the dialog be taller than the window without being squeezed into
          // it.
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                  kit::ui::EdgeInsets::all(16),
                  make<PlatformModuleCatalogItemDialog>(
                      PlatformModuleCatalogItemFormValue::fromTechnical("devices", "Urządzenia", "standard",
                                                                        {}, false, false),
                      std::vector<ServiceCompany>{},
                      [](PlatformModuleCatalogItemFormValue) { return kit::Future<void>::ready(); })))});
        },
        nullptr, language));
    app.show();
    // Grabbing before the first frame would give an empty picture, so a timeout here ends the
    // test.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // Keeps the event loop running a little longer, so the picture is not taken from the very
    // first frame.
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // The language is part of the name, as in "platform-catalog-item-not-ready-pl.png", so the
    // second pass does not overwrite the first.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("catalog-technical-readiness")),
                                            find::byKey(kit::ui::Key("catalog-lifecycle"))}),
        path("platform-catalog-item-not-ready-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::platform_offer
