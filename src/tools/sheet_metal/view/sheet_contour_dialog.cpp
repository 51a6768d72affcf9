// The outline dialog.
#include "src/tools/sheet_metal/view/sheet_contour_dialog.h"

#include <functional>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"
#include "src/tools/sheet_metal/sheet_templates.h"
#include "src/tools/sheet_metal/sheet_text.h"

namespace talvaris::sheet_metal {
namespace {

using namespace screen_names;

}  // namespace

std::unique_ptr<kit::ui::StateBase> SheetContourDialog::createState() const {
  return std::make_unique<SheetContourDialogState>();
}

// Loads the shape once, before the first build, since build and card use list_ without checking
// that it is filled. All edits stay in list_, and the caller receives them only through accept.
void SheetContourDialogState::initState() {
  list_.emplace(widget().shape);
}

std::string SheetContourDialogState::t(std::string_view key) const {
  return sheetText(key, widget().locale);
}

// The argument is the result of an edit that has already run by the time this is entered. setState
// is needed on success as well, because the cards and the add buttons depend on the changed list;
// a refused edit adds the message.
void SheetContourDialogState::structural(bool succeeded) {
  setState([&] {
    if (!succeeded) error_ = t("sheet.shape_options");
  });
}

// Closes the dialog only with an outline that the list accepts, and hands that value to whoever
// opened it. Otherwise the dialog stays open with the entries kept and the message shown.
void SheetContourDialogState::accept(kit::ui::BuildContext& context) {
  const std::optional<Json> accepted = list_->accepted();
  if (!accepted) return setState([&] { error_ = t("sheet.shape_options"); });
  material::Navigator::of(context).pop(*accepted);
}

// Builds the card of one vertex or segment, called by the list view for an index it is about to
// show. The reference to the item is used only while building; the callbacks keep the index and go
// through list_, so they never hold on to an item that an edit may have replaced.
WidgetPtr SheetContourDialogState::card(kit::ui::BuildContext& context, int index) {
  const material::ThemeData& theme = material::Theme::of(context);
  const std::size_t i = static_cast<std::size_t>(index);
  const Json& item = list_->items()[i];
  const bool polygon = list_->polygon();
  // Part of each field's key, so that a field is matched only with one of the same list version
  // and position. Once the version changes, the fields start again from the stored values instead
  // of keeping old text. For version 3 and the first card, the start point's x field has the key
  // "sheet-contour:3|0|start-x".
  const std::string identity = std::to_string(list_->version()) + "|" + std::to_string(index) + "|";
  const auto input = [&](const std::string& label, const std::string& entry, const Json& value,
                         std::function<void(Json)> store) -> WidgetPtr {
    material::TextFieldOptions options{
        .decoration = material::InputDecoration{.labelText = label},
        .keyboardType = kit::ui::TextInputType::decimal,
        .semanticsIdentifier = "sheet-contour-" + std::to_string(index) + "-" + entry};
    // Runs on each change of the text and stores what parseSheetNumber returns, without judging it
    // here; half-typed numbers are normal at this point, and accept decides in the end. There is
    // no setState, since the field shows its own text.
    options.onChanged = [store = std::move(store)](const std::string& typed) {
      store(parseSheetNumber(typed));
    };
    return keyed<material::TextFormField>(
        Key("sheet-contour:" + identity + entry),
        material::TextFormFieldOptions{.field = std::move(options), .initialValue = sheetFieldText(value)});
  };
  // Two fields for one point, where `at` is an [x, y] array. An empty key means that the item
  // itself is the point, as for a polygon's vertex, and gives the names "x" and "y"; the key
  // "start" gives "start-x" and "start-y". The callbacks keep the key as a string_view, so callers
  // must pass string literals, which outlive the card.
  const auto pair = [&](const std::string& prefix, std::string_view key, const Json& at) {
    const std::string name = key.empty() ? std::string() : std::string(key) + "-";
    return make<kit::ui::Row>(WidgetList{
        make<kit::ui::Expanded>(input(prefix + "X (mm)", name + "x", at[0],
                                      [this, i, key](Json v) { list_->setCoordinate(i, key, 0, v); })),
        kit::ui::SizedBox::ofWidth(8),
        make<kit::ui::Expanded>(input(prefix + "Y (mm)", name + "y", at[1],
                                      [this, i, key](Json v) { list_->setCoordinate(i, key, 1, v); }))});
  };
  // A vertex has no kind and leaves this empty. A segment of a kind other than line or arc gets a
  // card with only its title and remove button.
  const std::string kind = item["kind"].isString() ? std::string(item["kind"].asString()) : "";
  WidgetList rows;
  material::IconButtonOptions remove{.tooltip = t("remove"),
                                     .semanticsIdentifier = "sheet-contour-remove-" + std::to_string(index)};
  // Removing an item moves the later ones up by one, and their callbacks hold the old index. The
  // rebuild through structural gives each card its new one.
  remove.onPressed = [this, i] { structural(list_->remove(i)); };
  rows.push_back(make<kit::ui::Row>(
      WidgetList{make<kit::ui::Expanded>(
                     make<kit::ui::Text>(std::to_string(index + 1) + ". " + (polygon ? t("vertex") : t(kind)),
                                         kit::ui::TextOptions{.style = theme.textTheme.titleSmall})),
                 keyed<material::IconButton>(Key("sheet-contour-remove-" + std::to_string(index)),
                                             "delete_outline", std::move(remove))}));
  if (polygon) {
    rows.push_back(pair("", "", item));
  } else if (kind == "line") {
    for (std::string_view key : {"start", "end"}) {
      rows.push_back(make<kit::ui::Text>(t(key), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
      rows.push_back(kit::ui::SizedBox::ofHeight(4));
      rows.push_back(pair("", key, item[key]));
      rows.push_back(kit::ui::SizedBox::ofHeight(6));
    }
  } else if (kind == "arc") {
    rows.push_back(pair(t("arcCenter") + " ", "center", item["center"]));
    WidgetList values;
    // The keys serve three purposes at once: text key for the label, part of the field's name, and
    // member of the segment that setValue writes.
    for (std::string_view key : {"radius", "startAngle", "endAngle"}) {
      if (!values.empty()) values.push_back(kit::ui::SizedBox::ofWidth(8));
      values.push_back(make<kit::ui::Expanded>(input(
          t(key), std::string(key), item[key], [this, i, key](Json v) { list_->setValue(i, key, v); })));
    }
    rows.push_back(kit::ui::SizedBox::ofHeight(6));
    rows.push_back(make<kit::ui::Row>(std::move(values)));
    // Only a stored true ticks the box; a segment without this member shows as not clockwise.
    material::CheckboxOptions clockwise{
        .value = item["clockwise"] == Json(true),
        .semanticsIdentifier = "sheet-contour-" + std::to_string(index) + "-clockwise"};
    // Unlike the number fields, the box takes its state from the list at each build, so the change
    // needs setState to become visible. An absent value counts as false.
    clockwise.onChanged = [this, i](std::optional<bool> value) {
      setState([&] { list_->setValue(i, "clockwise", Json(value.value_or(false))); });
    };
    rows.push_back(make<kit::ui::Row>(
        WidgetList{make<material::Checkbox>(std::move(clockwise)), make<kit::ui::Text>(t("clockwise"))}));
  }
  return make<material::Card>(
      make<kit::ui::Column>(std::move(rows),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
      material::CardOptions{.padding = kit::ui::EdgeInsets::all(12)});
}

WidgetPtr SheetContourDialogState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const bool polygon = list_->polygon();
  const bool canAdd = list_->canAdd();
  // A disabled button is one without an onPressed action, so the action is attached only when
  // enabled.
  const auto button = [&](const std::string& key, const std::string& label, bool enabled,
                          std::function<void()> action) -> WidgetPtr {
    material::ButtonOptions options{.semanticsIdentifier = key};
    if (enabled) options.onPressed = std::move(action);
    return keyed<material::OutlinedButton>(Key(key), label, std::move(options));
  };
  WidgetList adds;
  if (polygon) {
    adds.push_back(button("sheet-contour-add-vertex", t("addVertex"), canAdd,
                          [this] { structural(list_->addVertex()); }));
  } else {
    adds.push_back(
        button("sheet-contour-add-line", t("addLine"), canAdd, [this] { structural(list_->addLine()); }));
    adds.push_back(
        button("sheet-contour-add-arc", t("addArc"), canAdd, [this] { structural(list_->addArc()); }));
    // A closing line needs existing segments to connect, so an empty outline is not offered this
    // button. It adds a segment, which is why canAdd governs it as well.
    if (!list_->items().empty()) {
      adds.push_back(button("sheet-contour-close", t("closeWithLine"), canAdd,
                            [this] { structural(list_->closeWithLine()); }));
    }
  }
  kit::ui::TextStyle errorStyle = theme.textTheme.bodyMedium;
  errorStyle.color = theme.colorScheme.error;
  WidgetList children{
      make<kit::ui::Text>(t(polygon ? "editPoints" : "editSegments"),
                          kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
      kit::ui::SizedBox::ofHeight(12),
      make<kit::ui::Text>(t(polygon ? "verticesHint" : "segmentsHint"),
                          kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}),
      kit::ui::SizedBox::ofHeight(8),
      // The cards are built as they scroll into view: a long outline costs the cards on screen.
      make<kit::ui::SizedBox>(
          -1, 380,
          keyed<kit::ui::ListView>(Key("sheet-contour-list"), static_cast<int>(list_->items().size()),
                                   [this](kit::ui::BuildContext& c, int index) { return card(c, index); })),
      kit::ui::SizedBox::ofHeight(8),
      make<kit::ui::Wrap>(std::move(adds), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
  if (error_) {
    children.push_back(kit::ui::SizedBox::ofHeight(8));
    children.push_back(
        keyed<kit::ui::Text>(Key("sheet-contour-error"), *error_, kit::ui::TextOptions{.style = errorStyle}));
  }
  // The button callbacks run after build has returned, so they hold the context's address; the
  // context object has to live as long as these buttons do. Cancel pops without a value, which
  // lets the caller tell it from an applied outline.
  kit::ui::BuildContext* at = &context;
  children.push_back(kit::ui::SizedBox::ofHeight(16));
  children.push_back(make<kit::ui::Row>(
      WidgetList{keyed<material::TextButton>(
                     Key("sheet-contour-cancel"), t("cancel"),
                     material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); },
                                             .semanticsIdentifier = "sheet-contour-cancel"}),
                 kit::ui::SizedBox::ofWidth(8),
                 keyed<material::FilledButton>(
                     Key("sheet-contour-apply"), t("applyPoints"),
                     material::ButtonOptions{.onPressed = [this, at] { accept(*at); },
                                             .semanticsIdentifier = "sheet-contour-apply"})},
      kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::end}));
  // The column is only as high as its content. That works because the list above has a fixed
  // height of 380: more segments scroll inside it, and the buttons below keep their place.
  return make<material::Dialog>(
      make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(24),
          make<kit::ui::Column>(
              std::move(children),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                   .mainAxisSize = kit::ui::MainAxisSize::min})),
      material::DialogLayout{.width = 560, .semanticsIdentifier = "sheet-contour-dialog"});
}

}  // namespace talvaris::sheet_metal
