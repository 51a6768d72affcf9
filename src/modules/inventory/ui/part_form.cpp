// The part source dialog, the part form and its rules.
#include "src/modules/inventory/ui/part_form.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"

#include "kit/money/decimal.h"
#include "kit/ui/material/widget_names.h"
#include "src/modules/inventory/logic/inventory_category_controller.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/ui/global_parts_browser.h"
#include "src/modules/inventory/ui/inventory_dialog.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Like the other rules here, returns none when the text is acceptable and a message otherwise. The
// text is trimmed first, so spaces alone count as empty; partFromForm trims the same way, so a
// required field that passes is not empty after saving.
std::optional<std::string> partRequiredRule(const std::string& text) {
  if (kit::text::trim(text).empty()) return std::string("Pole wymagane");
  return std::nullopt;
}

// Accepts a whole number from 0 up to the largest 64-bit value, with spaces around it allowed. The
// entire trimmed text has to be consumed: "12" passes, while "12a" and "3.5" stop early and fail.
// A leading "+" is not accepted, a number too large is reported as an error, and "-4" parses but
// fails the sign check.
std::optional<std::string> partNonNegativeIntegerRule(const std::string& text) {
  const std::string_view trimmed = kit::text::trim(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() || value < 0) {
    return std::string(polishText(inventoryKeyedTextTable(), "enterNonNegativeWhole"));
  }
  return std::nullopt;
}

// Zero is allowed; unreadable and negative amounts are not. partFromForm parses with the same
// function and digit limit, so a price that passes here is read there with the same value. Change
// both together.
std::optional<std::string> partNonNegativePriceRule(const std::string& text) {
  const std::optional<kit::Decimal> price = kit::Decimal::parseTyped(text, kit::Decimal::kJsonNumberDigits);
  if (!price || price->isNegative())
    return std::string(polishText(inventoryKeyedTextTable(), "enterNonNegativePrice"));
  return std::nullopt;
}

// Turns the form's texts into the part to save. It reports no errors and relies on the rules above
// having passed. An edited part takes precedence over `globalPart`: its link to the catalogue and
// its category snapshot are kept as they were, and `globalPart` supplies them for a new part only.
// With neither, both stay none and the part is the company's own.
NewPart partFromForm(const std::optional<Part>& edited, const std::optional<GlobalInventoryPart>& globalPart,
                     const PartFormEntries& entries, std::optional<InventoryCategoryId> categoryId,
                     std::optional<SupplierId> globalSupplierId) {
  NewPart part;
  part.globalPartId = edited ? edited->globalPartId : std::nullopt;
  if (!edited && globalPart) part.globalPartId = globalPart->id;
  part.catalogCategorySnapshot = edited ? edited->catalogCategorySnapshot : std::nullopt;
  if (!edited && globalPart) part.catalogCategorySnapshot = globalPart->category;
  part.name = std::string(kit::text::trim(entries.name));
  part.sku = std::string(kit::text::trim(entries.sku));
  part.manufacturer = std::string(kit::text::trim(entries.manufacturer));
  part.unit = std::string(kit::text::trim(entries.unit));
  // Both ids arrive already decided by the caller; in the form that is the work of
  // savedPartReference, so no lookup happens here.
  part.categoryId = std::move(categoryId);
  part.globalSupplierId = std::move(globalSupplierId);
  // The form has no field for this id, so it is carried over from the edited part; otherwise
  // saving an edit would drop it.
  part.supplierId = edited ? edited->supplierId : std::nullopt;
  // The result of from_chars is not examined, as partNonNegativeIntegerRule has already accepted
  // the same trimmed text.
  const std::string_view minimum = kit::text::trim(entries.minimumStock);
  std::from_chars(minimum.data(), minimum.data() + minimum.size(), part.minimumStock);
  // Zero is the fallback for a text that does not parse, which a validated form does not contain.
  part.purchasePrice = kit::Decimal::parseTyped(entries.purchasePrice, kit::Decimal::kJsonNumberDigits)
                           .value_or(kit::Decimal());
  part.sellingPrice = kit::Decimal::parseTyped(entries.sellingPrice, kit::Decimal::kJsonNumberDigits)
                          .value_or(kit::Decimal());
  // The optional texts have no rule in the form; a blank one is stored as none rather than as an
  // empty string.
  part.storageLocation = kit::text::trimmedOrNone(entries.storageLocation);
  part.barcode = kit::text::trimmedOrNone(entries.barcode);
  part.qrCode = kit::text::trimmedOrNone(entries.qrCode);
  part.description = kit::text::trimmedOrNone(entries.description);
  return part;
}

// The sign is written separately from the digits, so the formatter gets the bare magnitude and a
// decrease shows the typographic minus U+2212 instead of a hyphen: 12 gives "+12" and -5 gives
// "−5".
std::string quantityChangeText(std::int64_t change, const std::string& language) {
  const std::string number = kit::intl::formatInteger(change < 0 ? -change : change, language);
  return (change > 0 ? "+" : "\u2212") + number;
}

WidgetPtr QuantityChange::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyMedium;
  style.fontWeight = 700;
  // The colour follows the same test as the sign in quantityChangeText, so an increase is shown
  // with a plus in the primary colour and a decrease in the error colour.
  style.color = change > 0 ? theme.colorScheme.primary : theme.colorScheme.error;
  return make<kit::ui::Text>(quantityChangeText(change, InventoryTexts::of(context).languageCode()),
                             kit::ui::TextOptions{.style = style});
}

namespace {

// ---- the source dialog ----

class PartSourceDialogState final : public kit::ui::State<PartSourceDialog> {
 public:
  // The dialog answers through the value it is popped with. The custom button pops an empty
  // PartCreationSource, the catalogue button pops one filled with the chosen part, and cancel pops
  // without a value, so a caller can tell "custom part" from "nothing chosen".
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    // Captures `strings` by reference, which is fine while build() runs; the button callbacks
    // below must not use it, because they run later.
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = text("addPartMyInventory"),
        .content = make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Text>(text("selectPartSharedCatalog")), kit::ui::SizedBox::ofHeight(16),
                make<controls::AppButton>(
                    text("addPartsCatalog"),
                    controls::AppButtonOptions{.onPressed = [this] { browse(); },
                                               .icon = "search",
                                               .expand = true,
                                               .semanticsIdentifier = "part-source-catalog"}),
                kit::ui::SizedBox::ofHeight(12),
                make<controls::AppButton>(
                    text("addCustomPartMyCompany"),
                    controls::AppButtonOptions{
                        .onPressed =
                            [this] { material::Navigator::of(this->context()).pop(PartCreationSource{}); },
                        .icon = "add",
                        .variant = controls::AppButtonVariant::secondary,
                        .expand = true,
                        .semanticsIdentifier = "part-source-custom"})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
        .actions = {make<controls::AppButton>(
            text("cancel"),
            controls::AppButtonOptions{
                .onPressed = [this] { material::Navigator::of(this->context()).pop(); },
                .variant = controls::AppButtonVariant::ghost,
                .semanticsIdentifier = "part-source-cancel"})},
        .icon = "inventory_2",
        .maxWidth = 520});
  }

 private:
  // The button needs a plain callback, so the coroutine is started here and left to run on its
  // own.
  void browse() { kit::spawn(runBrowse()); }
  kit::Future<void> runBrowse() {
    // Taken before the first wait. This dialog can go away while the catalogue is open, and a bare
    // `this` would give no way to notice that afterwards.
    kit::WeakRef<PartSourceDialogState> self = weak_.get();
    WidgetPtr browser = inventoryGuardedDialog(context(), make<GlobalPartsBrowserDialog>());
    // The builder may run more than once; it hands back the one browser widget made above instead
    // of a new one each time.
    material::Route::Builder builder = [browser](kit::ui::BuildContext&) { return browser; };
    material::DialogOptions options;
    std::optional<GlobalPartSelection> chosen =
        co_await material::showDialog<GlobalPartSelection>(context(), std::move(builder), std::move(options));
    // The order matters: the weak reference is tested first, because mounted() may be called only
    // on a state that still exists. A browser closed without a choice ends here too and leaves
    // this dialog open for another try.
    if (self.get() == nullptr || !mounted() || !chosen) co_return;
    PartCreationSource source{chosen->globalPart, chosen->localPart};
    // The browser has already closed with its result, so this pop closes the source dialog and
    // passes the selection on to whoever opened it.
    material::Navigator::of(context()).pop(std::move(source));
  }
  kit::WeakFactory<PartSourceDialogState> weak_{this};
};

// ---- the part form ----

WidgetPtr readOnlyCatalogValue(kit::ui::BuildContext& context, const std::string& label,
                               const std::string& value, const std::string& key) {
  // Shows a catalogue value as plain text in a box. It is not a form field, so it takes no input
  // and plays no part in validation.
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle labelStyle = theme.textTheme.bodySmall;
  labelStyle.color = theme.colorScheme.onSurfaceVariant;
  kit::ui::BoxDecoration decoration;
  decoration.color = theme.colorScheme.surfaceContainerHighest;
  decoration.border = kit::ui::BorderSide{theme.colorScheme.outlineVariant, 1};
  decoration.borderRadius = kit::ui::BorderRadius::circular(12);
  return kit::ui::keyed<kit::ui::Container>(
      kit::ui::Key(key),
      kit::ui::ContainerOptions{.padding = kit::ui::EdgeInsets::symmetric(12, 10), .decoration = decoration},
      make<kit::ui::Column>(WidgetList{make<kit::ui::Text>(label, kit::ui::TextOptions{.style = labelStyle}),
                                       kit::ui::SizedBox::ofHeight(4), make<kit::ui::Text>(value)},
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
}

// Used at two levels of the form: fields within a section are 12 apart, the sections themselves
// 16. The column takes only the height its children need, which lets these columns be nested.
WidgetPtr formColumn(WidgetList children, double gap) {
  WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), gap);
  return make<kit::ui::Column>(
      std::move(spaced), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

class PartFormDialogState final : public kit::ui::ConsumerState<PartFormDialog> {
 public:
  // Fills the controllers once, before the first build, so that rebuilds do not overwrite what the
  // user has typed. Each value comes from the edited part if there is one, otherwise from the
  // catalogue part, otherwise from a default. Stock, prices, location and codes have no catalogue
  // source and start at "0" or empty for a new part.
  void initState() override {
    const std::optional<Part>& part = widget().part;
    const std::optional<GlobalInventoryPart>& global = widget().globalPart;
    auto controller = [](std::string text) {
      return std::make_shared<kit::ui::TextEditingController>(std::move(text));
    };
    name_ = controller(part ? part->name : global ? global->name : "");
    sku_ = controller(part ? part->sku : global ? global->catalogNumber : "");
    manufacturer_ = controller(part     ? part->manufacturer
                               : global ? global->manufacturer.value_or("Nie podano")
                                        : "Nie podano");
    unit_ = controller(part ? part->unit : global ? global->unit : "");
    currentStock_ = controller(part ? std::to_string(part->currentStock) : "0");
    minimumStock_ = controller(part ? std::to_string(part->minimumStock) : "0");
    // These texts go through partNonNegativePriceRule and are parsed again on save even when the
    // user leaves them untouched, so the input format has to stay one that
    // kit::Decimal::parseTyped can read back.
    purchasePrice_ =
        controller(part ? kit::intl::formatAmount(part->purchasePrice, "", kPartPriceInput) : "0");
    sellingPrice_ = controller(part ? kit::intl::formatAmount(part->sellingPrice, "", kPartPriceInput) : "0");
    storageLocation_ = controller(part ? part->storageLocation.value_or("") : "");
    barcode_ = controller(part ? part->barcode.value_or("") : "");
    qrCode_ = controller(part ? part->qrCode.value_or("") : "");
    description_ = controller(part     ? part->description.value_or("")
                              : global ? global->description.value_or("")
                                       : "");
    // A new part starts without a category even when it comes from the catalogue: the catalogue's
    // category is a text kept as a snapshot, not an id from the company's list.
    category_.stored = part ? part->categoryId : std::nullopt;
    category_.selected = category_.stored;
    // The supplier, unlike the category, is taken over from the catalogue part as an id.
    const std::optional<SupplierId>& supplier = part     ? part->globalSupplierId
                                                : global ? global->supplierId
                                                         : std::nullopt;
    // Stored and selected start out equal. A dropdown changes only the selected id, so the
    // starting one is still there when save() decides which to write.
    supplier_.stored = supplier;
    supplier_.selected = supplier_.stored;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    const InventoryTexts b4 = InventoryTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    (void)ref().watch(inventoryCategoryControllerProvider);
    (void)ref().watch(supplierControllerProvider);
    // The two watches above make the dialog rebuild when categories or suppliers change, for
    // instance when they finish loading. The lists themselves are then read from the controllers.
    const std::vector<InventoryCategory> categories =
        ref().read(inventoryCategoryControllerProvider.notifier())->allCategories();
    const std::vector<Supplier> suppliers = ref().read(supplierControllerProvider.notifier())->allSuppliers();
    // True for a part linked to the catalogue, whether it is being edited or just added. The
    // identifying fields are then locked, and category and supplier are shown as plain values
    // instead of dropdowns.
    const bool catalogue = (widget().part && widget().part->globalPartId) || widget().globalPart.has_value();
    // Wraps a rule for the form. The validator runs later, for example from save(), so it holds
    // its own copy of the texts; the rule is a plain function pointer and needs no care about
    // lifetime.
    const auto validator = [strings](std::optional<std::string> (*rule)(const std::string&)) {
      return material::Validator([strings, rule](const std::string& value) -> std::optional<std::string> {
        std::optional<std::string> failure = rule(value);
        if (!failure) return std::nullopt;
        // The rule's message is passed through the texts of the current language before it is
        // shown.
        return std::string(strings.text(*failure));
      });
    };
    // The common setup of the text fields. The key doubles as the semantics id, so it has to be
    // unique within the form.
    auto field = [&](const std::string& key, std::shared_ptr<kit::ui::TextEditingController> controller,
                     std::string label, controls::AppTextFieldOptions options) {
      options.controller = std::move(controller);
      options.label = std::move(label);
      // A field that is read-only by itself stays so; the others are locked while a save is
      // running, so the visible text cannot drift from what is being saved.
      options.readOnly = options.readOnly || saving_;
      options.semanticsIdentifier = key;
      return kit::ui::keyed<controls::AppTextField>(kit::ui::Key(key), std::move(options));
    };

    // Basic information.
    WidgetList basic{
        field("part-form-name", name_, text("customerName"),
              {.validator = validator(partRequiredRule), .readOnly = catalogue}),
        field("part-form-sku", sku_, text("partsTableSku"),
              {.validator = validator(partRequiredRule), .readOnly = catalogue}),
        field("part-form-manufacturer", manufacturer_, text("partsTableManufacturer"),
              {.validator = validator(partRequiredRule), .readOnly = catalogue}),
        field("part-form-unit", unit_, std::string(b4.text("adminInventoryUnit")),
              {.hint = text("eGPcsMKg"), .validator = validator(partRequiredRule), .readOnly = catalogue}),
    };
    // An id counts as effective only when it is in the loaded list. While the suppliers are still
    // loading, a stored "s7" shows as no supplier and appears once the list has it. The choice
    // itself is not altered by this, so a late list does not lose the stored id.
    const std::optional<InventoryCategoryId> effectiveCategory = listedId(category_.selected, categories);
    const std::optional<SupplierId> effectiveSupplier = listedId(supplier_.selected, suppliers);
    const std::string categoryValue = effectiveCategory ? effectiveCategory->value() : std::string();
    const std::string supplierValue = effectiveSupplier ? effectiveSupplier->value() : std::string();
    if (catalogue) {
      // An edited part shows the snapshot saved with it. The catalogue part's category is used
      // only while a new part is being added.
      std::optional<std::string> categoryText =
          widget().part ? widget().part->catalogCategorySnapshot
                        : (widget().globalPart ? widget().globalPart->category : std::nullopt);
      basic.push_back(readOnlyCatalogValue(context, text("catalogCategory"),
                                           categoryText.value_or("Brak danych"),
                                           "part-form-catalog-category"));
      // Remains the displayed text if the part has no supplier or its supplier is not in the list.
      std::string supplierName = "Brak dostawcy";
      for (const Supplier& supplier : suppliers) {
        if (effectiveSupplier && supplier.id == *effectiveSupplier) {
          supplierName = supplier.name;
          break;
        }
      }
      basic.push_back(
          readOnlyCatalogValue(context, text("catalogSupplier"), supplierName, "part-form-catalog-supplier"));
    } else {
      // The empty id stands for no category. It matches the empty `categoryValue` used when
      // nothing is effective, so the dropdown has an item to show in that case as well.
      std::vector<material::DropdownMenuItem<std::string>> categoryItems{{"", text("noCategory")}};
      for (const InventoryCategory& category : categories)
        categoryItems.push_back({category.id.value(), category.name});
      // The effective value is part of the key. When it changes, say from "" to "c3" after the
      // categories load, the key changes too and a new dropdown starts from the new
      // `initialValue`. The semantics id leaves the value out and stays stable.
      basic.push_back(kit::ui::keyed<controls::AppDropdown<std::string>>(
          kit::ui::Key("part-form-category-" + categoryValue),
          controls::AppDropdownOptions<std::string>{.label = text("partsTableCategory"),
                                                    .items = std::move(categoryItems),
                                                    .initialValue = categoryValue,
                                                    .onChanged =
                                                        [this](const std::string& id) {
                                                          setState([&] {
                                                            // The empty choice is none.
                                                            category_.selected =
                                                                InventoryCategoryId::from(id);
                                                            // Set on every pick, even of the value that was
                                                            // already there, so a deliberate choice is recorded
                                                            // apart from the id. save() hands it on as part of
                                                            // the choice.
                                                            category_.changedByUser = true;
                                                          });
                                                        },
                                                    .semanticsIdentifier = "part-form-category"}));
      std::vector<material::DropdownMenuItem<std::string>> supplierItems{
          {"", text("stockMovementNoSupplier")}};
      for (const Supplier& supplier : suppliers)
        supplierItems.push_back({supplier.id.value(), supplier.name});
      // Built like the category dropdown, with the value in the key for the same reason: the
      // suppliers may arrive after the form is already open.
      basic.push_back(kit::ui::keyed<controls::AppDropdown<std::string>>(
          kit::ui::Key("part-form-supplier-" + supplierValue),
          controls::AppDropdownOptions<std::string>{.label = text("partsTableSupplier"),
                                                    .items = std::move(supplierItems),
                                                    .initialValue = supplierValue,
                                                    .onChanged =
                                                        [this](const std::string& id) {
                                                          setState([&] {
                                                            // Reachable only for the company's own parts. A
                                                            // catalogue part has no dropdown, so its supplier
                                                            // choice stays as initState() set it.
                                                            supplier_.selected = SupplierId::from(id);
                                                            supplier_.changedByUser = true;
                                                          });
                                                        },
                                                    .semanticsIdentifier = "part-form-supplier"}));
    }

    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle note = theme.textTheme.bodySmall;
    note.color = theme.colorScheme.onSurfaceVariant;
    // Current stock is shown but is read-only and is not among the entries save() collects, so
    // saving the form does not write it. Minimum stock is the editable number here.
    WidgetPtr stock =
        formColumn({field("part-form-current-stock", currentStock_, text("currentStock"),
                          {.validator = validator(partNonNegativeIntegerRule),
                           .keyboardType = kit::ui::TextInputType::number,
                           .readOnly = true}),
                    make<kit::ui::Text>(text("stockUpdatedConfirmed"), kit::ui::TextOptions{.style = note}),
                    field("part-form-minimum-stock", minimumStock_, text("minimumStock"),
                          {.validator = validator(partNonNegativeIntegerRule),
                           .keyboardType = kit::ui::TextInputType::number})},
                   12);
    // The keyboard type is only a help with typing; the rule decides what is accepted.
    WidgetPtr prices =
        formColumn({field("part-form-purchase-price", purchasePrice_, text("purchasePrice"),
                          {.validator = validator(partNonNegativePriceRule),
                           .keyboardType = kit::ui::TextInputType::decimal}),
                    field("part-form-selling-price", sellingPrice_, text("partsTableSellingPrice"),
                          {.validator = validator(partNonNegativePriceRule),
                           .keyboardType = kit::ui::TextInputType::decimal})},
                   12);
    // These fields have no validator and may be left blank.
    WidgetPtr additional =
        formColumn({field("part-form-storage-location", storageLocation_, text("storageLocation"), {}),
                    field("part-form-barcode", barcode_, text("barcode"), {}),
                    field("part-form-qr-code", qrCode_, text("qrCode"), {}),
                    field("part-form-description", description_, text("srFormDescription"),
                          {.maxLines = 3, .minLines = 3})},
                   12);
    // All sections sit in one form under one controller, so a single validate() in save() covers
    // the fields of all of them.
    WidgetPtr content = make<material::Form>(
        formColumn({make<controls::AppSection>(
                        controls::AppSectionOptions{.title = text("basicInformation"), .icon = "info"},
                        formColumn(std::move(basic), 12)),
                    make<controls::AppSection>(
                        controls::AppSectionOptions{.title = text("stockLevel"), .icon = "warehouse"}, stock),
                    make<controls::AppSection>(
                        controls::AppSectionOptions{.title = text("prices"), .icon = "sell"}, prices),
                    make<controls::AppSection>(
                        controls::AppSectionOptions{.title = text("stockMovementAdditional")}, additional)},
                   16),
        material::FormOptions{.controller = form_});

    // Both handlers stay empty while a save is running, so these two actions can neither close the
    // dialog in the middle of it nor start a second one. They come back with the rebuild that
    // follows the reset of `saving_`.
    std::function<void()> onCancel;
    std::function<void()> onSave;
    if (!saving_) {
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      onSave = [this] { save(); };
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = text(widget().part ? "editPart" : "partsPageAdd"),
        .content = std::move(content),
        .actions = inventoryFormActions(text("cancel"), onCancel, text("customerSave"), onSave, "part-form"),
        .icon = "inventory_2",
        .maxWidth = 680});
  }

 private:
  // Returns the id if an item of the list has it and none otherwise. Works for any list whose
  // items have an `id`, which is how categories and suppliers share it. An empty list, as before
  // loading, gives none.
  template <class Id, class T>
  static std::optional<Id> listedId(const std::optional<Id>& id, const std::vector<T>& list) {
    if (!id) return std::nullopt;
    for (const T& item : list) {
      if (item.id == *id) return id;
    }
    return std::nullopt;
  }

  // Runs in a fixed order: validate, lock the form, collect the values, then start the
  // asynchronous save. partFromForm depends on the validation coming first, because it does not
  // report bad numbers.
  void save() {
    submitted_ = true;
    // A repeated press can arrive before the rebuild has removed the handler, so the flag is
    // checked here as well. A form that fails validation stays open and editable.
    if (saving_ || !form_->validate()) return;
    setState([this] { saving_ = true; });
    const auto categoryController = ref().read(inventoryCategoryControllerProvider.notifier());
    const auto supplierController = ref().read(supplierControllerProvider.notifier());
    // The ids are gathered again at the moment of saving, because the lists may have changed since
    // the last build.
    std::vector<InventoryCategoryId> categoryIds;
    for (const InventoryCategory& category : categoryController->allCategories())
      categoryIds.push_back(category.id);
    std::vector<SupplierId> supplierIds;
    for (const Supplier& supplier : supplierController->allSuppliers()) supplierIds.push_back(supplier.id);
    // The initialisation is positional and the entries are texts, so the order has to match the
    // fields of PartFormEntries. Two swapped entries would still compile and would be saved in
    // each other's place. The texts are copied now, so later changes in the controllers do not
    // affect this save.
    const PartFormEntries entries{
        name_->text(),         sku_->text(),           manufacturer_->text(), unit_->text(),
        minimumStock_->text(), purchasePrice_->text(), sellingPrice_->text(), storageLocation_->text(),
        barcode_->text(),      qrCode_->text(),        description_->text()};
    // The loading phase goes along with the ids, because an empty list alone does not tell whether
    // there are no categories or they have not been loaded yet. The full choice is passed, not the
    // effective id from build(), which would be none for an unlisted category.
    std::optional<InventoryCategoryId> category =
        savedPartReference(category_, categoryIds, ref().read(inventoryCategoryControllerProvider).phase);
    std::optional<SupplierId> supplier =
        savedPartReference(supplier_, supplierIds, ref().read(supplierControllerProvider).phase);
    // The widget's part and catalogue part are only read here; the two ids are not needed
    // afterwards and are moved.
    NewPart part =
        partFromForm(widget().part, widget().globalPart, entries, std::move(category), std::move(supplier));
    // save() is an ordinary button handler and does not wait; `saving_` is already set, so the
    // form stays locked while the future runs.
    kit::spawn(run(std::move(part)));
  }

  // Hands the work to the save helper shared by the inventory's forms. The first callback owns
  // copies of `onSave` and the part, so it does not depend on this widget staying the same. The
  // second one unlocks the form, for the helper to call when the dialog stays open.
  kit::Future<void> run(NewPart part) {
    return runInventoryFormSave(
        *this, [onSave = widget().onSave, part = std::move(part)] { return onSave(part); },
        [this] { setState([this] { saving_ = false; }); });
  }

  // Created with the state rather than in build(), so the form keeps the same controller across
  // rebuilds and save() validates the form that is on screen.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // Empty until initState() fills them, which happens before the first build. They are shared
  // pointers because the text fields hold them too.
  std::shared_ptr<kit::ui::TextEditingController> name_, sku_, manufacturer_, unit_, currentStock_,
      minimumStock_, purchasePrice_, sellingPrice_, storageLocation_, barcode_, qrCode_, description_;
  // Each choice keeps the starting id, the current selection and whether the user made it; save()
  // needs all three, so the selection alone would not be enough.
  PartReferenceChoice<InventoryCategoryId> category_;
  PartReferenceChoice<SupplierId> supplier_;
  // Set by save() and cleared by the callback given in run(). While it is true, the text fields
  // are read-only and the dialog's two actions have no handlers.
  bool saving_ = false;
  bool submitted_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PartSourceDialog::createState() const {
  return std::make_unique<PartSourceDialogState>();
}

std::unique_ptr<kit::ui::StateBase> PartFormDialog::createState() const {
  return std::make_unique<PartFormDialogState>();
}

// The two optional parts select the mode: `part` edits it, `globalPart` alone adds a part from the
// catalogue, and with neither the form starts blank for a part of the company's own. If both are
// given, `part` wins throughout the form. The returned future comes from the shared form dialog
// helper.
kit::Future<void> showPartFormDialog(kit::ui::BuildContext& context, std::optional<Part> part,
                                     std::optional<GlobalInventoryPart> globalPart, PartSaveCallback onSave) {
  // Guarded by the context it opens under: a switch of organization closes it unsaved.
  return showInventoryFormDialog(
      context, make<PartFormDialog>(std::move(part), std::move(globalPart), std::move(onSave)));
}

}  // namespace talvaris::inventory
