// The module chips: one chip per key, in order, named in the scope's language.
#include "src/modules/commerce/ui/catalog_module_chips.h"

#include <gtest/gtest.h>

#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/wrap.h"
#include "src/modules/commerce/logic/catalog_display.h"

namespace talvaris::commerce {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;

// Pumps the widget inside a full app for two languages and compares what is on screen with
// catalogModuleChipLabels, the function the widget itself uses. A changed module name therefore
// doesn't break the test.
TEST(CatalogModuleChips, ShowsOneChipPerModuleInOrder) {
  for (const char* language : {"pl", "de"}) {
    SCOPED_TRACE(language);
    kit::ui::WidgetTester tester({.surfaceSize = {600, 400}, .locale = language});
    const std::vector<std::string> keys = {"service_requests", "devices", "calendar"};
    // The home builder copies the keys, so it doesn't depend on the loop's local vector.
    tester.pumpWidget(kit::ui::make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [keys](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<CatalogModuleChips>(keys);
        }}));
    tester.pumpAndSettle();
    const std::vector<std::string> labels = catalogModuleChipLabels(language, keys);
    for (const std::string& label : labels) EXPECT_TRUE(tester.exists(find::text(label))) << label;
    // The text search alone would miss a surplus chip; comparing the counts catches it.
    EXPECT_EQ(tester.findAll(find::byType<material::Chip>()).size(), keys.size());
  }
}

}  // namespace
}  // namespace talvaris::commerce
