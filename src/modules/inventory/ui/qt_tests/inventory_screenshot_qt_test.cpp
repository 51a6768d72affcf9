// Offscreen screenshots of the inventory hub's five tabs and the part form in the light and the dark
// theme, written into the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/modules/inventory/testing/inventory_fake_stores.h"
#include "src/modules/inventory/ui/inventory_page.h"
#include "src/modules/inventory/ui/part_form.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::inventory {
namespace {

using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Draws inventory widgets offscreen and saves each picture under a name built from what is drawn
// and the theme. Both tests loop over the themes and a second choice, the tab or the language,
// wrap the widget through app() and pass it to savesScreenshotShowing. The finders passed along
// name content that has to be on the picture, and the overrides put fake stores with demo data
// behind the providers.
class InventoryScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static WidgetPtr app(bool dark, std::function<WidgetPtr()> body, const char* language = "pl") {
    // One theme fills both the light and the dark slot, so the picture does not depend on the
    // brightness the app would pick.
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    return make<kit::ui::LocaleScope>(
        language,
        make<material::MaterialApp>(material::MaterialAppOptions{
            .theme = theme, .darkTheme = theme, .home = [body](kit::ui::BuildContext&) -> WidgetPtr {
              return make<material::Scaffold>(material::ScaffoldOptions{.body = body()});
            }}));
  }
};

TEST_F(InventoryScreenshots, DrawsTheFiveTabs) {
  // The tab index reads both arrays, so their order has to follow the tab order of InventoryPage.
  // A new tab needs an entry in each and a higher loop bound.
  const char* names[] = {"parts", "catalog", "categories", "suppliers", "movements"};
  // A row each tab alone shows.
  const char* rows[] = {"Zawór kulowy DN25", "Olej silnikowy 15W-40", "Filtry oleju i powietrza",
                        "Hurtownia Łożysk Kraków", "WZ/14/2026"};
  for (bool dark : {false, true}) {
    for (int tab = 0; tab < 5; ++tab) {
      const std::string file = std::string("inventory-") + names[tab] + (dark ? "-dark.png" : "-light.png");
      // EXPECT_TRUE lets the loop go on after a failure, and the trace tells which picture failed.
      SCOPED_TRACE(file);
      EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
          app(dark, [tab] { return make<InventoryPage>(tab); }), path(file), {find::text(rows[tab])},
          {.size = {1440, 860}, .overrides = testing::inventoryFakeOverrides(testing::inventoryDemoData())}));
    }
  }
}

TEST_F(InventoryScreenshots, DrawsThePartForm) {
  auto data = testing::inventoryDemoData();
  // Needs at least two demo parts. The copy is captured by the builder below, which runs later.
  const Part edited = data->parts[1];
  for (bool dark : {false, true}) {
    for (const char* language : {"pl", "en"}) {
      // Polish pictures carry no language mark: pl and dark give inventory-part-form-dark.png, en
      // and light give inventory-part-form-en-light.png.
      const std::string file = std::string("inventory-part-form-") +
                               (std::string(language) == "en" ? "en-" : "") +
                               (dark ? "dark.png" : "light.png");
      SCOPED_TRACE(file);
      EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
          app(
              dark,
              [edited] {
                return make<kit::ui::Center>(make<PartFormDialog>(
                    edited, std::nullopt, [](NewPart) { return kit::Future<void>::ready(); }));
              },
              language),
          path(file), {find::text(edited.name), find::semanticsId("part-form-save")},
          {.size = {1000, 1900}, .overrides = testing::inventoryFakeOverrides(data)}));
    }
  }
}

}  // namespace
}  // namespace talvaris::inventory
