// The readings and revisions of a resource, and the reading dialog.
#include "src/modules/resources/ui/resource_history.h"

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/resources/logic/resource_commands.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/modules/resources/ui/resource_form_dialog.h"
#include "src/organizations/scoped_module_load.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::resources {
namespace {

using namespace kit::ui::widget_names;

// Adds a reading, or corrects one; answers true once the reading is saved.
class ResourceReadingDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  // `corrected` sets the mode for the whole life of the dialog: with a reading the form starts
  // prefilled and asks for a reason, with none it starts without value or date and sends a new
  // reading.
  ResourceReadingDialog(ResourceScope scope, ResourceRecord record, std::optional<ResourceReading> corrected)
      : scope(std::move(scope)), record(std::move(record)), corrected(std::move(corrected)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResourceScope scope;
  const ResourceRecord record;
  const std::optional<ResourceReading> corrected;
};

class ResourceReadingDialogState final : public kit::ui::ConsumerState<ResourceReadingDialog> {
 public:
  void initState() override {
    if (const std::optional<ResourceReading>& corrected = widget().corrected) {
      value_->setText(corrected->value);
      recordedOn_->setText(corrected->recordedOn);
    }
    // Runs in both modes: the helper takes the optional itself, so a new reading gets its starting
    // unit here too.
    unit_ = initialReadingUnit(widget().corrected);
  }

  // Has to hold before a write starts and again after each wait, because the dialog can be
  // unmounted or the scope can change while the coroutine is suspended.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Validates the form, sends one "reading" command against the record's revision and closes the
  // dialog with true. On failure the dialog stays open with its input and an error line, ready for
  // another try.
  kit::Future<void> save() {
    // Held in the coroutine frame so that this state outlives the wait below, even if the dialog
    // is removed meanwhile.
    auto self = retain();
    // The busy test stops a second press from sending twice. The right to write is read afresh
    // here, since it may have changed after the dialog opened.
    if (busy_ || !current() ||
        !ref().read(resourceCanWriteProvider({.archive = false, .scope = widget().scope})))
      co_return;
    if (!form_->validate()) co_return;
    // For a new reading the reason field is never shown, so its text goes in empty.
    const kit::Json changes =
        readingChanges(value_->text(), recordedOn_->text(), unit_, widget().corrected, reason_->text());
    // The id is asked for by the compact JSON text of the changes, which ties it to what is sent:
    // pressing save again with untouched fields presents the same text, while an edited value
    // presents another.
    const std::string requestId = requestIds_.forPayload(kit::json::compact(changes));
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    // The exception is carried out of the handler so that success and failure both pass the
    // `current()` check before anything touches the context.
    std::exception_ptr failure;
    try {
      std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
      (void)co_await store->command(changes, widget().record.revision, "reading",
                                    scopeOrganization(widget().scope), requestId, widget().record.id);
    } catch (...) {
      failure = std::current_exception();
    }
    // Without this a late answer would use the navigator or the state of a dialog that is gone, or
    // report into a scope that was left.
    if (!current()) co_return;
    if (!failure) {
      // `busy_` stays true on this path, which keeps save and cancel locked while the dialog
      // closes. The true is what `addReading` waits for.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    const std::string message = resourceWriteFailureText(context(), ref(), widget().scope, failure);
    // Error and busy flag change in one step, so the message appears together with the unlocked
    // buttons.
    setState([this, message] {
      error_ = message;
      busy_ = false;
    });
  }

  // One key names the label text, the widget key and the semantics identifier: "value" gives
  // "resource-reading-value" for the last two.
  WidgetPtr field(const ResourcesStrings& s, const std::string& key,
                  const std::shared_ptr<kit::ui::TextEditingController>& controller, bool required) {
    material::Validator validator = required ? shared::controls::requiredText(s.str("required")) : nullptr;
    return keyed<material::TextFormField>(
        Key("resource-reading-" + key),
        material::TextFormFieldOptions{.field = {.controller = controller,
                                                 .decoration = {.labelText = s.str(key)},
                                                 .enabled = !busy_,
                                                 .semanticsIdentifier = "resource-reading-" + key},
                                       .validator = std::move(validator)});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourcesStrings s = ResourcesStrings::of(context);
    WidgetList fields;
    // Shows what is being corrected as value, unit and date, for example "120 kWh (2026-09-01)",
    // because the fields below can be edited away from it.
    if (widget().corrected)
      fields.push_back(keyed<kit::ui::Text>(Key("resource-reading-corrected"),
                                            s.str("corrected") + ": " + widget().corrected->value + " " +
                                                widget().corrected->unit + " (" +
                                                widget().corrected->recordedOn + ")"));
    fields.push_back(field(s, "value", value_, true));
    WidgetList units;
    // While busy the chips get an empty handler, so the unit cannot change under a running write.
    // The handler ignores its bool, so tapping the selected chip keeps it selected and there is
    // always one choice.
    for (const std::string& unit : resourceReadingUnits())
      units.push_back(keyed<material::ChoiceChip>(
          Key("resource-reading-unit-" + unit), unit,
          material::ChipOptions{.selected = unit_ == unit,
                                .onSelected = busy_ ? std::function<void(bool)>()
                                                    : std::function<void(bool)>([this, unit](bool) {
                                                        setState([this, unit] { unit_ = unit; });
                                                      })}));
    fields.push_back(make<kit::ui::Text>(s.str("unit")));
    fields.push_back(
        make<kit::ui::Wrap>(std::move(units), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    fields.push_back(field(s, "recordedOn", recordedOn_, true));
    // Shown and required only for a correction, as the fifth argument of `readingChanges` carries
    // it.
    if (widget().corrected) fields.push_back(field(s, "reason", reason_, true));
    if (error_) fields.push_back(projects::errorLine(context, *error_, "resource-reading-error"));
    return resourceFormDialog(context, {.title = s.str(widget().corrected ? "correctReading" : "addReading"),
                                        .fields = std::move(fields),
                                        .form = form_,
                                        .keyPrefix = "resource-reading",
                                        .busy = busy_,
                                        .onSave = [this] { kit::spawn(save()); }});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> value_ = std::make_shared<kit::ui::TextEditingController>();
  std::string unit_;
  std::shared_ptr<kit::ui::TextEditingController> recordedOn_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> reason_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  bool busy_ = false;
  std::optional<std::string> error_;
  // Lives in the state and not in `save()`, because it has to remember the last payload's id
  // between two presses of save.
  PayloadRequestId requestIds_{[] { return newOperationRequestId(); }};
};

std::unique_ptr<kit::ui::StateBase> ResourceReadingDialog::createState() const {
  return std::make_unique<ResourceReadingDialogState>();
}

// "2026-09-01T08:00:00.000000Z" as "2026-09-01 08:00"; another text as it is.
std::string minuteOf(std::string at) {
  // The length test comes first, so index 10 is only read when it exists. The first 16 characters
  // hold "2026-09-01T08:00", with the 'T' at index 10.
  if (at.size() < 16 || at[10] != 'T') return at;
  at.resize(16);
  at[10] = ' ';
  return at;
}

// Loads the history when created and shows one of three bodies: progress, a failure with retry, or
// the lists. Readings and revisions come from the same answer and are replaced together.
class ResourceHistoryState final : public kit::ui::ConsumerState<ResourceHistory> {
 public:
  void initState() override { kit::spawn(load()); }

  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Used for the first load and for retry. Retry is only offered in the failure state, which this
  // call leaves at once, so the button is gone while a load runs.
  kit::Future<void> load() {
    auto self = retain();
    if (!current()) co_return;
    // On the first load `loading_` is already true from its initial value, so no `setState` is
    // made from within `initState`.
    if (!loading_) {
      setState([this] {
        loading_ = true;
        failure_ = nullptr;
      });
    }
    std::exception_ptr failure;
    kit::Json history;
    try {
      std::shared_ptr<ResourceStore> store = ref().read(resourceStoreProvider);
      history = co_await store->history(scopeOrganization(widget().scope), widget().record.id);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    // After a failure the old lists stay in their fields but are not drawn, since `build` looks at
    // `failure_` first.
    setState([this, &failure, &history] {
      loading_ = false;
      failure_ = failure;
      if (!failure) {
        readings_ = resourceReadingsOf(history);
        // Rows are appended below, so the list has to be emptied or a second load would repeat
        // them.
        revisions_.clear();
        // An answer that is no object, or whose "history" is missing or no array, leaves the
        // revisions empty instead of failing the load.
        if (const kit::Json* rows = history.isObject() ? history.find("history") : nullptr;
            rows && rows->isArray()) {
          for (const kit::Json& row : rows->elements()) {
            const kit::Json* revision = row.isObject() ? row.find("revision") : nullptr;
            const kit::Json* at = row.isObject() ? row.find("created_at") : nullptr;
            const std::optional<std::int64_t> number =
                revision ? kit::json::intIfWithin(*revision) : std::nullopt;
            // A row without a usable integer revision is dropped; a row with one but without a
            // text date still appears, as the number alone. Revision 3 created at
            // "2026-09-01T08:00:00Z" becomes "3 · 2026-09-01 08:00".
            if (!number) continue;
            revisions_.push_back(
                std::to_string(*number) +
                (at != nullptr && at->isString() ? " · " + minuteOf(std::string(at->asString())) : ""));
          }
        }
      }
    });
  }

  // Opens the reading dialog, with none for a new reading or with the reading to correct, and
  // passes a successful save on to the owner.
  kit::Future<void> addReading(std::optional<ResourceReading> corrected) {
    auto self = retain();
    if (!current()) co_return;
    // Copied out so that the builder holds its own values and does not reach back into this widget
    // when the route is built.
    const ResourceScope scope = widget().scope;
    const ResourceRecord record = widget().record;
    material::Route::Builder builder = [scope, record, corrected](kit::ui::BuildContext&) -> WidgetPtr {
      return make<projects::ProjectDialogScopeBoundary>(
          scope, make<ResourceReadingDialog>(scope, record, corrected));
    };
    // A tap outside must not discard typed input or close the dialog during a write.
    material::DialogOptions options{.barrierDismissible = false};
    std::optional<bool> saved =
        co_await material::showDialog<bool>(context(), std::move(builder), std::move(options));
    // Cancel answers false and a closing without an answer gives none; both count as not saved.
    // The scope is checked again because the dialog may have been open for long.
    if (!current() || !saved.value_or(false)) co_return;
    // Nothing is reloaded here: showing the new reading is left to the owner's handler.
    if (widget().onChanged) widget().onChanged();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ResourcesStrings s = ResourcesStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // Three conditions have to meet: the right to write in the scope, the record's own manage
    // flag, and a record that is not archived. The right is watched, so the buttons come and go
    // with it.
    const bool writable =
        ref().watch(resourceCanWriteProvider({.archive = false, .scope = widget().scope})) &&
        widget().record.canManage && !widget().record.isArchived();
    WidgetList column;
    WidgetList head{make<kit::ui::Expanded>(
        make<kit::ui::Text>(s.str("readings"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}))};
    if (writable)
      head.push_back(keyed<material::TextButton>(
          Key("resource-add-reading"), s.str("addReading"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(addReading(std::nullopt)); },
                                  .icon = make<kit::ui::Icon>("speed")}));
    column.push_back(make<kit::ui::Row>(
        std::move(head), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    if (loading_) {
      column.push_back(keyed<material::LinearProgressIndicator>(Key("resource-history-loading")));
    } else if (failure_) {
      column.push_back(
          keyed<kit::ui::Text>(Key("resource-history-failure"), s.str(writeFailureKey(failure_))));
      column.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(Key("resource-history-retry"), s.str("retry"),
                                      material::ButtonOptions{.onPressed = [this] { kit::spawn(load()); }}),
          kit::ui::Alignment::centerLeft()));
    } else {
      for (const ResourceReading& reading : readings_) {
        std::string subtitle = reading.recordedOn;
        if (reading.supersedesId) subtitle += " · " + s.str("corrected");
        WidgetPtr trailing;
        // The check gets the whole list because the answer depends on the other readings, not just
        // on this one.
        if (writable && isReadingCorrectable(reading, readings_))
          trailing = keyed<material::IconButton>(
              Key("resource-correct-" + reading.id.value()), "edit_note",
              material::IconButtonOptions{.onPressed = [this, reading] { kit::spawn(addReading(reading)); },
                                          .tooltip = s.str("correctReading")});
        column.push_back(
            keyed<material::ListTile>(Key("resource-reading-" + reading.id.value()),
                                      material::ListTileOptions{.title = reading.value + " " + reading.unit,
                                                                .subtitle = subtitle,
                                                                .trailing = std::move(trailing),
                                                                .dense = true}));
      }
      column.push_back(
          make<kit::ui::Text>(s.str("history"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
      // Keyed by position, as the entries are plain texts without an id of their own.
      for (std::size_t i = 0; i < revisions_.size(); ++i)
        column.push_back(keyed<kit::ui::Text>(Key("resource-revision-" + std::to_string(i)),
                                              s.str("revision") + " " + revisions_[i]));
    }
    return keyed<material::Card>(
        Key("resource-history"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(column), 6)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
  }

 private:
  // Starts true so that the first build shows progress and not an empty list.
  bool loading_ = true;
  std::exception_ptr failure_;
  std::vector<ResourceReading> readings_;
  std::vector<std::string> revisions_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ResourceHistory::createState() const {
  return std::make_unique<ResourceHistoryState>();
}

}  // namespace talvaris::resources
