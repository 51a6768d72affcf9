// The settings screens' confirmed scope.
#include "src/modules/platform_admin/ui/settings_scope.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/text.h"
#include "src/app/platform_surface_selection.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {

// Captures who operates the settings screens and under which conditions, and tells later whether
// that still holds. watchSettingsScope() makes the scope during a build, the gate hands it on
// together with a key made from it, and callbacks ask holds() afterwards. The gate state has a
// second path, a listener on the platform context that locks it through
// confirmsSettingsScopeLoss(). The key joins its values with "|" and takes the store by its
// address, so a replaced store changes the key even if nothing else moved.
std::string SettingsScope::key() const {
  return operatorScope.identity.value() + "|" + std::to_string(operatorScope.authEpoch) + "|" +
         std::to_string(operatorScope.revision) + "|" + std::to_string(snapshot.epoch) + "|" +
         std::to_string(reinterpret_cast<std::uintptr_t>(store.get()));
}

// Reads without subscribing, so it suits callbacks and code after an await. The store is compared
// by pointer; the scope's own shared_ptr keeps the captured store alive, so a new one cannot
// appear at the same address.
bool SettingsScope::holds(kit::ui::WidgetRef& ref) const {
  return sessionEpochIsCurrent(ref, operatorScope.authEpoch) &&
         ref.read(activeOrganizationContextSnapshotProvider) == snapshot &&
         ref.read(platformSettingsStoreProvider) == store && operatorScope.isCurrent(ref);
}

std::optional<SettingsScope> watchSettingsScope(kit::ui::WidgetRef& ref) {
  // The watches come before the early return, so a gate that got no scope is built again when one
  // of these values changes.
  ref.watch(platformContextResolutionStateProvider);
  ref.watch(sessionAuthEpochProvider);
  ref.watch(platformSurfaceSelectionProvider);
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  std::shared_ptr<PlatformSettingsStore> store = ref.watch(platformSettingsStoreProvider);
  std::optional<OperatorCapture> captured = captureOperator(ref);
  if (!captured) return std::nullopt;
  return SettingsScope{
      .operatorScope = std::move(*captured), .snapshot = snapshot, .store = std::move(store)};
}

bool confirmsSettingsScopeLoss(const ResolvedPlatformContextState& state, const ProfileId& captured) {
  if (std::holds_alternative<PlatformContextSignedOut>(state)) return true;
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  if (resolved == nullptr) return false;
  const PlatformIdentity& identity = resolved->context.identity();
  return !identity.systemRoleKeys.contains("platform_owner") || identity.id != captured;
}

namespace {

class SettingsScopeGateState final : public kit::ui::ConsumerState<SettingsScopeGate> {
 public:
  void initState() override {
    ref().listenManual(platformContextResolutionStateProvider,
                       [this](const ResolvedPlatformContextState& now) {
                         // seen_ is tested before it is dereferenced below, and a context change
                         // before an operator was seen locks nothing.
                         if (!mounted() || locked_ || !seen_) return;
                         if (confirmsSettingsScopeLoss(now, *seen_)) setState([this] { locked_ = true; });
                       });
  }

  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override {
    if (locked_) {
      return framed(kit::ui::make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("settings-scope-lost"),
          std::string(WorkspaceTexts::of(context).text("adminOrgAccessUnconfirmed")))));
    }
    std::optional<SettingsScope> scope = watchSettingsScope(ref());
    if (!scope) return framed(operatorAccessUnavailable(context));
    // Kept from the first scope on: a later profile must be compared with the first one, not
    // replace it.
    if (!seen_) seen_ = scope->operatorScope.identity;
    return widget().options.build(*scope, kit::ui::Key(scope->key() + widget().options.keySuffix));
  }

 private:
  kit::ui::WidgetPtr framed(kit::ui::WidgetPtr text) {
    return widget().options.frame ? widget().options.frame(std::move(text)) : std::move(text);
  }

  std::optional<ProfileId> seen_;
  bool locked_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> SettingsScopeGate::createState() const {
  return std::make_unique<SettingsScopeGateState>();
}

kit::Future<std::optional<bool>> showSettingsDialog(kit::ui::BuildContext& context,
                                                    const SettingsScope& scope, kit::ui::WidgetPtr dialog,
                                                    std::function<bool()> alsoHolds) {
  return showOperatorDialog(context, scope.operatorScope, std::move(dialog),
                            [scope, alsoHolds = std::move(alsoHolds)](kit::ui::WidgetRef& ref) {
                              // holds() only reads, so these two are watched here to have the
                              // condition evaluated again when they change. The scope is captured
                              // by value because the dialog outlives this call.
                              ref.watch(activeOrganizationContextSnapshotProvider);
                              ref.watch(platformSettingsStoreProvider);
                              return scope.holds(ref) && (!alsoHolds || alsoHolds());
                            });
}

}  // namespace talvaris::platform_admin
