// The platform administration's screen world: PlatformAdminWorld's container under a headless widget
// tester (Polish by default), with helpers to show a screen and find what it shows.
//
//   PlatformAdminScreenWorld world;
//   world.show(make<OrganizationsTab>());
//   world.tap("platform-organization-add");
#pragma once

#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/app_theme.h"
#include "src/modules/platform_admin/testing/platform_admin_world.h"

namespace talvaris::platform_admin::testing {

struct PlatformAdminScreenWorld : PlatformAdminWorld {
  explicit PlatformAdminScreenWorld(std::string locale = "pl", kit::ui::Size surface = {1600, 1000},
                                    std::vector<kit::Override> extra = {})
      : PlatformAdminWorld(std::move(extra)),
        surfaceHeight(surface.height),
        tester(std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
            .surfaceSize = surface,
            .locale = std::move(locale),
            .wrap = [this](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
              return kit::ui::make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
            }})) {}
  ~PlatformAdminScreenWorld() override { tester.reset(); }

  // Shows `screen` as a page's body (in a scroll view unless it scrolls itself) and settles.
  void show(kit::ui::WidgetPtr screen, bool asPage = false) {
    tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(),
        .home = [screen, asPage](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          if (asPage) return screen;
          return kit::ui::make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
              .body = kit::ui::make<kit::ui::SingleChildScrollView>(screen)});
        }}));
    settle();
  }
  void settle() {
    loop.runUntilIdle();
    tester->loop().runUntilIdle();
    tester->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester->exists(kit::ui::find::text(text)); }
  bool showsPart(const std::string& text) { return tester->exists(kit::ui::find::textContaining(text)); }
  bool has(const std::string& key) { return tester->exists(kit::ui::find::byKey(kit::ui::Key(key))); }
  // Brings a control below the fold into view first, as a person scrolls to it.
  bool tap(const std::string& key) {
    const kit::ui::Finder target = kit::ui::find::byKey(kit::ui::Key(key));
    if (tester->exists(target) && tester->rectOf(target).bottom > surfaceHeight)
      tester->scrollUntilVisible(target);
    const bool tapped = tester->tap(target);
    settle();
    return tapped;
  }
  bool tapText(const std::string& text) {
    const bool tapped = tester->tap(kit::ui::find::text(text));
    settle();
    return tapped;
  }
  bool type(const std::string& semanticsId, const std::string& text) {
    const bool typed = tester->enterText(kit::ui::find::semanticsId(semanticsId), text);
    settle();
    return typed;
  }

  double surfaceHeight;
  std::unique_ptr<kit::ui::WidgetTester> tester;
};

}  // namespace talvaris::platform_admin::testing
