// The inventory dialogs' context guard and the flows around them.
#include "src/modules/inventory/ui/inventory_dialog.h"

#include <any>

#include "kit/ui/consumer.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/state.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::inventory {

namespace material = kit::ui::material;
namespace controls = shared::controls;

namespace {

// Looks up the messenger through `context`, so callers pass a context that liveContextOf has just
// returned and that no await has separated from this call.
void showFailure(kit::ui::BuildContext& context, std::string text) {
  material::ScaffoldMessenger::of(context).showSnackBar({.content = std::move(text)});
}

}  // namespace

kit::ui::WidgetPtr inventoryGuardedDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr dialog) {
  // Read once, when the dialog is built, and copied into both callbacks below. They compare later
  // snapshots with this value, so reading it again at a later point would let the dialog follow
  // the new context instead of closing.
  const ActiveOrganizationContextSnapshot opened =
      kit::ui::providerContainerOf(opener).read(activeOrganizationContextSnapshotProvider);
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      std::move(dialog), shared::dialogs::DialogContextGuardOptions{
                             .contextMatches =
                                 [opened](kit::ui::WidgetRef& ref) {
                                   // watch() subscribes the guard, so a new snapshot makes it
                                   // evaluate this match again; a plain read would leave the old
                                   // answer standing.
                                   return ref.watch(activeOrganizationContextSnapshotProvider) == opened;
                                 },
                             .listenForMismatch =
                                 [opened](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                                   ref.listen(
                                       activeOrganizationContextSnapshotProvider,
                                       [opened, mismatch](const ActiveOrganizationContextSnapshot& next) {
                                         // A new snapshot that equals the opened one is no
                                         // mismatch, so a refresh of the same context leaves the
                                         // dialog open.
                                         if (!(next == opened)) mismatch();
                                       });
                                 },
                             .closeResult = std::any()});
}

kit::Future<bool> confirmInventoryDelete(kit::ui::BuildContext& opener,
                                         shared::dialogs::AppConfirmDialogOptions prompt) {
  // The guard is made before the route opens and the builder returns this same widget at each
  // call. Making it inside the builder would bind it to whatever context is current at a later
  // rebuild.
  kit::ui::WidgetPtr question =
      inventoryGuardedDialog(opener, kit::ui::make<shared::dialogs::AppConfirmDialog>(std::move(prompt)));
  kit::Future<std::optional<bool>> shown =
      kit::ui::material::showDialog<bool>(opener, [question](kit::ui::BuildContext&) { return question; });
  const std::optional<bool> answer = co_await shown;
  // An empty optional compares unequal to true, so a question closed without an answer counts as
  // declined, just like an explicit false.
  co_return answer == true;
}

kit::Future<void> showInventoryFormDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr form) {
  kit::ui::WidgetPtr dialog = inventoryGuardedDialog(opener, std::move(form));
  material::Route::Builder builder = [dialog](kit::ui::BuildContext&) { return dialog; };
  // The route's bool is discarded: the caller learns that the form has closed, not whether it
  // saved.
  material::DialogOptions options{.barrierDismissible = false};
  (void)co_await material::showDialog<bool>(opener, std::move(builder), std::move(options));
}

// The pointer holds only until the next suspension, because the element may leave the tree
// meanwhile. The flows below therefore call this again after an await instead of keeping the
// earlier result.
kit::ui::BuildContext* liveContextOf(kit::ui::StateBase* state) {
  return state != nullptr && state->mounted() ? &state->context() : nullptr;
}

std::vector<kit::ui::WidgetPtr> inventoryFormActions(std::string cancelLabel, std::function<void()> onCancel,
                                                     std::string saveLabel, std::function<void()> onSave,
                                                     const std::string& prefix) {
  return {kit::ui::make<controls::AppButton>(
              std::move(cancelLabel), controls::AppButtonOptions{.onPressed = std::move(onCancel),
                                                                 .variant = controls::AppButtonVariant::ghost,
                                                                 .semanticsIdentifier = prefix + "-cancel"}),
          kit::ui::make<controls::AppButton>(
              std::move(saveLabel),
              controls::AppButtonOptions{
                  .onPressed = std::move(onSave), .icon = "save", .semanticsIdentifier = prefix + "-save"})};
}

kit::Future<void> runInventoryFormSave(kit::ui::StateBase& form, std::function<kit::Future<void>()> save,
                                       std::function<void()> failed) {
  // The empty function selects the default sentence in the other overload, which tests it before
  // calling it.
  return runInventoryFormSave(form, std::move(save), std::move(failed), InventoryFailureText());
}

kit::Future<void> runInventoryFormSave(kit::ui::StateBase& form, std::function<kit::Future<void>()> save,
                                       std::function<void()> failed, InventoryFailureText failureText) {
  // Taken before the first await. The form can be closed and its state freed while `save` runs, so
  // `form` itself is not used after this line.
  const std::weak_ptr<kit::ui::StateBase> shown = form.retain();
  std::exception_ptr failure;
  try {
    co_await save();
  } catch (...) {
    // Stored rather than handled here, so that success and failure both pass the same check below
    // that the form is still shown.
    failure = std::current_exception();
  }
  // Null in either case: the state has been freed and the weak pointer is empty, or something
  // still holds it but it is no longer mounted.
  kit::ui::BuildContext* context = liveContextOf(shown.lock().get());
  // Stopping here matters for a success too: pop() closes the navigator's top route, which would
  // be another one once the form has gone.
  if (context == nullptr) co_return;
  if (!failure) {
    material::Navigator::of(*context).pop();
    co_return;
  }
  showFailure(*context, failureText ? failureText(*context, failure)
                                    : std::string(InventoryTexts::of(*context).failure(failure)));
  // May be empty, and calling an empty std::function throws.
  if (failed) failed();
}

kit::Future<void> runInventoryDelete(kit::ui::StateBase* screen, InventoryItemDeletion deletion,
                                     std::string name) {
  // Covers a null `screen` as well, so it has to come before retain() dereferences the pointer.
  if (liveContextOf(screen) == nullptr) co_return;
  const std::weak_ptr<kit::ui::StateBase> shown = screen->retain();
  std::exception_ptr failure;
  try {
    // True means the item must stay. The check is awaited before anything is shown, so a blocked
    // item never brings up the question.
    const bool kept = co_await deletion.blocked();
    kit::ui::BuildContext* context = liveContextOf(shown.lock().get());
    if (context == nullptr) co_return;
    const InventoryTexts strings = InventoryTexts::of(*context);
    if (kept) {
      showFailure(*context, std::string(strings.text(deletion.blockedKey)));
      co_return;
    }
    shared::dialogs::AppConfirmDialogOptions prompt{
        .title = std::string(strings.text(deletion.titleKey)),
        .message = fillPlaceholder(strings.text(deletion.promptKey), "name", name)};
    // A context change closes the question unanswered: nothing of the old context is deleted.
    kit::Future<bool> asked = confirmInventoryDelete(*context, std::move(prompt));
    // A refusal, a dismissal and a context change all arrive here as false and end the flow
    // without a message.
    if (!co_await asked) co_return;
    co_await deletion.remove();
  } catch (...) {
    // Reached by a failure of the check, of the question or of the removal; all three end in the
    // same text below.
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // Looked up again because the screen may have gone while the removal ran. Then the failure has
  // nowhere to be shown and is dropped.
  if (kit::ui::BuildContext* context = liveContextOf(shown.lock().get())) {
    showFailure(*context, std::string(InventoryTexts::of(*context).failure(failure)));
  }
}

}  // namespace talvaris::inventory
