// The material editor.
#include "src/modules/project_finance/ui/project_material_editor.h"

#include <algorithm>
#include <map>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::project_finance {
namespace {

using namespace kit::ui::widget_names;

// Edits a material, archives or restores it, or records a stock event, all in one dialog driven by
// a command string. The command selects the fields, and the state loads them into text
// controllers, checks them through fieldError and turns them into a payload. Saving prepares one
// write and sends it; if the outcome stays unknown, the next save sends that same write again
// instead of building a new one. The state's flags decide whether inputs are open, saving is
// possible and the dialog may close.
std::string trimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// canWrite depends on this, so a command outside the list leaves the editor read-only.
bool isMaterialCommand(std::string_view command) {
  return std::find(std::begin(kMaterialCommands), std::end(kMaterialCommands), command) !=
         std::end(kMaterialCommands);
}

// These commands have no input fields: save skips validation for them, and the write right is
// asked for with the archive flag set.
bool isArchiveCommand(std::string_view command) {
  return command == "archive" || command == "restore";
}

bool isMaterialFieldsCommand(std::string_view command) {
  return command == "create" || command == "update";
}

// The fields a command shows, in their order.
std::vector<std::string> fieldsOf(std::string_view command) {
  // This list also decides which controllers initState creates. A field drawn by build but absent
  // here would make controllers.at throw, so the two must change together.
  if (isMaterialFieldsCommand(command))
    return {"name", "requiredQuantity", "specification", "needOn", "notes"};
  // Must come before the event test, which is true for "correct" as well and would give it a date
  // and notes instead of a reason.
  if (command == "correct") return {"quantity", "reason"};
  if (isMaterialEventCommand(command)) return {"quantity", "happenedOn", "notes"};
  // Archive and restore end here, so they get no controllers and no input errors.
  return {};
}

// Length is counted in code points after trimming, not in bytes. A name of 240 letters "ą" takes
// 480 bytes in UTF-8 and still fits a limit of 240.
bool withinLength(std::string_view text, std::size_t limit, bool required) {
  const std::string value = trimmed(text);
  if (required && value.empty()) return false;
  return kit::text::codePointLength(value) <= limit;
}

// Blank text is valid only for an optional date. Both a parse error and a parse that yields no
// date count as invalid.
bool isDateText(std::string_view text, bool required) {
  const std::string value = trimmed(text);
  if (value.empty()) return !required;
  try {
    return projects::parseProjectDate(kit::Json(value)).has_value();
  } catch (const kit::Error&) {
    return false;
  }
}

// Blank text becomes JSON null, so an emptied optional field is sent as having no value rather
// than as an empty string.
kit::Json optionalText(std::string_view text) {
  const std::string value = trimmed(text);
  return value.empty() ? kit::Json(nullptr) : kit::Json(value);
}

// Pieces are counted in whole numbers. Zero is allowed only in a correction, where it can cancel
// the recorded quantity.
QuantityInputRules rulesOf(std::string_view command, std::string_view unit) {
  return QuantityInputRules{.whole = unit == "piece", .allowZero = command == "correct"};
}

// The field's text in the input.
template <class Input>
auto& inputField(Input& input, std::string_view field) {
  // Being a template, this gives a writable reference for a mutable input and a read-only one for
  // a const input, so filling and checking use the same mapping. An unknown name falls through to
  // reason, so callers must pass names from fieldsOf.
  if (field == "name") return input.name;
  if (field == "requiredQuantity") return input.requiredQuantity;
  if (field == "specification") return input.specification;
  if (field == "needOn") return input.needOn;
  if (field == "notes") return input.notes;
  if (field == "quantity") return input.quantity;
  if (field == "happenedOn") return input.happenedOn;
  return input.reason;
}

// Returns a text key, not a message. textField preloads the texts for "invalid", "quantityInvalid"
// and "insufficient", so a new key here has to be added there too, or its lookup throws.
std::optional<std::string> fieldError(std::string_view command, std::string_view field,
                                      const MaterialEditorInput& input,
                                      const std::optional<ProjectMaterial>& material,
                                      const std::optional<ProjectMaterialEvent>& event) {
  const std::string& text = inputField(input, field);
  bool valid = true;
  if (field == "name") valid = withinLength(text, 240, true);
  if (field == "specification") valid = withinLength(text, 8000, false);
  if (field == "notes") valid = withinLength(text, 4000, false);
  if (field == "reason") valid = withinLength(text, 2000, true);
  if (field == "needOn") valid = isDateText(text, false);
  if (field == "happenedOn") valid = isDateText(text, true);
  // The fixed command "update" applies the rules for a required amount, also while creating: zero
  // is not allowed and no stock comparison is made.
  if (field == "requiredQuantity") return materialQuantityError("update", input.unit, material, event, text);
  if (field == "quantity") return materialQuantityError(command, input.unit, material, event, text);
  if (!valid) return std::string("invalid");
  return std::nullopt;
}

std::string todayText(kit::ui::WidgetRef& ref) {
  return projects::projectDateValue(projects::todayOf(ref));
}

// The form's controllers, one per field, kept for the dialog's life.
struct EditorFields {
  std::shared_ptr<material::FormController> form = std::make_shared<material::FormController>();
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers;
  // Starting choices for a new material. initState replaces both when a material is given.
  std::string unit = "piece";
  std::string source = "purchase";

  MaterialEditorInput input() const {
    MaterialEditorInput in;
    // Only the fields of the current command have controllers. The rest of the input keeps its
    // default values.
    for (const auto& [field, controller] : controllers) inputField(in, field) = controller->text();
    in.unit = unit;
    in.source = source;
    return in;
  }
};

kit::Future<ProjectMaterial> sendMaterialCommand(std::shared_ptr<ProjectMaterialStore> store,
                                                 ProjectMaterialCommand command) {
  kit::Future<ProjectMaterial> sending = store->command(std::move(command));
  ProjectMaterial saved = co_await sending;
  co_return saved;
}

// The reply holds more than the material. Only the material is passed on, so that events and plain
// commands both fit the single PendingWrite<ProjectMaterial>.
kit::Future<ProjectMaterial> sendMaterialEvent(std::shared_ptr<ProjectMaterialStore> store,
                                               ProjectMaterialEventCommand command) {
  kit::Future<ProjectMaterialEventResult> sending = store->eventCommand(std::move(command));
  ProjectMaterialEventResult result = co_await sending;
  co_return std::move(result.material);
}

// A yes/no question for an unsaved or unconfirmed draft, under the scope boundary.
kit::Future<bool> confirmDiscard(kit::ui::BuildContext& context, ProjectScope scope,
                                 std::function<void(kit::ui::BuildContext&)> ownRoute) {
  // The question gets the caller's ownRoute hook as onBuild, the same hook the editor's own dialog
  // calls from its builder.
  const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context);
  shared::dialogs::YesNoQuestion question{.title = std::string(s.text("discard")),
                                          .content = std::string(s.text("discardHint")),
                                          .cancel = std::string(s.text("cancel")),
                                          .confirm = std::string(s.text("discard")),
                                          .keyPrefix = "material-discard",
                                          .wrap =
                                              [scope](WidgetPtr dialog) {
                                                return make<projects::ProjectDialogScopeBoundary>(
                                                    scope, std::move(dialog));
                                              },
                                          .onBuild = std::move(ownRoute)};
  return shared::dialogs::askYesNo(context, std::move(question), nullptr);
}

// saving_ covers the time a send is running, pending_ means its outcome is unknown, and blocked_
// means saving again is pointless. dirty_ records an edit, and mayClose_ lets the route pop.
// Inputs need the first three to be false, while a pending write alone still allows save, as a
// retry.
class MaterialEditorState final : public kit::ui::ConsumerState<ProjectMaterialEditor> {
 public:
  void initState() override {
    const MaterialEditorOptions& o = widget().options;
    const std::optional<ProjectMaterial>& m = o.material;
    // Needed for stock events too: their form has no unit dropdown, yet the quantity rules depend
    // on the unit.
    if (m) {
      fields_->unit = m->unitKey;
      fields_->source = m->sourceKind;
    }
    std::map<std::string, std::string> initial;
    if (m && isMaterialFieldsCommand(o.command)) {
      initial["name"] = m->name;
      initial["requiredQuantity"] = m->required.canonical();
      initial["specification"] = m->specification.value_or("");
      initial["needOn"] = m->needOn ? projects::projectDateValue(*m->needOn) : "";
      initial["notes"] = m->notes.value_or("");
    }
    // A correction starts from the recorded quantity, because the value entered replaces it and is
    // not a difference.
    if (o.command == "correct" && o.event) initial["quantity"] = o.event->quantity.canonical();
    if (o.command == "delivery" || o.command == "consumption") initial["happenedOn"] = todayText(ref());
    for (const std::string& field : fieldsOf(o.command)) {
      auto controller = std::make_shared<kit::ui::TextEditingController>();
      // Indexing the map creates an empty string for a field without a starting value, so each
      // field of the command gets a controller with defined text.
      controller->setText(initial[field]);
      fields_->controllers[field] = std::move(controller);
    }
  }

  // The mounted check comes first because the widget and ref are used after it. A missing isValid
  // callback adds no condition.
  bool current() {
    if (!mounted()) return false;
    const MaterialEditorOptions& o = widget().options;
    if (o.isValid && !o.isValid()) return false;
    return scopeRecordIsCurrent(ref(), o.scope);
  }
  // Beyond the right to write, this guarantees what prepare relies on: a material for each command
  // except "create", and an event for "correct". prepare dereferences the material for event
  // commands without a check of its own.
  bool canWrite() {
    const MaterialEditorOptions& o = widget().options;
    return current() && isMaterialCommand(o.command) && (o.command == "create" || o.material.has_value()) &&
           (o.command != "correct" || o.event.has_value()) &&
           ref().watch(
               projects::projectCanWriteProvider({.archive = isArchiveCommand(o.command), .scope = o.scope}));
  }
  // Inputs stay locked while a write is pending, since a retry sends the prepared payload and
  // would ignore later edits.
  bool openForInput() { return canWrite() && !saving_ && !pending_ && !blocked_; }

  // Only the first edit triggers a rebuild from here. Later ones change nothing that build reads
  // from dirty_.
  void changed() {
    if (!mounted() || dirty_) return;
    setState([this] { dirty_ = true; });
  }

  bool validate() {
    const MaterialEditorOptions& o = widget().options;
    // The form check makes the fields show their messages. The check after it judges the same
    // input without depending on which fields are registered. Both run even when the first fails.
    const bool shown = fields_->form->fieldCount() == 0 || fields_->form->validate();
    const bool valid = !materialEditorInputError(o.command, fields_->input(), o.material, o.event);
    return shown && valid;
  }

  void prepare() {
    const MaterialEditorOptions& o = widget().options;
    // Parsing can throw on a bad quantity. That happens before write_ is touched, and save turns
    // the error into "invalid".
    const kit::Json payload = materialEditorPayload(o.command, fields_->input());
    std::shared_ptr<ProjectMaterialStore> store = ref().read(projectMaterialStoreProvider);
    // A scope without an organization is refused as a blank id.
    const OrganizationId* scoped = o.scope.organization();
    const OrganizationId organization = scoped ? *scoped : OrganizationId::require("", "organizationId");
    const ProjectId projectId = o.projectId;
    const std::string command = o.command;
    const std::optional<ProjectMaterial> m = o.material;
    const std::optional<ProjectMaterialEvent> event = o.event;
    // Everything is captured by copy, so the write no longer depends on the widget or the text
    // fields. The request id becomes part of the stored call, so sending it again repeats the same
    // id, revision and payload.
    write_.prepare([=](const std::string& requestId) -> PendingWrite<ProjectMaterial>::Write {
      if (isMaterialEventCommand(command)) {
        ProjectMaterialEventCommand call{.command = command,
                                         .eventId = event ? std::optional(event->eventId) : std::nullopt,
                                         .expectedRevision = m->revision,
                                         .materialId = m->materialId,
                                         .organizationId = organization,
                                         .payload = payload,
                                         .projectId = projectId,
                                         .requestId = requestId};
        return [store, call] { return sendMaterialEvent(store, call); };
      }
      // A new material has no id yet and is sent with expected revision 0. An existing one sends
      // the revision the editor was opened with.
      ProjectMaterialCommand call{.command = command,
                                  .expectedRevision = m ? m->revision : 0,
                                  .materialId = m ? std::optional(m->materialId) : std::nullopt,
                                  .organizationId = organization,
                                  .payload = payload,
                                  .projectId = projectId,
                                  .requestId = requestId};
      return [store, call] { return sendMaterialCommand(store, call); };
    });
  }

  kit::Future<void> save() {
    // Holds the state while the coroutine is suspended, because the code after the await uses its
    // members.
    auto self = retain();
    // pending_ is not tested here, as a pending write is exactly what the retry button sends.
    if (!canWrite() || saving_ || blocked_) co_return;
    const MaterialEditorOptions& o = widget().options;
    // Validation and preparation are skipped for a retry. Preparing again would replace the write
    // whose outcome is still unknown.
    if (!write_.pending()) {
      if (!isArchiveCommand(o.command) && !validate()) {
        // Changes no value and only asks for a rebuild after the failed check.
        setState([] {});
        co_return;
      }
      try {
        prepare();
      } catch (const kit::Error&) {
        setState([this] { error_ = "invalid"; });
        co_return;
      }
    }
    setState([this] {
      saving_ = true;
      error_.reset();
    });
    // The failure is stored instead of handled in the catch block, so that a reply for the wrong
    // record can take the same path below.
    std::exception_ptr failure;
    std::optional<ProjectMaterial> saved;
    try {
      kit::Future<ProjectMaterial> sending = write_.send();
      saved = co_await sending;
    } catch (...) {
      failure = std::current_exception();
    }
    // The dialog may have gone or its scope changed during the await. In that case neither the
    // state nor the navigator is touched.
    if (!current()) co_return;
    const MaterialEditorOptions& now = widget().options;  // the widget may have been rebuilt meanwhile
    if (!failure) {
      // The reply must belong to this organization and project, and to the edited material if
      // there is one. A create has no earlier id to compare.
      const bool inScope = now.scope.snapshot.fingerprint &&
                           saved->organizationId == now.scope.snapshot.fingerprint->organizationId &&
                           saved->projectId == now.projectId &&
                           (!now.material || saved->materialId == now.material->materialId);
      if (inScope) {
        write_.drop();
        mayClose_ = true;
        material::Navigator::of(context()).pop(std::move(*saved));
        co_return;
      }
      // This error is not a ProjectFailure, so it maps to "pending": the write may have happened,
      // and the next save repeats it rather than starting a new one.
      failure = std::make_exception_ptr(kit::FormatError("Invalid material write scope"));
    }
    const std::string key = materialWriteErrorKey(failure);
    if (key == "denied") ref().read(projects::projectDenialReporterProvider)(now.scope);
    // Settling is told whether the outcome is still unknown. "insufficient", for example, is a
    // definite refusal: it sets neither pending_ nor blocked_, so the person can correct the
    // quantity and save again.
    write_.settle(key == "pending");
    setState([this, key] {
      error_ = key;
      pending_ = key == "pending";
      // After a revision conflict or a denial the same editor cannot succeed, so inputs and save
      // stay off and only closing remains.
      blocked_ = key == "changed" || key == "denied";
      saving_ = false;
    });
  }

  kit::Future<void> close() {
    auto self = retain();
    if (!current() || saving_) co_return;
    // An unconfirmed write asks for confirmation just like unsaved edits, because closing gives up
    // the chance to retry it.
    if (dirty_ || pending_) {
      const MaterialEditorOptions& o = widget().options;
      kit::Future<bool> asking = confirmDiscard(context(), o.scope, o.ownRoute);
      const bool discard = co_await asking;
      // Checked again because the scope or the widget may have changed while the question was
      // open.
      if (!discard || !current()) co_return;
    }
    write_.drop();
    mayClose_ = true;
    // Pops without a value, so the caller can tell this from a save.
    material::Navigator::of(context()).pop();
  }

  // label is a separate text key because it can differ from the field name: "requiredQuantity" is
  // labelled with "required". counter is the length limit shown, and it must match the limit in
  // fieldError.
  WidgetPtr textField(const ProjectMaterialsStrings& s, const std::string& field, const std::string& label,
                      bool enabled, int lines, std::optional<int> counter) {
    const MaterialEditorOptions& o = widget().options;
    std::shared_ptr<EditorFields> fields = fields_;
    const std::string command = o.command;
    const std::optional<ProjectMaterial> m = o.material;
    const std::optional<ProjectMaterialEvent> event = o.event;
    // Copied into plain strings because the validator outlives s, which belongs to the running
    // build.
    std::map<std::string, std::string> texts;
    for (const char* key : {"invalid", "quantityInvalid", "insufficient"})
      texts[key] = std::string(s.text(key));
    const bool quantity = field == "quantity" || field == "requiredQuantity";
    // The length limit is displayed but not enforced while typing, so long pasted text is kept
    // whole and the validator reports it.
    return make<material::TextFormField>(material::TextFormFieldOptions{
        .field = {.controller = fields->controllers.at(field),
                  .decoration = {.labelText = std::string(s.text(label)), .errorMaxLines = 3},
                  .keyboardType = quantity ? kit::ui::TextInputType::decimal
                                           : (lines > 1 ? kit::ui::TextInputType::multiline
                                                        : kit::ui::TextInputType::text),
                  .enabled = enabled,
                  .maxLines = lines,
                  .minLines = 1,
                  .maxLength = counter,
                  .maxLengthEnforced = false,
                  .onChanged = [this](const std::string&) { changed(); },
                  .semanticsIdentifier = "material-" + field},
        .validator = [fields, field, command, m, event,
                      texts](const std::string&) -> std::optional<std::string> {
          // Reads the whole input instead of the value passed in, because a quantity is judged
          // together with the unit. After switching to "piece", an unchanged "2.5" no longer
          // passes.
          const std::optional<std::string> key = fieldError(command, field, fields->input(), m, event);
          if (!key) return std::nullopt;
          return texts.at(*key);
        }});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    const MaterialEditorOptions& o = widget().options;
    const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    // Two levels are needed: writable keeps the save button usable for a retry, while open also
    // requires that nothing is pending.
    const bool writable = canWrite();
    const bool open = openForInput();
    const std::string& command = o.command;
    std::string title = command == "create" ? t("add") : command == "update" ? t("edit") : t(command);
    WidgetList content;
    if (isArchiveCommand(command)) {
      content.push_back(make<kit::ui::Text>(t("archiveConfirm")));
    } else if (isMaterialEventCommand(command)) {
      const std::string unit(s.unit(fields_->unit));
      content.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("material-editor-subject"),
                                                      (o.material ? o.material->name : "") + " · " + unit));
      WidgetList form{textField(s, "quantity", "quantity", open, 1, std::nullopt)};
      if (command == "correct") {
        form.push_back(make<kit::ui::Text>(t("zeroCorrection")));
        form.push_back(textField(s, "reason", "reason", open, 2, 2000));
      } else {
        form.push_back(textField(s, "happenedOn", "happenedOn", open, 1, std::nullopt));
        form.push_back(textField(s, "notes", "notes", open, 2, 4000));
      }
      content.push_back(make<material::Form>(projects::spacedColumn(std::move(form), 12),
                                             material::FormOptions{.controller = fields_->form}));
    } else {
      std::vector<material::DropdownMenuItem<std::string>> units, sources;
      for (std::string_view unit : kMaterialUnits)
        units.push_back({std::string(unit), std::string(s.unit(unit))});
      for (std::string_view source : kMaterialSources)
        sources.push_back({std::string(source), std::string(s.text(source))});
      // The member pointer lets one handler serve both unit and source. It sets dirty_ in the same
      // setState as the value, so a separate call to changed() is not needed.
      const auto pick = [this](std::string EditorFields::*slot) {
        return std::function<void(const std::string&)>([this, slot](const std::string& value) {
          setState([this, slot, value] {
            (*fields_).*slot = value;
            dirty_ = true;
          });
        });
      };
      // These sit in a collapsible tile that keeps its state, so their fields remain in the form
      // and are still checked while it is folded. It starts open for an existing material, where
      // they may already hold text.
      WidgetList optional{textField(s, "specification", "specification", open, 3, 8000),
                          textField(s, "needOn", "needOn", open, 1, std::nullopt),
                          textField(s, "notes", "notes", open, 3, 4000)};
      WidgetList form{
          textField(s, "name", "name", open, 1, 240),
          textField(s, "requiredQuantity", "required", open, 1, std::nullopt),
          make<material::DropdownButton<std::string>>(material::DropdownOptions<std::string>{
              .items = std::move(units),
              .value = fields_->unit,
              .onChanged = open ? pick(&EditorFields::unit) : std::function<void(const std::string&)>(),
              .decoration = material::InputDecoration{.labelText = t("unit")},
              .semanticsIdentifier = "material-unit"}),
          make<material::DropdownButton<std::string>>(material::DropdownOptions<std::string>{
              .items = std::move(sources),
              .value = fields_->source,
              .onChanged = open ? pick(&EditorFields::source) : std::function<void(const std::string&)>(),
              .decoration = material::InputDecoration{.labelText = t("source")},
              .semanticsIdentifier = "material-source"}),
          kit::ui::keyed<material::ExpansionTile>(
              kit::ui::Key("material-optional"), t("optional"),
              WidgetList{make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 8, 0, 8),
                                                projects::spacedColumn(std::move(optional), 12))},
              material::ExpansionTileOptions{.initiallyExpanded = o.material.has_value(),
                                             .maintainState = true,
                                             .semanticsIdentifier = "material-optional"})};
      content.push_back(make<material::Form>(projects::spacedColumn(std::move(form), 12),
                                             material::FormOptions{.controller = fields_->form}));
    }
    // error_ holds a text key, so each key from materialWriteErrorKey needs an entry in the
    // strings.
    if (error_) content.push_back(projects::errorLine(context, t(*error_), "material-write-error"));
    if (saving_) content.push_back(make<material::LinearProgressIndicator>());
    WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("material-cancel"), t("cancel"),
            material::ButtonOptions{.onPressed =
                                        projects::enabledIf(!saving_, [this] { kit::spawn(close()); })}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("material-save"), t(pending_ ? "retryWrite" : "save"),
            material::ButtonOptions{.onPressed = projects::enabledIf(writable && !saving_ && !blocked_,
                                                                     [this] { kit::spawn(save()); })})};
    // Until mayClose_ is set, an attempt to leave the route is refused and handed to close(),
    // which asks about unsaved work. This gives the back gesture the same rules as the cancel
    // button.
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = title,
            .content = projects::spacedColumn(std::move(content), 12),
            .actions = std::move(actions),
            .layout = {.width = 540, .maxHeightFactor = 0.9, .semanticsIdentifier = "material-editor"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = mayClose_, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) kit::spawn(close());
                                    }});
  }

 private:
  // Shared with the field validators, which keep their own reference to it.
  std::shared_ptr<EditorFields> fields_ = std::make_shared<EditorFields>();
  PendingWrite<ProjectMaterial> write_;
  bool saving_ = false;
  bool pending_ = false;
  // Not reset once set: the editor has to be opened again to continue.
  bool blocked_ = false;
  bool dirty_ = false;
  bool mayClose_ = false;
  std::optional<std::string> error_;
};

}  // namespace

// "correct" counts as an event too, so code that treats it differently must test for it before
// calling this.
bool isMaterialEventCommand(std::string_view command) {
  return command == "delivery" || command == "consumption" || command == "correct";
}

// First checks that the text is a valid quantity, then whether stock would go below zero. The
// stock figures are those of the material passed in, so the check is only as current as that copy.
std::optional<std::string> materialQuantityError(std::string_view command, std::string_view unit,
                                                 const std::optional<ProjectMaterial>& material,
                                                 const std::optional<ProjectMaterialEvent>& event,
                                                 std::string_view text) {
  MaterialQuantity quantity;
  try {
    quantity = MaterialQuantity::parseInput(text, rulesOf(command, unit));
  } catch (const kit::FormatError&) {
    return std::string("quantityInvalid");
  }
  // Without a material there is no stock to compare with, so a well-formed quantity is enough.
  if (!material) return std::nullopt;
  if (command == "consumption" && quantity > material->available) return std::string("insufficient");
  if (command == "correct" && event) {
    // Correcting a consumption first gives the old quantity back. With 3 available and 5 recorded,
    // up to 8 can be entered; 9 is insufficient.
    if (event->kind == "consumption" && quantity > material->available + event->quantity)
      return std::string("insufficient");
    // Lowering a delivery must not remove what has already been used. With 10 delivered and 4
    // still available, 6 passes because 4 + 6 reaches 10, but 5 gives 9 and is insufficient.
    // Comparing sums avoids a negative intermediate quantity.
    if (event->kind == "delivery" && material->available + quantity < event->quantity)
      return std::string("insufficient");
  }
  return std::nullopt;
}

// Returns the first failing field in display order with its text key. Fields the command does not
// show are not judged.
std::optional<std::pair<std::string, std::string>> materialEditorInputError(
    std::string_view command, const MaterialEditorInput& input,
    const std::optional<ProjectMaterial>& material, const std::optional<ProjectMaterialEvent>& event) {
  for (const std::string& field : fieldsOf(command))
    if (std::optional<std::string> key = fieldError(command, field, input, material, event))
      return std::pair(field, *key);
  return std::nullopt;
}

kit::Json materialEditorPayload(std::string_view command, const MaterialEditorInput& input) {
  // Parses with the same rules as validation and sends the canonical form instead of the typed
  // text. A quantity that fails these rules throws here.
  const auto quantity = [&](const std::string& text) {
    return MaterialQuantity::parseInput(text, rulesOf(command, input.unit)).canonical();
  };
  kit::JsonObjectBuilder payload;
  if (isMaterialFieldsCommand(command)) {
    payload.set("name", trimmed(input.name))
        .set("requiredQuantity",
             MaterialQuantity::parseInput(input.requiredQuantity, {.whole = input.unit == "piece"})
                 .canonical())
        .set("unitKey", input.unit)
        .set("sourceKind", input.source)
        .set("specification", optionalText(input.specification))
        .set("needOn", optionalText(input.needOn))
        .set("notes", optionalText(input.notes));
  } else if (command == "correct") {
    // Needs its own branch ahead of the general event one, since a correction carries a reason and
    // no date or notes.
    payload.set("quantity", quantity(input.quantity)).set("reason", trimmed(input.reason));
  } else if (isMaterialEventCommand(command)) {
    payload.set("quantity", quantity(input.quantity))
        .set("happenedOn", trimmed(input.happenedOn))
        .set("notes", optionalText(input.notes));
  }
  // Archive and restore match none of the branches and send an empty object.
  return payload.build();
}

// The pointer must hold an exception, because rethrowing a null one is undefined. Only listed
// codes count as a definite answer; a ProjectFailure with another code and any other exception
// both end as "pending", which keeps the write for a retry.
std::string materialWriteErrorKey(const std::exception_ptr& failure) {
  static const std::map<std::string, std::string, std::less<>> keys{
      {"projects.access_denied", "denied"},
      {"projects.revision_conflict", "changed"},
      {"projects.invalid_input", "invalid"},
      {"materials.insufficient_quantity", "insufficient"},
      {"materials.unit_locked", "unitLocked"}};
  try {
    std::rethrow_exception(failure);
  } catch (const projects::ProjectFailure& e) {
    const auto found = keys.find(e.code());
    if (found != keys.end()) return found->second;
  } catch (...) {
  }
  return "pending";
}

std::unique_ptr<kit::ui::StateBase> ProjectMaterialEditor::createState() const {
  return std::make_unique<MaterialEditorState>();
}

kit::Future<std::optional<ProjectMaterial>> showProjectMaterialEditor(kit::ui::BuildContext& context,
                                                                      MaterialEditorOptions options) {
  // The builder can run again after this function has returned, so it shares ownership of the
  // options instead of referring to the parameter.
  auto shared = std::make_shared<MaterialEditorOptions>(std::move(options));
  material::Route::Builder builder = [shared](kit::ui::BuildContext& c) -> WidgetPtr {
    // Runs on each build of the route, so the hook must tolerate repeated calls.
    if (shared->ownRoute) shared->ownRoute(c);
    return make<projects::ProjectDialogScopeBoundary>(shared->scope, make<ProjectMaterialEditor>(*shared));
  };
  // A tap outside does not close the dialog, so a draft cannot be lost that way.
  material::DialogOptions shown{.barrierDismissible = false};
  return material::showDialog<ProjectMaterial>(context, std::move(builder), std::move(shown));
}

}  // namespace talvaris::project_finance
