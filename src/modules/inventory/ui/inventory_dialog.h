// The inventory's dialogs open under the shared dialog context guard: a dialog opened for one
// organization context (snapshot) hides and closes, answering nothing, as soon as the context changes.
// Also the flows its screens share around them: a form's save, a row's delete, the form's two actions.
//
//   showDialog<PartCreationSource>(context, [dialog = inventoryGuardedDialog(context,
//   make<PartSourceDialog>())]
//                                  (BuildContext&) { return dialog; });
//   kit::spawn(runInventoryDelete(this, {"blockedKey", "titleKey", "promptKey"}, part.name, isUsed,
//   remove));
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/widget.h"

namespace kit::ui {
class StateBase;
}  // namespace kit::ui

namespace talvaris::shared::dialogs {
struct AppConfirmDialogOptions;
}  // namespace talvaris::shared::dialogs

namespace talvaris::inventory {

// `dialog` under a guard bound to the context snapshot current in `opener`'s provider scope.
kit::ui::WidgetPtr inventoryGuardedDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr dialog);

// Asks `prompt` under that guard: true only when confirmed in the context it was asked in.
kit::Future<bool> confirmInventoryDelete(kit::ui::BuildContext& opener,
                                         shared::dialogs::AppConfirmDialogOptions prompt);

// Shows `form` under that guard, not closed by a tap beside it; done when it closes.
kit::Future<void> showInventoryFormDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr form);

// The context of `state` while its element is in the tree; null for none or an unmounted one.
kit::ui::BuildContext* liveContextOf(kit::ui::StateBase* state);

// A form's actions: a ghost `cancelLabel` and `saveLabel` with the save icon, each disabled while its
// callback is empty; semantics ids "<prefix>-cancel" and "<prefix>-save".
std::vector<kit::ui::WidgetPtr> inventoryFormActions(std::string cancelLabel, std::function<void()> onCancel,
                                                     std::string saveLabel, std::function<void()> onSave,
                                                     const std::string& prefix);

// The text of a failed save in the form's context.
using InventoryFailureText = std::function<std::string(kit::ui::BuildContext&, const std::exception_ptr&)>;

// Runs `save` for the form whose state is `form`. While the form is still shown: a success pops its
// route, a failure shows its text (default: the failure's own sentence) in a snack bar and then runs
// `failed`, e.g. to enable the form again. A form gone meanwhile is left alone.
kit::Future<void> runInventoryFormSave(kit::ui::StateBase& form, std::function<kit::Future<void>()> save,
                                       std::function<void()> failed, InventoryFailureText failureText);
kit::Future<void> runInventoryFormSave(kit::ui::StateBase& form, std::function<kit::Future<void>()> save,
                                       std::function<void()> failed);

// How one list deletes its items: the texts, the check that keeps an item and the removal, by item id.
template <class Id>
struct InventoryDeletion {
  std::string blockedKey;  // the snack bar's text when the check keeps the item
  std::string titleKey;    // the question's title
  std::string promptKey;   // its text, with the item's name as {name}
  std::function<kit::Future<bool>(const Id& id)> blocked;
  std::function<kit::Future<void>(const Id& id)> remove;
};

// One item's deletion: the texts, and the check and removal bound to the item.
struct InventoryItemDeletion {
  std::string blockedKey;
  std::string titleKey;
  std::string promptKey;
  std::function<kit::Future<bool>()> blocked;
  std::function<kit::Future<void>()> remove;
};

// For the screen whose state is `screen`: asks `blocked` first; when not, asks the question under the
// guard and removes the item only when it was confirmed in the same context. A failure of either call
// shows its text in a snack bar while the screen is shown; nothing is asked once the screen is gone
// (or for none).
kit::Future<void> runInventoryDelete(kit::ui::StateBase* screen, InventoryItemDeletion deletion,
                                     std::string name);
template <class Id>
kit::Future<void> runInventoryDelete(kit::ui::StateBase* screen, InventoryDeletion<Id> deletion, Id id,
                                     std::string name) {
  return runInventoryDelete(
      screen,
      InventoryItemDeletion{.blockedKey = std::move(deletion.blockedKey),
                            .titleKey = std::move(deletion.titleKey),
                            .promptKey = std::move(deletion.promptKey),
                            .blocked = [blocked = deletion.blocked, id] { return blocked(id); },
                            .remove = [remove = deletion.remove, id] { return remove(id); }},
      std::move(name));
}

}  // namespace talvaris::inventory
