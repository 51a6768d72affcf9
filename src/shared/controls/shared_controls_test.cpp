// Screen tests of the shared controls, headless on the widget tester.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/http/testing/fake_client.h"
#include "kit/json/document.h"
#include "kit/os/testing/fake_clipboard.h"
#include "kit/os/testing/fake_process_launcher.h"
#include "kit/os/testing/fake_temporary_storage.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/material/animated_colored_box.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/app_theme.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/app_update_action.h"
#include "src/shared/controls/app_update_notice.h"
#include "src/shared/controls/async_section_body.h"
#include "src/shared/controls/organization_logo.h"
#include "src/shared/controls/organization_module_configuration_list.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"
#include "src/shared/controls/unopened_address.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris::shared::controls {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
using kit::ui::WidgetTester;
namespace find = kit::ui::find;
namespace material = kit::ui::material;

// The application's light theme around a page whose context the test can use.
struct ControlsApp {
  // Only creates the tester. Nothing is built until pump, so surface size, locale and overrides
  // have to come in through the options.
  explicit ControlsApp(WidgetTester::Options options = {}) : tester(std::move(options)) {}
  // The inner Builder yields a context that lies inside the app, which the tests need for opening
  // dialogs and pushing routes. The page is copied into both closures because a rebuild can call
  // it after pump has returned. Whatever the page itself captures by reference must therefore live
  // as long as the app is being pumped.
  void pump(std::function<WidgetPtr(BuildContext&)> page) {
    tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(), .home = [this, page](BuildContext&) -> WidgetPtr {
          return make<kit::ui::Builder>([this, page](BuildContext& inner) -> WidgetPtr {
            home = &inner;
            return page(inner);
          });
        }}));
    tester.pumpAndSettle();
  }
  WidgetTester tester;
  // Null until the first pump and stored again on each build, so a test may dereference it only
  // after pumping a page.
  BuildContext* home = nullptr;
};

// Align lets its child be smaller than the surface, so a control takes its own size instead of
// being stretched. The width and height checks in these tests rely on that.
WidgetPtr topLeft(WidgetPtr child) {
  return make<kit::ui::Align>(std::move(child), kit::ui::Alignment::topLeft());
}

// Each variant is shown twice, once with an action and once without, so the missing action is the
// only reason for the second button to be disabled.
TEST(AppButton, EachVariantIsTheRightButtonDisabledWithoutAnActionAndPressedOnce) {
  struct Row {
    const char* name;
    AppButtonVariant variant;
    material::ButtonKind kind;
  };
  for (const Row& row : {Row{"primary", AppButtonVariant::primary, material::ButtonKind::filled},
                         Row{"secondary", AppButtonVariant::secondary, material::ButtonKind::outlined},
                         Row{"ghost", AppButtonVariant::ghost, material::ButtonKind::text}}) {
    SCOPED_TRACE(row.name);
    ControlsApp app;
    int presses = 0;
    app.pump([&](BuildContext&) -> WidgetPtr {
      return topLeft(make<kit::ui::Column>(
          WidgetList{
              kit::ui::keyed<AppButton>(
                  "on", "Zapisz", AppButtonOptions{.onPressed = [&] { ++presses; }, .variant = row.variant}),
              kit::ui::keyed<AppButton>("off", "Wyłączony", AppButtonOptions{.variant = row.variant})},
          kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
    });
    // Reaches the material button inside the AppButton with this key, as the kind and the style
    // are held there and not on the wrapper. The first use is an assert against null, because the
    // later lines dereference the result.
    auto inner = [&](const char* key) {
      return app.tester.widget<material::ButtonWidget>(
          find::descendant(find::byKey(key), find::byType<material::ButtonWidget>()));
    };
    ASSERT_NE(inner("on"), nullptr);
    EXPECT_EQ(inner("on")->kind, row.kind);
    EXPECT_EQ(inner("on")->options.style->borderRadius, kit::ui::BorderRadius::circular(12));
    EXPECT_TRUE(app.tester.isEnabled(find::byKey("on")));
    EXPECT_FALSE(app.tester.isEnabled(find::byKey("off")));
    app.tester.tap(find::text("Zapisz"));
    app.tester.pump();
    EXPECT_EQ(presses, 1);
    // The tester reports a tap on a disabled control as a test failure. The macro catches that
    // failure and makes it the expected outcome, so the test passes only if the tap was refused.
    EXPECT_NONFATAL_FAILURE(app.tester.tap(find::text("Wyłączony")), "");
    // The border colour is compared for the outlined variant alone, against the outline colour of
    // the same theme the app is shown in.
    if (row.variant == AppButtonVariant::secondary) {
      EXPECT_EQ(inner("on")->options.style->side->color, AppTheme::lightTheme().colorScheme.outline);
    }
  }
}

TEST(AppButton, SizesSetThePaddingAndAnIconGoesBeforeTheLabel) {
  // The first number is the horizontal padding: the small size's 12 is measured again further down
  // as the distance from the button's left edge to its label.
  EXPECT_EQ(appButtonPadding(AppButtonSize::small), kit::ui::EdgeInsets::symmetric(12, 10));
  EXPECT_EQ(appButtonPadding(AppButtonSize::medium), kit::ui::EdgeInsets::symmetric(16, 12));
  EXPECT_EQ(appButtonPadding(AppButtonSize::large), kit::ui::EdgeInsets::symmetric(20, 14));
  // With a known width of 600 the expanding button can be checked to fill it, and the ordinary one
  // to stay below half of it.
  ControlsApp app({.surfaceSize = {600, 400}});
  app.pump([](BuildContext&) -> WidgetPtr {
    return topLeft(make<kit::ui::Column>(
        WidgetList{
            kit::ui::keyed<AppButton>("plain", "Dalej",
                                      AppButtonOptions{.onPressed = [] {}, .size = AppButtonSize::small}),
            kit::ui::keyed<AppButton>("iconic", "Dodaj", AppButtonOptions{.onPressed = [] {}, .icon = "add"}),
            kit::ui::keyed<AppButton>("wide", "Szeroki",
                                      AppButtonOptions{.onPressed = [] {}, .expand = true})},
        kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
  });
  EXPECT_FALSE(app.tester.exists(find::descendant(find::byKey("plain"), find::byType<kit::ui::Icon>())));
  EXPECT_TRUE(app.tester.exists(find::descendant(find::byKey("iconic"), find::icon("add"))));
  // Without an icon the label starts right after the small size's padding.
  kit::ui::Rect plain = app.tester.rectOf(find::byKey("plain"));
  kit::ui::Rect label = app.tester.rectOf(find::text("Dalej"));
  EXPECT_NEAR(label.left - plain.left, 12, 0.5);
  kit::ui::Rect icon = app.tester.rectOf(find::icon("add"));
  EXPECT_LT(icon.right, app.tester.rectOf(find::text("Dodaj")).left);
  EXPECT_NEAR(app.tester.rectOf(find::byKey("wide")).width(), 600, 0.5);
  EXPECT_LT(app.tester.rectOf(find::byKey("iconic")).width(), 300);
}

TEST(PageHeader, ShowsTheAddButtonAlsoWithoutAnAction) {
  ControlsApp app;
  int added = 0;
  bool withAction = false;
  // Reads the flag by reference, so pumping the same page a second time builds the header with an
  // action. The button is there both times and only its enabled state differs.
  auto page = [&](BuildContext&) -> WidgetPtr {
    return topLeft(
        make<PageHeader>("Klienci", "Dodaj klienta",
                         withAction ? std::function<void()>([&] { ++added; }) : std::function<void()>{}));
  };
  app.pump(page);
  ASSERT_TRUE(app.tester.exists(find::text("Dodaj klienta")));
  EXPECT_FALSE(app.tester.isEnabled(find::byType<material::FilledButton>()));
  withAction = true;
  app.pump(page);
  app.tester.tap(find::text("Dodaj klienta"));
  EXPECT_EQ(added, 1);
}

TEST(Surfaces, InfoRowSectionsAndNoticeShowWhatTheyAreGiven) {
  ControlsApp app;
  app.pump([](BuildContext&) -> WidgetPtr {
    return topLeft(make<kit::ui::Column>(
        WidgetList{
            kit::ui::keyed<InfoRow>("empty", "NIP", ""), kit::ui::keyed<InfoRow>("full", "Miasto", "Gdańsk"),
            make<AppSection>(AppSectionOptions{.title = "Dane", .subtitle = "Podstawowe", .icon = "business"},
                             make<kit::ui::Text>("Treść sekcji")),
            make<SectionCard>("Urządzenia", "devices", make<kit::ui::Text>("Lista")),
            make<ReadOnlyNotice>("Tylko do odczytu")},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min}));
  });
  // An empty value is shown as a dash. The search is limited to the Expanded part of the row,
  // which holds the value, so that the label is not read by mistake.
  EXPECT_EQ(app.tester.textOf(find::descendant(find::byKey("empty"), find::byType<kit::ui::Expanded>())),
            "-");
  EXPECT_TRUE(app.tester.exists(find::text("Gdańsk")));
  // The value column starts 170 after the label.
  EXPECT_NEAR(app.tester.rectOf(find::text("Gdańsk")).left - app.tester.rectOf(find::text("Miasto")).left,
              170, 0.5);
  for (const char* shown :
       {"Dane", "Podstawowe", "Treść sekcji", "Urządzenia", "Lista", "Tylko do odczytu"}) {
    EXPECT_TRUE(app.tester.exists(find::text(shown))) << shown;
  }
  EXPECT_TRUE(app.tester.exists(find::icon("visibility")));
  // Both texts belong to the same section, and the subtitle has to sit in its heading, above the
  // content.
  EXPECT_LT(app.tester.rectOf(find::text("Podstawowe")).top,
            app.tester.rectOf(find::text("Treść sekcji")).top);
}

// Six phases lead to three outcomes. Idle counts as still loading and denied as a failure, unlike
// in the list card tested below, which shows nothing for either of them.
TEST(AsyncSectionBody, ShowsTheSpinnerTheFailureWithRetryOrTheContentByPhase) {
  enum class Shown { spinner, failure, content };
  const std::vector<std::pair<kit::LoadPhase, Shown>> cases{
      {kit::LoadPhase::idle, Shown::spinner},    {kit::LoadPhase::loading, Shown::spinner},
      {kit::LoadPhase::failure, Shown::failure}, {kit::LoadPhase::denied, Shown::failure},
      {kit::LoadPhase::ready, Shown::content},   {kit::LoadPhase::empty, Shown::content},
  };
  for (const auto& [casePhase, shown] : cases) {
    const kit::LoadPhase phase = casePhase;
    SCOPED_TRACE(kit::loadPhaseName(phase));
    int retries = 0;
    WidgetTester tester;
    tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(), .home = [&retries, phase](BuildContext&) -> WidgetPtr {
          // The fixed 400 by 200 box gives the centred spinner a bounded area to be centred in.
          return topLeft(make<kit::ui::SizedBox>(
              400, 200,
              make<AsyncSectionBody>(AsyncSectionBodyOptions{.phase = phase,
                                                             .failure = "Nie udało się pobrać danych.",
                                                             .content = make<kit::ui::Text>("Treść"),
                                                             .retry = {.label = "Ponów",
                                                                       .onPressed = [&retries] { ++retries; },
                                                                       .semanticsIdentifier = "retry"}})));
        }}));
    // One frame is enough, and waiting for the tester to settle would not suit the phases that
    // show a running spinner.
    tester.pump();
    // Presence is compared with the expected outcome in all three lines, so each phase also proves
    // that the other two outcomes are absent.
    EXPECT_EQ(tester.exists(find::byType<material::CircularProgressIndicator>()), shown == Shown::spinner);
    EXPECT_EQ(tester.exists(find::text("Nie udało się pobrać danych.")), shown == Shown::failure);
    EXPECT_EQ(tester.exists(find::text("Treść")), shown == Shown::content);
    if (shown == Shown::failure) {
      EXPECT_TRUE(tester.tap(find::semanticsId("retry")));
      EXPECT_EQ(retries, 1);
      // The button sits below the sentence, at its start.
      EXPECT_GT(tester.rectOf(find::text("Ponów")).top,
                tester.rectOf(find::text("Nie udało się pobrać danych.")).top);
    }
  }
}

TEST(ListSectionCard, ShowsNothingTheSpinnerTheFailureOrTheListAndOffersAddOnceLoaded) {
  enum class Shown { nothing, spinner, failure, empty, items };
  struct Case {
    kit::LoadPhase phase;
    bool mayAdd;
    Shown shown;
    bool add;
  };
  // Idle and denied hide the whole card even from a user who may add. The last two rows repeat the
  // loaded phases without that right, which shows that loading is not enough to bring up the add
  // button.
  const std::vector<Case> cases{
      {kit::LoadPhase::idle, true, Shown::nothing, false},
      {kit::LoadPhase::denied, true, Shown::nothing, false},
      {kit::LoadPhase::loading, true, Shown::spinner, false},
      {kit::LoadPhase::failure, true, Shown::failure, false},
      {kit::LoadPhase::empty, true, Shown::empty, true},
      {kit::LoadPhase::ready, true, Shown::items, true},
      {kit::LoadPhase::empty, false, Shown::empty, false},
      {kit::LoadPhase::ready, false, Shown::items, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kit::loadPhaseName(c.phase)) + (c.mayAdd ? " may add" : " may not add"));
    int adds = 0;
    int retries = 0;
    WidgetTester tester;
    tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(), .home = [&](BuildContext&) -> WidgetPtr {
          std::optional<ListSectionAdd> add;
          // Leaving the option empty is how a caller says that the user may not add. Nothing else
          // differs between the paired rows.
          if (c.mayAdd)
            add = ListSectionAdd{
                .tooltip = "Dodaj", .onPressed = [&adds] { ++adds; }, .semanticsIdentifier = "add"};
          return topLeft(
              make<kit::ui::SizedBox>(600, 300,
                                      listSectionCard(ListSectionCardOptions{
                                          .phase = c.phase,
                                          .title = "Plany",
                                          .icon = "event_repeat",
                                          .empty = "Brak planów.",
                                          .items = [] { return make<kit::ui::Text>("Przegląd roczny"); },
                                          .add = std::move(add),
                                          .failure = "Nie udało się pobrać planów.",
                                          .retry = {.label = "Ponów",
                                                    .onPressed = [&retries] { ++retries; },
                                                    .semanticsIdentifier = "retry"}})));
        }}));
    tester.pump();
    // The title stands for the card as a whole: it is expected with the spinner, the failure, the
    // empty sentence and the items, and missing only when nothing is shown.
    EXPECT_EQ(tester.exists(find::text("Plany")), c.shown != Shown::nothing);
    EXPECT_EQ(tester.exists(find::byType<material::CircularProgressIndicator>()), c.shown == Shown::spinner);
    EXPECT_EQ(tester.exists(find::text("Nie udało się pobrać planów.")), c.shown == Shown::failure);
    EXPECT_EQ(tester.exists(find::text("Brak planów.")), c.shown == Shown::empty);
    EXPECT_EQ(tester.exists(find::text("Przegląd roczny")), c.shown == Shown::items);
    EXPECT_EQ(tester.exists(find::semanticsId("add")), c.add);
    // A tap is tried only where the button is expected, and the counter shows that it runs the
    // caller's action exactly once.
    if (c.add) {
      EXPECT_TRUE(tester.tap(find::semanticsId("add")));
      EXPECT_EQ(adds, 1);
    }
    if (c.shown == Shown::failure) {
      EXPECT_TRUE(tester.tap(find::semanticsId("retry")));
      EXPECT_EQ(retries, 1);
    }
  }
}

TEST(AppDialog, ShowsActionsOnlyWhenGivenAndStaysWithinTheWindow) {
  for (bool withActions : {false, true}) {
    SCOPED_TRACE(withActions ? "actions" : "no actions");
    // The window is made low on purpose: at 400 the content of 2000 cannot fit, so the dialog has
    // to limit its own height.
    ControlsApp app({.surfaceSize = {800, 400}});
    app.pump([](BuildContext&) -> WidgetPtr { return make<kit::ui::Text>("Strona"); });
    std::vector<WidgetPtr> actions;
    if (withActions) actions = {make<AppButton>("Zamknij", AppButtonOptions{.onPressed = [] {}})};
    // Needs the context stored by the pump above. The actions are captured by value because the
    // builder runs later, when frames are pumped.
    material::showDialog<bool>(*app.home, [actions](BuildContext&) -> WidgetPtr {
      return kit::ui::keyed<AppDialog>(
          "dialog",
          AppDialogOptions{.title = "Szczegóły",
                           .content = make<kit::ui::SizedBox>(300, 2000, make<kit::ui::Text>("Długa treść")),
                           .actions = actions,
                           .icon = "info"});
    });
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.tester.exists(find::text("Szczegóły")));
    // The actions sit in a Wrap, so its absence shows that a dialog without actions leaves no
    // empty button row behind.
    EXPECT_EQ(app.tester.exists(find::descendant(find::byKey("dialog"), find::byType<kit::ui::Wrap>())),
              withActions);
    // The dialog's box includes the margins around the frame: 352 for the frame and 48 of margin
    // make the window's 400, with half a pixel allowed for rounding.
    EXPECT_LE(app.tester.rectOf(find::byType<material::Dialog>()).height(), 352 + 48 + 0.5);
    // The frame itself, inside its outer margins.
    kit::ui::Rect frame = app.tester.rectOf(find::byKey("app-dialog-frame"));
    // The window's 400 less 48 of margin leaves 352. Together with the lower bound of 300 this
    // shows that long content makes the frame grow up to its limit and no further.
    EXPECT_LE(frame.height(), 352.5);
    EXPECT_GT(frame.height(), 300) << "the long content fills the allowed height";
    EXPECT_LE(frame.width(), 480.5);
  }
}

// Plays a validator that looks up the language when it runs and not when it is made. It takes the
// address of the test's pointer because that pointer is still null when the screen is described
// and is filled in by the build. Text that is not empty returns before the context is touched, and
// a language other than German gives the Polish message.
std::optional<std::string> requiredInLanguage(BuildContext* const* context, const std::string& text) {
  if (!text.empty()) return std::nullopt;
  std::optional<std::string> language = scopeLanguageCode(**context);
  return language == std::optional<std::string>("de") ? "Pflichtfeld" : "Pole wymagane";
}

// Three fields cover three rules. The first has no submit action, so finishing it moves the focus
// on. The second has one, which runs while the focus stays. The third has an action too, but it is
// a field of three lines, so finishing it does neither.
TEST(AppTextField, EditingCompleteSubmitsOrMovesOnOnlyForSingleLines) {
  ControlsApp app;
  auto first = std::make_shared<kit::ui::TextEditingController>();
  auto second = std::make_shared<kit::ui::TextEditingController>();
  auto notes = std::make_shared<kit::ui::TextEditingController>();
  std::vector<std::string> submitted;
  app.pump([&](BuildContext&) -> WidgetPtr {
    return topLeft(make<kit::ui::SizedBox>(
        400, -1,
        make<kit::ui::Column>(
            WidgetList{
                kit::ui::keyed<AppTextField>("first",
                                             AppTextFieldOptions{.controller = first, .label = "Imię"}),
                kit::ui::keyed<AppTextField>(
                    "second", AppTextFieldOptions{.controller = second,
                                                  .label = "Nazwisko",
                                                  .onSubmitted =
                                                      [&](const std::string& t) { submitted.push_back(t); }}),
                kit::ui::keyed<AppTextField>(
                    "notes", AppTextFieldOptions{.controller = notes,
                                                 .label = "Uwagi",
                                                 .maxLines = 3,
                                                 .onSubmitted =
                                                     [&](const std::string& t) { submitted.push_back(t); }})},
            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min})));
  });
  // Asks the tree afresh on each call, so two results can be compared to see whether the focus
  // moved. Gives null when the tree has no focus manager.
  auto focused = [&] {
    kit::ui::FocusManager* m = kit::ui::FocusManager::find(*app.tester.root().rootElement());
    return m ? m->primaryFocus() : nullptr;
  };
  app.tester.tap(find::byKey("first"));
  app.tester.enterText(find::byKey("first"), "Anna");
  kit::ui::FocusNode* before = focused();
  ASSERT_NE(before, nullptr);
  app.tester.submitText(find::byKey("first"));
  app.tester.pump();
  // This check and the next belong together: losing the focus altogether would also differ from
  // the earlier node, so the new one must not be null either.
  EXPECT_NE(focused(), before) << "moved on to the next field";
  EXPECT_NE(focused(), nullptr);

  app.tester.tap(find::byKey("second"));
  app.tester.enterText(find::byKey("second"), "Nowak");
  // Taken after the tap and the typing, so that a change seen later can only come from submitting.
  kit::ui::FocusNode* onSecond = focused();
  app.tester.submitText(find::byKey("second"));
  app.tester.pump();
  EXPECT_EQ(submitted, std::vector<std::string>{"Nowak"});
  EXPECT_EQ(focused(), onSecond) << "a submit action replaces the move";

  app.tester.tap(find::byKey("notes"));
  app.tester.enterText(find::byKey("notes"), "a");
  kit::ui::FocusNode* onNotes = focused();
  app.tester.submitText(find::byKey("notes"));
  app.tester.pump();
  // Still the single entry from the second field: submitting the notes added none, although they
  // were given the same kind of action.
  EXPECT_EQ(submitted.size(), 1u);
  EXPECT_EQ(focused(), onNotes);
}

TEST(AppTextField, AnErrorShownIsRebuiltInTheNewLanguageAndAValidFieldIsNotValidated) {
  WidgetTester tester;
  BuildContext* fieldContext = nullptr;
  auto form = std::make_shared<material::FormController>();
  int validations = 0;
  // Describes the same screen under a given language. Keys and form controller stay the same
  // between calls, so pumping it again updates the existing fields and the error they show is
  // carried over into the new language.
  auto screen = [&](const std::string& language) {
    return make<kit::ui::LocaleScope>(
        language,
        make<material::MaterialApp>(material::MaterialAppOptions{
            .theme = AppTheme::lightTheme(), .home = [&](BuildContext&) -> WidgetPtr {
              return make<kit::ui::Builder>([&](BuildContext& c) -> WidgetPtr {
                // Stored again on each build, so the validator reads the language from the current
                // tree.
                fieldContext = &c;
                return make<material::Form>(
                    topLeft(make<kit::ui::SizedBox>(
                        400, -1,
                        make<kit::ui::Column>(
                            WidgetList{
                                kit::ui::keyed<AppTextField>(
                                    "name", AppTextFieldOptions{.label = "Nazwa",
                                                                .validator =
                                                                    [&](const std::string& t) {
                                                                      // Counts each run of the validator, whoever asked
                                                                      // for it, which is what the last check of this test
                                                                      // needs.
                                                                      ++validations;
                                                                      return requiredInLanguage(&fieldContext,
                                                                                                t);
                                                                    }}),
                                kit::ui::keyed<AppTextField>("city", AppTextFieldOptions{.label = "Miasto"})},
                            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}))),
                    material::FormOptions{.controller = form});
              });
            }}));
  };
  tester.pumpWidget(screen("pl"));
  tester.pumpAndSettle();
  // Nothing has been typed, so the name is refused. The Polish message this puts on the screen is
  // the one the language change has to replace.
  EXPECT_FALSE(form->validate());
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("Pole wymagane")));
  // The form is not validated again by the test here, so the German message can only come from the
  // field renewing its own error.
  tester.pumpWidget(screen("de"));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::text("Pflichtfeld")));
  EXPECT_FALSE(tester.exists(find::text("Pole wymagane")));

  // From here on the field is valid and shows no error, which is the other half of the rule.
  tester.enterText(find::byKey("name"), "Firma");
  EXPECT_TRUE(form->validate());
  tester.pump();
  // Read after the successful validation, so only a run caused by the language change itself could
  // raise the count.
  int before = validations;
  tester.pumpWidget(screen("pl"));
  tester.pumpAndSettle();
  EXPECT_EQ(validations, before) << "no error shown, no validation";
}

TEST(AppTextField, TheHintTakesUpToFourLinesAndTheErrorUpToEight) {
  std::string longText;
  // Eighty times five characters make 400, a text long enough to need a line limit. The validator
  // returns the same text with an exclamation mark added, so the finders below can tell the error
  // from the hint.
  for (int i = 0; i < 80; ++i) longText += "pole ";
  ControlsApp app;
  auto form = std::make_shared<material::FormController>();
  app.pump([&](BuildContext&) -> WidgetPtr {
    return make<material::Form>(
        topLeft(make<kit::ui::SizedBox>(
            300, -1,
            make<kit::ui::Column>(
                WidgetList{kit::ui::keyed<AppTextField>("hinted", AppTextFieldOptions{.hint = longText}),
                           kit::ui::keyed<AppTextField>(
                               "failing", AppTextFieldOptions{.label = "Nazwa",
                                                              .validator =
                                                                  [&](const std::string&) {
                                                                    return std::optional<std::string>(
                                                                        longText + "!");
                                                                  }})},
                kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}))),
        material::FormOptions{.controller = form});
  });
  // The error text exists only after a validation, so this has to come before the widgets are
  // looked up.
  EXPECT_FALSE(form->validate());
  app.tester.pump();
  // The checks read the limits set on the text widgets, not the number of lines laid out, so they
  // do not depend on the font. The ellipsis marks where a longer text is cut.
  const auto* hint = app.tester.widget<kit::ui::Text>(find::text(longText));
  const auto* error = app.tester.widget<kit::ui::Text>(find::text(longText + "!"));
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(hint->options.maxLines, 4);
  EXPECT_TRUE(hint->options.ellipsis);
  EXPECT_EQ(error->options.maxLines, 8);
  EXPECT_TRUE(error->options.ellipsis);
}

TEST(AppSearchField, ReportsEveryChangeAtOnceAndIs400Wide) {
  ControlsApp app;
  std::vector<std::string> seen;
  app.pump([&](BuildContext&) -> WidgetPtr {
    return topLeft(make<AppSearchField>("Szukaj", [&](const std::string& q) { seen.push_back(q); }));
  });
  // Two edits follow each other without a pump or any time passing. Both arrive in order, so the
  // field neither waits for a pause in typing nor merges quick changes.
  app.tester.enterText(find::byType<material::TextField>(), "a");
  app.tester.enterText(find::byType<material::TextField>(), "ab");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
  // The field is free to choose its width under topLeft, so 400 is its own measure and not the
  // surface's.
  EXPECT_NEAR(app.tester.rectOf(find::byType<AppSearchField>()).width(), 400, 0.5);
  EXPECT_TRUE(app.tester.exists(find::icon("search")));
}

TEST(AppDropdown, StartsAtTheInitialValueAndReportsTheChoice) {
  ControlsApp app;
  std::vector<int> chosen;
  app.pump([&](BuildContext&) -> WidgetPtr {
    return topLeft(make<kit::ui::SizedBox>(300, -1,
                                           make<AppDropdown<int>>(AppDropdownOptions<int>{
                                               .label = "Priorytet",
                                               .items = {{1, "Niski"}, {2, "Wysoki"}},
                                               .initialValue = 1,
                                               .onChanged = [&](const int& v) { chosen.push_back(v); }})));
  });
  EXPECT_TRUE(app.tester.exists(find::text("Niski")));
  // A tap on the shown value opens the list and the second tap picks from it. Settling in between
  // gives the menu time to open before its entry is looked for.
  app.tester.tap(find::text("Niski"));
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Wysoki"));
  app.tester.pumpAndSettle();
  // Holds the choice alone: starting at the initial value 1 is not reported as a change.
  EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST(AppBackButton, GoesBackThenRunsTheBackActionThenUsesTheFallback) {
  std::vector<std::string> routed;
  WidgetTester::Options options{.locale = "de"};
  // Stands in for the app's navigation and writes down the requested location, so the use of the
  // fallback can be seen without a router.
  options.overrides.push_back(appNavigateToLocationProvider.overrideWithValue(
      [&routed](const std::string& location) { routed.push_back(location); }));
  ControlsApp app(std::move(options));
  int backActions = 0;
  bool withAction = false;
  // Reads the flag on each build, so one page serves both the case without a back action and the
  // case with one.
  auto page = [&](BuildContext&) -> WidgetPtr {
    return topLeft(make<AppBackButton>(AppBackButtonOptions{
        .fallbackLocation = "/customers",
        .onBack = withAction ? std::function<void()>([&] { ++backActions; }) : std::function<void()>{}}));
  };
  app.pump(page);
  EXPECT_TRUE(app.tester.exists(find::text("Zurück")));
  app.tester.tap(find::text("Zurück"));
  // There is no page to go back to and no action yet, so the fallback is what remains.
  EXPECT_EQ(routed, std::vector<std::string>{"/customers"});
  withAction = true;
  app.pump(page);
  app.tester.tap(find::text("Zurück"));
  // Now the action runs in place of the fallback. The count of recorded locations at the end of
  // the test confirms that no second one was added.
  EXPECT_EQ(backActions, 1);

  // The pushed page has a button of its own with a different label, so finding that label tells
  // whether this page is still open.
  material::Navigator::of(*app.home).push(material::pageRoute([](BuildContext&) -> WidgetPtr {
    return topLeft(make<AppBackButton>(AppBackButtonOptions{.fallbackLocation = "/", .label = "Wróć"}));
  }));
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Wróć"));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::text("Wróć")));
  // Neither count has moved since before the push: closing the page was enough, and the pushed
  // button's own fallback was not used.
  EXPECT_EQ(backActions, 1);
  EXPECT_EQ(routed.size(), 1u);
}

// A page pushed on the router closes before the back action or the fallback are tried.
TEST(AppBackButton, ClosesAPagePushedOnTheRouterFirst) {
  std::vector<std::string> routed;
  int pushed = 1;
  int backActions = 0;
  WidgetTester::Options options{.locale = "pl"};
  options.overrides.push_back(appNavigateToLocationProvider.overrideWithValue(
      [&routed](const std::string& location) { routed.push_back(location); }));
  // Plays the router's go-back: it uses up a page and answers true while there is one, then
  // answers false, which lets the button try its next step.
  options.overrides.push_back(appGoBackProvider.overrideWithValue(std::function<bool()>([&pushed] {
    if (pushed == 0) return false;
    --pushed;
    return true;
  })));
  ControlsApp app(std::move(options));
  app.pump([&](BuildContext&) -> WidgetPtr {
    return topLeft(make<AppBackButton>(
        AppBackButtonOptions{.fallbackLocation = "/devices", .onBack = [&backActions] { ++backActions; }}));
  });
  // The first tap takes the pushed count from 1 to 0 and stops there. The second is answered with
  // false and runs the back action, and because that action exists the fallback stays unused.
  app.tester.tap(find::text("Powrót"));
  EXPECT_EQ(pushed, 0);
  EXPECT_EQ(backActions, 0);
  app.tester.tap(find::text("Powrót"));
  EXPECT_EQ(backActions, 1);
  EXPECT_TRUE(routed.empty());
}

TEST(AppScrollableTable, GivesAWideTableItsOwnScrollAreaWithAVisibleBar) {
  // The surface is 400 wide and the table 1200, so the table has to scroll sideways or be
  // squeezed. The widths at the end show that the control keeps to 400 while its child keeps all
  // of its 1200.
  ControlsApp app({.surfaceSize = {400, 300}});
  app.pump([](BuildContext&) -> WidgetPtr {
    return topLeft(
        make<AppScrollableTable>(make<kit::ui::SizedBox>(1200, 100, make<kit::ui::Text>("Tabela"))));
  });
  const auto* bar = app.tester.widget<material::Scrollbar>(find::byType<material::Scrollbar>());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->options.axis, kit::ui::Axis::horizontal);
  // The thumb shows without any scrolling having happened, so it is visible from the start that
  // the table goes on beyond the edge.
  EXPECT_TRUE(bar->options.thumbVisibility);
  EXPECT_TRUE(bar->options.interactive);
  EXPECT_NEAR(app.tester.rectOf(find::byType<AppScrollableTable>()).width(), 400, 0.5);
  EXPECT_NEAR(app.tester.rectOf(find::text("Tabela")).width(), 1200, 0.5);
}

TEST(AppLogo, TheMarkIsAsWideAsItsSizeAndTheNameFollowsInTheColour) {
  ControlsApp app;
  app.pump([](BuildContext&) -> WidgetPtr {
    return topLeft(make<kit::ui::Column>(
        WidgetList{
            kit::ui::keyed<AppLogo>("named", AppLogoOptions{.size = 48}),
            kit::ui::keyed<AppLogo>(
                "mark", AppLogoOptions{.size = 22, .showName = false, .color = kit::ui::Color::white()})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min}));
  });
  kit::ui::Rect mark = app.tester.rectOf(find::byKey("mark"));
  EXPECT_NEAR(mark.width(), 22, 0.01);
  // The height follows from the width: a mark of size 22 is 22 wide and 17.16 high.
  EXPECT_NEAR(mark.height(), 22 * 0.78, 0.01);
  EXPECT_EQ(app.tester.count(find::descendant(find::byKey("mark"), find::icon("settings"))), 3u);
  EXPECT_FALSE(app.tester.exists(find::descendant(find::byKey("mark"), find::text("Talvaris"))));
  ASSERT_TRUE(app.tester.exists(find::descendant(find::byKey("named"), find::text("Talvaris"))));
  // The name starts after the mark and a gap of 0.18 of the size: 48 and 8.64 put it 56.64 from
  // the logo's left edge.
  EXPECT_NEAR(app.tester.rectOf(find::text("Talvaris")).left - app.tester.rectOf(find::byKey("named")).left,
              48 + 0.18 * 48, 0.5);
  std::vector<kit::ui::Element*> gears =
      app.tester.findAll(find::descendant(find::byKey("mark"), find::icon("settings")));
  // An assert, because the list of three opacities below only makes sense with three gears.
  ASSERT_EQ(gears.size(), 3u);
  std::vector<std::uint8_t> alphas;
  for (kit::ui::Element* gear : gears) {
    // The finder matched these elements as icons, so their widgets can be cast without a check.
    const auto& icon = static_cast<const kit::ui::Icon&>(gear->widget());
    // The mask removes the alpha byte and leaves red, green and blue, which must be those of the
    // white passed in. The opacity is collected apart, since it is where the gears differ.
    EXPECT_EQ(icon.options.color->argb & 0x00FFFFFFu, 0x00FFFFFFu);
    alphas.push_back(icon.options.color->alpha());
  }
  // Compared in the order the finder returned the gears. 255 is fully opaque and the others let
  // more of the background through.
  EXPECT_EQ(alphas, (std::vector<std::uint8_t>{255, 224, 184}));
}

// The display-name key is the module key behind a fixed prefix, so devices becomes name.devices,
// the form the name table in ModuleListWorld uses. The item has no preference, which makes it a
// plain row.
OrganizationModuleConfigurationListItem moduleItem(std::string key, std::set<std::string> needs = {},
                                                   std::set<std::string> integrates = {}) {
  return OrganizationModuleConfigurationListItem{.moduleKey = key,
                                                 .displayNameKey = "name." + key,
                                                 .mandatoryDependencies = std::move(needs),
                                                 .optionalIntegrations = std::move(integrates)};
}

// The value and the right to change it are separate, so a test can have a preference that is
// switched on and yet locked.
OrganizationModuleConfigurationListItem preferenceItem(std::string key, bool value, bool changeable) {
  OrganizationModuleConfigurationListItem item = moduleItem(std::move(key));
  item.hasPreference = true;
  item.preferenceValue = value;
  item.canChangePreference = changeable;
  return item;
}

struct ModuleListWorld {
  // Filled through the world's own address, which the options capture, so a world has to be
  // declared before the app that shows its list.
  std::vector<std::pair<std::string, bool>> changes;
  OrganizationModuleConfigurationListOptions options(
      std::vector<OrganizationModuleConfigurationListItem> items, bool editable,
      std::optional<std::string> updating = {}) {
    // The lookup uses at, which throws for an unknown key. A module outside these four would
    // therefore break the test instead of showing up as a raw key.
    const std::map<std::string, std::string> names = {{"name.customers", "Klienci"},
                                                      {"name.devices", "Urządzenia"},
                                                      {"name.locations", "Lokalizacje"},
                                                      {"name.calendar", "Kalendarz"}};
    // The change callback writes down what it was asked and finishes at once, so no write is ever
    // in progress by itself. A test that needs one running passes the module's key as updating.
    return OrganizationModuleConfigurationListOptions{
        .items = std::move(items),
        .displayName = [names](const std::string& key) { return names.at(key); },
        .requiresLabel = "Wymaga",
        .canWorkWithLabel = "Może współpracować",
        .noneText = "brak",
        .statusLabel = [](const auto& item) { return "status " + item.moduleKey; },
        .reasonLabel = [](const auto& item) { return "powód " + item.moduleKey; },
        .preferencesEditable = editable,
        .updatingModuleKey = std::move(updating),
        .onPreferenceChanged = [this](const auto& item, bool value) -> kit::Future<void> {
          changes.emplace_back(item.moduleKey, value);
          return kit::Future<void>::ready();
        }};
  }
  // The list 600 wide in the application's theme.
  void show(ControlsApp& app, OrganizationModuleConfigurationListOptions list) {
    app.pump([list = std::move(list)](BuildContext&) -> WidgetPtr {
      return topLeft(make<kit::ui::SizedBox>(600, -1, make<OrganizationModuleConfigurationList>(list)));
    });
  }
};

TEST(OrganizationModuleConfigurationList, TilesNameTheModulesOfTheListSortedOrNone) {
  ModuleListWorld world;
  ControlsApp app({.surfaceSize = {900, 900}});
  // There are no items for work_orders and billing, so neither is named. Devices requires three
  // modules but lists two, and customers, which requires only billing, shows the none text.
  world.show(app,
             world.options({moduleItem("devices", {"locations", "customers", "work_orders"}, {"calendar"}),
                            moduleItem("customers", {"billing"}), moduleItem("locations", {"customers"}),
                            moduleItem("calendar")},
                           false));
  struct Row {
    const char* key;
    std::vector<std::string> lines;
  };
  for (const Row& row : {
           Row{"devices",
               {"Urządzenia", "status devices", "powód devices", "Wymaga: Klienci, Lokalizacje",
                "Może współpracować: Kalendarz"}},
           Row{"customers",
               {"Klienci", "status customers", "powód customers", "Wymaga: brak",
                "Może współpracować: brak"}},
           Row{"calendar", {"Kalendarz"}},
       }) {
    SCOPED_TRACE(row.key);
    const std::string tileKey = std::string("organization-module-row-") + row.key;
    ASSERT_TRUE(app.tester.exists(find::byKey(tileKey)));
    for (const std::string& line : row.lines) {
      // Searches within one tile, as the same line can occur in several, such as the one that
      // names no modules.
      EXPECT_TRUE(app.tester.exists(find::descendant(find::byKey(tileKey), find::text(line)))) << line;
    }
    kit::ui::Rect tile = app.tester.rectOf(find::byKey(tileKey));
    EXPECT_GE(tile.height(), 88 - 0.5) << "three lines";
    // The title starting at the tile's own left edge shows that the list took away the usual
    // content padding.
    EXPECT_NEAR(app.tester.rectOf(find::descendant(find::byKey(tileKey), find::text(row.lines[0]))).left,
                tile.left, 0.5)
        << "no outer padding";
  }
  EXPECT_FALSE(app.tester.exists(find::byType<material::Switch>())) << "not editable: plain rows";
  EXPECT_LT(app.tester.rectOf(find::byKey("organization-module-row-devices")).top,
            app.tester.rectOf(find::byKey("organization-module-row-customers")).top)
      << "in the items' order";
}

TEST(OrganizationModuleConfigurationList, SwitchesWaitWhileAPreferenceIsWritten) {
  struct Case {
    const char* name;
    std::optional<std::string> updating;
    bool calendarEnabled;
  };
  // In the second case devices is being written while the calendar is the switch to watch. The
  // calendar may be changed as far as its own flag goes, so only the other module's write can lock
  // it.
  for (const Case& c : {Case{"idle", std::nullopt, true}, Case{"one being written", "devices", false}}) {
    SCOPED_TRACE(c.name);
    ModuleListWorld world;
    ControlsApp app({.surfaceSize = {900, 900}});
    world.show(app, world.options({preferenceItem("calendar", false, true),
                                   preferenceItem("devices", true, false), moduleItem("customers")},
                                  true, c.updating));
    EXPECT_TRUE(app.tester.exists(find::semanticsId("settings-module-preference-calendar")));
    // Editing is allowed in this list, and still a module without a preference keeps the plain row
    // and its different key.
    EXPECT_TRUE(app.tester.exists(find::byKey("organization-module-row-customers")));
    EXPECT_EQ(app.tester.isEnabled(find::byKey("settings-module-preference-calendar")), c.calendarEnabled);
    EXPECT_FALSE(app.tester.isEnabled(find::byKey("settings-module-preference-devices")))
        << "its preference may not change now";
    if (c.calendarEnabled) {
      app.tester.tap(find::byKey("settings-module-preference-calendar"));
      app.tester.pump();
      // The calendar started at false, so the tap on its row must ask for true, and only once.
      EXPECT_EQ(world.changes, (std::vector<std::pair<std::string, bool>>{{"calendar", true}}));
    } else {
      // A refused tap is reported by the tester as a failure, which is expected here. The next
      // line adds that nothing was asked to be saved.
      EXPECT_NONFATAL_FAILURE(app.tester.tap(find::byKey("settings-module-preference-calendar")), "");
      EXPECT_TRUE(world.changes.empty());
    }
  }
}

// Knows one made-up format: "LOGO <width> <height>".
class LogoHeaderCodec final : public kit::media::ImageCodec {
 public:
  // sscanf returns how many numbers it read, so anything other than 2 is refused in the way
  // undecodable bytes are. "LOGO 200 100" gives a width of 200 and a height of 100.
  kit::media::ImageInfo readInfo(const std::string& bytes) override {
    int w = 0, h = 0;
    if (std::sscanf(bytes.c_str(), "LOGO %d %d", &w, &h) != 2) throw kit::FormatError("not an image");
    return {w, h, "logo"};
  }
  // An empty image will do, as the test looks at which widgets appear and how large they are, not
  // at pixels.
  kit::media::Image decode(const std::string&, const kit::media::DecodeOptions&) override { return {}; }
  std::string encode(const kit::media::Image&, const kit::media::EncodeOptions&) override { return {}; }
};

TEST(OrganizationLogo, ShowsTheImageScaledToFitElseTheBuildingPlaceholder) {
  struct Case {
    const char* name;
    std::shared_ptr<const std::string> bytes;
    bool image;
  };
  // The rows take three paths: without bytes no image is tried, with broken bytes the image falls
  // back to the building, and with readable ones the image itself shows.
  const std::vector<Case> cases = {
      {"no logo", nullptr, false},
      {"bytes that do not decode", std::make_shared<const std::string>("\x89PNG broken"), false},
      {"a logo", std::make_shared<const std::string>("LOGO 200 100"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scope holds only a pointer to the codec, so it is declared before the app and outlives
    // the widgets that use it.
    LogoHeaderCodec codec;
    ControlsApp app;
    app.pump([&](BuildContext&) -> WidgetPtr {
      return make<kit::ui::ImageCodecScope>(
          &codec, topLeft(kit::ui::keyed<OrganizationLogo>(
                      "logo", OrganizationLogoOptions{
                                  .organizationName = "Serwis Północ", .logoBytes = c.bytes, .size = 52})));
    });
    // The tile stays 52 square in all three cases, even for the logo that is twice as wide as it
    // is high.
    EXPECT_EQ(app.tester.rectOf(find::byKey("logo")).size(), (kit::ui::Size{52, 52}));
    const bool placeholder = app.tester.exists(find::descendant(find::byKey("logo"), find::icon("business")));
    EXPECT_EQ(placeholder, !c.image);
    if (placeholder) {
      // Half of the tile's 52.
      EXPECT_NEAR(app.tester.rectOf(find::icon("business")).width(), 26, 0.5);
    }
    // The image widget is also there for the broken bytes, which shows that the placeholder comes
    // from its fallback and not from the choice made in build.
    EXPECT_EQ(app.tester.exists(find::byType<kit::ui::ImageFromBytes>()), c.bytes != nullptr);
  }
}

// The update notice over a fake web host: the manifest offers 1.2.0, the download is held by the test.
std::string offeredManifest() {
  // The size and the repeated character of the checksum only fill in the fields, since no download
  // in these tests succeeds and neither is compared with a file.
  return R"({"version":"1.2.0","releasedAt":"2026-03-01T10:00:00Z","releaseNotes":"",)"
         R"("downloads":{"windows":"https://host.test/downloads/Talvaris-Setup-1.2.0.exe","android":null},)"
         R"("updates":{"windows":{"version":"1.2.0","buildNumber":7,"sha256":")" +
         std::string(64, 'a') + R"(","sizeBytes":10}}})";
}

// Takes the manifest through the app's own parser, so a button given this update matches the one
// the notice finds by fetching. Both dereferences rely on the manifest parsing and on it holding
// an update for the platform the tests run on.
AppUpdateArtifact offeredUpdate() {
  return *AppReleaseInfo::updateForCurrentPlatform(*AppReleaseManifest::tryParse(
      kit::json::parseStrict(offeredManifest(), "test manifest"), "https://host.test"));
}

struct UpdateNoticeWorld {
  // The manifest is on offer as soon as the world exists. A test that wants another reply sets it
  // for the same path before the app is pumped.
  UpdateNoticeWorld() {
    http->on("GET", "/releases/latest.json",
             kit::http::testing::FakeHttpClient::json(200, offeredManifest()));
  }
  // The fakes are shared with the providers and not handed over, so a test can still ask them
  // about requests, files and started processes afterwards.
  WidgetTester::Options options() {
    WidgetTester::Options o{.locale = "en"};
    o.overrides.push_back(appWebHostProvider.overrideWithValue(std::string("https://host.test")));
    o.overrides.push_back(appReleaseHttpClientProvider.overrideWithValue(http));
    o.overrides.push_back(appUpdateTemporaryStorageProvider.overrideWithValue(storage));
    o.overrides.push_back(appUpdateProcessLauncherProvider.overrideWithValue(processes));
    return o;
  }
  std::shared_ptr<kit::http::testing::FakeHttpClient> http =
      std::make_shared<kit::http::testing::FakeHttpClient>();
  std::shared_ptr<kit::testing::FakeTemporaryStorage> storage =
      std::make_shared<kit::testing::FakeTemporaryStorage>();
  std::shared_ptr<kit::testing::FakeProcessLauncher> processes =
      std::make_shared<kit::testing::FakeProcessLauncher>();
};

TEST(AppUpdateNotice, ShowsOnlyTheScreenWithoutANewerRelease) {
  UpdateNoticeWorld world;
  // Replaces the reply set by the world's constructor, and comes before the pump because showing
  // the notice starts the check.
  world.http->on("GET", "/releases/latest.json", kit::http::testing::FakeHttpClient::json(500, "{}"));
  ControlsApp app(world.options());
  app.pump([](BuildContext&) -> WidgetPtr { return make<AppUpdateNotice>(make<kit::ui::Text>("Ekran")); });
  // A failed check is not announced: the wrapped screen appears as if the notice were not there.
  EXPECT_TRUE(app.tester.exists(find::text("Ekran")));
  EXPECT_FALSE(app.tester.exists(find::semanticsId("app-update-notice")));
}

TEST(AppUpdateNotice, OffersTheUpdateAndEveryButtonWaitsForTheRunningAttempt) {
  UpdateNoticeWorld world;
  // Held before the app exists, so the attempt started below stays in progress until the test
  // completes it.
  kit::Completer<kit::http::Response> download =
      world.http->hold("GET", "/downloads/Talvaris-Setup-1.2.0.exe");
  ControlsApp app(world.options());
  app.pump([](BuildContext&) -> WidgetPtr {
    // The second button stands outside the notice for the same release. It shows that a running
    // attempt is shared by the buttons and not kept by the one that was tapped.
    return make<AppUpdateNotice>(make<kit::ui::Column>(WidgetList{
        make<kit::ui::Text>("Ekran"), kit::ui::keyed<AppUpdateAction>("second", offeredUpdate())}));
  });
  EXPECT_TRUE(app.tester.exists(find::semanticsId("app-update-notice")));
  EXPECT_TRUE(app.tester.exists(find::text("Update 1.2.0 available")));
  EXPECT_EQ(app.tester.count(find::text("Install version 1.2.0")), 2u);
  // The label is on the screen twice by now, so the tap is narrowed to the button inside the
  // notice.
  app.tester.tap(
      find::descendant(find::semanticsId("app-update-notice"), find::text("Install version 1.2.0")));
  app.tester.pump();
  // One tap has changed both labels, and the button that was not touched is disabled as well.
  EXPECT_EQ(app.tester.count(find::text("Downloading update…")), 2u);
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("second")));
  EXPECT_NONFATAL_FAILURE(
      app.tester.tap(find::descendant(find::byKey("second"), find::text("Downloading update…"))), "");
  // Ends the attempt with a missing file, so the failure path is what the rest of the test sees.
  download.complete(kit::http::Response{.status = 404});
  app.tester.pumpAndSettle();
  // A single request means that the refused tap on the second button did not start a download of
  // its own.
  EXPECT_EQ(world.http->requestsTo("GET", "/downloads/Talvaris-Setup-1.2.0.exe").size(), 1u);
  EXPECT_TRUE(
      app.tester.exists(find::text("The update could not be downloaded, verified, or started. Try again.")));
  // After the failure both buttons offer the update again. The two checks that follow make sure
  // that no process was started and no temporary file was left over.
  EXPECT_EQ(app.tester.count(find::text("Install version 1.2.0")), 2u);
  EXPECT_TRUE(world.processes->requests().empty());
  EXPECT_EQ(world.storage->liveCount(), 0u);
}

// The colour the band's animated box paints.
kit::ui::Color bandColor(WidgetTester& tester, const kit::ui::Finder& band) {
  // Asks for the render box because it holds the colour of the current frame, while the widget
  // would only tell where the animation is heading.
  kit::ui::Element* animated =
      tester.element(find::descendant(band, find::byType<material::AnimatedColoredBox>()));
  const auto* box =
      animated ? dynamic_cast<const kit::ui::RenderDecoratedBox*>(animated->findRenderBox()) : nullptr;
  // A missing band, another kind of render box or a box without a colour all give transparent, so
  // the comparisons with the test's colours fail instead of the lookup crashing.
  return box && box->decoration().color ? *box->decoration().color : kit::ui::Color::transparent();
}

TEST(NoticeBands, ColourChangesMoveOver200MillisecondsAndSettle) {
  // The two colours lie far apart, so a value between them cannot be taken for either end. Red
  // runs from 32 to 224 and blue from 96 to 160, and both have their middle at 128.
  const kit::ui::Color before = kit::ui::Color::fromRgb(0x20, 0x40, 0x60);
  const kit::ui::Color after = kit::ui::Color::fromRgb(0xE0, 0xC0, 0xA0);
  struct Case {
    const char* name;
    std::function<WidgetPtr()> band;
    std::function<kit::ui::Finder()> finder;
  };
  // Both bands are held to the same timing. They are given as functions because each screen is
  // described anew, and a finder is asked again after each frame.
  const std::vector<Case> cases = {
      {"read-only notice", [] { return make<ReadOnlyNotice>("Tylko do odczytu"); },
       [] { return find::byType<ReadOnlyNotice>(); }},
      {"update band", [] { return make<AppUpdateNotice>(make<kit::ui::Text>("Ekran")); },
       [] { return find::semanticsId("app-update-notice"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateNoticeWorld world;
    WidgetTester tester(world.options());
    // The band's own theme changes at once, so only the band's animation moves the colour.
    auto screen = [&](kit::ui::Color color) {
      return make<material::MaterialApp>(material::MaterialAppOptions{
          .theme = AppTheme::lightTheme(), .home = [&c, color](BuildContext& context) -> WidgetPtr {
            // Changes a copy of the theme's data and only the one colour the bands paint, so
            // everything else stays the same between the two screens.
            material::ThemeData local = material::Theme::of(context);
            local.colorScheme.secondaryContainer = color;
            return make<material::Theme>(std::move(local), c.band());
          }});
    };
    tester.pumpWidget(screen(before));
    tester.pumpAndSettle();
    // The starting colour has to be reached first, otherwise the movement checked below could be
    // left over from the first showing.
    ASSERT_EQ(bandColor(tester, c.finder()), before);
    tester.pumpWidget(screen(after));
    tester.pump();
    kit::ui::Color first = bandColor(tester, c.finder());
    EXPECT_NE(first, before) << "the first frame already moves";
    EXPECT_NE(first, after);
    // Half of the 200 milliseconds, so red and blue should be near 128. The tolerance of 12 leaves
    // room for the step already made in the first frame.
    tester.pump(std::chrono::milliseconds(100));
    kit::ui::Color halfway = bandColor(tester, c.finder());
    EXPECT_NEAR(halfway.red(), (0x20 + 0xE0) / 2, 12);
    EXPECT_NEAR(halfway.blue(), (0x60 + 0xA0) / 2, 12);
    EXPECT_FALSE(tester.settled());
    // Completes the 200 milliseconds, after which the colour has to be exactly the target and no
    // frame may be pending.
    tester.pump(std::chrono::milliseconds(100));
    EXPECT_EQ(bandColor(tester, c.finder()), after);
    EXPECT_TRUE(tester.settled());
    tester.pumpWidget(screen(before));
    // Needing more than one frame shows that the way back is animated as well and does not jump.
    EXPECT_GT(tester.pumpAndSettle(), 1);
    EXPECT_EQ(bandColor(tester, c.finder()), before);
  }
}

// Blank is blank once trimmed: white space alone is refused, text with white space around it is not.
TEST(RequiredText, RefusesBlankValuesWithTheMessage) {
  const kit::ui::material::Validator validator = requiredText("Pole jest wymagane.");
  // The zero is there because it is a value like any other text, and the padded letter because
  // white space around a text does not make it blank.
  const struct {
    const char* name;
    std::string value;
    bool refused;
  } cases[] = {{"empty", "", true},      {"spaces", "   ", true},  {"tab and newline", "\t\n", true},
               {"a letter", "x", false}, {"padded", " x ", false}, {"a zero", "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(validator(c.value),
              c.refused ? std::optional<std::string>("Pole jest wymagane.") : std::nullopt);
  }
}

}  // namespace
}  // namespace talvaris::shared::controls

namespace talvaris::shared::controls {
namespace {

// A launcher that fails the way a platform without a browser might.
class ThrowingUrlLauncher final : public kit::UrlLauncher {
 public:
  // Keeps the error as an exception pointer, so its type survives until the launch. The tests
  // below depend on that: a StateError counts as an address that was not opened, an ArgumentError
  // as the caller's mistake.
  explicit ThrowingUrlLauncher(std::exception_ptr error) : error_(std::move(error)) {}
  // The failure arrives through the future and is not thrown by the call, so the wrapper under
  // test has to handle it there.
  kit::Future<bool> launch(const std::string&, kit::LaunchTarget) override {
    return kit::Future<bool>::failed(error_);
  }

 private:
  std::exception_ptr error_;
};

TEST(UnopenedAddressNotice, AnAddressNoBrowserOpenedShowsWithACopyButtonAboveTheScreen) {
  struct Case {
    const char* name;
    std::shared_ptr<kit::UrlLauncher> platform;
    bool shown;
  };
  auto accepting = std::make_shared<kit::testing::FakeUrlLauncher>();
  auto refusing = std::make_shared<kit::testing::FakeUrlLauncher>();
  refusing->setAccepts(false);
  // A refusal and a failure of the platform come to the same: the caller gets false and the
  // address is shown. Only an address that was opened leaves the screen as it was.
  const Case cases[] = {
      {"opened", accepting, false},
      {"no browser", refusing, true},
      {"the platform failed",
       std::make_shared<ThrowingUrlLauncher>(std::make_exception_ptr(kit::StateError("x"))), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clipboard = std::make_shared<kit::testing::FakeClipboard>();
    std::shared_ptr<kit::UrlLauncher> platform = c.platform;
    WidgetTester::Options options{.locale = "en"};
    // Wraps the case's platform in the reporting launcher through the provider's own ref, so the
    // path from a failed launch to the dialog is the real one. Overriding with the bare platform
    // would leave out what is being tested.
    options.overrides.push_back(appUrlLauncherProvider.overrideWith(
        [platform](kit::Ref& ref) { return reportingUrlLauncher(platform, ref); }));
    options.overrides.push_back(
        appClipboardProvider.overrideWithValue(std::static_pointer_cast<kit::Clipboard>(clipboard)));
    ControlsApp app(std::move(options));
    app.pump([](BuildContext&) -> WidgetPtr { return make<AppUpdateNotice>(make<kit::ui::Text>("Ekran")); });
    // Read from the app's container, so it is the same wrapped launcher the widgets are connected
    // to.
    std::shared_ptr<kit::UrlLauncher> launcher = app.tester.container().read(appUrlLauncherProvider);
    kit::Future<bool> launched =
        launcher->launch("https://pay.example.test/checkout/42", kit::LaunchTarget::newWindow);
    app.tester.pumpAndSettle();
    // An assert, because the value may only be read once the future is done.
    ASSERT_TRUE(launched.isReady());
    EXPECT_EQ(launched.value(), !c.shown);
    EXPECT_EQ(app.tester.exists(find::semanticsId("unopened-address-dialog")), c.shown);
    if (!c.shown) continue;
    EXPECT_TRUE(app.tester.exists(find::text("https://pay.example.test/checkout/42")));
    // Takes the sentence from the text table, so the test checks that it is shown and not how it
    // is worded.
    EXPECT_TRUE(
        app.tester.exists(find::text(std::string(SharedControlsTexts("en").text("unopenedAddressBody")))));
    ASSERT_TRUE(app.tester.tap(find::byKey("unopened-address-copy")));
    app.tester.pumpAndSettle();
    // The clipboard holds the address alone, without the sentence shown around it.
    EXPECT_EQ(clipboard->text(), std::optional<std::string>("https://pay.example.test/checkout/42"));
    ASSERT_TRUE(app.tester.tap(find::byKey("unopened-address-close")));
    app.tester.pumpAndSettle();
    // Closing removes the dialog and leaves the screen under it in place.
    EXPECT_FALSE(app.tester.exists(find::semanticsId("unopened-address-dialog")));
    EXPECT_TRUE(app.tester.exists(find::text("Ekran")));
  }
}

TEST(UnopenedAddressNotice, AnAddressThatIsNoAddressIsTheCallersFaultAndShowsNothing) {
  // An ArgumentError says that the address itself was unacceptable, unlike the StateError used
  // above. Showing it to the user for copying would be of no help.
  auto platform = std::make_shared<ThrowingUrlLauncher>(std::make_exception_ptr(kit::ArgumentError("file:")));
  // No widget tester runs here, so the test brings its own event loop and drives it by hand until
  // the launch has been dealt with.
  kit::ManualEventLoop loop;
  std::vector<std::string> told;
  // Made directly with a callback in place of the dialog, so an address reported by mistake would
  // end up in the list.
  ReportingUrlLauncher launcher(platform, [&told](const std::string& url) { told.push_back(url); });
  kit::Future<bool> launched = launcher.launch("file:///etc/passwd", kit::LaunchTarget::newWindow);
  loop.runUntilIdle();
  ASSERT_TRUE(launched.isReady());
  // The error is passed on to the caller and not turned into false, and the list checked next must
  // stay empty.
  EXPECT_TRUE(launched.hasError());
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace talvaris::shared::controls
