// The inventory dialogs' context guard.
#include "src/features/inventory/inventory_dialog.h"

#include <any>

#include "kit/ui/consumer.h"
#include "kit/ui/material/dialogs.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::inventory {

// Binds a dialog to the organization context it was opened in. The snapshot taken at opening is
// compared with the live one in two ways, by a watched check and by a listener that reports a
// mismatch. The delete question runs under the same guard, and its answer is reduced to a bool.
kit::ui::WidgetPtr inventoryGuardedDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr dialog) {
  // Read once and copied into both closures, so the comparison value stays fixed while the
  // provider moves on.
  const ActiveOrganizationContextSnapshot opened =
      kit::ui::providerContainerOf(opener).read(activeOrganizationContextSnapshotProvider);
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      std::move(dialog), shared::dialogs::DialogContextGuardOptions{
                             .contextMatches =
                                 [opened](kit::ui::WidgetRef& ref) {
                                   // Watching, not reading, makes the check run again when the
                                   // snapshot changes.
                                   return ref.watch(activeOrganizationContextSnapshotProvider) == opened;
                                 },
                             .listenForMismatch =
                                 [opened](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                                   ref.listen(
                                       activeOrganizationContextSnapshotProvider,
                                       [opened, mismatch](const ActiveOrganizationContextSnapshot& next) {
                                         // A notification carrying an equal snapshot is not a
                                         // mismatch and leaves the dialog open.
                                         if (!(next == opened)) mismatch();
                                       });
                                 },
                             .closeResult = std::any()});
}

kit::Future<bool> confirmInventoryDelete(kit::ui::BuildContext& opener,
                                         shared::dialogs::AppConfirmDialogOptions prompt) {
  // Built before the dialog is shown, so the guard holds the context of the request even if the
  // builder runs later or again.
  kit::ui::WidgetPtr question =
      inventoryGuardedDialog(opener, kit::ui::make<shared::dialogs::AppConfirmDialog>(std::move(prompt)));
  kit::Future<std::optional<bool>> shown =
      kit::ui::material::showDialog<bool>(opener, [question](kit::ui::BuildContext&) { return question; });
  const std::optional<bool> answer = co_await shown;
  // An empty optional is not equal to true, so a dialog closed without an answer confirms nothing.
  co_return answer == true;
}

}  // namespace talvaris::inventory
