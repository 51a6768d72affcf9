// The categories tab and the category form.
#include "src/modules/inventory/ui/categories_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/inventory/logic/inventory_category_controller.h"
#include "src/modules/inventory/logic/inventory_permissions.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_strings.h"
#include "src/modules/inventory/ui/inventory_dialog.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

namespace {

// Draws the categories tab and the form that adds or edits a category. The page supplies the add
// button and the search, the table lists the rows with their edit and delete actions, and both
// open the same dialog with a save callback of their own. Adding hands the entries straight to the
// category controller; editing first lays them over a copy of the row's category. Page and table
// share no fields: a search goes from the page to the controller, and the table redraws because it
// watches that controller's state.
class CategoryFormDialogState final : public kit::ui::State<CategoryFormDialog> {
 public:
  // The controllers are filled once here and not in build, because the setState around a save
  // rebuilds the dialog and would otherwise put the stored texts back over what was typed. Without
  // a category both start empty, and a missing description also becomes an empty text.
  void initState() override {
    name_ =
        std::make_shared<kit::ui::TextEditingController>(widget().category ? widget().category->name : "");
    description_ = std::make_shared<kit::ui::TextEditingController>(
        widget().category ? widget().category->description.value_or("") : "");
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    // Both stay empty during a save, so the form's buttons get no action: the dialog can't be
    // cancelled from here, nor a second save started, while the first one runs.
    std::function<void()> onCancel;
    std::function<void()> onSave;
    if (!saving_) {
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      onSave = [this] { save(); };
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = text(widget().category ? "editCategory" : "addCategory"),
        .content = make<material::Form>(
            make<kit::ui::Column>(
                WidgetList{
                    kit::ui::keyed<controls::AppTextField>(
                        kit::ui::Key("category-form-name"),
                        controls::AppTextFieldOptions{
                            .controller = name_,
                            .label = text("customerName"),
                            .validator = [strings](const std::string& value) -> std::optional<std::string> {
                              // The rule returns a text key and not a message, so it is translated
                              // here. strings is captured by value because the validator runs
                              // after build has returned; the text helper above holds a reference
                              // to a local and may be used only within build.
                              auto failure = partRequiredRule(value);
                              if (!failure) return std::nullopt;
                              return std::string(strings.text(*failure));
                            },
                            .readOnly = saving_,
                            .semanticsIdentifier = "category-form-name"}),
                    kit::ui::SizedBox::ofHeight(12),
                    kit::ui::keyed<controls::AppTextField>(
                        kit::ui::Key("category-form-description"),
                        controls::AppTextFieldOptions{.controller = description_,
                                                      .label = text("srFormDescription"),
                                                      .maxLines = 4,
                                                      .minLines = 4,
                                                      .readOnly = saving_,
                                                      .semanticsIdentifier = "category-form-description"})},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            material::FormOptions{.controller = form_}),
        .actions =
            inventoryFormActions(text("cancel"), onCancel, text("customerSave"), onSave, "category-form"),
        .icon = "category"});
  }

 private:
  // Does nothing while a save runs or when validation fails. saving_ is set before the save is
  // spawned, so another call that arrives before it ends stops at the first check.
  void save() {
    if (saving_ || !form_->validate()) return;
    setState([this] { saving_ = true; });
    // Both entries are trimmed, and a description of blanks is left unset instead of stored as
    // empty: " Filters " with "   " gives the name "Filters" and no description. On an edit this
    // is also how an existing description gets removed.
    NewInventoryCategory category{.name = std::string(kit::text::trim(name_->text())), .description = {}};
    const std::string description(kit::text::trim(description_->text()));
    if (!description.empty()) category.description = description;
    kit::spawn(run(std::move(category)));
  }

  // Hands over two steps: the save itself and the reset that makes the form usable again. The
  // callback and the entries are copied into the first step, so it doesn't read the widget or the
  // text fields later, and edits to those fields can't change what is saved.
  kit::Future<void> run(NewInventoryCategory category) {
    return runInventoryFormSave(
        *this, [onSave = widget().onSave, category = std::move(category)] { return onSave(category); },
        [this] { setState([this] { saving_ = false; }); });
  }

  // Created with the state and not in build, so the form drawn after a rebuild is still the one
  // that save() validates.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> name_, description_;
  // True from an accepted save until the reset passed by run(). It makes both fields read-only,
  // takes the buttons' actions away and blocks save().
  bool saving_ = false;
};

class CategoriesTableState final : public kit::ui::ConsumerState<CategoriesTable> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    // Watching rebuilds the table whenever the controller's state changes; the notifier read below
    // serves just to call the controller.
    const kit::ListLoad<InventoryCategory> state = ref().watch(inventoryCategoryControllerProvider);
    const bool canManage = ref().watch(inventoryCanManageProvider);
    auto categories = ref().read(inventoryCategoryControllerProvider.notifier());
    // Tested before the empty list, since a failed load may have no rows either and would then be
    // reported as an organization without categories. The callback passed along starts the load
    // again.
    if (state.loadFailed()) {
      return inventoryLoadFailure(
          context, state.phase, InventoryStrings::of(context).categoriesLoadFailure(),
          [categories] { kit::spawn(categories->loadCategories()); }, "categories-load-failure");
    }
    if (state.items().empty()) return make<InventoryListNotice>(text("noInventoryCategories"));
    // The cells callback keeps its own copy of rows, the same one that rowCount is taken from, so
    // the indexes it gets fit the list it reads.
    auto rows = state.rows;
    // Row actions may run after the table has left the screen, so they hold a weak reference and
    // look the state up when tapped.
    kit::WeakRef<CategoriesTableState> self = weak_.get();
    // Three text keys, for the refusal, the title and the prompt, followed by the check for use
    // and the delete itself. They are bundled once so that the rows share them.
    const InventoryDeletion<InventoryCategoryId> deletion{
        "categoryCannotDeleted", "deleteCategory", "deleteCategoryPrompt",
        [categories](const InventoryCategoryId& id) { return categories->isCategoryInUse(id); },
        [categories](const InventoryCategoryId& id) { return categories->deleteCategory(id); }};
    // The minimum width is the sum of the three columns: 240 + 320 + 120 = 680. A change to one
    // column's width needs the same change there.
    return make<InventoryTable>(InventoryTableOptions{
        .columns = {{text("customerName"), 240},
                    {text("srFormDescription"), 320},
                    {text("customerActions"), 120}},
        .rowCount = static_cast<int>(rows->size()),
        .cells =
            [rows, canManage, categories, self, deletion, strings](kit::ui::BuildContext& row, int index) {
              const InventoryCategory& category = (*rows)[static_cast<std::size_t>(index)];
              // Without the right to manage, the cell stays an empty box instead of being dropped,
              // so a row still has three cells for the three columns.
              WidgetPtr actions = kit::ui::SizedBox::shrink();
              if (canManage) {
                actions = inventoryRowActions(
                    row, strings,
                    {.kind = "category",
                     .id = category.id.value(),
                     .onEdit = [self, categories, category] { edit(self, categories, category); },
                     .onDelete =
                         [self, deletion, category] {
                           // The name goes along with the id: the id selects what is deleted, the
                           // name is for people to read.
                           kit::spawn(runInventoryDelete(self.get(), deletion, category.id, category.name));
                         }});
              }
              return WidgetList{inventoryCellText(category.name),
                                inventoryCellText(category.description.value_or("-")), actions};
            },
        .minWidth = 680,
        .semanticsIdentifier = "categories-table"});
  }

 private:
  // Static because the state may be gone by the time of the tap: it gets the weak reference and
  // gives up quietly when no live context is left to open the dialog on.
  static void edit(kit::WeakRef<CategoriesTableState> self,
                   std::shared_ptr<InventoryCategoryController> categories, InventoryCategory category) {
    kit::ui::BuildContext* context = liveContextOf(self.get());
    if (context == nullptr) return;
    kit::spawn(
        showCategoryFormDialog(*context, category, [categories, category](NewInventoryCategory entries) {
          // Starting from a copy keeps the id and the other fields the form doesn't show. An unset
          // description in the entries overwrites the old one, and the time is taken when the user
          // saves, not when the dialog opens.
          InventoryCategory edited = category;
          edited.name = std::move(entries.name);
          edited.description = std::move(entries.description);
          edited.updatedAt = kit::SystemClock().now();
          return categories->updateCategory(std::move(edited));
        }));
  }

  kit::WeakFactory<CategoriesTableState> weak_{this};
};

class CategoriesPageState final : public kit::ui::ConsumerState<CategoriesPage> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const bool canManage = ref().watch(inventoryCanManageProvider);
    auto categories = ref().read(inventoryCategoryControllerProvider.notifier());
    // Stays empty for a user who may not manage the inventory, and is passed on to the page layout
    // like that.
    std::function<void()> onAdd;
    if (canManage) {
      kit::WeakRef<CategoriesPageState> self = weak_.get();
      onAdd = [self, categories] {
        kit::ui::BuildContext* page = liveContextOf(self.get());
        if (page == nullptr) return;
        // Passing no category opens the form empty and with the add title. The entries then go to
        // the controller as they are, with no existing category to merge them into.
        kit::spawn(showCategoryFormDialog(*page, std::nullopt, [categories](NewInventoryCategory added) {
          return categories->addCategory(std::move(added));
        }));
      };
    }
    // The page watches the right to manage but not the categories, so a search changes the
    // controller's state and redraws the table below without rebuilding the page and its search
    // field.
    return inventoryListPage(
        context, text("categories"), {text("addCategory"), "categories-add", std::move(onAdd)},
        {text("searchCategories"), [categories](const std::string& query) { categories->search(query); }},
        make<CategoriesTable>());
  }

 private:
  kit::WeakFactory<CategoriesPageState> weak_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CategoriesPage::createState() const {
  return std::make_unique<CategoriesPageState>();
}

std::unique_ptr<kit::ui::StateBase> CategoriesTable::createState() const {
  return std::make_unique<CategoriesTableState>();
}

std::unique_ptr<kit::ui::StateBase> CategoryFormDialog::createState() const {
  return std::make_unique<CategoryFormDialogState>();
}

// The category decides the mode: with one the fields are prefilled and the title says edit,
// without one it is an add. What a save does is up to onSave alone, so the two arguments have to
// agree.
kit::Future<void> showCategoryFormDialog(kit::ui::BuildContext& context,
                                         std::optional<InventoryCategory> category,
                                         CategorySaveCallback onSave) {
  return showInventoryFormDialog(context, make<CategoryFormDialog>(std::move(category), std::move(onSave)));
}

}  // namespace talvaris::inventory
