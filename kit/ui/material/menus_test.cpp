// Popup menus and autocomplete, chosen from as a user chooses.
#include <gtest/gtest.h>

#include "kit/text/case_mapping.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/autocomplete.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// Opens a popup menu and an autocomplete field in a small app, then taps and types to choose from
// them. Each test's callbacks record the choice in local variables, which are checked together
// with whether the list is still in the tree. Frames are pumped between an action and its check,
// because lists open and close only as the tree is rebuilt.
enum class Action { edit, remove, archive };

// The page is captured by value, so the home builder can return the same widget each time it runs.
WidgetPtr app(WidgetPtr page) {
  return make<MaterialApp>(MaterialAppOptions{.home = [page](BuildContext&) -> WidgetPtr {
    return make<Align>(page, Alignment::topLeft(), 1.0, 1.0);
  }});
}

TEST(Menus, PopupMenuButtonReportsTheChosenItem) {
  WidgetTester tester;
  // A list rather than a single value, so that a choice reported twice would fail the comparison.
  std::vector<Action> chosen;
  tester.pumpWidget(app(make<PopupMenuButton<Action>>(
      PopupMenuOptions<Action>{.items = {{Action::edit, "Edytuj", "edit"},
                                         {Action::remove, "Usuń", "delete"},
                                         {Action::archive, "Archiwizuj", "", false}},
                               .onSelected = [&](const Action& a) { chosen.push_back(a); }})));
  tester.tap(find::icon("more_vert"));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::byType<PopupMenuList>()));
  // The item built with false is still listed, but cannot be chosen.
  EXPECT_FALSE(tester.isEnabled(find::text("Archiwizuj")));
  tester.tap(find::text("Usuń"));
  tester.pumpAndSettle();
  EXPECT_EQ(chosen, std::vector<Action>{Action::remove});
  EXPECT_FALSE(tester.exists(find::byType<PopupMenuList>()));

  tester.tap(find::icon("more_vert"));
  tester.pumpAndSettle();
  tester.tapAt(find::byType<Navigator>(), {700, 500});  // outside: closes without a choice
  tester.pumpAndSettle();
  EXPECT_EQ(chosen.size(), 1u);
  EXPECT_FALSE(tester.exists(find::byType<PopupMenuList>()));
}

TEST(Menus, AutocompleteSuggestsAndFillsTheField) {
  WidgetTester tester;
  std::vector<std::string> cities{"Kraków", "Katowice", "Koszalin", "Gdańsk"};
  std::string selected;
  // Shared with the field so that the test can read the text that a chosen suggestion puts there.
  auto controller = std::make_shared<TextEditingController>();
  tester.pumpWidget(app(make<SizedBox>(
      300, -1,
      make<Autocomplete>(AutocompleteOptions{.optionsBuilder =
                                                 [&](const std::string& typed) {
                                                   std::vector<std::string> out;
                                                   // An empty prefix matches every city, so without
                                                   // this the whole list would be offered before
                                                   // anything is typed.
                                                   if (typed.empty()) return out;
                                                   for (const auto& c : cities) {
                                                     // Searching backwards from position 0 can match only
                                                     // at the start, which makes this a prefix test. Both
                                                     // sides are lowered: "ka" finds Katowice, but
                                                     // neither Kraków nor Koszalin.
                                                     if (kit::text::toLower(c).rfind(
                                                             kit::text::toLower(typed), 0) == 0)
                                                       out.push_back(c);
                                                   }
                                                   return out;
                                                 },
                                             .onSelected = [&](const std::string& s) { selected = s; },
                                             .field = {.controller = controller}}))));
  EXPECT_FALSE(tester.exists(find::byType<AutocompleteOptionsList>()));
  tester.enterText(find::byType<TextField>(), "ka");
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("Katowice")));
  EXPECT_FALSE(tester.exists(find::text("Koszalin")));
  tester.tap(find::text("Katowice"));
  tester.pump();
  // A tap has three effects to check: the callback gets the option, the field takes its text and
  // the list closes.
  EXPECT_EQ(selected, "Katowice");
  EXPECT_EQ(controller->text(), "Katowice");
  EXPECT_FALSE(tester.exists(find::byType<AutocompleteOptionsList>()));

  // This replaces the text left by the first choice; "g" then matches Gdańsk alone, so the first
  // suggestion is certain.
  tester.enterText(find::byType<TextField>(), "g");
  tester.pump();
  tester.submitText(find::byType<TextField>());  // Enter takes the first suggestion
  tester.pump();
  EXPECT_EQ(selected, "Gdańsk");
}

}  // namespace
}  // namespace kit::ui::material
