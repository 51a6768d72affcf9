// The world of the workspace's widget tests: the organization-context test world (a settable active
// context, the fake backend answering module configurations and capabilities, a small composition) under a
// headless widget tester whose loop runs everything.
//
//   WorkspaceTestWorld world;
//   world.configure("org-1", {world.module("customers", {"commercially_entitled"})});
//   world.show(make<TalvarisModuleRouteGate>(ModuleKey("customers"), page));
//   world.act(testOrganization("org-1"), "owner");
#pragma once
#include <memory>

#include "kit/router/router.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/app_theme.h"
#include "src/organizations/talvaris_module_access.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/organization_context_test_world.h"
#include "src/workspace/app_router.h"

namespace talvaris::testing {

class WorkspaceTestWorld : public OrganizationContextTestWorld {
 public:
  explicit WorkspaceTestWorld(std::vector<kit::Override> extra = {}, kit::ui::Size surface = {1280, 720},
                              std::string locale = "pl")
      : OrganizationContextTestWorld(withModuleAccess(std::move(extra))),
        tester(std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
            .surfaceSize = surface,
            .locale = std::move(locale),
            .wrap = [this](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
              return kit::ui::make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
            }})) {}
  ~WorkspaceTestWorld() override { tester.reset(); }

  // Mounts `page` as the home of an application frame and settles.
  void show(kit::ui::WidgetPtr page) {
    tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(), .home = [page](kit::ui::BuildContext&) { return page; }}));
    settle();
  }
  // The person acts in `organization` with `role`.
  void act(const OrganizationId& organization, const std::string& role, bool platformOwner = false) {
    setContext(context(organization, role, true, platformOwner));
    settle();
  }
  void settle() {
    tester->loop().runUntilIdle();
    tester->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester->exists(kit::ui::find::text(text)); }
  bool has(const std::string& key) { return tester->exists(kit::ui::find::byKey(key)); }

  std::unique_ptr<kit::ui::WidgetTester> tester;

 private:
  static std::vector<kit::Override> withModuleAccess(std::vector<kit::Override> extra) {
    extra.push_back(currentTalvarisModuleAccessOverride());
    extra.push_back(appNavigateToLocationProvider.overrideWith([](kit::Ref& ref) {
      std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
      return std::function<void(const std::string&)>([router](const std::string& to) { router->go(to); });
    }));
    extra.push_back(appGoBackProvider.overrideWith([](kit::Ref& ref) {
      std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
      return std::function<bool()>([router] {
        if (!router->canPop()) return false;
        router->pop();
        return true;
      });
    }));
    return extra;
  }
};

}  // namespace talvaris::testing
