// The file budget dialog over OrganizationFileBudgetEditing.
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"

#include <any>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/file_budget/organization_file_budget_editing.h"
#include "src/organizations/file_budget/texts/organization_file_budget_strings.h"
#include "src/platform/request_ids.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;

namespace {

// Lets a platform administrator read and change one organization's file budget in a dialog, and
// guards the way there. Control runs from configureFileBudgetAsOperator through the second factor
// to showOrganizationFileBudgetEditor, which builds the widget whose state is this class. The
// state keeps no budget of its own: load() and save() start work on an
// OrganizationFileBudgetEditing, and build() draws whatever that object reports. The organization
// snapshot and session epoch taken at the start are compared again after each wait, so an answer
// that arrives under another context is dropped.
class OrganizationFileBudgetEditorState final : public kit::ui::ConsumerState<OrganizationFileBudgetEditor> {
 public:
  void initState() override {
    // Both values stay fixed for the life of the state. isCurrent() and the listeners below
    // compare against them, so they must be taken before anything else starts.
    snapshot_ = ref().read(activeOrganizationContextSnapshotProvider);
    epoch_ = ref().read(sessionAuthEpochProvider);
    // Both callbacks dereference editing_, which is assigned further down, so nothing between here
    // and that assignment may trigger a notification.
    ref().listenManual(activeOrganizationContextSnapshotProvider,
                       [this](const ActiveOrganizationContextSnapshot& next) {
                         if (next != snapshot_) editing_->dropPendingWrite();
                       });
    ref().listenManual(sessionAuthEpochProvider, [this](const int& next) {
      if (next != epoch_) editing_->dropPendingWrite();
    });
    std::shared_ptr<OrganizationFileBudgetStore> store;
    try {
      store = ref().read(organizationFileBudgetStoreProvider);
    } catch (...) {
      store.reset();
    }
    // The editing object gets the state only through a weak reference. Its currency check tests
    // that reference first, so after dispose() it answers false without touching the state.
    editing_ = OrganizationFileBudgetEditing::create(
        store ? store : std::make_shared<UnboundFileBudgetStore>(), widget().organizationId,
        [alive = alive_.get()] { return alive && alive.get()->isCurrent(); },
        [] { return newOperationRequestId(); });
    kit::spawn(load());
  }

  void dispose() override {
    // Invalidated before the base class is disposed: a running load() or save() holds its own
    // pointer to the editing object, which may still ask whether the state is current.
    alive_.invalidate();
    ConsumerState::dispose();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationFileBudgetStrings strings = OrganizationFileBudgetStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const bool busy = editing_->busy();
    const bool fieldsEnabled = editing_->fieldsEnabled();
    WidgetList column{make<kit::ui::Text>(std::string(strings.budgetHint()),
                                          kit::ui::TextOptions{.style = theme.textTheme.bodyMedium})};
    // Until a budget has been read there is no usage line, only the hint and the fields.
    if (const auto& budget = editing_->budget()) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("file-budget-usage"), strings.usage(budget->retainedBytes, budget->limitBytes)));
    }
    if (busy) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("file-budget-busy")));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(16));
    // The controllers belong to the state, not to the widget built here, so typed text survives
    // the rebuilds that setState() causes.
    column.push_back(kit::ui::keyed<material::TextField>(
        kit::ui::Key("file-budget-limit"),
        material::TextFieldOptions{.controller = limit_,
                                   .decoration = {.labelText = std::string(strings.budgetMegabytes())},
                                   .keyboardType = kit::ui::TextInputType::decimal,
                                   .enabled = fieldsEnabled}));
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    column.push_back(kit::ui::keyed<material::TextField>(
        kit::ui::Key("file-budget-reason"),
        material::TextFieldOptions{.controller = reason_,
                                   .decoration = {.labelText = std::string(strings.budgetReason())},
                                   .keyboardType = kit::ui::TextInputType::multiline,
                                   .enabled = fieldsEnabled,
                                   .maxLines = 4,
                                   .minLines = 2,
                                   .maxLength = 1000}));
    if (const auto& key = editing_->errorKey()) {
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("file-budget-error"),
                                                     std::string(strings.text(*key)),
                                                     kit::ui::TextOptions{.style = error}));
    }
    // Retry repeats the reading only and is offered while there is no budget and nothing is
    // running. A failed save keeps its budget and is repeated through the primary button, whose
    // label follows primaryKey().
    if (!editing_->budget() && !busy) {
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key("file-budget-retry"), std::string(strings.retry()),
                                   material::ButtonOptions{.onPressed = [this] { kit::spawn(load()); }}),
                               kit::ui::Alignment::centerLeft()));
    }
    // An empty std::function as onPressed disables a button. Cancel is disabled while work is
    // running, and otherwise pops an empty result, which showOrganizationFileBudgetEditor turns
    // into false.
    WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("file-budget-cancel"), std::string(strings.cancel()),
            material::ButtonOptions{
                .onPressed = busy ? std::function<void()>()
                                  : [this] { material::Navigator::of(this->context()).pop(std::any()); }}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("file-budget-save"), std::string(strings.text(editing_->primaryKey())),
            material::ButtonOptions{.onPressed = editing_->primaryEnabled()
                                                     ? std::function<void()>([this] { kit::spawn(save()); })
                                                     : std::function<void()>()})};
    // Going back is blocked under the same condition that disables Cancel, so the user cannot
    // leave while a load or save is running.
    return make<material::PopScope>(
        make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = std::string(strings.budgetTitle()),
            .content = make<kit::ui::SizedBox>(
                460, -1,
                make<kit::ui::Column>(
                    std::move(column),
                    kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                         .mainAxisSize = kit::ui::MainAxisSize::min})),
            .actions = std::move(actions),
            .icon = "cloud",
            .maxWidth = 520}),
        material::PopScope::Options{.canPop = !busy});
  }

 private:
  // Stands in for a store that is not bound: every call fails as unconfirmed.
  class UnboundFileBudgetStore final : public OrganizationFileBudgetStore {
   public:
    // The failure travels in the returned future rather than as a direct throw, so the caller
    // meets it where it awaits, as with a store that works asynchronously.
    kit::Future<OrganizationFileBudget> getBudgetAdmin(OrganizationId) override {
      return kit::Future<OrganizationFileBudget>::failed(
          std::make_exception_ptr(OrganizationFileBudgetFailure("unconfirmed")));
    }
    kit::Future<OrganizationFileBudget> setBudgetAdmin(OrganizationFileBudgetWrite) override {
      return kit::Future<OrganizationFileBudget>::failed(
          std::make_exception_ptr(OrganizationFileBudgetFailure("unconfirmed")));
    }
  };

  // mounted() is tested first, so ref() is used only while the state is in the tree.
  bool isCurrent() {
    return mounted() && ref().read(activeOrganizationContextSnapshotProvider) == snapshot_ &&
           sessionEpochIsCurrent(ref(), epoch_);
  }

  kit::Future<void> load() {
    // retain() keeps this state alive across the wait, and the local copy does the same for the
    // editing object, even if the dialog closes meanwhile.
    auto self = retain();
    auto editing = editing_;
    // Starting and awaiting are separate steps so that setState() in between can draw the progress
    // bar and the disabled fields. Awaiting directly would leave the old picture until the answer
    // came.
    kit::Future<void> loading = editing->load();
    if (mounted()) setState();
    co_await loading;
    if (!isCurrent()) co_return;
    // Replaces whatever the limit field held. The field is in megabytes while the budget is in
    // bytes: a limitBytes of 250000000 corresponds to 250 MB.
    limit_->setText(editing->limitFieldText());
    setState();
  }

  kit::Future<void> save() {
    auto self = retain();
    auto editing = editing_;
    // The texts go over as typed; this class neither parses nor checks them, so a rejected entry
    // comes back as false with errorKey() set for build() to show.
    kit::Future<bool> saving = editing->save(limit_->text(), reason_->text());
    setState();
    const bool saved = co_await saving;
    // Under a changed context nothing is popped here, even after a successful save; closing is
    // then the job of the guard around the dialog.
    if (!isCurrent()) co_return;
    if (saved) {
      // The one place that closes the dialog with true. Every other way out ends as false for the
      // caller.
      material::Navigator::of(context()).pop(std::any(true));
      co_return;
    }
    // Not saved: the dialog stays open with both texts kept, and the redraw brings in the error
    // and the current label of the primary button.
    setState();
  }

  ActiveOrganizationContextSnapshot snapshot_;
  int epoch_ = 0;
  // Shared because load() and save() keep a copy across their waits, which may outlast this state.
  std::shared_ptr<OrganizationFileBudgetEditing> editing_;
  std::shared_ptr<kit::ui::TextEditingController> limit_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> reason_ =
      std::make_shared<kit::ui::TextEditingController>();
  kit::WeakFactory<OrganizationFileBudgetEditorState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationFileBudgetEditor::createState() const {
  return std::make_unique<OrganizationFileBudgetEditorState>();
}

kit::Future<bool> showOrganizationFileBudgetEditor(kit::ui::BuildContext& context,
                                                   OrganizationId organizationId) {
  kit::ProviderContainer& container = kit::ui::providerContainerOf(context);
  // The tracker is held by pointer across the wait, so the final check needs neither the context
  // nor the container once the dialog has closed.
  auto tracker = container.read(activeOrganizationContextSnapshotProvider.notifier());
  const ActiveOrganizationContextSnapshot opened = tracker->capture();
  const int epoch = container.read(sessionAuthEpochProvider);
  material::DialogOptions options;
  options.barrierDismissible = false;
  options.settings.name = "organization-file-budget";
  kit::Future<std::optional<bool>> closed = material::showDialog<bool>(
      context,
      [organizationId, opened, epoch](kit::ui::BuildContext&) -> WidgetPtr {
        // Both values are watched, not just read, so a change while the dialog is open makes the
        // guard evaluate again. It then closes with an empty result, which counts as not saved.
        return make<shared::dialogs::DialogContextGuard>(
            kit::ui::keyed<OrganizationFileBudgetEditor>(kit::ui::Key("organization-file-budget-dialog"),
                                                         organizationId),
            shared::dialogs::DialogContextGuardOptions{
                .contextMatches =
                    [opened, epoch](kit::ui::WidgetRef& ref) {
                      return ref.watch(activeOrganizationContextSnapshotProvider) == opened &&
                             watchSessionEpochIs(ref, epoch);
                    },
                .closeResult = std::any()});
      },
      std::move(options));
  const std::optional<bool> answer = co_await closed;
  // No answer compares unequal to true and gives false. A context change after the pop also gives
  // false, so false does not prove that nothing was stored.
  co_return answer == true && tracker->isCurrent(opened);
}

std::optional<ProfileId> loadedPlatformOwner(
    const kit::AsyncValue<std::optional<PlatformIdentity>>& identity) {
  // A reload that still carries the earlier identity counts as none, because loading is tested
  // before the value is looked at.
  if (identity.isLoading() || identity.hasError()) return std::nullopt;
  const std::optional<PlatformIdentity>* value = identity.valueOrNull();
  // Two kinds of absence are told apart before the roles are read: no value at all (null pointer)
  // and a loaded value that says there is no identity (empty optional).
  if (value == nullptr || !value->has_value() || !(*value)->systemRoleKeys.contains("platform_owner"))
    return std::nullopt;
  return (*value)->id;
}

kit::Future<bool> configureFileBudgetAsOperator(kit::ui::BuildContext& context, ProfileId operatorId,
                                                OrganizationId organizationId) {
  kit::ProviderContainer& container = kit::ui::providerContainerOf(context);
  auto tracker = container.read(activeOrganizationContextSnapshotProvider.notifier());
  const ActiveOrganizationContextSnapshot opened = tracker->capture();
  const int epoch = container.read(sessionAuthEpochProvider);
  // The captured locals live in the coroutine frame, so the check can be repeated after each wait.
  // Comparing with operatorId also rejects a different platform owner who signed in meanwhile.
  auto current = [&] {
    return loadedPlatformOwner(container.read(currentPlatformIdentityProvider)) == operatorId &&
           context.mounted() && tracker->isCurrent(opened) && sessionEpochIsCurrent(container, epoch);
  };
  const OrganizationFileBudgetStepUp stepUp = container.read(organizationFileBudgetStepUpProvider);
  // An empty function counts as not verified, so a missing second factor refuses rather than lets
  // through.
  const bool verified = stepUp ? co_await stepUp(context) : false;
  if (!verified || !context.mounted() || !current()) co_return false;
  const bool saved = co_await showOrganizationFileBudgetEditor(context, std::move(organizationId));
  // The editor's answer covers only the organization context. The operator's role, the session
  // epoch and the mounted context are checked once more here.
  co_return saved&& current();
}

// The empty function is the mark for "not offered". Callers must test it before use, since calling
// an empty std::function throws.
const kit::Provider<OrganizationFileBudgetConfigure> organizationFileBudgetConfigureProvider([](kit::Ref&) {
  return OrganizationFileBudgetConfigure();
});

// Unlike the provider above, this default can be called and answers false at once.
const kit::Provider<OrganizationFileBudgetStepUp> organizationFileBudgetStepUpProvider =
    kit::Provider<OrganizationFileBudgetStepUp>([](kit::Ref&) -> OrganizationFileBudgetStepUp {
      return [](kit::ui::BuildContext&) { return kit::Future<bool>::ready(false); };
    }).named("organizationFileBudgetStepUpProvider");

}  // namespace talvaris::organization_settings
