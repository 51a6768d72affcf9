// The catalogue browser.
#include "src/modules/inventory/ui/global_parts_browser.h"

#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

namespace {

// Shows the offered catalogue parts in a dialog and returns the user's choice as the result of
// closing it. Typed text is normalized into the state's query, and each rebuild filters the
// catalogue by it and asks the inventory controller whether the organization already holds the
// part. That answer decides between an add and an edit button; either closes the dialog with a
// selection, while the close button returns none. Nothing is added or edited here: that is left to
// whoever opened the dialog.
bool loweredContains(const std::optional<std::string>& text, const std::string& query) {
  return text && kit::text::toLower(*text).find(query) != std::string::npos;
}

}  // namespace

// The query must already be lower-cased, since only the part's texts are lowered here: "kt-1"
// finds "KT-100", but "KT-1" would not. An empty query accepts every part, and a missing
// manufacturer or category never matches. Unlike the search of the catalogue tab, this one looks
// at the category.
bool globalPartMatchesBrowserSearch(const GlobalInventoryPart& part, const std::string& query) {
  if (query.empty()) return true;
  return loweredContains(part.name, query) || loweredContains(part.catalogNumber, query) ||
         loweredContains(part.manufacturer, query) || loweredContains(part.category, query);
}

// Manufacturer and category may be missing and then show the "no data" text, so a part has the
// same lines whatever it lacks.
WidgetPtr GlobalPartDetails::build(kit::ui::BuildContext& context) const {
  const InventoryTexts strings = InventoryTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  const std::string noData(strings.text("commonNoData"));
  // The translated text holds both the label and the place of the value, so a translation can
  // order them as it needs.
  auto line = [&strings](const char* key, const std::string& value) {
    return make<kit::ui::Text>(fillPlaceholder(strings.text(key), "value", value));
  };
  return make<kit::ui::Column>(
      WidgetList{make<kit::ui::Text>(part.name, kit::ui::TextOptions{.style = theme.textTheme.titleSmall}),
                 kit::ui::SizedBox::ofHeight(4), line("partCatalogNumber", part.catalogNumber),
                 line("partManufacturer", part.manufacturer.value_or(noData)),
                 line("partCategory", part.category.value_or(noData)), line("partUnit", part.unit)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

namespace {

class GlobalPartsBrowserDialogState final : public kit::ui::ConsumerState<GlobalPartsBrowserDialog> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const kit::AsyncValue<std::vector<GlobalInventoryPart>>& offered =
        ref().watch(activeGlobalInventoryPartsProvider);
    (void)ref().watch(inventoryControllerProvider);
    // The inventory's state is watched above with its value thrown away: just the rebuild matters.
    // After a change to the inventory the lookup below runs again, and a part that was added moves
    // from the add button to the edit button.
    auto inventory = ref().read(inventoryControllerProvider.notifier());
    WidgetPtr body;
    // An error counts only when no new load is running. During a retry without an earlier value
    // the progress circle shows instead, and a value that is still present stays visible during a
    // reload.
    if (offered.hasError() && !offered.isLoading()) {
      body = make<kit::ui::Text>(text("globalPartsCatalogCould"));
    } else if (!offered.hasValue()) {
      body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else {
      WidgetList entries;
      for (const GlobalInventoryPart& part : offered.requireValue()) {
        if (!globalPartMatchesBrowserSearch(part, query_)) continue;
        // Set before an entry and only when one is already there, so skipped parts leave no stray
        // line: three matches give five widgets, with no divider at either end.
        if (!entries.empty()) entries.push_back(make<material::Divider>());
        entries.push_back(entry(context, part, inventory->localPartForGlobalPart(part.id)));
      }
      // Reached when nothing matches the search and also when the catalogue itself offers no
      // parts.
      if (entries.empty()) {
        body = make<kit::ui::Text>(text("noMatchingParts"));
      } else {
        // Caps the list at a height of 460 and lets it scroll inside, so the search field above
        // and the close button stay in view. The minimum is 0, so a short list takes just the
        // height it needs.
        body = make<kit::ui::ConstrainedBox>(
            kit::ui::BoxConstraints{0, kit::ui::kInfinity, 0, 460},
            make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
                std::move(entries),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
      }
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = text("globalPartsCatalog"),
        .content = make<kit::ui::Column>(
            WidgetList{make<controls::AppTextField>(controls::AppTextFieldOptions{
                           .label = text("searchNameNumberManufacturerLabel"),
                           .prefixIcon = "search",
                           .onChanged =
                               [this](const std::string& value) {
                                 // Normalized once here, as the filter requires: " KT-1 " is kept
                                 // as "kt-1". setState then rebuilds the dialog, which runs the
                                 // filter over the whole catalogue again.
                                 setState([&] { query_ = kit::text::toLower(kit::text::trim(value)); });
                               },
                           .semanticsIdentifier = "global-parts-search"}),
                       kit::ui::SizedBox::ofHeight(16), body},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
        .actions = {make<controls::AppButton>(
            text("close"),
            controls::AppButtonOptions{
                .onPressed = [this] { material::Navigator::of(this->context()).pop(); },
                .variant = controls::AppButtonVariant::ghost,
                .semanticsIdentifier = "global-parts-close"})},
        .icon = "search",
        .maxWidth = 820});
  }

 private:
  // Builds one row: the part's details and the action that fits it. local is the organization's
  // own copy of the part, empty when it holds none.
  WidgetPtr entry(kit::ui::BuildContext& context, const GlobalInventoryPart& part,
                  std::optional<Part> local) {
    const InventoryTexts strings = InventoryTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    WidgetPtr action;
    if (!local) {
      action = make<controls::AppButton>(
          text("addMyInventory"),
          controls::AppButtonOptions{
              .onPressed =
                  [this, part] {
                    // The empty second value tells the opener that the organization has no copy
                    // yet. part is captured by value because the reference points into the watched
                    // list, which a reload may replace before the tap.
                    material::Navigator::of(this->context()).pop(GlobalPartSelection{part, std::nullopt});
                  },
              .icon = "add",
              .size = controls::AppButtonSize::small,
              .semanticsIdentifier = "global-part-add-" + part.id.value()});
    } else {
      // A held part gets a note and an edit button in place of the add button, so the same
      // catalogue part isn't offered for adding twice.
      action = make<kit::ui::Column>(
          WidgetList{
              make<kit::ui::Text>(text("partAlreadyYourInventoryLabel"),
                                  kit::ui::TextOptions{.align = kit::ui::TextAlign::end}),
              kit::ui::SizedBox::ofHeight(6),
              make<controls::AppButton>(
                  text("editPartLabel"),
                  controls::AppButtonOptions{
                      .onPressed =
                          [this, part, local] {
                            // Returns the local copy as well, so the opener can edit it without
                            // looking it up again. It is the copy found when this row was last
                            // built.
                            material::Navigator::of(this->context()).pop(GlobalPartSelection{part, local});
                          },
                      .icon = "edit",
                      .variant = controls::AppButtonVariant::ghost,
                      .size = controls::AppButtonSize::small,
                      .semanticsIdentifier = "global-part-edit-" + part.id.value()})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::end,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    }
    // Built outside the layout callback, so the wide and the narrow layout arrange the same two
    // widgets and a change of width doesn't create them anew.
    WidgetPtr details = make<GlobalPartDetails>(part);
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(0, 10),
        make<kit::ui::LayoutBuilder>(
            [details, action](kit::ui::BuildContext&, const kit::ui::BoxConstraints& c) {
              // Decided by the width the row gets, not by the screen: at 620 the action stands
              // beside the details, at 619 below them. In the wide form Expanded gives the details
              // what the action and the gap of 16 leave over, so long texts wrap instead of
              // pushing the button out.
              if (c.maxWidth >= 620) {
                return WidgetPtr(make<kit::ui::Row>(
                    WidgetList{make<kit::ui::Expanded>(details), kit::ui::SizedBox::ofWidth(16), action}));
              }
              return WidgetPtr(make<kit::ui::Column>(
                  WidgetList{details, kit::ui::SizedBox::ofHeight(8), action},
                  kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                       .mainAxisSize = kit::ui::MainAxisSize::min}));
            }));
  }

  // Trimmed and lower-cased before it is stored; empty at first, which lists every offered part.
  std::string query_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> GlobalPartsBrowserDialog::createState() const {
  return std::make_unique<GlobalPartsBrowserDialogState>();
}

}  // namespace talvaris::inventory
