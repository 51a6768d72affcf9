// The confirmed scope of the platform settings screens: the operator's capture (who, session, acting
// context) with the active-organization snapshot and the settings store instance it was built under. A
// result that arrives after an await is applied only while the scope holds; a screen locks itself for good
// once the platform context confirms that this operator's scope is gone.
//
//   std::optional<SettingsScope> scope = watchSettingsScope(ref);     // in build: none for a non-operator
//   make<Body>(*scope) keyed by scope->key();                          // any change: a fresh state
//   if (!scope.holds(ref())) co_return;                                // after each await
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/key.h"
#include "src/legal/platform_settings_store.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris::platform_admin {

struct SettingsScope {
  OperatorCapture operatorScope;
  ActiveOrganizationContextSnapshot snapshot;
  std::shared_ptr<PlatformSettingsStore> store;

  // One text of the five values: a screen state keyed by it starts afresh when any of them changes.
  std::string key() const;
  // The session epoch, the snapshot, the acting-context revision and the store are the captured ones, and
  // the same operator is resolved.
  bool holds(kit::ui::WidgetRef& ref) const;
};

// Watches the platform context, the session epoch, the snapshot, the surface selection and the store, and
// reads the acting-context revision; none unless a "platform_owner" is resolved.
std::optional<SettingsScope> watchSettingsScope(kit::ui::WidgetRef& ref);

// Whether a new platform context state confirms that `captured`'s scope is gone: signed out, or resolved
// for another profile or without "platform_owner". Loading and failure confirm nothing.
bool confirmsSettingsScopeLoss(const ResolvedPlatformContextState& state, const ProfileId& captured);

// The gate of a settings screen: "Brak dostępu" unless a "platform_owner" is resolved; otherwise `build`
// of the scope and the key to give its widget (the scope's and `keySuffix`), so that any change of the five
// values starts a fresh state. Once the platform context confirms that the operator first seen here lost the
// scope, the gate shows only "adminOrgAccessUnconfirmed" for the rest of its life, also when the context
// resolves back. `frame` (when given) wraps either text, e.g. in a page.
struct SettingsScopeGateOptions {
  std::function<kit::ui::WidgetPtr(const SettingsScope&, kit::ui::Key)> build;
  std::string keySuffix{};
  std::function<kit::ui::WidgetPtr(kit::ui::WidgetPtr)> frame{};
};

class SettingsScopeGate final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit SettingsScopeGate(SettingsScopeGateOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SettingsScopeGateOptions options;
};

// showOperatorDialog over the whole scope, and `alsoHolds` (when given).
kit::Future<std::optional<bool>> showSettingsDialog(kit::ui::BuildContext& context,
                                                    const SettingsScope& scope, kit::ui::WidgetPtr dialog,
                                                    std::function<bool()> alsoHolds = {});

}  // namespace talvaris::platform_admin
