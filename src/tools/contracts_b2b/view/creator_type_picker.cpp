// The guided creator's contract type dialog.
#include "src/tools/contracts_b2b/view/creator_type_picker.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::contracts_b2b {

namespace {

using namespace screen_names;

// Draws the dialog in which a contract type is searched for, filtered and picked. The setters
// store the query, category or subcategory through setState, so build runs again and derives the
// matching and planned lists afresh from the options and those three strings. Two controllers,
// made in initState and released in dispose, keep the filter tile's expansion and the typed text
// outside the widgets that build throws away. A tap on a matching row pops the dialog with the
// type's id, and the close button pops it without a value.
std::string pickerId(const Json& item, const char* key) {
  return item[key].isString() ? std::string(item[key].asString()) : std::string();
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> CreatorTypePicker::createState() const {
  return std::make_unique<CreatorTypePickerState>();
}

// Reads filtersExpanded once, before the first build, so the tile starts open. Options that arrive
// later with another value neither open nor close it.
void CreatorTypePickerState::initState() {
  filters_ = std::make_shared<material::ExpansionTileController>();
  if (widget().options.filtersExpanded) filters_->expand();
  search_ = std::make_shared<kit::ui::TextEditingController>();
}

// Drops this state's share of the controllers; filtersExpanded() answers false from then on.
// setSubcategory uses filters_ without a null check, so it must be called between initState and
// dispose.
void CreatorTypePickerState::dispose() {
  filters_.reset();
  search_.reset();
}

// Changes the text the list is filtered by, not the text in the search field. That one lives in
// search_, and the field's onChanged carries it here.
void CreatorTypePickerState::setQuery(std::string query) {
  setState([this, query = std::move(query)] { query_ = query; });
}

void CreatorTypePickerState::setCategory(std::string category) {
  setState([this, category = std::move(category)] {
    category_ = category;
    // Subcategories belong to a category, so the old choice may have no item in the new list.
    // After "civil" with "mandate", choosing "business" leaves "", which is the "all
    // subcategories" item.
    subcategory_.clear();
  });
}

void CreatorTypePickerState::setSubcategory(std::string subcategory) {
  setState([this, subcategory = std::move(subcategory)] { subcategory_ = subcategory; });
  // Runs for the empty "all subcategories" choice as well. The tile folds away so that the types
  // below it move up.
  filters_->collapse();
}

kit::ui::WidgetPtr CreatorTypePickerState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const CreatorTypePicker::Options& options = widget().options;
  const auto t = [&](std::string_view key) { return options.t(key); };
  // The lists are computed again on each build and not stored, so they can't fall out of step with
  // the choices or with new options. An empty category_ or subcategory_ is the value of the "all"
  // item in its dropdown.
  const CreatorTypeLists lists = creatorTypeLists(options.types, query_, category_, subcategory_,
                                                  options.typeName, options.testFixturesEnabled);
  // The callbacks below hold a raw `this` and may outlive the state. Each asks this weak pointer
  // first and touches `this` only if the state still exists; a strong pointer would let a callback
  // keep the state alive.
  std::weak_ptr<kit::ui::StateBase> self = retain();

  material::DropdownOptions<std::string> categories{.value = category_,
                                                    .semanticsIdentifier = "creator-category"};
  // The empty id stands for no filter and equals the initial category_, so the dropdown has an
  // item for its value from the start.
  categories.items.push_back({"", t("allCategories")});
  for (const Json& category : options.categories) {
    const std::string id = pickerId(category, "categoryId");
    categories.items.push_back({id, options.label("categories", id)});
  }
  categories.decoration = material::InputDecoration{.labelText = t("category")};
  categories.onChanged = [this, self](const std::string& id) {
    if (!self.expired()) setCategory(id);
  };
  material::DropdownOptions<std::string> subcategories{.value = subcategory_,
                                                       .semanticsIdentifier = "creator-subcategory"};
  subcategories.items.push_back({"", t("allSubcategories")});
  for (const Json& subcategory : options.subcategories) {
    // Without a category all subcategories are offered; with one, just its own. For "business",
    // the pair civil/mandate is skipped and business/sale stays.
    if (!category_.empty() && pickerId(subcategory, "categoryId") != category_) continue;
    const std::string id = pickerId(subcategory, "subcategoryId");
    subcategories.items.push_back({id, options.label("subcategories", id)});
  }
  subcategories.decoration = material::InputDecoration{.labelText = t("subcategory")};
  subcategories.onChanged = [this, self](const std::string& id) {
    if (!self.expired()) setSubcategory(id);
  };

  kit::ui::WidgetList list;
  // The keys contain the current choices, so a new choice gives the dropdown a new identity
  // instead of updating the old one. The second key includes the category too, because the
  // category decides which items that dropdown has.
  list.push_back(make<material::ExpansionTile>(
      t("filterTypes"),
      kit::ui::WidgetList{
          keyed<material::DropdownButton<std::string>>(Key("creator-category:" + category_),
                                                       std::move(categories)),
          kit::ui::SizedBox::ofHeight(8),
          keyed<material::DropdownButton<std::string>>(
              Key("creator-subcategory:" + category_ + ":" + subcategory_), std::move(subcategories))},
      material::ExpansionTileOptions{.controller = filters_, .semanticsIdentifier = "creator-type-filters"}));
  list.push_back(make<kit::ui::Text>(t("matchingTypes") + ": " + std::to_string(lists.matching.size()),
                                     kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  // The message takes the place of the rows, under a count of 0. The planned tile can still follow
  // it.
  if (lists.matching.empty())
    list.push_back(keyed<kit::ui::Text>(Key("creator-type-none"), t("noTypeMatch")));
  for (const Json& type : lists.matching) {
    const std::string id = pickerId(type, "typeId");
    // selectedTypeId is optional, and an empty optional compares unequal to any id, so no row gets
    // the check while nothing is chosen.
    material::ListTileOptions row{
        .leading = make<kit::ui::Icon>(options.selectedTypeId == id ? "check_circle" : "description"),
        .title = options.typeName(type),
        .subtitle = options.label("categories", pickerId(type, "category")),
        .semanticsIdentifier = "creator-type-option:" + id};
    // The id is captured by value because the tap comes long after build has returned. mounted()
    // is asked as well, since finding the navigator needs a context that is still in the tree.
    row.onTap = [this, self, id] {
      if (!self.expired() && mounted()) material::Navigator::of(this->context()).pop(id);
    };
    // The key follows the type and not its position, so a row keeps its identity when the search
    // removes rows above it. This needs ids that are unique within the list.
    list.push_back(keyed<material::ListTile>(Key("creator-type-option:" + id), std::move(row)));
  }
  // Planned types are shown for information: their rows are disabled and have no onTap, so they
  // can't close the dialog with an id. Without planned types the whole tile is left out.
  if (!lists.planned.empty()) {
    kit::ui::WidgetList planned;
    for (const Json& type : lists.planned) {
      planned.push_back(make<material::ListTile>(material::ListTileOptions{
          .title = options.typeName(type), .subtitle = t("planned"), .enabled = false}));
    }
    list.push_back(make<material::ExpansionTile>(
        t("plannedTypes"), std::move(planned),
        material::ExpansionTileOptions{.semanticsIdentifier = "creator-planned"}));
  }

  // The controller belongs to the state, so the typed text stays when a rebuild creates a new
  // TextField.
  material::TextFieldOptions search{
      .controller = search_,
      .decoration = material::InputDecoration{.labelText = t("searchTypes"), .prefixIcon = "search"},
      .autofocus = true,
      .semanticsIdentifier = "creator-type-search"};
  search.onChanged = [this, self](const std::string& text) {
    if (!self.expired()) setQuery(text);
  };
  material::IconButtonOptions close{.tooltip = t("cancel")};
  close.onPressed = [this, self] {
    if (!self.expired() && mounted()) material::Navigator::of(this->context()).pop();
  };
  // The search field stands outside the scroll view and stays in place while the filters and types
  // scroll. Flexible limits the scroll view to the height that is left; without it a long list
  // would overflow the dialog. The minimum main axis sizes let a short list make a low dialog.
  return make<material::AlertDialog>(material::AlertDialogOptions{
      .titleWidget = make<kit::ui::Row>(kit::ui::WidgetList{
          make<kit::ui::Expanded>(make<kit::ui::Text>(
              t("chooseType"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge})),
          keyed<material::IconButton>(Key("creator-type-close"), "close", std::move(close))}),
      .content = make<kit::ui::Column>(
          kit::ui::WidgetList{
              keyed<material::TextField>(Key("creator-type-search"), std::move(search)),
              kit::ui::SizedBox::ofHeight(8),
              make<kit::ui::Flexible>(keyed<kit::ui::SingleChildScrollView>(
                  Key("creator-type-list"),
                  make<kit::ui::Column>(
                      std::move(list),
                      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                           .mainAxisSize = kit::ui::MainAxisSize::min})))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}),
      .layout = material::DialogLayout{.width = 600, .maxHeightFactor = 0.85}});
}

}  // namespace talvaris::contracts_b2b
