// The resource form dialog.
#include "src/modules/resources/ui/resource_form.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/core/request_ids.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/resources/logic/resource_commands.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/organizations/scoped_module_load.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::resources {
namespace {

using namespace kit::ui::widget_names;

// These fields appear for whatever kind is chosen, in this order, after the kind's own attributes.
// Each key doubles as the controller key, the label's string key and part of the widget key, and
// initState() fills the same five from a record, so the two lists must agree.
constexpr const char* kFormFieldKeys[] = {"manufacturer", "model", "serialNumber", "inventoryNumber",
                                          "notes"};

class ResourceFormDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  ResourceFormDialog(ResourceScope scope, std::optional<ResourceRecord> record)
      : scope(std::move(scope)), record(std::move(record)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  // Empty means the dialog creates a resource; a value means it edits that one. The choice between
  // create and update, the locked kind and the revision sent all follow from it.
  const std::optional<ResourceRecord> record;
};

// Holds the edit in progress. initState() copies a record into controllers and plain fields,
// build() draws them, form() gathers them into a ResourceForm, and save() turns that into one
// store command. busy_ blocks a second save and editing, dirty_ and busy_ decide whether close()
// may go ahead, and work after an await first checks current().
class ResourceFormDialogState final : public kit::ui::ConsumerState<ResourceFormDialog> {
 public:
  void initState() override {
    if (const std::optional<ResourceRecord>& record = widget().record) {
      controller("name")->setText(record->name);
      kind_ = record->kind;
      tenure_ = record->tenure;
      status_ = record->status;
      placeId_ = record->placeId;
      const std::pair<const char*, const std::optional<std::string>*> fields[] = {
          {"manufacturer", &record->manufacturer},
          {"model", &record->model},
          {"serialNumber", &record->serialNumber},
          {"inventoryNumber", &record->inventoryNumber},
          {"notes", &record->notes}};
      // A missing value becomes an empty text, so the form itself doesn't distinguish null from
      // empty.
      for (const auto& [key, value] : fields) controller(key)->setText(value->value_or(""));
      for (const auto& [key, value] : record->attributes) {
        // The address is left out because the draft below edits it, not a text controller.
        if (key != "address") controller(key)->setText(value.value_or(""));
      }
      // The draft gets the structured components or, failing those, the address attribute's plain
      // text, never both. With components present the second argument is nullopt even if the
      // attribute has a value.
      address_ = std::make_shared<PostalAddressDraft>(
          record->addressComponents, record->addressComponents ? std::nullopt : record->attribute("address"));
    }
    // The form doesn't wait for the places: build() can show the record's own place until they
    // arrive.
    kit::spawn(loadPlaces());
  }

  void dispose() override {
    address_->dispose();
    kit::ui::ConsumerState<ResourceFormDialog>::dispose();
  }

  // mounted() is tested first, so ref() isn't touched once the state has left the tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Reads the provider once, at the moment of saving. build() watches the same provider with the
  // same arguments so that the form redraws when the right to write changes.
  bool writable() {
    return current() && ref().read(resourceCanWriteProvider({.archive = false, .scope = widget().scope}));
  }

  // Creates the controller on first use, so initState(), textField() and form() share one per key.
  // It stays in the map when the kind changes, so text typed into an attribute is still there when
  // its kind is chosen again. The returned reference survives later insertions, as std::map
  // doesn't move its elements.
  const std::shared_ptr<kit::ui::TextEditingController>& controller(const std::string& key) {
    std::shared_ptr<kit::ui::TextEditingController>& found = texts_[key];
    if (!found) found = std::make_shared<kit::ui::TextEditingController>();
    return found;
  }

  kit::Future<void> loadPlaces() {
    // Keeps this state alive across the await, even if the dialog closes meanwhile.
    auto self = retain();
    std::vector<ResourcePlace> places;
    try {
      std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
      places = co_await store->places(scopeOrganization(widget().scope));
    } catch (...) {
      // The place stays as it is; the list shows only it.
    }
    // The dialog may have closed or its scope changed while the list was loading; the result is
    // then dropped.
    if (!current()) co_return;
    setState([this, &places] { places_ = std::move(places); });
  }

  ResourceForm form() {
    ResourceForm form;
    form.creating = !widget().record;
    // These two flags describe the record as it was opened, not what the user has since changed.
    form.recordServiceSpecialized = widget().record && widget().record->serviceSpecialization;
    form.recordHadAddress = widget().record && widget().record->addressComponents.has_value();
    form.name = controller("name")->text();
    form.kind = kind_;
    form.tenure = tenure_;
    form.status = status_;
    form.placeId = placeId_;
    // The address goes along only for a property. If the user fills it in and then picks another
    // kind, the draft keeps its content but the form carries none of it.
    if (kind_ == ResourceKind::property) {
      form.address = address_->components();
      form.formattedAddress = address_->formatted();
    }
    // Copies the text of every controller created so far, untrimmed, including attributes of a
    // kind chosen earlier and no longer on screen. Whoever reads form.texts has to go by
    // form.kind.
    for (const auto& [key, text] : texts_) form.texts[key] = text->text();
    form.serviceFlag = serviceFlag_;
    return form;
  }

  kit::Future<void> save() {
    auto self = retain();
    // A second press during a running save ends here, as does one after the right to write was
    // lost.
    if (busy_ || !writable()) co_return;
    // Runs before the form is gathered so that the fields show their notices even when the save
    // stops below.
    const bool valid = form_->validate();
    const ResourceForm values = form();
    // The fields show why; the form has brought the topmost into view.
    if (!valid || !missingResourceFields(values).empty()) co_return;
    const kit::Json changes = resourceFormChanges(values);
    const std::string operation = widget().record ? "update" : "create";
    // The operation is part of the payload key, so a create and an update with identical changes
    // don't count as the same payload.
    const std::string requestId = requestIds_.forPayload(operation + kit::json::compact(changes));
    // Set before the await, so the form is already locked while the command runs.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    std::exception_ptr failure;
    std::optional<ResourceReceipt> receipt;
    try {
      std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
      // An update sends the revision the dialog was opened with, not a freshly read one; a create
      // sends neither revision nor id.
      const std::optional<std::int64_t> revision =
          widget().record ? std::optional<std::int64_t>(widget().record->revision) : std::nullopt;
      const std::optional<ResourceId> resourceId =
          widget().record ? std::optional<ResourceId>(widget().record->id) : std::nullopt;
      receipt = co_await store->command(changes, revision, operation, scopeOrganization(widget().scope),
                                        requestId, resourceId);
    } catch (...) {
      // Kept for later, so that a failure passes the same current() check as a success before
      // anything on screen is touched.
      failure = std::current_exception();
    }
    if (!current()) co_return;
    if (receipt) {
      // The receipt becomes the dialog's result, which is how the caller learns that the save went
      // through.
      frame_.close(context(), *receipt);
      co_return;
    }
    if (isWriteFailure(failure, WriteOutcome::denied))
      ref().read(resourceDenialReporterProvider)(widget().scope);
    // This is a key into the strings, not a finished message; build() looks it up when it draws
    // the error line.
    const std::string key = writeFailureKey(failure);
    // Has a value only for an invalid outcome that names a field. Any other failure leaves it
    // empty, which shows the general error and also clears an older field mark.
    const std::optional<std::string> field = writeFailureKeyOf(failure, WriteOutcome::invalid);
    setState([this, key, field] {
      // A refused field shows its notice under itself (and is brought into view below).
      error_ = field ? std::nullopt : std::optional<std::string>(key);
      invalidField_ = field;
      // Goes up with each failure so that a repeat is noticeable: if the same field is refused
      // twice, its RevealOnShow gets 1 and then 2 instead of an unchanged value.
      ++refusals_;
      busy_ = false;
    });
  }

  shared::dialogs::YesNoQuestion discardQuestion() {
    // Copied into a local so that the wrap callback owns its scope and doesn't depend on this
    // state.
    const ResourceScope scope = widget().scope;
    const ResourcesStrings s = ResourcesStrings::of(context());
    return {.content = s.str("unsaved"),
            .cancel = s.str("cancel"),
            .confirm = s.str("back"),
            .keyPrefix = "resource-discard",
            .semanticsIdentifier = "resource-discard-dialog",
            .wrap = [scope](WidgetPtr dialog) {
              // The question gets the same boundary as the form in showResourceForm(), since it is
              // a dialog of its own.
              return make<projects::ProjectDialogScopeBoundary>(scope, std::move(dialog));
            }};
  }

  kit::Future<void> close() {
    auto self = retain();
    kit::Future<bool> closes = frame_.mayClose(*this, busy_, dirty_);
    // Closes without a receipt, so the caller sees an empty result, unlike after save().
    if (co_await closes) frame_.close(context());
  }

  void invalidate() {
    if (mounted()) frame_.leave(context());
  }

  void markDirty() {
    // Only the first change needs a rebuild; later keystrokes find dirty_ set and do nothing here.
    if (!dirty_ && mounted()) setState([this] { dirty_ = true; });
  }

  WidgetPtr textField(const ResourcesStrings& s, const std::string& key, bool editable, bool required,
                      int maxLines = 1) {
    // Required, and a real day where the field takes a date: the form shows each at its field and brings
    // the topmost into view; the field the backend refused shows its notice and is brought into view.
    const bool dated = isResourceDateField(key);
    // The strings are captured by value because the validator outlives this call. The required
    // check comes first: blanks in a required field give the "required" notice, an empty optional
    // date passes, and "2024-02-30" gives the bad-day notice.
    material::Validator validator =
        [required, dated, missing = s.str("required"),
         badDay = s.str("invalidDate")](const std::string& text) -> std::optional<std::string> {
      const std::string trimmed(kit::text::trim(text));
      if (required && trimmed.empty()) return missing;
      if (dated && !trimmed.empty() && !isRealIsoDay(trimmed)) return badDay;
      return std::nullopt;
    };
    // A field the service flag makes required drops "(optional)" from its label.
    const bool deviceField = key == "manufacturer" || key == "model" || key == "serialNumber";
    // For example, a required "model" takes its label from "modelRequired", while "name", though
    // required, keeps the key "name".
    const std::string label = s.str(required && deviceField ? key + "Required" : key);
    WidgetPtr field = keyed<material::TextFormField>(
        Key("resource-field-" + key),
        material::TextFormFieldOptions{
            .field = {.controller = controller(key),
                      .decoration = {.labelText = label,
                                     .errorText = invalidField_ == key
                                                      ? std::optional<std::string>(s.str("invalid"))
                                                      : std::nullopt},
                      .enabled = editable,
                      .maxLines = maxLines,
                      .onChanged =
                          [this, key](const std::string&) {
                            // Editing the refused field removes its notice. This needs its own
                            // setState, because markDirty() does nothing once the form is dirty.
                            if (invalidField_ == key) {
                              setState([this] { invalidField_.reset(); });
                            }
                            markDirty();
                          },
                      .semanticsIdentifier = "resource-field-" + key},
            .validator = std::move(validator)});
    // Only the refused field receives the counter; the others get 0 and so see no change when a
    // save fails.
    return make<material::RevealOnShow>(std::move(field), invalidField_ == key ? refusals_ : 0);
  }

  template <typename Value>
  WidgetPtr dropdown(const std::string& key, const std::string& label,
                     std::vector<material::DropdownMenuItem<std::string>> items, const std::string& value,
                     bool editable, Value assign) {
    // The key contains the value, as in "resource-status-active", so a new choice yields a
    // differently keyed control.
    return keyed<material::DropdownButton<std::string>>(
        Key("resource-" + key + "-" + value),
        material::DropdownOptions<std::string>{
            .items = std::move(items),
            .value = value,
            .onChanged =
                editable ? std::function<void(const std::string&)>([this, assign](const std::string& wire) {
                  // Always rebuilds, even on a form that is already dirty, because the shown value
                  // changes; markDirty() would skip that.
                  setState([this, assign, wire] {
                    assign(wire);
                    dirty_ = true;
                  });
                })
                         : std::function<void(const std::string&)>(),
            .decoration = material::InputDecoration{.labelText = label},
            .semanticsIdentifier = "resource-" + key});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    // Comes before anything else is drawn: once the scope is no longer current, nothing of the
    // form should appear.
    if (!frame_.stays(context, current(), [this] { invalidate(); })) return kit::ui::SizedBox::shrink();
    const ResourcesStrings s = ResourcesStrings::of(context);
    const bool canWrite = ref().watch(resourceCanWriteProvider({.archive = false, .scope = widget().scope}));
    const bool editable = canWrite && !busy_;
    const bool creating = !widget().record;
    const bool serviceRecord = widget().record && widget().record->serviceSpecialization;
    // The provider is watched only while creating; the flag isn't offered for an existing record.
    const bool serviceAllowed = creating && ref().watch(resourceServiceCreateAllowedProvider(widget().scope));
    const bool serviceFields = creating && serviceFlag_;
    WidgetList fields;
    fields.push_back(textField(s, "name", editable, true));
    std::vector<material::DropdownMenuItem<std::string>> kinds;
    for (ResourceKind kind : resourceKinds())
      kinds.push_back({resourceKindName(kind), s.str(resourceKindName(kind))});
    // The kind can be chosen only while creating; on an existing record the control is disabled.
    fields.push_back(dropdown("kind", s.str("kind"), std::move(kinds), resourceKindName(kind_),
                              editable && creating, [this](const std::string& wire) {
                                kind_ = resourceKindNamed(wire).value_or(ResourceKind::equipment);
                                // The checkbox is shown only for equipment. Without this reset the
                                // flag would stay set out of sight and keep the device fields
                                // required. Going back to equipment finds it unticked.
                                if (kind_ != ResourceKind::equipment) serviceFlag_ = false;
                              }));
    std::vector<material::DropdownMenuItem<std::string>> tenures;
    for (ResourceTenure tenure : resourceTenures())
      tenures.push_back({resourceTenureName(tenure), s.str(resourceTenureName(tenure))});
    fields.push_back(dropdown("tenure", s.str("tenure"), std::move(tenures), resourceTenureName(tenure_),
                              editable, [this](const std::string& wire) {
                                tenure_ = resourceTenureNamed(wire).value_or(ResourceTenure::unknown);
                              }));
    std::vector<material::DropdownMenuItem<std::string>> statuses;
    for (std::string_view status : resourceStatuses())
      statuses.push_back({std::string(status), s.str(status)});
    // The status of a service-specialized record is shown but can't be changed here.
    fields.push_back(dropdown("status", s.str("status"), std::move(statuses), status_,
                              editable && !serviceRecord,
                              [this](const std::string& wire) { status_ = wire; }));
    // The empty string is the wire value for no place and is what the dropdown selects when
    // placeId_ is empty.
    std::vector<material::DropdownMenuItem<std::string>> places{{"", s.str("noPlace")}};
    bool placeListed = !placeId_;
    for (const ResourcePlace& place : places_) {
      places.push_back({place.id.value(), place.name});
      placeListed = placeListed || place.id == *placeId_;
    }
    // The selected value needs an entry of its own in the list. While the places are loading,
    // after a failed load, or when the list lacks this place, it is added with the record's label,
    // or with the general word for a place if there is none.
    if (!placeListed)
      places.push_back({placeId_->value(), widget().record && widget().record->placeLabel
                                               ? *widget().record->placeLabel
                                               : s.str("place")});
    fields.push_back(dropdown("place", s.str("place"), std::move(places), placeId_ ? placeId_->value() : "",
                              editable,
                              [this](const std::string& wire) { placeId_ = ResourcePlaceId::from(wire); }));
    for (std::string_view attribute : resourceAttributeKeys(kind_)) {
      if (attribute == "address") {
        fields.push_back(keyed<kit::ui::Text>(Key("resource-address-title"), s.str("address")));
        fields.push_back(make<PostalAddressFields>(PostalAddressFieldsOptions{
            .draft = address_, .onChanged = [this] { markDirty(); }, .enabled = editable}));
        // The address has its own group of fields bound to the draft, so no text field is made for
        // it.
        continue;
      }
      // Attributes are never required, but a date among them is still checked once it has text.
      fields.push_back(textField(s, std::string(attribute), editable, false));
    }
    if (serviceAllowed && kind_ == ResourceKind::equipment) {
      fields.push_back(keyed<material::CheckboxListTile>(
          Key("resource-service-flag"), s.str("serviceSpecialization"),
          material::CheckboxOptions{.value = serviceFlag_,
                                    .onChanged = editable ? std::function<void(std::optional<bool>)>(
                                                                [this](std::optional<bool> value) {
                                                                  setState([this, value] {
                                                                    serviceFlag_ = value.value_or(false);
                                                                    dirty_ = true;
                                                                  });
                                                                })
                                                          : std::function<void(std::optional<bool>)>(),
                                    .semanticsIdentifier = "resource-service-flag"},
          s.str("serviceFields")));
    }
    for (const char* key : kFormFieldKeys) {
      const std::string name(key);
      // The device side owns these of a service-specialized resource: shown, not edited here.
      const bool deviceSide = name == "manufacturer" || name == "model" || name == "serialNumber";
      // Ticking the flag on a new resource makes manufacturer, model and serial number required;
      // inventory number and notes stay optional.
      const bool required = serviceFields && deviceSide;
      fields.push_back(
          textField(s, name, editable && !(serviceRecord && deviceSide), required, name == "notes" ? 3 : 1));
    }
    if (serviceRecord)
      fields.push_back(keyed<kit::ui::Text>(Key("resource-service-record"), s.str("serviceSpecialization")));
    if (!canWrite) fields.push_back(keyed<kit::ui::Text>(Key("resource-form-read-only"), s.str("readOnly")));
    if (error_) fields.push_back(projects::errorLine(context, s.str(*error_), "resource-form-error"));
    if (busy_) fields.push_back(make<material::LinearProgressIndicator>());
    // Both buttons start coroutines and return at once; save() and close() retain the state
    // themselves.
    return frame_.dialog(
        {.title = s.str(creating ? "add" : "edit"),
         .content = make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                         material::FormOptions{.controller = form_}),
         .keyPrefix = "resource-form",
         .cancelLabel = s.str("cancel"),
         .saveText = s.str("save"),
         .busy = busy_,
         .mayWrite = canWrite,
         .saveLoadingWhileBusy = true,
         .width = 560,
         .semanticsIdentifier = "resource-form"},
        [this] { kit::spawn(close()); }, [this] { kit::spawn(save()); });
  }

 private:
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> texts_;
  // Never null, so build() and form() can use it without a check; initState() puts in a filled
  // draft when a record is edited.
  std::shared_ptr<PostalAddressDraft> address_ = std::make_shared<PostalAddressDraft>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  ResourceKind kind_ = ResourceKind::equipment;
  ResourceTenure tenure_ = ResourceTenure::owned;
  std::string status_ = "active";
  std::optional<ResourcePlaceId> placeId_;
  std::vector<ResourcePlace> places_;
  bool serviceFlag_ = false;
  bool busy_ = false;
  bool dirty_ = false;
  // After a failed save, either this or invalidField_ is set, not both.
  std::optional<std::string> error_;
  std::optional<std::string> invalidField_;
  int refusals_ = 0;
  // Lives as long as the dialog, so repeated saves from one opening go through the same object.
  PayloadRequestId requestIds_{[] { return newOperationRequestId(); }};
  shared::dialogs::DialogCloseFrame frame_;
};

std::unique_ptr<kit::ui::StateBase> ResourceFormDialog::createState() const {
  return std::make_unique<ResourceFormDialogState>();
}

}  // namespace

// Resolves to the receipt after a successful save and to an empty value when the dialog is closed
// without one. Pass no record to create a resource.
kit::Future<std::optional<ResourceReceipt>> showResourceForm(kit::ui::BuildContext& context,
                                                             ResourceScope scope,
                                                             std::optional<ResourceRecord> record) {
  // Captures copies, because the builder can run after this function has returned; it copies them
  // again for each build instead of moving them out.
  material::Route::Builder builder = [scope, record](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(scope, make<ResourceFormDialog>(scope, record));
  };
  // A tap outside must not close the dialog, as that would bypass close() and its check for a
  // running save or unsaved changes.
  material::DialogOptions options{.barrierDismissible = false};
  return material::showDialog<ResourceReceipt>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::resources
