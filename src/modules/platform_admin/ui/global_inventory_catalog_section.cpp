// The global catalogue tab and its part dialog.
#include "src/modules/platform_admin/ui/global_inventory_catalog_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/inventory/data/global_inventory_part_repository.h"
#include "src/modules/inventory/data/inventory_repository_providers.h"
#include "src/modules/inventory/data/supplier_repository.h"
#include "src/modules/inventory/ui/supplier_form.h"
#include "src/modules/platform_admin/logic/global_catalog.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/operator_form_parts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// A save asked for after the catalogue tab went away.
class CatalogContextStale final : public kit::StateError {
 public:
  // The message text stays inside the exception. GlobalPartDialogState::run() catches whatever its
  // save callback fails with and shows one fixed message for it.
  CatalogContextStale() : kit::StateError("the global catalogue is no longer shown") {}
};

// Both tests are needed. lock() fails once the state object is freed, but a coroutine holding
// retain() can keep an unmounted state alive, and then only mounted() tells that the tab is gone.
bool stillShown(const std::weak_ptr<kit::ui::StateBase>& shown) {
  std::shared_ptr<kit::ui::StateBase> state = shown.lock();
  return state && state->mounted();
}

// Holds the last catalogue read, whether a read is running and whether a confirmed archive is
// running. reload() fills catalog_, build() picks one of three views from loading_ and catalog_,
// and the buttons made in catalogBody() start coroutines that open a dialog, change data through a
// repository and lead back to reload(). Each coroutine here holds retain() for its whole run, so
// the object outlives the wait. It may be unmounted by then, so mounted() is asked again before
// the state is touched.
class GlobalInventoryCatalogSectionState final
    : public kit::ui::ConsumerState<GlobalInventoryCatalogSection> {
 public:
  void initState() override {
    // Both repositories are fetched once here. The save and archive callbacks copy the shared
    // pointers, so a callback that outlives this state still has its repository.
    suppliers_ = ref().read(inventory::supplierRepositoryProvider);
    parts_ =
        std::make_shared<const inventory::GlobalInventoryPartRepository>(ref().read(backendClientProvider));
    // loading_ starts out true, so a build that comes before the first answer shows the progress
    // indicator and not the failure view.
    kit::spawn(reload());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    WidgetPtr body;
    // loading_ is tested before catalog_. During a later reload the old catalogue is still stored,
    // yet the indicator takes the place of the lists until the new answer is in.
    if (loading_) {
      body = kit::ui::keyed<kit::ui::Center>(
          Key("platform-catalog-loading"),
          make<material::CircularProgressIndicator>(
              std::nullopt, material::ProgressOptions{.semanticsLabel = t("adminInventoryLoading")}));
    } else if (!catalog_) {
      // Reached with no read running and no catalogue, which means the last read failed. Retry
      // goes through the same reload() as the first read.
      body = make<kit::ui::Column>(
          WidgetList{make<kit::ui::Text>(t("adminInventoryLoadFailed")), kit::ui::SizedBox::ofHeight(12),
                     kit::ui::keyed<controls::AppButton>(
                         Key("platform-catalog-retry"), t("adminInventoryRetry"),
                         controls::AppButtonOptions{.onPressed = [this] { kit::spawn(reload()); },
                                                    .semanticsIdentifier = "platform-catalog-retry"})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    } else {
      body = catalogBody(context, *catalog_);
    }
    return kit::ui::keyed<kit::ui::Padding>(
        Key("platform-catalog"), kit::ui::EdgeInsets::all(16),
        make<controls::AppSection>(
            controls::AppSectionOptions{
                .title = t("adminInventoryTitle"), .subtitle = t("adminInventoryHelp"), .icon = "public"},
            std::move(body)));
  }

 private:
  // Builds the two add buttons, then the suppliers, then the parts. It takes the catalogue by
  // reference, so anything a button callback needs later has to be copied into that callback.
  WidgetPtr catalogBody(kit::ui::BuildContext& context, const GlobalCatalog& catalog) {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    kit::ui::TextStyle headingStyle = material::Theme::of(context).textTheme.titleMedium;
    headingStyle.fontWeight = 700;
    const auto heading = [&](const char* key) {
      return make<kit::ui::Text>(t(key), kit::ui::TextOptions{.style = headingStyle});
    };
    // busy_ covers the time from a confirmed archive to its closing message. Opening a form or a
    // question does not set it, so these buttons stay enabled behind an open dialog, and
    // confirmAndRun() tests busy_ once more for itself.
    const bool idle = !busy_;
    WidgetList column{make<kit::ui::Wrap>(
        WidgetList{
            kit::ui::keyed<controls::AppButton>(
                Key("platform-catalog-add-supplier"), t("adminInventoryAddSupplier"),
                controls::AppButtonOptions{.onPressed = controls::enabledIf(
                                               idle, [this] { kit::spawn(supplierForm(std::nullopt)); }),
                                           .icon = "local_shipping",
                                           .semanticsIdentifier = "platform-catalog-add-supplier"}),
            kit::ui::keyed<controls::AppButton>(
                Key("platform-catalog-add-part"), t("adminInventoryAddPart"),
                controls::AppButtonOptions{
                    .onPressed = controls::enabledIf(idle, [this] { kit::spawn(partForm(std::nullopt)); }),
                    .icon = "add",
                    .variant = controls::AppButtonVariant::secondary,
                    .semanticsIdentifier = "platform-catalog-add-part"})},
        kit::ui::WrapOptions{.spacing = 12, .runSpacing = 12})};
    column.push_back(kit::ui::SizedBox::ofHeight(16));
    column.push_back(heading("adminInventorySuppliers"));
    // An empty list gets a line of text under its heading, so it can be told from one that is
    // still loading.
    if (catalog.suppliers.empty()) column.push_back(make<kit::ui::Text>(t("adminInventoryNoSuppliers")));
    for (const inventory::Supplier& supplier : catalog.suppliers) {
      // The id goes into the widget keys to keep rows apart even when two names are equal. A
      // supplier with id "s1" gets the row key "platform-catalog-supplier-s1" and the edit key
      // "platform-catalog-edit-supplier-s1".
      const std::string id = supplier.id.value();
      WidgetPtr trailing;
      // An archived supplier stays in the list, but trailing remains null, so its row offers
      // neither edit nor archive.
      if (!supplier.archivedAt) {
        // The callbacks capture the supplier by value. The loop variable refers into catalog_,
        // which reload() replaces, so a captured reference could dangle by the time the button is
        // pressed.
        trailing = make<kit::ui::Row>(
            WidgetList{kit::ui::keyed<material::IconButton>(
                           Key("platform-catalog-edit-supplier-" + id), "edit",
                           material::IconButtonOptions{
                               .onPressed = controls::enabledIf(
                                   idle, [this, supplier] { kit::spawn(supplierForm(supplier)); }),
                               .tooltip = t("edit")}),
                       kit::ui::keyed<material::IconButton>(
                           Key("platform-catalog-archive-supplier-" + id), "archive",
                           material::IconButtonOptions{
                               .onPressed = controls::enabledIf(
                                   idle, [this, supplier] { kit::spawn(archiveSupplier(supplier)); }),
                               .tooltip = t("adminInventoryArchiveAction")})},
            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
      }
      column.push_back(kit::ui::keyed<material::ListTile>(
          Key("platform-catalog-supplier-" + id),
          material::ListTileOptions{.title = supplier.name,
                                    .subtitle = t(supplier.archivedAt ? "adminInventoryArchivedSupplier"
                                                                      : "adminInventoryActiveSupplier"),
                                    .trailing = std::move(trailing)}));
    }
    column.push_back(make<material::Divider>());
    column.push_back(heading("adminInventoryParts"));
    if (catalog.parts.empty()) column.push_back(make<kit::ui::Text>(t("adminInventoryNoParts")));
    for (const inventory::GlobalInventoryPart& part : catalog.parts) {
      const std::string id = part.id.value();
      // Joins supplier, category and state, with a text standing in for each missing value. An
      // active part without a supplier in category "Pipes" reads: the no-supplier text, then
      // "Pipes", then the active text, with bullets between them. The supplier's name is looked up
      // in the whole list, archived ones included.
      const std::string subtitle =
          globalPartSupplierName(part, catalog.suppliers).value_or(t("adminInventoryNoSupplier")) + " • " +
          part.category.value_or(t("adminInventoryNoCategory")) + " • " +
          t(part.archivedAt ? "adminInventoryArchivedPart" : "adminInventoryActivePart");
      WidgetPtr trailing;
      // Same rule as for suppliers: an archived part is shown without actions, and the callbacks
      // below own a copy of the part.
      if (!part.archivedAt) {
        trailing = make<kit::ui::Row>(
            WidgetList{
                kit::ui::keyed<material::IconButton>(
                    Key("platform-catalog-edit-part-" + id), "edit",
                    material::IconButtonOptions{
                        .onPressed = controls::enabledIf(idle, [this, part] { kit::spawn(partForm(part)); }),
                        .tooltip = t("edit")}),
                kit::ui::keyed<material::IconButton>(
                    Key("platform-catalog-archive-part-" + id), "archive",
                    material::IconButtonOptions{.onPressed = controls::enabledIf(
                                                    idle, [this, part] { kit::spawn(archivePart(part)); }),
                                                .tooltip = t("adminInventoryArchiveAction")})},
            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
      }
      // The title puts the catalogue number behind the name, so name "Valve" with number "V-10"
      // reads "Valve (V-10)".
      column.push_back(kit::ui::keyed<material::ListTile>(
          Key("platform-catalog-part-" + id),
          material::ListTileOptions{.title = part.name + " (" + part.catalogNumber + ")",
                                    .subtitle = subtitle,
                                    .trailing = std::move(trailing)}));
    }
    return make<kit::ui::Column>(
        std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Reads the catalogue again; a failure shows as the section's own failure.
  kit::Future<void> reload() {
    auto self = retain();
    // Callers come here after waiting for a dialog, so the tab may already be gone, and setState
    // below must not run then.
    if (!mounted()) co_return;
    // Marks this read as the newest one. The mark is compared after the wait, because a retry or
    // another finished dialog can start a second read before the first has answered.
    const auto load = loads_.begin();
    setState([this] { loading_ = true; });
    // Stays empty when the read throws. The catch below drops the error, and the empty value alone
    // carries the failure to build().
    std::optional<GlobalCatalog> read;
    try {
      kit::Future<GlobalCatalog> reading = loadGlobalCatalog(suppliers_, parts_);
      read = co_await std::move(reading);
    } catch (...) {
    }
    // An outdated read leaves without clearing loading_, since the newer read is still running and
    // will clear it. If read 1 answers after read 2 has begun, its result is dropped and the
    // indicator stays until read 2 is done.
    if (!mounted() || !loads_.isCurrent(load)) co_return;
    // Both fields change in one setState, so no build sees loading_ false next to the previous
    // catalogue. A failed read stores an empty value here and thereby discards the lists shown
    // before.
    setState([this, &read] {
      loading_ = false;
      catalog_ = std::move(read);
    });
  }

  // Adds a supplier when given none and edits the given one otherwise. The dialog does the saving
  // through the callback built here, and this coroutine waits until the dialog closes.
  kit::Future<void> supplierForm(std::optional<inventory::Supplier> supplier) {
    auto self = retain();
    // Notes the operator at the moment of opening, for showOperatorDialog to use. Without one, no
    // dialog opens and nothing is read again.
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    // Weak on purpose: the dialog owns the save callback, and a strong pointer in it would keep
    // this state alive for as long as the dialog holds it.
    const std::weak_ptr<kit::ui::StateBase> shown = retain();
    std::shared_ptr<const inventory::SupplierRepository> repository = suppliers_;
    // Captures copies and no this, so the callback can be called after the section has gone and
    // then reaches the stillShown() test instead of a dead object.
    inventory::SupplierSaveCallback save = [shown, repository,
                                            supplier](inventory::NewSupplier details) -> kit::Future<void> {
      // The refusal comes back as a failed future and not as a throw, so the dialog meets it where
      // it awaits the save.
      if (!stillShown(shown))
        return kit::Future<void>::failed(std::make_exception_ptr(CatalogContextStale()));
      if (!supplier) return repository->addSupplier(std::move(details));
      // The edit starts from the supplier as it was when the dialog opened, and the entered
      // details are applied to that copy.
      return repository->updateSupplier(inventory::editedSupplier(*supplier, std::move(details)));
    };
    kit::Future<std::optional<bool>> editing = showOperatorDialog(
        context(), *opened, make<inventory::SupplierFormDialog>(supplier, std::move(save)));
    (void)co_await std::move(editing);
    // The dialog's result is ignored and the read runs after a cancel too. That also brings in a
    // save that reached the backend although the dialog was told it had failed.
    co_await reload();
  }

  // The counterpart of supplierForm() for parts: no part means add, a given part means edit.
  kit::Future<void> partForm(std::optional<inventory::GlobalInventoryPart> part) {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    // The catalogue is needed here because its suppliers fill the dialog's dropdown, and catalog_
    // is dereferenced below. It is empty after a failed read.
    if (!opened || !catalog_) co_return;
    const std::weak_ptr<kit::ui::StateBase> shown = retain();
    std::shared_ptr<const inventory::GlobalInventoryPartRepository> repository = parts_;
    // Follows the same pattern as the supplier callback: a weak look at the section, a shared
    // repository, and a copy of the part to edit.
    GlobalPartSave save = [shown, repository,
                           part](inventory::NewGlobalInventoryPart details) -> kit::Future<void> {
      if (!stillShown(shown))
        return kit::Future<void>::failed(std::make_exception_ptr(CatalogContextStale()));
      if (!part) return repository->add(std::move(details));
      return repository->update(inventory::editedGlobalPart(*part, std::move(details)));
    };
    kit::Future<std::optional<bool>> editing = showOperatorDialog(
        context(), *opened,
        make<GlobalPartDialog>(offerableSuppliers(catalog_->suppliers), part, std::move(save)));
    (void)co_await std::move(editing);
    // Runs whichever way the dialog was closed, as in supplierForm().
    co_await reload();
  }

  // Takes the supplier by value, so it lives in the coroutine and does not depend on the list row
  // that started it.
  kit::Future<void> archiveSupplier(inventory::Supplier supplier) {
    auto self = retain();
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    std::shared_ptr<const inventory::SupplierRepository> repository = suppliers_;
    // The action holds just the repository and the id. It runs inside confirmAndRun(), which asks
    // first and reports the outcome.
    kit::Future<void> archiving =
        confirmAndRun({.title = std::string(texts.text("adminInventoryArchiveSupplier")),
                       .message = fillPlaceholder(texts.text("adminInventoryArchiveSupplierQuestion"), "name",
                                                  supplier.name),
                       .confirmLabel = std::string(texts.text("adminInventoryArchiveAction")),
                       .cancelLabel = std::string(texts.text("cancel"))},
                      [repository, id = supplier.id] { return repository->deleteSupplier(id); });
    co_await std::move(archiving);
  }

  // Differs from archiveSupplier() in its texts and in the repository call. The question, the
  // checks and the reload are shared through confirmAndRun().
  kit::Future<void> archivePart(inventory::GlobalInventoryPart part) {
    auto self = retain();
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    std::shared_ptr<const inventory::GlobalInventoryPartRepository> repository = parts_;
    kit::Future<void> archiving = confirmAndRun(
        {.title = std::string(texts.text("adminInventoryArchivePart")),
         .message = fillPlaceholder(texts.text("adminInventoryArchivePartQuestion"), "name", part.name),
         .confirmLabel = std::string(texts.text("adminInventoryArchiveAction")),
         .cancelLabel = std::string(texts.text("cancel"))},
        [repository, id = part.id] { return repository->archive(id); });
    co_await std::move(archiving);
  }

  // Asks the question, runs the action on a yes, reads the catalogue again and shows one message.
  // busy_ is set after the answer, so a question that is declined never disables the buttons.
  kit::Future<void> confirmAndRun(shared::dialogs::AppConfirmDialogOptions question,
                                  std::function<kit::Future<void>()> action) {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    kit::Future<std::optional<bool>> asking =
        showOperatorDialog(context(), *opened, make<shared::dialogs::AppConfirmDialog>(std::move(question)));
    const std::optional<bool> answer = co_await std::move(asking);
    // Time has passed while the question was open, so everything is tested again. Both false and
    // no answer at all stop here, as does an unmounted tab, an operator who is no longer the one
    // noted at opening, or another archive that is already running.
    if (answer != true || !mounted() || !opened->isCurrent(ref()) || busy_) co_return;
    setState([this] { busy_ = true; });
    // The exception is kept and handled after the try block, because the message and the clearing
    // of busy_ are the same steps for success and failure.
    std::exception_ptr failure;
    try {
      co_await action();
      // Skipped when the action throws, so the lists then stay as they were. A failed read does
      // not throw out of reload(). It ends in the retry view, and the archive still counts as
      // done.
      co_await reload();
    } catch (...) {
      failure = std::current_exception();
    }
    // The tab may have gone during the action or the read. The message needs a live context, and
    // busy_ no longer matters then.
    if (!mounted()) co_return;
    showOperatorMessage(context(),
                        failure ? std::string(globalCatalogMessageKey(failure)) : "adminInventoryUpdated");
    // Reached after success and failure alike. Without it the buttons would stay disabled after
    // the first archive.
    setState([this] { busy_ = false; });
  }

  std::shared_ptr<const inventory::SupplierRepository> suppliers_;
  std::shared_ptr<const inventory::GlobalInventoryPartRepository> parts_;
  // Empty before the first answer and after a failed read. Together with loading_ it decides which
  // view build() shows.
  std::optional<GlobalCatalog> catalog_;
  bool loading_ = true;
  bool busy_ = false;
  kit::RequestClock<> loads_;  // a newer read drops an older one's answer
};

// Keeps the entered values of one part while its dialog is open. save() validates, takes a
// snapshot of the entries and starts run(), which awaits the widget's onSave and then closes the
// dialog or gives it back for another try. saving_ locks the fields and both buttons during that
// time.
class GlobalPartDialogState final : public kit::ui::State<GlobalPartDialog> {
 public:
  void initState() override {
    // Works for both uses: the optional part is passed on as it is, and the result supplies the
    // starting text of each field.
    const GlobalPartEntries start = globalPartEntriesOf(widget().part);
    const auto controller = [](const std::string& text) {
      return std::make_shared<kit::ui::TextEditingController>(text);
    };
    // The controllers are made once here and not in build(), since each setState builds again and
    // new controllers would throw away what was typed.
    number_ = controller(start.catalogNumber);
    name_ = controller(start.name);
    manufacturer_ = controller(start.manufacturer);
    category_ = controller(start.category);
    unit_ = controller(start.unit);
    description_ = controller(start.description);
    supplierId_ = start.supplierId;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const std::string required = t("adminOrgFormRequired");
    // Adds saving_ to each text field in one place, so all of them follow the same lock while a
    // save runs.
    auto field = [this](const char* key, std::shared_ptr<kit::ui::TextEditingController> controller,
                        std::string label, controls::AppTextFieldOptions options) {
      return operatorTextField(key, std::move(controller), std::move(label), std::move(options), saving_);
    };
    // The stored supplier stays chosen, also an archived one the list no longer offers.
    std::vector<material::DropdownMenuItem<std::string>> items{{"", t("adminInventoryNoSupplier")}};
    // Offered suppliers follow the entry with the empty value, in the order the widget received
    // them. The empty value stands for no supplier.
    for (const inventory::Supplier& supplier : widget().suppliers)
      items.push_back({supplier.id.value(), supplier.name});
    // Left empty during a save, which gives the dropdown no handler, so the choice cannot change
    // while the save is under way.
    std::function<void(const std::string&)> choose;
    if (!saving_) {
      choose = [this](const std::string& id) {
        setState([this, &id] { supplierId_ = inventory::SupplierId::from(id); });
      };
    }
    // Number, name and unit carry a validator and must be filled in. Manufacturer, category,
    // supplier and description may stay empty.
    WidgetList fields{
        field("global-part-number", number_, t("adminInventoryCatalogNumber"),
              {.validator = controls::requiredText(required)}),
        field("global-part-name", name_, t("adminOrgName"), {.validator = controls::requiredText(required)}),
        make<material::DropdownButton<std::string>>(material::DropdownOptions<std::string>{
            .items = std::move(items),
            .value = supplierId_ ? supplierId_->value() : std::string(),
            .onChanged = std::move(choose),
            .decoration = material::InputDecoration{.labelText = t("adminInventorySupplier")},
            .semanticsIdentifier = "global-part-supplier"}),
        field("global-part-manufacturer", manufacturer_, t("adminInventoryManufacturer"), {}),
        field("global-part-category", category_, t("adminInventoryCategory"), {}),
        field("global-part-unit", unit_, t("adminInventoryUnit"),
              {.validator = controls::requiredText(required)}),
        field("global-part-description", description_, t("adminInventoryDescription"), {.maxLines = 3})};
    // Both stay empty while saving_ is set, so neither cancel nor a second save can be pressed
    // until run() has its answer.
    std::function<void()> onCancel;
    std::function<void()> onSave;
    if (!saving_) {
      // The parameter named context hides the member function, hence this->context(). It also asks
      // for the context at the time of the press instead of keeping a reference to the one from
      // this build.
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      onSave = [this] { save(); };
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = t(widget().part ? "adminInventoryEditPart" : "adminInventoryAddPart"),
        .content = make<material::Form>(
            make<kit::ui::Column>(
                kit::ui::withVerticalGaps(std::move(fields), 12),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            material::FormOptions{.controller = form_}),
        .actions = operatorDialogActions("global-part", t("cancel"), onCancel, t("save"), onSave),
        .icon = "settings_input_component",
        .maxWidth = 480});
  }

 private:
  void save() {
    // saving_ comes first, so a second call during a save ends before validation. With an invalid
    // form nothing is sent and the dialog stays open.
    if (saving_ || !form_->validate()) return;
    // Copies all entries before the coroutine starts, so what is saved is what was validated.
    const GlobalPartEntries entries{.catalogNumber = number_->text(),
                                    .name = name_->text(),
                                    .manufacturer = manufacturer_->text(),
                                    .category = category_->text(),
                                    .unit = unit_->text(),
                                    .description = description_->text(),
                                    .supplierId = supplierId_};
    // Set before run() starts, so the lock is in place before the save can finish and clear it
    // again.
    setState([this] { saving_ = true; });
    kit::spawn(run(globalPartFromEntries(entries)));
  }

  kit::Future<void> run(inventory::NewGlobalInventoryPart details) {
    auto self = retain();
    bool failed = false;
    try {
      // The call sits inside the try as well as the await, so a callback that throws at once is
      // treated like a future that fails later.
      kit::Future<void> saving = widget().onSave(std::move(details));
      co_await std::move(saving);
    } catch (...) {
      failed = true;
    }
    // The dialog can disappear during the save by other ways than its own buttons. In that case
    // there is nothing left to close or unlock.
    if (!mounted()) co_return;
    // Unlocks before the outcome is looked at. After a failure the typed text is still in the
    // controllers, so the operator can press save again.
    setState([this] { saving_ = false; });
    if (!failed) {
      material::Navigator::of(context()).pop();
      co_return;
    }
    // One message covers each kind of failure, including the refusal from a catalogue tab that is
    // gone.
    showOperatorMessage(context(), "adminInventoryPartUnconfirmed");
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> number_, name_, manufacturer_, category_, unit_,
      description_;
  // No value means no supplier. build() translates it to the empty dropdown value.
  std::optional<inventory::SupplierId> supplierId_;
  bool saving_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> GlobalInventoryCatalogSection::createState() const {
  return std::make_unique<GlobalInventoryCatalogSectionState>();
}

std::unique_ptr<kit::ui::StateBase> GlobalPartDialog::createState() const {
  return std::make_unique<GlobalPartDialogState>();
}

}  // namespace talvaris::platform_admin
