// The project edit dialog: the form, its payload and its one pending write.
#include "src/modules/projects/ui/project_edit_dialog.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_category_field.h"
#include "src/modules/projects/ui/project_customer_picker.h"
#include "src/modules/projects/ui/project_date_field.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/numbering/entity_numbering_store.h"
#include "src/numbering/texts/numbering_strings.h"
#include "src/platform/pending_write.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::projects {

using namespace kit::ui::widget_names;

// Builds the payload of a project command and runs the dialog that sends it. A save checks scope,
// right and form, turns the fields into a payload, and prepares one write that holds it under one
// request id. The answer either closes the dialog with the saved record or becomes an error text.
// An unknown outcome locks the fields and turns the save button into a retry of that same write.
// Saving and both pickers check the scope again after their wait, because session and organization
// can change meanwhile.
kit::Json projectCommandPayload(const ProjectFormValues& values,
                                const std::optional<OrganizationProject>& project,
                                const std::string& command) {
  // These commands change no field; the project and revision travel beside the payload, in the
  // store call.
  if (command == "archive" || command == "restore") return kit::Json::object();
  const auto textOrNull = [](const std::optional<std::string>& v) {
    return v ? kit::Json(*v) : kit::Json(nullptr);
  };
  kit::JsonObjectBuilder payload;
  // Set only for a new project under manual numbering, so in the other cases the field is left out
  // and not sent as null.
  if (values.manualNumber) payload.set("number", *values.manualNumber);
  payload.set("title", values.title);
  // An emptied description is sent as null, which tells clearing apart from an empty text.
  payload.set("description", values.description.empty() ? kit::Json(nullptr) : kit::Json(values.description));
  payload.set("status", std::string(wireValue(values.status)));
  // An unset purpose is omitted. That lets a project without one be edited without being forced to
  // choose.
  if (values.purpose) payload.set("purpose", std::string(wireValue(*values.purpose)));
  payload.set("siteAddress", textOrNull(values.siteAddress));
  // Null is sent only when there is something to clear. A project with components whose form now
  // has none sends null; if neither side has any, the field is left out.
  if (values.siteAddressComponents || (project && project->siteAddressComponents))
    payload.set("siteAddressComponents",
                values.siteAddressComponents ? values.siteAddressComponents->toJson() : kit::Json(nullptr));
  const std::optional<std::string> categoryId =
      values.category ? std::optional<std::string>(values.category->id.value()) : std::nullopt;
  const std::optional<std::string> projectCategoryId =
      project && project->categoryRef ? std::optional<std::string>(project->categoryRef->id.value())
                                      : std::nullopt;
  // Sent only on a difference. Category A kept as A is omitted, A removed sends null, and a new
  // project without a category sends nothing.
  if (categoryId != projectCategoryId) payload.set("categoryId", textOrNull(categoryId));
  // An internal project has no customer, whatever the form still holds.
  const std::optional<std::string> customerId =
      values.customer && values.purpose != ProjectPurpose::internalProject
          ? std::optional<std::string>(values.customer->customerId.value())
          : std::nullopt;
  const std::optional<std::string> projectCustomerId =
      project && project->customerRef ? std::optional<std::string>(project->customerRef->customerId.value())
                                      : std::nullopt;
  // A create names the customer even when there is none, as null. An edit sends only a change: a
  // customer order turned internal has no customer id against the record's old one, so null goes
  // out and clears it.
  if (command == "create" || customerId != projectCustomerId)
    payload.set("customerId", textOrNull(customerId));
  // Both dates go out with each create or update, so a cleared date reaches the store as null.
  payload.set("startsOn", textOrNull(projectDateValue(values.startsOn)));
  payload.set("dueOn", textOrNull(projectDateValue(values.dueOn)));
  return payload.build();
}

namespace {

// Holds the form and its one write. While saving_ or unconfirmed_ is set the payload is already
// fixed, so the fields are locked: an edit made then would show on screen but not be in what is
// sent.
class ProjectEditDialogState final : public kit::ui::ConsumerState<ProjectEditDialog> {
 public:
  // Fills the form from the record before the first build. A create has no project and keeps the
  // defaults of the fields. The number isn't copied, because values() reads number_ only for a
  // create.
  void initState() override {
    const std::optional<OrganizationProject>& p = widget().project;
    if (!p) return;
    title_->setText(p->title);
    description_->setText(p->description.value_or(""));
    address_ = std::make_shared<PostalAddressDraft>(p->siteAddressComponents, p->siteAddress);
    purpose_ = p->purpose;
    category_ = p->categoryRef;
    status_ = p->status;
    customer_ = p->customerRef;
    starts_ = p->startsOn;
    due_ = p->dueOn;
  }

  // Archive and restore only ask for consent: they show no fields, skip validation and need the
  // archive right instead of the edit right.
  bool confirmation() const { return widget().command == "archive" || widget().command == "restore"; }

  // True while the dialog may still act. mounted() comes first so that ref() isn't used after the
  // state has left the tree. An existing project must also belong to the scope's organization; a
  // create has no record to compare.
  bool current() {
    if (!mounted() || !scopeRecordIsCurrent(ref(), widget().scope)) return false;
    return !widget().project || scopeRecordHolds(widget().scope, widget().project->organizationId);
  }
  // Reads the right at the moment of the action; build() watches the same provider so that the
  // screen follows a change.
  bool canWrite() {
    return current() &&
           ref().read(projectCanWriteProvider({.archive = confirmation(), .scope = widget().scope}));
  }
  // Guards the pickers. save() can't use it, since a retry has to run while unconfirmed_ is set.
  bool editable() { return canWrite() && !saving_ && !unconfirmed_; }
  EntityNumberingKey numberingKey() const { return EntityNumberingKey{"projects", widget().scope}; }

  void markDirty() {
    if (saving_ || unconfirmed_) return;
    setState([this] { dirty_ = true; });
  }

  // Takes a snapshot of the form with its texts trimmed, so "  Roof " becomes "Roof". The typed
  // number counts only for a create whose policy isn't automatic; otherwise it stays unset and the
  // payload omits it.
  ProjectFormValues values(const std::optional<EntityNumberingPolicy>& policy) const {
    ProjectFormValues v;
    if (widget().command == "create" && policy && !policy->automatic)
      v.manualNumber = std::string(kit::text::trim(number_->text()));
    v.title = std::string(kit::text::trim(title_->text()));
    v.description = std::string(kit::text::trim(description_->text()));
    v.status = status_;
    v.purpose = purpose_;
    v.siteAddress = address_->formatted();
    v.siteAddressComponents = address_->components();
    v.category = category_;
    v.customer = customer_;
    v.startsOn = starts_;
    v.dueOn = due_;
    return v;
  }

  // Sends the command once, or repeats the write that is still pending. Problems found before
  // sending leave the dialog open; after sending, the answer decides between closing and an error
  // line.
  kit::Future<void> save() {
    auto self = retain();
    // A second press during a running write ends here. An unconfirmed write is let through, as
    // this is also the retry path.
    if (!canWrite() || saving_) co_return;
    // A retry skips the checks: its payload was validated when it was prepared and the fields have
    // been locked since.
    if (!confirmation() && !unconfirmed_) {
      if (!form_->validate()) {
        // Changes no state; it only asks for a rebuild after the failed validation.
        setState([] {});
        co_return;
      }
      // Compared only when both dates are set. Start 10 March with due 9 March is refused, the
      // same day for both passes.
      if (starts_ && due_ && *due_ < *starts_) {
        setState([this] { error_ = "dateRange"; });
        co_return;
      }
    }
    std::optional<EntityNumberingPolicy> policy;
    if (widget().command == "create") {
      // A create needs the numbering policy. While it is loading or failed nothing is sent, since
      // values() would silently leave out a number the user had to type.
      const auto& numbering = ref().read(entityNumberingProvider(numberingKey()));
      if (!numbering.hasValue() || numbering.hasError()) co_return;
      policy = numbering.requireValue();
    }
    // A write that is still pending is sent again as it is, with its first payload. Preparing a
    // new one here would make the retry a second, separate request.
    if (!write_.pending()) {
      const std::optional<OrganizationId> organizationId = projectScopeOrganization(widget().scope);
      if (!organizationId) co_return;
      std::shared_ptr<ProjectStore> store = ref().read(projectStoreProvider);
      const kit::Json payload = projectCommandPayload(values(policy), widget().project, widget().command);
      const std::string command = widget().command;
      const std::optional<ProjectId> projectId =
          widget().project ? std::optional<ProjectId>(widget().project->projectId) : std::nullopt;
      // A create passes revision 0 and no project id; the other commands pass those of the record
      // the dialog was opened with.
      const std::int64_t revision = widget().project ? widget().project->revision : 0;
      // Everything is captured by value, so a repeated send doesn't depend on the form, the widget
      // or what the providers hold by then.
      write_.prepare([=](const std::string& requestId) {
        return PendingWrite<OrganizationProject>::Write([=] {
          return store->command(command, revision, *organizationId, payload, projectId, requestId);
        });
      });
    }
    // Set before the send, so the wait is covered: the fields lock, the button shows progress and
    // the last error disappears.
    setState([this] {
      saving_ = true;
      error_.reset();
    });
    kit::Future<PendingWrite<OrganizationProject>::Sent> sending = write_.sendCaught();
    PendingWrite<OrganizationProject>::Sent sent = co_await sending;
    // The scope passed while waiting, so the answer is no longer this dialog's to show. The state
    // stays untouched; build() takes the dialog away.
    if (!current()) co_return;
    if (const std::optional<OrganizationProject>& saved = sent.value) {
      // An answer counts only if it is from the scope's organization and, for an existing project,
      // carries the same id. A create has no id to compare. Anything else becomes a failure and
      // takes the path below instead of closing the dialog with a wrong record.
      const bool ours = scopeRecordHolds(widget().scope, saved->organizationId) &&
                        (!widget().project || saved->projectId == widget().project->projectId);
      if (ours) {
        // The write has its answer, so it is given up before the route closes with the record.
        write_.drop();
        frame_.close(context(), *saved);
        co_return;
      }
      sent.failure = std::make_exception_ptr(kit::FormatError("Invalid saved project scope"));
    }
    const std::exception_ptr& failure = sent.failure;
    // A refusal is also reported for the scope, beyond the error line in this dialog.
    if (isProjectFailure(failure, "projects.access_denied"))
      ref().read(projectDenialReporterProvider)(widget().scope);
    const std::string key = projectErrorKey(failure);
    // Must use the same test as unconfirmed_ below: a retry skips validation and relies on the
    // write still being pending, while after any other failure the corrected form needs a new
    // payload.
    write_.settle(key == "unconfirmed");
    // The key is also the text key that build() looks up for the error line. Clearing saving_
    // unlocks the form, except after "unconfirmed".
    setState([this, key] {
      error_ = key;
      unconfirmed_ = key == "unconfirmed";
      saving_ = false;
    });
  }

  // Opens the picker for the start or the due date, beginning with the one already chosen.
  kit::Future<void> chooseDate(bool start) {
    auto self = retain();
    if (!editable()) co_return;
    material::RoutePtr route;
    kit::Future<std::optional<kit::Date>> picking =
        showProjectDatePicker(context(), start ? starts_ : due_, todayOf(ref()), &route);
    // Kept while the picker is open, so invalidate() can remove its route together with the dialog
    // when the scope passes.
    dateRoute_ = route;
    std::optional<kit::Date> picked = co_await picking;
    dateRoute_.reset();
    // A cancelled picker leaves the old date in place and doesn't mark the form as changed.
    if (!picked || !current()) co_return;
    // Clears the error too, as a "dateRange" message may no longer fit the new pair of dates.
    setState([this, start, &picked] {
      (start ? starts_ : due_) = *picked;
      dirty_ = true;
      error_.reset();
    });
  }

  kit::Future<void> chooseClient() {
    auto self = retain();
    // The button is absent for an internal project; this keeps the rule in the action itself as
    // well.
    if (!editable() || purpose_ == ProjectPurpose::internalProject) co_return;
    std::optional<ProjectCustomerRef> chosen = co_await chooseProjectCustomer(context(), widget().scope);
    if (!chosen || !current()) co_return;
    setState([this, &chosen] {
      customer_ = *chosen;
      dirty_ = true;
    });
  }

  // After an unconfirmed write the hint differs, because closing then leaves open whether the
  // change was stored.
  shared::dialogs::YesNoQuestion discardQuestion() {
    return {.title = projectText(context(), "discard"),
            .content = projectText(context(), unconfirmed_ ? "discardUnconfirmedHint" : "discardHint"),
            .cancel = projectText(context(), "cancel"),
            .confirm = projectText(context(), "discard"),
            .keyPrefix = "project-discard"};
  }

  kit::Future<void> close() {
    auto self = retain();
    // An unconfirmed write counts like unsaved input: even an archive dialog, which has no fields
    // to change, passes true here after an unknown outcome.
    kit::Future<bool> closes = frame_.mayClose(*this, saving_, dirty_ || unconfirmed_);
    if (co_await closes) frame_.close(context());
  }

  // The context left the scope: the sub-dialogs and the dialog go after the frame, without a result.
  void invalidate() {
    if (!mounted() || !frame_.leave(context(), {dateRoute_})) return;
    // Reached only once the frame has agreed to leave; the pending write has no dialog left to
    // retry it.
    write_.drop();
  }

  // The scope is watched for its rebuild alone; its value isn't used. current() then decides
  // whether the dialog stays or is replaced by an empty box while invalidate() removes it.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    if (!frame_.stays(context, current(), [this] { invalidate(); })) return kit::ui::SizedBox::shrink();
    const bool writable =
        ref().watch(projectCanWriteProvider({.archive = confirmation(), .scope = widget().scope}));
    // The same rule as editable(), but on the watched right, so the fields lock as soon as the
    // right is withdrawn.
    const bool isEditable = writable && !saving_ && !unconfirmed_;
    const ProjectsStrings s = ProjectsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::optional<OrganizationProject>& project = widget().project;
    kit::ui::WidgetList fields;
    if (confirmation()) {
      fields.push_back(make<kit::ui::Text>(project ? project->title : std::string()));
      fields.push_back(make<kit::ui::Text>(t(widget().command == "archive" ? "archiveHint" : "restoreHint")));
    } else {
      formFields(context, fields, writable, isEditable);
    }
    if (error_) fields.push_back(errorLine(context, t(*error_), "project-write-error"));

    // The first match wins: progress while saving, then the retry text, then the command's name
    // for archive and restore, and "save" for the form.
    WidgetPtr saveLabel = saving_
                              ? WidgetPtr(make<material::CircularProgressIndicator>(
                                    std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 20}))
                              : make<kit::ui::Text>(t(unconfirmed_     ? "retryWrite"
                                                      : confirmation() ? widget().command
                                                                       : "save"));
    // mayWrite gets the right alone and not isEditable, which is false after an unconfirmed write
    // and would take the retry away with the fields.
    return frame_.dialog(
        {.title = confirmation() ? t(widget().command) : t(project ? "edit" : "new"),
         .content = make<material::Form>(spacedColumn(std::move(fields), 12),
                                         material::FormOptions{.controller = form_}),
         .keyPrefix = "project",
         .cancelLabel = t("cancel"),
         .saveLabel = std::move(saveLabel),
         .busy = saving_,
         .mayWrite = writable,
         .width = 560,
         .semanticsIdentifier = "project-edit-dialog"},
        [this] { kit::spawn(close()); }, [this] { kit::spawn(save()); });
  }

 private:
  // Appends the form in display order. Each input either writes into a controller or draft that
  // values() reads, or sets its field through setState.
  void formFields(kit::ui::BuildContext& context, kit::ui::WidgetList& fields, bool writable,
                  bool isEditable) {
    const ProjectsStrings s = ProjectsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::optional<OrganizationProject>& project = widget().project;
    if (!writable)
      fields.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-read-only"), t("readOnly")));
    // The number of an existing project is shown as plain text; only a new project under manual
    // numbering gets an input for it.
    fields.push_back(make<kit::ui::Text>(project ? t("number") + ": " + project->number : t("numberHint")));
    if (!project) {
      const NumberingStrings numbering = NumberingStrings::of(context);
      const auto& policy = ref().watch(entityNumberingProvider(numberingKey()));
      // An error counts only when no reload is running, so pressing the button replaces it with
      // the progress bar.
      if (policy.hasError() && !policy.isLoading()) {
        kit::ProviderContainer* container = &ref().container();
        const EntityNumberingKey key = numberingKey();
        fields.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("project-numbering-error"), std::string(numbering.text("error")),
            material::ButtonOptions{
                .onPressed = [container, key] { container->invalidate(entityNumberingProvider(key)); }}));
      } else if (!policy.hasValue() || policy.isLoading()) {
        fields.push_back(make<material::LinearProgressIndicator>());
      } else if (!policy.requireValue().automatic) {
        // Only a manual policy gets an input; under an automatic one the hint above is all the
        // form shows.
        const std::string required(numbering.text("required"));
        fields.push_back(kit::ui::keyed<material::TextFormField>(
            kit::ui::Key("project-manual-number"),
            material::TextFormFieldOptions{
                .field = {.controller = number_,
                          .decoration = {.labelText = std::string(numbering.text("manual"))},
                          .enabled = isEditable,
                          .onChanged = [this](const std::string&) { markDirty(); },
                          .semanticsIdentifier = "project-manual-number"},
                .validator = [required](const std::string& value) -> std::optional<std::string> {
                  // Counts code points: 80 pass, 81 don't, and an emoji of one code point counts
                  // once. Blank and too long give the same message.
                  if (kit::text::isBlank(value) || kit::text::codePointLength(value) > 80) return required;
                  return std::nullopt;
                }}));
      }
    }
    // Purpose.
    std::vector<material::DropdownMenuItem<std::string>> purposes;
    for (ProjectPurpose p : kProjectPurposes)
      purposes.push_back({std::string(wireValue(p)), std::string(s.purpose(p))});
    const bool isNew = !project;
    const std::string purposeRequired = t("purposeRequired");
    // The current purpose is part of the key, so a choice replaces the field by one that starts
    // with the new value: "project-purpose-null" gives way to a key with the chosen wire value.
    fields.push_back(kit::ui::keyed<material::DropdownButtonFormField<std::string>>(
        kit::ui::Key("project-purpose-" +
                     (purpose_ ? std::string(wireValue(*purpose_)) : std::string("null"))),
        material::DropdownFormFieldOptions<std::string>{
            .dropdown = {.items = std::move(purposes),
                         .value = purpose_ ? std::optional<std::string>(std::string(wireValue(*purpose_)))
                                           : std::nullopt,
                         .onChanged = isEditable ? std::function<void(const std::string&)>(
                                                       [this](const std::string& wire) {
                                                         setState([this, wire] {
                                                           // Only "internal_project" is compared; any other
                                                           // item of the list means a customer order.
                                                           purpose_ = wire == "internal_project"
                                                                          ? ProjectPurpose::internalProject
                                                                          : ProjectPurpose::customerOrder;
                                                           // The customer goes at once, so switching back to a
                                                           // customer order starts without one.
                                                           if (purpose_ == ProjectPurpose::internalProject)
                                                             customer_.reset();
                                                           dirty_ = true;
                                                           error_.reset();
                                                         });
                                                       })
                                                 : std::function<void(const std::string&)>(),
                         .decoration = material::InputDecoration{.labelText = t("purpose")},
                         .semanticsIdentifier = "project-purpose"},
            .validator = [isNew, purposeRequired](
                             const std::optional<std::string>& value) -> std::optional<std::string> {
              // A new project must have a purpose. An existing one may be saved without, and the
              // line after this field then explains the gap.
              if (isNew && !value) return purposeRequired;
              return std::nullopt;
            }}));
    if (project && !project->purpose) fields.push_back(make<kit::ui::Text>(t("purposeLegacy")));
    // Title and description.
    const std::string requiredName = t("requiredName");
    const std::string nameTooLong = t("nameTooLong");
    fields.push_back(kit::ui::keyed<material::TextFormField>(
        kit::ui::Key("project-title"),
        material::TextFormFieldOptions{
            .field = {.controller = title_,
                      .decoration = {.labelText = t("name")},
                      .enabled = isEditable,
                      .onChanged = [this](const std::string&) { markDirty(); },
                      .semanticsIdentifier = "project-title"},
            .validator = [requiredName, nameTooLong](const std::string& value) -> std::optional<std::string> {
              const std::string_view trimmed = kit::text::trim(value);
              if (trimmed.empty()) return requiredName;
              // Measures the trimmed text, as it will be sent, in UTF-16 units: 240 pass. A
              // character outside the basic plane takes two, so 120 such emoji fit and 121 make
              // 242.
              if (kit::text::utf16Length(trimmed) > 240) return nameTooLong;
              return std::nullopt;
            }}));
    const std::string descriptionTooLong = t("descriptionTooLong");
    fields.push_back(kit::ui::keyed<material::TextFormField>(
        kit::ui::Key("project-description"),
        material::TextFormFieldOptions{
            .field = {.controller = description_,
                      .decoration = {.labelText = t("description")},
                      .keyboardType = kit::ui::TextInputType::multiline,
                      .enabled = isEditable,
                      .maxLines = 6,
                      .minLines = 3,
                      .onChanged = [this](const std::string&) { markDirty(); },
                      .semanticsIdentifier = "project-description"},
            .validator = [descriptionTooLong](const std::string& value) -> std::optional<std::string> {
              // Counts the text as typed, before trimming; 8000 units pass, and an empty
              // description is allowed.
              if (kit::text::utf16Length(value) > 8000) return descriptionTooLong;
              return std::nullopt;
            }}));
    // Category.
    fields.push_back(make<ProjectCategoryField>(
        ProjectCategoryFieldOptions{.scope = widget().scope,
                                    .value = category_,
                                    .onChanged =
                                        [this](std::optional<ProjectCategory> category) {
                                          // The category is captured by reference and moved, which
                                          // relies on setState running the lambda before it
                                          // returns.
                                          setState([this, &category] {
                                            category_ = std::move(category);
                                            dirty_ = true;
                                          });
                                        },
                                    .enabled = isEditable,
                                    .allowCreate = true}));
    // Status.
    std::vector<material::DropdownMenuItem<std::string>> statuses;
    for (ProjectStatus st : kProjectStatuses)
      statuses.push_back({std::string(wireValue(st)), std::string(s.status(st))});
    // Keyed by its value like the purpose field, so a new status brings a fresh dropdown.
    fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        kit::ui::Key("project-status-" + std::string(wireValue(status_))),
        material::DropdownOptions<std::string>{
            .items = std::move(statuses),
            .value = std::string(wireValue(status_)),
            .onChanged = isEditable
                             ? std::function<void(const std::string&)>([this](const std::string& wire) {
                                 setState([this, wire] {
                                   // The wire text is wrapped as JSON because the parser of stored
                                   // records is used here as well.
                                   status_ = parseProjectStatus(kit::Json(wire));
                                   dirty_ = true;
                                 });
                               })
                             : std::function<void(const std::string&)>(),
            .decoration = material::InputDecoration{.labelText = t("status")},
            .semanticsIdentifier = "project-status"}));
    // Customer.
    if (purpose_ == ProjectPurpose::internalProject) {
      fields.push_back(make<kit::ui::Text>(t("internalProjectHint")));
    } else {
      fields.push_back(make<kit::ui::Text>(t("optionalClient")));
      fields.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-selected-customer"),
                                                     customer_ ? customer_->displayName : t("noClient")));
      kit::ui::WidgetList buttons{kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("project-select-customer"), t("selectClient"),
          material::ButtonOptions{.onPressed = enabledIf(isEditable, [this] { kit::spawn(chooseClient()); }),
                                  .icon = make<kit::ui::Icon>("search")})};
      // Clearing is offered only while a customer is chosen; the payload then sends null if the
      // record had one.
      if (customer_) {
        buttons.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("project-clear-customer"), t("clearClient"),
            material::ButtonOptions{.onPressed = enabledIf(isEditable, [this] {
                                      setState([this] {
                                        customer_.reset();
                                        dirty_ = true;
                                      });
                                    })}));
      }
      fields.push_back(
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
      // Depends on the stored record and not on the form, so the note stays after the customer has
      // been changed or cleared here.
      if (project && project->customerRef) fields.push_back(make<kit::ui::Text>(t("clientHistory")));
    }
    // Site address.
    fields.push_back(make<kit::ui::Text>(t("siteAddress")));
    // The draft is shared: the address fields edit it in place and values() reads it back, so the
    // callback only has to mark the form as changed.
    fields.push_back(make<PostalAddressFields>(PostalAddressFieldsOptions{
        .draft = address_, .onChanged = [this] { markDirty(); }, .enabled = isEditable}));
    // Dates.
    fields.push_back(make<kit::ui::Wrap>(
        kit::ui::WidgetList{make<ProjectDateField>(ProjectDateFieldOptions{
                                .label = t("startsOn"),
                                .date = starts_,
                                .onChoose = enabledIf(isEditable, [this] { kit::spawn(chooseDate(true)); }),
                                .onClear = enabledIf(isEditable,
                                                     [this] {
                                                       // Only the form's date is emptied; the payload's
                                                       // null clears it in the record on save.
                                                       setState([this] {
                                                         starts_.reset();
                                                         dirty_ = true;
                                                       });
                                                     }),
                                .keyPrefix = "project-starts"}),
                            make<ProjectDateField>(ProjectDateFieldOptions{
                                .label = t("dueOn"),
                                .date = due_,
                                .onChoose = enabledIf(isEditable, [this] { kit::spawn(chooseDate(false)); }),
                                .onClear = enabledIf(isEditable,
                                                     [this] {
                                                       setState([this] {
                                                         due_.reset();
                                                         dirty_ = true;
                                                       });
                                                     }),
                                .keyPrefix = "project-due"})},
        kit::ui::WrapOptions{.spacing = 12, .runSpacing = 8}));
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> number_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<PostalAddressDraft> address_ = std::make_shared<PostalAddressDraft>();
  std::optional<ProjectPurpose> purpose_;
  std::optional<ProjectCategory> category_;
  // The status a new project starts with; initState() replaces it for an existing one.
  ProjectStatus status_ = ProjectStatus::planned;
  std::optional<ProjectCustomerRef> customer_;
  std::optional<kit::Date> starts_;
  std::optional<kit::Date> due_;
  bool saving_ = false;
  bool dirty_ = false;
  bool unconfirmed_ = false;
  // A text key, not a message, so the line is translated at each build.
  std::optional<std::string> error_;
  PendingWrite<OrganizationProject> write_;
  material::RoutePtr dateRoute_;
  shared::dialogs::DialogCloseFrame frame_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectEditDialog::createState() const {
  return std::make_unique<ProjectEditDialogState>();
}

kit::Future<std::optional<OrganizationProject>> showProjectEditDialog(
    kit::ui::BuildContext& context, ProjectScope scope, std::optional<OrganizationProject> project,
    std::string command) {
  // The builder owns copies, because it runs after this function has returned and may run again;
  // moving out of them would leave a later build empty.
  material::Route::Builder builder = [scope, project, command](kit::ui::BuildContext&) -> WidgetPtr {
    return make<ProjectEditDialog>(scope, project, command);
  };
  // A tap outside must not close the dialog: it would bypass close() and with it the question
  // about unsaved changes.
  material::DialogOptions options{.barrierDismissible = false};
  return material::showDialog<OrganizationProject>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::projects
