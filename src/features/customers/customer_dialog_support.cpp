// The customer card dialogs' shared pieces.
#include "src/features/customers/customer_dialog_support.h"

#include "kit/intl/date_format.h"
#include "kit/time/date_time.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/ui_root.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris {

namespace material = kit::ui::material;

kit::ui::WidgetPtr customerCardDialogGuard(kit::ui::WidgetPtr child,
                                           ActiveOrganizationContextSnapshot snapshot, int authEpoch) {
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      std::move(child), shared::dialogs::DialogContextGuardOptions{
                            .contextMatches =
                                [snapshot, authEpoch](kit::ui::WidgetRef& ref) {
                                  return ref.watch(activeOrganizationContextSnapshotProvider) == snapshot &&
                                         ref.watch(sessionAuthEpochProvider) == authEpoch;
                                },
                            .closeResult = false});
}

void popOwnRouteAfterFrame(kit::ui::BuildContext& context, bool result, std::shared_ptr<bool> alive) {
  // Looked up now, while the context is known to be usable. The weak pointer keeps the pending
  // callback from holding a closed route in memory.
  std::weak_ptr<material::Route> weak = material::routeOf(context);
  kit::ui::frameSchedulerOf(context).addPostFrameCallback([weak, alive, result](kit::Duration) {
    // `alive` is dereferenced unchecked, so callers must pass a non-null pointer.
    if (!*alive) return;
    material::RoutePtr route = weak.lock();
    // The route may have closed or been covered by another one before the frame ended. Popping
    // then would close the wrong route.
    if (!route || !route->isActive() || !route->isCurrent()) return;
    material::NavigatorState* navigator = route->navigator();
    if (navigator != nullptr && navigator->canPop()) navigator->pop(result);
  });
}

std::string customerCardTime(const kit::DateTime& time, const std::string& language) {
  return kit::intl::formatDateTime(time.toLocal(), "yMMMdHm", language);
}

const kit::Provider<bool>::Family<std::string> customerPersonCanProvider =
    kit::Provider<bool>::family<std::string>([](kit::Ref& ref, const std::string& key) {
      // rfind with position 0 tests for a prefix. "read:customers.view" asks for reading
      // "customers.view", as substr(5) drops the five characters of "read:"; a key without the
      // prefix goes on unchanged with forRead false.
      const bool forRead = key.rfind("read:", 0) == 0;
      return watchCurrentPersonCanPerform(ref, forRead ? key.substr(5) : key, forRead);
    }).named("customerPersonCanProvider");

bool customerViewRightLost(const kit::AsyncValue<std::set<std::string>>& keys) {
  // Keys still loading prove nothing, so the dialog stays open meanwhile.
  if (keys.isLoading()) return false;
  if (keys.hasError()) {
    try {
      // Rethrown to tell a denial from other failures. Any other error falls through, and a value
      // still held beside it decides.
      std::rethrow_exception(keys.error());
    } catch (const OrganizationMemberCapabilitiesDeniedException&) {
      return true;
    } catch (...) {
    }
  }
  const std::set<std::string>* value = keys.valueOrNull();
  // No value at all counts as not lost; only a known set without the key does.
  return value != nullptr && !value->count("customers.view");
}

}  // namespace talvaris
