// The shared dialogs, the compact form field, the personal menu and the amount basis.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/yes_no_question.h"
#include "src/shared/inputs/app_text_field.h"
#include "src/shared/menus/personal_menu.h"
#include "src/shared/values/amount_basis.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

// Drives the shared dialogs, the form field, the personal menu and the amount basis, the first
// three groups of dialog tests through `DialogsApp`. It pumps a one-page app and keeps that page's
// build context in `home`; a test opens a dialog on it, pumps until settled so the dialog is
// there, acts, and pumps again before it reads the answer. The text field test pumps its own form,
// and the menu and amount basis tests call plain functions without a widget tree.
struct DialogsApp {
  explicit DialogsApp(kit::ui::WidgetTester::Options options = {}) : tester(std::move(options)) {
    // Pumping belongs in the body: `home` is initialised after `tester`, so a context stored from
    // the initialiser list would be reset to null. The builders capture `this`, so the object has
    // to stay where it was constructed.
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
          return make<kit::ui::Builder>([this](BuildContext& c) -> WidgetPtr {
            home = &c;
            return make<kit::ui::Text>("Strona");
          });
        }}));
    // The page has to be built before a test dereferences `home`.
    tester.pumpAndSettle();
  }
  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
};

TEST(AppConfirmDialog, CancelAnswersFalseAndConfirmTrueWithTheDefaultLabels) {
  struct Row {
    const char* name;
    const char* press;
    std::optional<bool> answer;
  };
  // Each row gets an app of its own, because a tap ends the dialog and its future answers once.
  for (const Row& row : {Row{"cancel", "Anuluj", false}, Row{"confirm", "Usuń", true}}) {
    SCOPED_TRACE(row.name);
    DialogsApp app({.locale = "pl"});
    auto answer = shared::dialogs::showAppConfirmDialog(
        *app.home, {.title = "Usunąć urządzenie?", .message = "Tej operacji nie można cofnąć."});
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.tester.exists(find::text("Tej operacji nie można cofnąć.")));
    app.tester.tap(find::text(row.press));
    app.tester.pumpAndSettle();
    // Asserted rather than expected, so that the test stops before reading the value of a future
    // that is still pending.
    ASSERT_TRUE(answer.isReady());
    EXPECT_EQ(answer.value(), row.answer);
  }
  // Only the confirm label is given here: the cancel button keeps the German default, while
  // "Archivieren" has to replace the default "Löschen" instead of standing beside it.
  DialogsApp app({.locale = "de"});
  auto answer = shared::dialogs::showAppConfirmDialog(
      *app.home, {.title = "Archivieren?", .message = "Sicher?", .confirmLabel = "Archivieren"});
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("Abbrechen")));
  EXPECT_TRUE(app.tester.exists(find::text("Archivieren")));
  EXPECT_FALSE(app.tester.exists(find::text("Löschen")));
}

TEST(YesNoQuestion, OnlyTheButtonsAnswerAndTheRouteIsTheCallers) {
  struct Row {
    const char* name;
    std::function<void(DialogsApp&, material::RoutePtr&)> act;
    std::optional<bool> answer;  // none: still asking
  };
  const Row rows[] = {
      {"cancel",
       [](DialogsApp& app, material::RoutePtr&) {
         app.tester.tap(find::byKey(kit::ui::Key("x-discard-cancel")));
       },
       false},
      {"confirm",
       [](DialogsApp& app, material::RoutePtr&) {
         app.tester.tap(find::byKey(kit::ui::Key("x-discard-confirm")));
       },
       true},
      {"the barrier",
       [](DialogsApp& app, material::RoutePtr&) {
         EXPECT_TRUE(app.tester.tapAt(find::byType<material::Navigator>(), {4, 4}));  // the barrier's corner
       },
       std::nullopt},
      {"the route removed",
       [](DialogsApp&, material::RoutePtr& route) { route->navigator()->removeRoute(route); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DialogsApp app;
    material::RoutePtr route;
    // Counted by reference from `onBuild`, which the question's builder calls on each run.
    int built = 0;
    kit::Future<bool> answer = shared::dialogs::askYesNo(
        *app.home,
        shared::dialogs::YesNoQuestion{.title = "Odrzucić?",
                                       .content = "Zmiany przepadną.",
                                       .cancel = "Anuluj",
                                       .confirm = "Odrzuć",
                                       .keyPrefix = "x-discard",
                                       .semanticsIdentifier = "x-discard-dialog",
                                       .wrap =
                                           [](WidgetPtr dialog) {
                                             // The wrapper puts a keyed widget around the dialog,
                                             // so that the test can tell a dialog mounted through
                                             // `wrap` from one shown bare.
                                             return kit::ui::keyed<kit::ui::Builder>(
                                                 kit::ui::Key("wrapped"),
                                                 [dialog](BuildContext&) { return dialog; });
                                           },
                                       .onBuild = [&built](BuildContext&) { ++built; }},
        &route);
    app.tester.pumpAndSettle();
    ASSERT_TRUE(route);
    // At least one build is required and no exact count, since a route's builder may run again
    // when the dialog is rebuilt.
    EXPECT_GT(built, 0);
    EXPECT_TRUE(app.tester.exists(
        find::descendant(find::byKey(kit::ui::Key("wrapped")), find::text("Zmiany przepadną."))));
    EXPECT_TRUE(app.tester.exists(find::semanticsId("x-discard-dialog")));
    row.act(app, route);
    app.tester.pumpAndSettle();
    // Readiness has to match whether the row expects an answer. The barrier row holds nullopt, so
    // its future must still be pending; the removed route carries no bool, yet must be ready, with
    // the false that `askYesNo` puts in for a missing result.
    ASSERT_EQ(answer.isReady(), row.answer.has_value());
    if (row.answer) {
      EXPECT_EQ(answer.value(), *row.answer);
    } else {
      // A pending future alone would not show that the question is still on screen, so its title
      // is looked up too.
      EXPECT_TRUE(app.tester.exists(find::text("Odrzucić?")));
    }
  }
}

TEST(SharedAppDialog, ShowsContentElseChildAndStaysWithinTheWindow) {
  // The window is 400 high and the content below asks for 1500, so the frame can only pass the
  // height check if the dialog limits it.
  DialogsApp app({.surfaceSize = {900, 400}});
  material::showDialog<bool>(*app.home, [](BuildContext&) -> WidgetPtr {
    return kit::ui::keyed<shared::dialogs::AppDialog>(
        "frame", shared::dialogs::AppDialogOptions{
                     .title = "Klient",
                     .content = make<kit::ui::SizedBox>(100, 1500, make<kit::ui::Text>("Treść")),
                     .child = make<kit::ui::Text>("Zapas"),
                     .actions = {make<kit::ui::Text>("Akcja")},
                     .maxWidth = 680});
  });
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("Treść")));
  // Both `content` and `child` are given; the child is a fallback and must not appear beside the
  // content.
  EXPECT_FALSE(app.tester.exists(find::text("Zapas")));
  // This key is set inside the dialog, unlike "frame", which the test gave to the whole widget.
  kit::ui::Rect frame = app.tester.rectOf(find::byKey("shared-dialog-frame"));
  EXPECT_LE(frame.height(), 352.5);
  EXPECT_NEAR(frame.width(), 680, 0.5);
  EXPECT_TRUE(app.tester.exists(find::descendant(find::byKey("frame"), find::byType<kit::ui::Wrap>())));
}

TEST(SharedAppTextField, CompletingTheInputMovesToTheNextFieldAndValidates) {
  kit::ui::WidgetTester tester;
  auto a = std::make_shared<kit::ui::TextEditingController>();
  auto b = std::make_shared<kit::ui::TextEditingController>();
  auto form = std::make_shared<material::FormController>();
  tester.pumpWidget(
      make<material::MaterialApp>(material::MaterialAppOptions{.home = [&](BuildContext&) -> WidgetPtr {
        return make<material::Form>(
            make<kit::ui::Align>(
                make<kit::ui::SizedBox>(
                    300, -1,
                    make<kit::ui::Column>(
                        WidgetList{kit::ui::keyed<shared::inputs::AppTextField>(
                                       "a", "Nazwa", a,
                                       [](const std::string& v) -> std::optional<std::string> {
                                         // Only the first field has a validator, so the form's
                                         // validity hangs on it alone: empty fails, "Serwis"
                                         // passes, although the second field stays empty to the
                                         // end.
                                         if (v.empty()) return "Pole wymagane";
                                         return std::nullopt;
                                       }),
                                   kit::ui::keyed<shared::inputs::AppTextField>("b", "Miasto", b)},
                        kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min})),
                kit::ui::Alignment::topLeft()),
            material::FormOptions{.controller = form});
      }}));
  tester.pumpAndSettle();
  EXPECT_FALSE(form->validate());
  // `validate()` answers at once, but the message is on screen only after another frame.
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("Pole wymagane")));
  tester.tap(find::byKey("a"));
  tester.enterText(find::byKey("a"), "Serwis");
  kit::ui::FocusManager* focus = kit::ui::FocusManager::find(*tester.root().rootElement());
  // Remembered before the submit, while the first field has the focus from the typing, to compare
  // with the focus afterwards.
  kit::ui::FocusNode* first = focus->primaryFocus();
  tester.submitText(find::byKey("a"));
  tester.pump();
  // This and the next check belong together: losing the focus altogether would also differ from
  // `first`, so the new focus must not be null either.
  EXPECT_NE(focus->primaryFocus(), first);
  EXPECT_NE(focus->primaryFocus(), nullptr);
  EXPECT_TRUE(form->validate());
  EXPECT_EQ(a->text(), "Serwis");
}

TEST(PersonalMenu, ListsElevenEntriesOrTwelveForAPlatformOwnerEndingWithSignOut) {
  const auto& member = personalMenuEntries(false);
  const auto& owner = personalMenuEntries(true);
  // The sizes are asserted first because `back()` and the fixed indexes below are only valid on
  // lists this long.
  ASSERT_EQ(member.size(), 11u);
  ASSERT_EQ(owner.size(), 12u);
  EXPECT_EQ(member.back().destination, PersonalDestination::logout);
  EXPECT_EQ(owner.back().destination, PersonalDestination::logout);
  // Index 10 is the last but one of twelve entries, so administration stands right before the
  // sign-out at index 11.
  EXPECT_EQ(owner[10].destination, PersonalDestination::administration);
  EXPECT_EQ(member.front().labelKey, "website");
  EXPECT_EQ(member[2].labelKey, "Industrial Network");
  for (const PersonalMenuEntry& e : member) EXPECT_NE(e.destination, PersonalDestination::administration);
}

TEST(AmountBasis, ReadsItsWordsAndRefusesOthers) {
  struct Row {
    const char* json;
    std::optional<AmountBasis> basis;
  };
  // A missing key and a null read as unspecified, like the word itself. Matching is exact: the
  // enumerator's spelling "notApplicable", the capitals of "NET" and a number are all refused.
  for (const Row& row :
       {Row{R"({})", AmountBasis::unspecified}, Row{R"({"b":null})", AmountBasis::unspecified},
        Row{R"({"b":"unspecified"})", AmountBasis::unspecified}, Row{R"({"b":"net"})", AmountBasis::net},
        Row{R"({"b":"gross"})", AmountBasis::gross},
        Row{R"({"b":"not_applicable"})", AmountBasis::notApplicable},
        Row{R"({"b":"notApplicable"})", std::nullopt}, Row{R"({"b":"NET"})", std::nullopt},
        Row{R"({"b":1})", std::nullopt}}) {
    SCOPED_TRACE(row.json);
    // Parsed outside the `try`, so that a malformed row cannot pass for a refused basis.
    kit::Json object = kit::json::parseStrict(row.json, "test");
    if (row.basis) {
      EXPECT_EQ(amountBasisFromJson(object, "b"), *row.basis);
    } else {
      try {
        amountBasisFromJson(object, "b");
        // Reached only when the call did not throw; an exception of another type leaves the
        // `catch` and fails the test as well.
        ADD_FAILURE();
      } catch (const kit::FormatError& e) {
        EXPECT_STREQ(e.what(), "Unknown amount basis");
      }
    }
  }
  // The way back has to give the word the reader accepts, with the underscore, not the
  // enumerator's name.
  EXPECT_EQ(amountBasisWire(AmountBasis::notApplicable), "not_applicable");
}

}  // namespace
}  // namespace talvaris
