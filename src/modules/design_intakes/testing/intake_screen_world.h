// The intake screens' world: the operator's screen world with a scripted intake store, and the active
// organization context set by role.
//
//   IntakeScreenWorld world;
//   world.actAs("member", "o1");
//   world.show(make<OrganizationIndividualOfferRequest>());
#pragma once

#include <memory>
#include <string>

#include "kit/ui/editable_text.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"
#include "src/modules/design_intakes/testing/scripted_intake_store.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/platform/membership_role.h"

namespace talvaris::design_intakes::testing {

struct IntakeStoreHolder {
  std::shared_ptr<ScriptedIntakeStore> store = std::make_shared<ScriptedIntakeStore>();
  std::vector<kit::Override> overrides() const {
    return {
        systemDesignIntakeStoreProvider.overrideWithValue(std::shared_ptr<SystemDesignIntakeStore>(store))};
  }
};

struct IntakeScreenWorld : IntakeStoreHolder, platform_admin::testing::PlatformAdminScreenWorld {
  explicit IntakeScreenWorld(std::string locale = "pl")
      : platform_admin::testing::PlatformAdminScreenWorld(std::move(locale), {1600, 1000}, overrides()) {}

  // The operator p1 acting in `organization` with `role`.
  void actAs(const std::string& role, const std::string& organization) {
    PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "p1@example.com", {"platform_owner"}};
    const OrganizationId id = OrganizationId::require(organization);
    PlatformContext context(identity, {{id, membershipRoleFromWire(role).value(), true, std::nullopt}}, id);
    container.read(resolution.notifier())
        ->setState(PlatformContextResolved{context, organizationAvailabilityFor(context)});
    settle();
  }
  void newSession() {
    container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
    settle();
  }
  // The text typed into the field under `key`.
  std::string fieldText(const std::string& key) {
    const auto* editable = tester->widget<kit::ui::EditableText>(kit::ui::find::descendant(
        kit::ui::find::byKey(kit::ui::Key(key)), kit::ui::find::byType<kit::ui::EditableText>()));
    return editable ? editable->controller->text() : "<no field>";
  }
  std::string textOf(const std::string& key) {
    return tester->textOf(kit::ui::find::byKey(kit::ui::Key(key)));
  }
};

}  // namespace talvaris::design_intakes::testing
