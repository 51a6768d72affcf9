// What the screenshot tests share: the folder they write into (build/<preset>/src/screenshots/), the
// signed-in person the pictures show, a fixture with the suite's QApplication, the host window and the
// app under the light or the dark theme.
//
//   class PageScreenshots : public testing::ScreenshotTest {};
//   testing::ScreenshotHost app("page", {1400, 760}, sources.overrides());
//   BuildContext* home = nullptr;
//   app.setRootWidget(testing::themedApp(dark, [] { return make<Page>(); }, &home));
//   app.show();
//   kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); });
//   Picture picture = testing::grabSettled(app, {find::text("x")}, {.before = 300ms}, home, openDialog);
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/media_query.h"
#include "kit/ui/pointer_event.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/test_ids.h"

#ifndef TALVARIS_SCREENSHOT_DIR
#define TALVARIS_SCREENSHOT_DIR "screenshots"
#endif

namespace talvaris::testing {

// `name` in the screenshot folder, which is made when missing.
inline std::string screenshotPath(const std::string& name) {
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  return std::string(TALVARIS_SCREENSHOT_DIR) + "/" + name;
}

// Anna Kowalczyk, owner of `organization`, acting in it.
inline PlatformContext screenshotContext(const OrganizationId& organization = testOrganization("org-1")) {
  PlatformIdentity identity{testProfile("p1"), "Anna", "Kowalczyk", "anna@serwis-termo.pl", {}};
  return PlatformContext(identity, {{organization, MembershipRole::owner, true, std::nullopt}}, organization);
}

class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::qt::testing::ensureGuiApplication(); }
  static std::string path(const std::string& name) { return screenshotPath(name); }
};

// The host window of a screenshot at the screen's origin, over the suite's QApplication.
class ScreenshotHost : public kit::qt::QtHostApplication {
 public:
  ScreenshotHost(std::string title, kit::ui::Size size, std::vector<kit::Override> overrides = {})
      : QtHostApplication(argc_, argv_,
                          kit::qt::HostWindowOptions{.title = std::move(title),
                                                     .logicalSize = size,
                                                     .logicalPosition = kit::ui::Offset{0, 0},
                                                     .overrides = std::move(overrides)}) {}

  // The home page's context, once showAndGrab has shown one.
  kit::ui::BuildContext* home = nullptr;

 private:
  static inline int argc_ = 1;
  static inline char name_[] = "talvaris-screenshot";
  static inline char* argv_[] = {name_, nullptr};
};

// `body` as the home page of the app under its light or dark theme in `language`; `home`, when given,
// is set to the home page's context (for dialogs opened over it).
inline kit::ui::WidgetPtr themedApp(bool dark, std::function<kit::ui::WidgetPtr()> body,
                                    kit::ui::BuildContext** home = nullptr, std::string language = "pl") {
  const kit::ui::material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
  return kit::ui::make<kit::ui::LocaleScope>(
      std::move(language),
      kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
          .theme = theme,
          .darkTheme = theme,
          .home = [home, body = std::move(body)](kit::ui::BuildContext& c) -> kit::ui::WidgetPtr {
            if (home != nullptr) *home = &c;
            return body();
          }}));
}

// `screen` on a scaffold as the home page of the app under its light theme in `language`, shown until its
// first frame is painted (a test failure when none is) and then for `settle`.
inline void showOnScaffold(ScreenshotHost& app, std::function<kit::ui::WidgetPtr()> screen,
                           kit::ui::BuildContext** home, std::string language,
                           std::chrono::milliseconds settle = std::chrono::milliseconds(400)) {
  app.setRootWidget(themedApp(
      false,
      [screen = std::move(screen)] {
        return kit::ui::make<kit::ui::material::Scaffold>(
            kit::ui::material::ScaffoldOptions{.body = screen()});
      },
      home, std::move(language)));
  app.show();
  EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  kit::qt::testing::runFor(settle);
}

// Calls what a tap on the control of `key` in the shown window calls: a chip's selection or a button's
// press. False when no such control is there or it is disabled.
inline bool pressControl(ScreenshotHost& app, const std::string& key) {
  for (kit::ui::Element* element :
       kit::ui::find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    if (const auto* chip = dynamic_cast<const kit::ui::material::ChipWidget*>(&element->widget())) {
      if (!chip->options.onSelected) return false;
      chip->options.onSelected(true);
      return true;
    }
    if (const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&element->widget())) {
      if (!button->options.onPressed) return false;
      button->options.onPressed();
      return true;
    }
  }
  return false;
}

// Sets the text of the field of `key` in the shown window, as typing it would. False when there is none.
inline bool typeInto(ScreenshotHost& app, const std::string& key, const std::string& text) {
  for (kit::ui::Element* element :
       kit::ui::find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    if (const auto* field = dynamic_cast<const kit::ui::material::TextField*>(&element->widget())) {
      if (!field->options.controller) return false;
      field->options.controller->setText(text);
      return true;
    }
  }
  return false;
}

// How long a shown window runs before `open` and after it, for frames and animations.
struct Settle {
  std::chrono::milliseconds before{0};
  std::chrono::milliseconds after{600};
};

// The shown window grabbed after `settle`, with `open(*home, args...)` run between (a dialog opened
// over the home page) when both are given, and `shows` looked for in the painted tree.
template <class Open, class... Args>
kit::qt::testing::Picture grabSettled(kit::qt::QtHostApplication& app,
                                      const std::vector<kit::ui::Finder>& shows, Settle settle,
                                      kit::ui::BuildContext* home, const Open& open, Args&&... args) {
  if (settle.before.count() > 0) kit::qt::testing::runFor(settle.before);
  if (open && home != nullptr) open(*home, std::forward<Args>(args)...);
  kit::qt::testing::runFor(settle.after);
  return kit::qt::testing::grabPicture(app, shows);
}

// `body` as the home page of the app under its light theme in `language`, shown until its first frame is
// painted (a test failure when none is) and grabbed after `settle`, with `open(*home, scope())` run between
// when `open` is given (a dialog opened over the home page, with the scope the page reads).
template <class Open, class Scope>
kit::qt::testing::Picture showAndGrab(ScreenshotHost& app, std::function<kit::ui::WidgetPtr()> body,
                                      std::string language, const std::vector<kit::ui::Finder>& shows,
                                      const Open& open, const Scope& scope,
                                      Settle settle = {.before = std::chrono::milliseconds(400)}) {
  app.setRootWidget(themedApp(false, std::move(body), &app.home, std::move(language)));
  app.show();
  EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  kit::qt::testing::runFor(settle.before);
  if (open && app.home != nullptr) open(*app.home, scope());
  kit::qt::testing::runFor(settle.after);
  return kit::qt::testing::grabPicture(app, shows);
}

// A press and release at the centre of the first laid-out match of `finder` on the shown surface, then
// `settle` for the frames and animations it starts; false when nothing matches.
inline bool tapOnScreen(kit::qt::QtHostApplication& app, const kit::ui::Finder& finder,
                        std::chrono::milliseconds settle = std::chrono::milliseconds(500)) {
  kit::ui::Element* root = app.root().rootElement();
  if (root == nullptr) return false;
  for (kit::ui::Element* found : finder.evaluate(*root)) {
    kit::ui::RenderBox* box = found->findRenderBox();
    if (box == nullptr || !box->hasSize()) continue;
    const kit::ui::Offset centre = box->globalRect().center();
    app.root().dispatchPointer(
        kit::ui::PointerEvent{.kind = kit::ui::PointerEventKind::down, .position = centre});
    app.root().dispatchPointer(
        kit::ui::PointerEvent{.kind = kit::ui::PointerEventKind::up, .position = centre, .buttons = 0});
    kit::qt::testing::runFor(settle);
    return true;
  }
  return false;
}

}  // namespace talvaris::testing
