/*
 * Pumps the search widget into a small test app and checks what it hands to its result builder.
 * The registry holds three fake tools, and the builder records the keys it was given in lastShown
 * and draws them as text rows. A test therefore calls show() first, then type(), and reads either
 * the recorded keys or the visible texts. The tester does not exist until show() has run.
 */
#include "src/tools/platform/discovery/tools_catalog_search.h"

#include <gtest/gtest.h>

#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

class ToolsCatalogSearchTest : public ::testing::Test {
 protected:
  // Emplacing builds a new tester, so a test that calls show() in a loop starts each locale with
  // an empty search field.
  void show(const std::string& locale) {
    tester.emplace(WidgetTester::Options{.surfaceSize = {800, 900}, .locale = locale});
    std::vector<std::shared_ptr<const TalvarisTool>> tools;
    for (const char* key : {"static_qr", "sheet_metal", "pdf_images"}) {
      tools.push_back(
          std::make_shared<testing::ControlledTool>(testing::testManifest(key, {ToolAccessMode::anonymous})));
    }
    auto registry = std::make_shared<ToolRegistry>(tools);
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, registry](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<ToolsCatalogSearch>(
              registry, ToolSearchProfiles{},
              [this](std::shared_ptr<const ToolRegistry> shown) -> kit::ui::WidgetPtr {
                // The builder runs again whenever the filter changes. Clearing first leaves only
                // the keys of the latest build, in the order they are shown.
                lastShown.clear();
                kit::ui::WidgetList rows;
                for (const auto& tool : shown->tools()) {
                  lastShown.push_back(tool->manifest().key().value());
                  rows.push_back(make<kit::ui::Text>(tool->manifest().key().value()));
                }
                return make<kit::ui::Column>(std::move(rows));
              });
        }}));
    tester->pumpAndSettle();
  }

  void type(const std::string& text) {
    tester->enterText(find::semanticsId("tools-search"), text);
    tester->pumpAndSettle();
  }

  std::optional<WidgetTester> tester;
  std::vector<std::string> lastShown;
};

TEST_F(ToolsCatalogSearchTest, QueryFiltersAndClearRestoresTheCatalogue) {
  show("pl");
  EXPECT_EQ(lastShown, (std::vector<std::string>{"static_qr", "sheet_metal", "pdf_images"}));
  EXPECT_TRUE(tester->exists(find::text("Co chcesz zrobić?")));
  EXPECT_FALSE(tester->exists(find::semanticsId("tools-search-clear")));
  // The typed word is not part of any key and the profiles passed in are empty, so the match
  // cannot come from the key text or from this test's own data.
  type("flansza");
  EXPECT_EQ(lastShown, std::vector<std::string>{"sheet_metal"});
  ASSERT_TRUE(tester->exists(find::semanticsId("tools-search-clear")));
  tester->tap(find::semanticsId("tools-search-clear"));
  tester->pumpAndSettle();
  EXPECT_EQ(lastShown, (std::vector<std::string>{"static_qr", "sheet_metal", "pdf_images"}));
  EXPECT_FALSE(tester->exists(find::semanticsId("tools-search-clear")));
}

TEST_F(ToolsCatalogSearchTest, NoResultShowsTheHintInTheLanguage) {
  struct Case {
    const char* locale;
    const char* text;
  };
  const Case cases[] = {
      {"pl", "Brak pasującego narzędzia. Spróbuj opisać zadanie krócej lub sprawdź formaty."},
      {"de", "Kein passendes Werkzeug. Kürze die Anfrage oder prüfe die Formate."},
      {"fr", "No matching tool. Try a shorter description or check the formats."},
  };
  // The French case expects the English sentence, which is the fallback for a language without its
  // own texts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    show(c.locale);
    type("?!");
    EXPECT_TRUE(tester->exists(find::text(c.text)));
    EXPECT_FALSE(tester->exists(find::text("static_qr")));
  }
}

TEST_F(ToolsCatalogSearchTest, TheFieldKeepsAtMost160Characters) {
  show("en");
  type(std::string(200, 'x'));
  // Of 200 typed characters exactly 160 remain: a text of 160 is found and one of 161 is not. The
  // last check makes sure that no length counter is drawn.
  EXPECT_TRUE(tester->exists(find::text(std::string(160, 'x'))));
  EXPECT_FALSE(tester->exists(find::text(std::string(161, 'x'))));
  EXPECT_FALSE(tester->exists(find::textContaining("/160")));
}

}  // namespace
}  // namespace talvaris
