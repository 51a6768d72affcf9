// The work item dialog.
#include "src/modules/projects/ui/project_work_edit_dialog.h"

#include <any>
#include <charconv>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/ui/project_date_field.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_mutation_dialog.h"
#include "src/modules/projects/ui/project_stage_picker.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Builds the form for one work item, checks it and turns it into the command that stores it.
// showProjectWorkEditDialog fills one WorkForm, which the callbacks of the mutation dialog share:
// WorkItemFields edits it, validate checks the mounted fields, and prepare reads it through
// projectWorkPayload into a command for sendWorkCommand. The list order is parsed both by its
// field's validator and by the payload, so a text hidden in the collapsed group is still checked:
// " 42 " gives 42, while "4a" and an empty text give none.
std::optional<std::int64_t> listOrderOf(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  std::int64_t value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [at, error] = std::from_chars(trimmed.data(), end, value);
  if (trimmed.empty() || error != std::errc() || at != end || value < -kWorkSortOrderLimit ||
      value > kWorkSortOrderLimit)
    return std::nullopt;
  return value;
}

// The dialog's values, shared by its fields (which edit them) and its prepare (which reads them).
struct WorkForm {
  // The form is held by shared_ptr because the dialog's callbacks and the field widgets use it at
  // once. It outlives rebuilds of the fields, so typed text survives them.
  std::shared_ptr<material::FormController> form = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> title = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> order = std::make_shared<kit::ui::TextEditingController>();
  std::optional<kit::Date> due;
  ProjectTaskStatus status = ProjectTaskStatus::todo;
  std::optional<ProjectStageRef> stage;
};

// Takes both arguments by value: a coroutine keeps its parameters in its own frame, while a
// reference could dangle across the await. The item is boxed in std::any, which
// showProjectWorkEditDialog opens again.
kit::Future<std::any> sendWorkCommand(std::shared_ptr<ProjectWorkStore> store, ProjectWorkCommand command) {
  ProjectWorkItem saved = co_await store->command(std::move(command));
  co_return std::any(std::move(saved));
}

// What the dialog's builder hands to the fields. The form is shared, the options are a copy, and
// changed reports an edit to the dialog. enabled is the dialog's decision; it is false, for
// instance, while an unconfirmed save waits to be sent again.
struct WorkFieldsProps {
  std::shared_ptr<WorkForm> form;
  ProjectWorkEditDialogOptions options;
  bool enabled = false;
  std::function<void()> changed;
};

class WorkItemFields final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkItemFields(WorkFieldsProps props) : props(std::move(props)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkFieldsProps props;
};

class WorkItemFieldsState final : public kit::ui::ConsumerState<WorkItemFields> {
 public:
  // Tells whether an answer may still be written into the form. An opener that gave no isCurrent
  // counts as current, but the scope record must match in either case.
  bool current() {
    const ProjectWorkEditDialogOptions& o = widget().props.options;
    return mounted() && (!o.isCurrent || o.isCurrent()) && scopeRecordIsCurrent(ref(), o.scope);
  }
  void dispose() override {
    // Goes first, so a stage picker that asks isCurrent from here on gets false without touching
    // this state.
    alive_.invalidate();
    // The nested pickers go with the dialog.
    if (auto route = dateRoute_.lock(); route && route->isActive()) removeRouteAfterFrame(context(), route);
    if (auto route = stageRoute_->lock(); route && route->isActive()) removeRouteAfterFrame(context(), route);
  }

  // Lets the user pick the due date. retain() keeps this state alive across the await. Whether it
  // may still be used is checked before the picker opens and again after it closes, since the
  // dialog can go or the scope change meanwhile.
  kit::Future<void> chooseDue() {
    auto self = retain();
    if (!widget().props.enabled || !current()) co_return;
    WorkForm& form = *widget().props.form;
    material::RoutePtr route;
    kit::Future<std::optional<kit::Date>> picking =
        showProjectDatePicker(context(), form.due, todayOf(ref()), &route);
    // Stored before the await, so dispose can close a picker that is still open. The member is
    // weak and does not keep the route alive.
    dateRoute_ = route;
    std::optional<kit::Date> picked = co_await picking;
    // A cancelled picker leaves the date as it was; removing the date is the clear action of the
    // date field.
    if (!picked || !mounted() || !current()) co_return;
    setState([&] { widget().props.form->due = *picked; });
    widget().props.changed();
  }

  // Works like chooseDue, except that the picker's route arrives through the ownRoute callback and
  // not through an out parameter.
  kit::Future<void> chooseStage() {
    auto self = retain();
    if (!widget().props.enabled || !current()) co_return;
    const ProjectWorkEditDialogOptions& o = widget().props.options;
    // The shared holder lets the callback record the route without touching this state, and lets
    // dispose find it whenever it was filled.
    auto routes = std::make_shared<std::weak_ptr<material::Route>>();
    auto owner = o.ownRoute;
    // alive is tested before current(), so the picker may ask even after this state is gone: the
    // weak reference is then null and this is not used.
    ProjectStagePickerOptions picker{.isCurrent = [this, alive = alive_.get()] { return alive && current(); },
                                     .scope = o.scope,
                                     .projectId = o.projectId,
                                     .ownRoute =
                                         [routes, owner](kit::ui::BuildContext& c) {
                                           *routes = material::routeOf(c);
                                           if (owner) owner(c);
                                         }};
    kit::Future<std::optional<ProjectStagePick>> picking =
        showProjectStagePicker(context(), std::move(picker));
    stageRoute_ = routes;
    std::optional<ProjectStagePick> pick = co_await picking;
    if (!pick || !mounted() || !current()) co_return;
    // A pick without a stage is an answer too and takes the task out of its stage; only a missing
    // pick means cancelled.
    setState([&] { widget().props.form->stage = pick->stage; });
    widget().props.changed();
  }

  // Text fields write into their controllers and only report the edit. The status, stage and due
  // date are plain members of the form, so their callbacks need setState to show the new value.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkFieldsProps& p = widget().props;
    WorkForm& form = *p.form;
    const bool enabled = p.enabled;
    const auto t = [&context](std::string_view key) { return projectText(context, key); };
    const std::string invalid = t("invalid");
    const auto changed = p.changed;
    kit::ui::WidgetList fields;
    fields.push_back(make<material::TextFormField>(
        material::TextFormFieldOptions{.field = {.controller = form.title,
                                                 .decoration = {.labelText = t("name")},
                                                 .enabled = enabled,
                                                 .maxLength = 240,
                                                 .onChanged = [changed](const std::string&) { changed(); },
                                                 .semanticsIdentifier = "work-title"},
                                       .validator = shared::controls::requiredText(invalid)}));
    // A plain TextField and not a form field: an empty description is allowed, so the form has
    // nothing to validate here.
    fields.push_back(make<material::TextField>(
        material::TextFieldOptions{.controller = form.description,
                                   .decoration = {.labelText = t("workBrief")},
                                   .keyboardType = kit::ui::TextInputType::multiline,
                                   .enabled = enabled,
                                   .maxLines = 5,
                                   .minLines = 2,
                                   .maxLength = 8000,
                                   .onChanged = [changed](const std::string&) { changed(); },
                                   .semanticsIdentifier = "work-description"}));
    // Status and stage are offered for tasks only, matching projectWorkPayload, which sends the
    // two keys for tasks only.
    if (p.options.kind == ProjectWorkKind::task) {
      std::vector<material::DropdownMenuItem<ProjectTaskStatus>> statuses;
      // The label's key is built from the wire value, as in "workStatus_todo", so a new status
      // needs a text under its own key.
      for (ProjectTaskStatus status : kProjectTaskStatuses)
        statuses.push_back({status, t("workStatus_" + std::string(wireValue(status)))});
      fields.push_back(
          make<material::DropdownButton<ProjectTaskStatus>>(material::DropdownOptions<ProjectTaskStatus>{
              .items = std::move(statuses),
              .value = form.status,
              .onChanged =
                  enabled ? std::function<void(const ProjectTaskStatus&)>([this](const ProjectTaskStatus& s) {
                    setState([&] { widget().props.form->status = s; });
                    widget().props.changed();
                  })
                          : std::function<void(const ProjectTaskStatus&)>(),
              .decoration = material::InputDecoration{.labelText = t("status")},
              .semanticsIdentifier = "work-status"}));
      fields.push_back(make<material::ListTile>(material::ListTileOptions{
          .title = t("workStage"),
          .subtitle = form.stage ? form.stage->title : t("workUngrouped"),
          .trailing = kit::ui::keyed<material::TextButton>(
              kit::ui::Key("work-choose-stage"), t("workChooseStage"),
              material::ButtonOptions{.onPressed =
                                          enabledIf(enabled, [this] { kit::spawn(chooseStage()); })}),
          .semanticsIdentifier = "work-stage"}));
    }
    fields.push_back(
        make<kit::ui::Align>(make<ProjectDateField>(ProjectDateFieldOptions{
                                 .label = t("dueOn"),
                                 .date = form.due,
                                 .onChoose = enabledIf(enabled, [this] { kit::spawn(chooseDue()); }),
                                 .onClear = enabledIf(enabled,
                                                      [this] {
                                                        setState([&] { widget().props.form->due.reset(); });
                                                        widget().props.changed();
                                                      }),
                                 .keyPrefix = "work-due"}),
                             kit::ui::Alignment::centerLeft()));
    // The order field exists only while this group is open, so a closed group has no validator to
    // run. The controller still keeps the text, and projectWorkPayload parses it from there.
    fields.push_back(make<material::ExpansionTile>(
        t("workOrder"),
        kit::ui::WidgetList{make<material::TextFormField>(material::TextFormFieldOptions{
            .field = {.controller = form.order,
                      .decoration = {.labelText = t("workOrderHint")},
                      .keyboardType = kit::ui::TextInputType::number,
                      .enabled = enabled,
                      .onChanged = [changed](const std::string&) { changed(); },
                      .semanticsIdentifier = "work-order"},
            .validator = [invalid](const std::string& value) -> std::optional<std::string> {
              if (!listOrderOf(value)) return invalid;
              return std::nullopt;
            }})},
        material::ExpansionTileOptions{.semanticsIdentifier = "work-order-group"}));
    return make<material::Form>(spacedColumn(std::move(fields), 12),
                                material::FormOptions{.controller = form.form});
  }

 private:
  std::weak_ptr<material::Route> dateRoute_;
  std::shared_ptr<std::weak_ptr<material::Route>> stageRoute_ =
      std::make_shared<std::weak_ptr<material::Route>>();
  kit::WeakFactory<WorkItemFieldsState> alive_{this};  // last member, so it dies first
};

std::unique_ptr<kit::ui::StateBase> WorkItemFields::createState() const {
  return std::make_unique<WorkItemFieldsState>();
}

}  // namespace

// Create and update carry the same keys except kind, which only a create sends. Empty values go
// out as explicit nulls and not as missing keys: a description of spaces becomes null, and so does
// the stageId of a task without a stage. The title is trimmed but not checked for being empty;
// that is the form's part.
kit::Json projectWorkPayload(ProjectWorkKind kind, bool creating, const std::string& title,
                             const std::string& description, const std::optional<kit::Date>& due,
                             const std::string& listOrder, ProjectTaskStatus status,
                             const std::optional<ProjectStageRef>& stage) {
  const std::optional<std::int64_t> order = listOrderOf(listOrder);
  // Reached when the field's own validator did not run, as with "x" left in a closed group.
  if (!order) throw kit::FormatError("Invalid list order");
  const std::string_view brief = kit::text::trim(description);
  kit::JsonObjectBuilder payload;
  if (creating) payload.set("kind", std::string(wireValue(kind)));
  payload.set("title", std::string(kit::text::trim(title)));
  payload.set("description", brief.empty() ? kit::Json(nullptr) : kit::Json(std::string(brief)));
  const std::optional<std::string> dueText = projectDateValue(due);
  payload.set("dueOn", dueText ? kit::Json(*dueText) : kit::Json(nullptr));
  payload.set("sortOrder", *order);
  if (kind == ProjectWorkKind::task) {
    payload.set("status", std::string(wireValue(status)));
    payload.set("stageId", stage ? kit::Json(stage->itemId.value()) : kit::Json(nullptr));
  }
  return payload.build();
}

kit::Future<std::optional<ProjectWorkItem>> showProjectWorkEditDialog(kit::ui::BuildContext& context,
                                                                      ProjectWorkEditDialogOptions options) {
  auto form = std::make_shared<WorkForm>();
  if (options.item) {
    const ProjectWorkItem& item = *options.item;
    form->title->setText(item.title);
    form->description->setText(item.description.value_or(""));
    form->order->setText(std::to_string(item.sortOrder));
    form->due = item.dueOn;
    form->status = item.status.value_or(ProjectTaskStatus::todo);
    form->stage = item.stageRef;
  } else {
    // The group with this field starts collapsed, so a new item needs a valid order without the
    // user opening it; untouched, it is sent as sortOrder 0.
    form->order->setText("0");
  }
  // The dialog's callbacks share this one copy. The parameter has been moved from, so the code
  // below reads the options through o.
  const auto shared = std::make_shared<ProjectWorkEditDialogOptions>(std::move(options));
  const ProjectWorkEditDialogOptions& o = *shared;
  const std::string title = projectText(context, o.item                             ? "workEdit"
                                                 : o.kind == ProjectWorkKind::stage ? "workAddStage"
                                                                                    : "workAddTask");
  const ProjectScope scope = o.scope;
  // Kept for prepare, which is given a request id but no ref to read the store with.
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  ProjectMutationDialogOptions dialog{
      .scope = scope,
      .title = title,
      .canWrite =
          [shared](kit::ui::WidgetRef& ref) {
            return (!shared->isCurrent || shared->isCurrent()) &&
                   ref.watch(projectCanWriteProvider({.archive = false, .scope = shared->scope}));
          },
      .builder = [shared, form](bool enabled, std::function<void()> changed) -> WidgetPtr {
        return make<WorkItemFields>(WorkFieldsProps{
            .form = form, .options = *shared, .enabled = enabled, .changed = std::move(changed)});
      },
      .validate = [form] { return form->form->fieldCount() > 0 && form->form->validate(); },
      .prepare = [shared, form, container](const std::string& requestId) -> ProjectMutationWrite {
        const ProjectWorkEditDialogOptions& o = *shared;
        const std::optional<OrganizationId> organizationId = projectScopeOrganization(o.scope);
        if (!organizationId) throw kit::StateError("No organization");
        const bool creating = !o.item;
        kit::Json payload =
            projectWorkPayload(o.kind, creating, form->title->text(), form->description->text(), form->due,
                               form->order->text(), form->status, form->stage);
        // A create expects revision 0 and names no item. An update sends the revision the dialog
        // was opened with, so a newer stored one can be refused as a conflict. The request id
        // comes from the dialog, which repeats it for an unconfirmed save.
        ProjectWorkCommand command{
            .command = creating ? "create" : "update",
            .expectedRevision = creating ? 0 : o.item->revision,
            .itemId = creating ? std::nullopt : std::optional<ProjectWorkItemId>(o.item->itemId),
            .organizationId = *organizationId,
            .payload = std::move(payload),
            .projectId = o.projectId,
            .requestId = requestId};
        std::shared_ptr<ProjectWorkStore> store = container->read(projectWorkStoreProvider);
        // Captures the finished command by value, so calling the write again sends the same
        // payload and request id.
        return [store, command]() { return sendWorkCommand(store, command); };
      },
      .isCurrent = o.isCurrent,
      .ownRoute = o.ownRoute,
      .keyPrefix = "work-dialog"};
  std::optional<std::any> result = co_await showProjectMutationDialog(context, std::move(dialog));
  if (!result) co_return std::nullopt;
  // The pointer form of any_cast gives null for another type instead of throwing, so such a result
  // ends as no item.
  if (const ProjectWorkItem* saved = std::any_cast<ProjectWorkItem>(&*result)) co_return *saved;
  co_return std::nullopt;
}

}  // namespace talvaris::projects
