// The inventory dialogs' context guard.
#include "src/features/inventory/inventory_dialog.h"

#include <any>

#include "kit/ui/consumer.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::inventory {

kit::ui::WidgetPtr inventoryGuardedDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr dialog) {
  const ActiveOrganizationContextSnapshot opened =
      kit::ui::providerContainerOf(opener).read(activeOrganizationContextSnapshotProvider);
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      std::move(dialog), shared::dialogs::DialogContextGuardOptions{
                             .contextMatches =
                                 [opened](kit::ui::WidgetRef& ref) {
                                   return ref.watch(activeOrganizationContextSnapshotProvider) == opened;
                                 },
                             .listenForMismatch =
                                 [opened](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                                   ref.listen(
                                       activeOrganizationContextSnapshotProvider,
                                       [opened, mismatch](const ActiveOrganizationContextSnapshot& next) {
                                         if (!(next == opened)) mismatch();
                                       });
                                 },
                             .closeResult = std::any()});
}

}  // namespace talvaris::inventory
