// The numbering dialog over EntityNumberingSave.
#include "src/modules/organization_settings/ui/entity_numbering_dialog.h"

#include <any>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/session_state_providers.h"
#include "src/numbering/entity_numbering_save.h"
#include "src/numbering/texts/numbering_strings.h"
#include "src/platform/request_ids.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;

namespace {

// Edits a numbering policy and saves it through one EntityNumberingSave, which lives as long as
// the dialog and holds the progress of the save. build() asks that object whether fields are
// enabled, whether a save is running, which error to show and how to label the save button, so a
// change in it becomes visible only after setState(). save() starts the call, redraws, waits, and
// then either closes the dialog with true or redraws with the outcome. Before and after the wait
// it checks that the dialog is still mounted and its scope still current.
class EntityNumberingDialogState final : public kit::ui::ConsumerState<EntityNumberingDialog> {
 public:
  void initState() override {
    automatic_ = widget().policy.automatic;
    prefix_ = std::make_shared<kit::ui::TextEditingController>(widget().policy.prefix);
    // Receives a function that makes request ids, not a finished id, so the save object decides
    // when a new one is needed.
    saving_ = EntityNumberingSave::create(widget().policy, [] { return newOperationRequestId(); });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const NumberingStrings strings = NumberingStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // Fields follow fieldsEnabled(), while the buttons and leaving the dialog follow busy(). The
    // two need not agree: fields may be locked while the save button can be pressed.
    const bool enabled = saving_->fieldsEnabled();
    WidgetList column{
        make<kit::ui::Text>(std::string(strings.hint()),
                            kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}),
        kit::ui::SizedBox::ofHeight(12),
        kit::ui::keyed<material::SwitchListTile>(
            kit::ui::Key("numbering-automatic"), std::string(strings.automatic()),
            material::SwitchOptions{.value = automatic_,
                                    .onChanged = enabled ? std::function<void(bool)>([this](bool on) {
                                      setState([this, on] { automatic_ = on; });
                                    })
                                                         : std::function<void(bool)>()})};
    // Switching to manual numbering removes the field but not its text, which stays in prefix_ and
    // is back when the switch is turned on again.
    if (automatic_) {
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(kit::ui::keyed<material::TextField>(
          kit::ui::Key("numbering-prefix"),
          material::TextFieldOptions{.controller = prefix_,
                                     .decoration = {.labelText = std::string(strings.prefix())},
                                     .enabled = enabled,
                                     .maxLength = 24}));
    }
    if (saving_->errorKey()) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("numbering-error"),
                                                     std::string(strings.text(*saving_->errorKey()))));
    }
    const bool busy = saving_->busy();
    // Cancel pops an empty value, which the caller receives as no result, in contrast to the true
    // of a successful save. Both handlers are empty while a save runs.
    WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("numbering-cancel"), std::string(strings.cancel()),
            material::ButtonOptions{
                .onPressed = busy ? std::function<void()>()
                                  : [this] { material::Navigator::of(this->context()).pop(std::any()); }}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("numbering-save"), std::string(strings.text(saving_->primaryKey())),
            material::ButtonOptions{
                .onPressed = busy ? std::function<void()>() : [this] { kit::spawn(save()); },
                .loading = busy})};
    // Blocks leaving by back navigation during a save, which the disabled cancel button alone
    // would not cover.
    return make<material::PopScope>(
        make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = std::string(strings.title()),
            .content = make<kit::ui::Column>(
                std::move(column),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            .actions = std::move(actions),
            .icon = "format_list_numbered",
            .maxWidth = 400}),
        material::PopScope::Options{.canPop = !busy});
  }

 private:
  // mounted() is tested first, so ref() is not used on a dialog that has left the tree. The scope
  // compared is the one the dialog was opened with.
  bool isCurrent() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  kit::Future<void> save() {
    // Keeps this State alive across the wait, so its members stay valid even if the dialog is
    // closed meanwhile; whether it is still shown is a separate question for isCurrent().
    auto self = retain();
    // The fingerprint is required because the organization id is read from it below; without one
    // nothing is sent.
    if (!isCurrent() || saving_->busy() || !widget().scope.snapshot.fingerprint) co_return;
    auto saving = saving_;
    std::shared_ptr<EntityNumberingStore> store = ref().read(entityNumberingStoreProvider);
    const OrganizationId organizationId = widget().scope.snapshot.fingerprint->organizationId;
    // Lets the save ask whether its result is still wanted. The weak pointer avoids keeping the
    // State alive through the callback, and it is tested before isCurrent() touches this.
    std::function<bool()> current = [this, weak = std::weak_ptr<kit::ui::StateBase>(self)] {
      return !weak.expired() && isCurrent();
    };
    // Started without waiting, so that the redraw on the next line can show the busy state;
    // awaiting here directly would delay that redraw until the save was over. The prefix is passed
    // in manual mode too.
    kit::Future<bool> saved = saving->save(store, organizationId, automatic_, prefix_->text(), current);
    setState();  // busy now shows
    const bool ok = co_await saved;
    // The dialog may have been closed during the wait, and a pop would then act on whatever route
    // is on top.
    if (!isCurrent()) co_return;
    if (ok) {
      // Done before the pop, while the dialog's ref is still usable, so that watchers read the new
      // policy. The popped value must hold a bool to match showDialog<bool>.
      ref().container().invalidate(entityNumberingProvider);
      material::Navigator::of(context()).pop(std::any(true));
      co_return;
    }
    // Shows the error and the button label the save object now reports, with the typed values kept
    // for another try.
    setState();
  }

  bool automatic_ = true;
  // Both pointers are null until initState() has run.
  std::shared_ptr<kit::ui::TextEditingController> prefix_;
  std::shared_ptr<EntityNumberingSave> saving_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> EntityNumberingDialog::createState() const {
  return std::make_unique<EntityNumberingDialogState>();
}

kit::Future<std::optional<bool>> showEntityNumberingDialog(kit::ui::BuildContext& context, ScopeRecord scope,
                                                           std::string entityType,
                                                           EntityNumberingPolicy policy) {
  material::DialogOptions options;
  options.barrierDismissible = false;
  options.settings.name = "entity-numbering";
  // The builder captures its values by copy because it may run after this function has returned.
  return material::showDialog<bool>(
      context,
      [scope, entityType, policy](kit::ui::BuildContext&) -> WidgetPtr {
        // The guard and the dialog receive the same scope. The guard closes the dialog with an
        // empty result once the watched scope differs, while the dialog's own check covers the
        // steps after a wait.
        return make<shared::dialogs::DialogContextGuard>(
            kit::ui::keyed<EntityNumberingDialog>(kit::ui::Key("entity-numbering-dialog"), scope, entityType,
                                                  policy),
            shared::dialogs::DialogContextGuardOptions{
                .contextMatches = [scope](kit::ui::WidgetRef& ref) { return watchScopeRecord(ref) == scope; },
                .closeResult = std::any()});
      },
      std::move(options));
}

}  // namespace talvaris::organization_settings
