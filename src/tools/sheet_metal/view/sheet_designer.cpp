// The designer's shape fields and outline dialog, on the editor's state.
#include <algorithm>
#include <cmath>

#include "kit/async/future.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/sheet_metal/sheet_shape_edit.h"
#include "src/tools/sheet_metal/sheet_templates.h"
#include "src/tools/sheet_metal/sheet_text.h"
#include "src/tools/sheet_metal/view/sheet_contour_dialog.h"
#include "src/tools/sheet_metal/view/sheet_editor.h"

namespace talvaris::sheet_metal {
namespace {

using namespace screen_names;

// Compares text exactly and stops at the first match. An empty kind, which shapeFields passes for
// a shape without a string "kind", matches no list, so such a shape gets both the width and the
// height field.
bool oneOf(std::string_view kind, std::initializer_list<std::string_view> kinds) {
  for (std::string_view k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

// The order here is the order of the checkbox rows and also the order in which switchExportFormat
// writes the stored list.
constexpr const char* kExportFormats[] = {"dxf_2d", "step", "stl", "pdf", "svg", "skp"};

// A missing or non-array list counts as nothing listed, so callers can pass data["exportFormats"]
// unchecked. Entries are compared as Json values, so an entry that is not a string matches no
// name.
bool formatListed(const Json& list, std::string_view name) {
  return list.isArray() && std::any_of(list.elements().begin(), list.elements().end(),
                                       [&](const Json& each) { return each == Json(name); });
}

// A setting that is absent or not a string reads as empty text, which choice() then gets as its
// present value.
std::string settingText(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

}  // namespace

// Rebuilds the list from kExportFormats instead of patching it, which fixes its order and drops
// duplicates and names outside the table. With ["pdf", "dxf_2d"] stored and "step" switched on,
// the walk yields ["dxf_2d", "step", "pdf"].
void SheetEditorState::switchExportFormat(const std::string& format, bool on) {
  // "dxf_2d" and "skp" cannot be switched here. The four names must agree with `switchable` in
  // exportSettings, or a row would get a handler that does nothing.
  if (format != "step" && format != "stl" && format != "pdf" && format != "svg") return;
  const bool changed = changeData([&](const Json& data) {
    const Json& list = data["exportFormats"];
    kit::JsonArrayBuilder next;
    for (const char* known : kExportFormats) {
      // The tick decides for the switched format; the other formats keep the state they have in
      // the stored list.
      if (known == format ? on : formatListed(list, known)) next.push(known);
    }
    return kit::JsonObjectBuilder(data).set("exportFormats", std::move(next).build()).build();
  });
  // The hint follows the draft as it stands after the edit, so wantsSolid() has to be read after
  // changeData. A refused or empty change leaves the hint as it was.
  if (changed) setState([&] { thicknessHint_ = draft_->wantsSolid(); });
}

// Builds its rows from the draft's present data and writes through changeData, so the widgets hold
// no copy of the settings. Handlers capture by value because they run after this build has
// returned.
WidgetPtr SheetEditorState::exportSettings(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const Json& data = draft_->data();
  const Json& list = data["exportFormats"];
  const bool editable = canEdit();
  WidgetList rows{
      make<material::Divider>(),
      make<kit::ui::Text>(t("stepExports"), kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
  for (const char* format : kExportFormats) {
    const std::string name = format;
    const bool switchable = name == "step" || name == "stl" || name == "pdf" || name == "svg";
    material::CheckboxOptions options{.value = formatListed(list, name),
                                      .semanticsIdentifier = "sheet-format-" + name};
    // A row without a handler just shows whether its format is listed. That is the case for
    // "dxf_2d" and "skp", and for the whole list while canEdit() is false.
    if (switchable && editable)
      options.onChanged = [this, name](std::optional<bool> v) {
        // An undetermined checkbox value counts as unticked.
        switchExportFormat(name, v.value_or(false));
      };
    rows.push_back(keyed<material::CheckboxListTile>(
        Key("sheet-format-" + name), name == "step" ? t("withStep") : t("format_" + name), std::move(options),
        name == "skp" ? t("skpLocalOnly") : ""));
  }
  if (formatListed(list, "skp"))
    rows.push_back(keyed<kit::ui::Text>(Key("sheet-skp-hint"), t("skpHint"),
                                        kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  // Page settings concern the two drawing formats. Unticking both hides these fields but keeps the
  // stored settings, because switchExportFormat replaces nothing but "exportFormats".
  if (formatListed(list, "pdf") || formatListed(list, "svg")) {
    const Json& settings = data["documentSettings"];
    // write("scale") returns a handler that stores its value under documentSettings.scale. It
    // merges into the settings found at the time of the edit, so two fields edited in turn do not
    // undo each other.
    const auto write = [this](std::string key) {
      return [this, key](Json value) {
        changeData([&](const Json& d) {
          // Settings that are missing or not an object start as an empty object, so the first
          // choice creates the object with a single key.
          const Json& old = d["documentSettings"];
          return kit::JsonObjectBuilder(d)
              .set("documentSettings", kit::JsonObjectBuilder(old.isObject() ? old : Json::object())
                                           .set(key, std::move(value))
                                           .build())
              .build();
        });
      };
    };
    // Adapts write() to choice(), which reports plain text instead of Json.
    const auto chosen = [write](std::string key) {
      return [write, key](const std::string& value) { write(key)(Json(value)); };
    };
    const auto gap = [] { return kit::ui::SizedBox::ofHeight(8); };
    rows.push_back(gap());
    // The last argument shows the paper sizes as they stand instead of looking up a text for them.
    rows.push_back(choice("pageSize", settingText(settings["pageSize"]), {"A4", "A3"}, chosen("pageSize"),
                          [](const std::string& option) { return option; }));
    rows.push_back(gap());
    rows.push_back(choice("orientation", settingText(settings["orientation"]), {"landscape", "portrait"},
                          chosen("orientation")));
    rows.push_back(gap());
    rows.push_back(
        choice("scaleMode", settingText(settings["scaleMode"]), {"fit", "explicit"}, chosen("scaleMode")));
    // A scale typed earlier stays stored while "fit" is chosen and shows again when the mode
    // returns to "explicit".
    if (settings["scaleMode"] == Json("explicit")) {
      rows.push_back(gap());
      rows.push_back(numeric("documentScale", settings["scale"], write("scale")));
    }
    rows.push_back(gap());
    rows.push_back(numeric("margins", settings["margins"], write("margins")));
  }
  return make<kit::ui::Column>(
      std::move(rows), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                            .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Shared by the shape and page fields. Each change of the text is parsed and handed on at once,
// also when it is no number yet; judging the value is left to onChanged.
WidgetPtr SheetEditorState::numeric(const std::string& label, const Json& value,
                                    std::function<void(Json)> onChanged, bool integer, std::string key) {
  // The key names the focus node, the widget and the semantics identifier. Callers give one of
  // their own where the label varies with the shape, so "shapeWidth" stays the same under the
  // label "diameter" or "width".
  if (key.empty()) key = label;
  // The reference points at the stored slot, so creating the node fills it for later builds too. A
  // new node on each build would lose the keyboard focus while typing.
  std::shared_ptr<kit::ui::FocusNode>& focus = dimensionFocusNodes_[key];
  if (!focus) focus = std::make_shared<kit::ui::FocusNode>();
  // A label beginning with "R" is shown as it is, for instance "R1 (mm)"; other labels are text
  // keys. A text key with a capital R in front would therefore appear untranslated.
  material::TextFieldOptions options{
      .decoration = material::InputDecoration{.labelText = label.starts_with("R") ? label : t(label)},
      .keyboardType = kit::ui::TextInputType::decimal,
      .enabled = canEdit(),
      .semanticsIdentifier = "sheet-field-" + key};
  options.focusNode = focus;
  if (focusedDimension_ == key) {
    // The dimension picked on the canvas.
    const material::ColorScheme& colors = material::Theme::of(context()).colorScheme;
    options.decoration.filled = true;
    options.decoration.fillColor = colors.primaryContainer;
  }
  // With `integer`, a real without a fraction becomes an integer: 6.0 is stored as 6, while 6.5 is
  // passed on as typed. The bound keeps the cast within the range of int64 and also stops
  // infinity, which passes the trunc comparison.
  options.onChanged = [integer, onChanged = std::move(onChanged)](const std::string& typed) {
    Json number = parseSheetNumber(typed);
    if (integer && number.isReal() && std::trunc(number.asDouble()) == number.asDouble() &&
        std::fabs(number.asDouble()) < 9e15)
      number = Json(static_cast<std::int64_t>(number.asDouble()));
    onChanged(std::move(number));
  };
  // initialValue is just a starting text. A new form generation or selection changes the key and
  // gives a new field that reads the value again; while the key stays, the user's typing is left
  // alone.
  const std::string identity =
      std::to_string(draft_->formGeneration()) + "|" + draft_->selectedId() + "|" + key;
  // The field of a dimension picked on the canvas is brought into view.
  return make<material::RevealOnShow>(
      keyed<material::TextFormField>(
          Key("sheet-field:" + identity),
          material::TextFormFieldOptions{.field = std::move(options), .initialValue = sheetFieldText(value)}),
      focusedDimension_ == key ? revealToken_ : 0);
}

// Lays out the fields that suit the shape's kind and options. Kind, sizes, options and rotation
// all write through changeShape, which looks the feature up again in the draft instead of editing
// `shape`.
WidgetPtr SheetEditorState::shapeFields(kit::ui::BuildContext& context, const Json& shape, bool isOuter) {
  const material::ThemeData& theme = material::Theme::of(context);
  const bool editable = canEdit();
  // Handlers keep this id, so a late event still edits the feature the form was built for and not
  // one selected since.
  const std::string id = draft_->selectedId();
  const std::string kind = shape["kind"].isString() ? std::string(shape["kind"].asString()) : "";
  const auto gap = [] { return kit::ui::SizedBox::ofHeight(8); };
  WidgetList fields;

  // Kind.
  material::DropdownOptions<std::string> kinds{.semanticsIdentifier = "sheet-choice-kind"};
  for (std::string_view option : sheetShapeKinds()) {
    // A ring can be the outline of a part but not a cut.
    if (!isOuter && option == "ring") continue;
    kinds.items.push_back({std::string(option), t(option)});
  }
  if (!kind.empty()) kinds.value = kind;
  kinds.decoration = material::InputDecoration{.labelText = isOuter ? t("outer") : t("cut")};
  if (editable) {
    kinds.onChanged = [this, id, isOuter](const std::string& next) {
      changeShape(
          id, [&](const Json& old) { return withSheetShapeKind(old, next, isOuter); }, true);
    };
  }
  fields.push_back(keyed<material::DropdownButton<std::string>>(
      Key("sheet-kind:" + std::to_string(draft_->formGeneration()) + "|" + id), std::move(kinds)));

  // Makes handlers for values stored directly on the shape, such as "width". Values under
  // "options" go through withSheetShapeOption instead.
  const auto value = [this, id](std::string key) {
    return [this, id, key](Json typed) {
      changeShape(id, [&](const Json& old) { return withSheetShapeValue(old, key, typed); });
    };
  };
  // Sizes.
  if (!oneOf(kind, {"arc_slot", "custom", "polygon"})) {
    // One stored value, "width", has a different meaning per kind, so the label changes while the
    // stored key does not.
    const char* label = kind == "slot"                       ? "slotOverallLength"
                        : kind == "regular_polygon"          ? "circumDiameter"
                        : kind == "circle" || kind == "ring" ? "diameter"
                                                             : "width";
    fields.push_back(gap());
    fields.push_back(numeric(label, shape["width"], value("width"), false, "shapeWidth"));
  }
  // Round shapes and regular polygons are given by one measure. An "arc_slot" is the reverse case:
  // it has no width field, and its height is labelled as the slot's width.
  if (!oneOf(kind, {"circle", "ring", "regular_polygon", "custom", "polygon"})) {
    fields.push_back(gap());
    fields.push_back(numeric(kind == "slot" || kind == "arc_slot" ? "slotWidth" : "height", shape["height"],
                             value("height"), false, "shapeHeight"));
  }
  const Json& options = shape["options"];
  // Corner radii.
  if (kind == "rounded_rectangle") {
    fields.push_back(gap());
    fields.push_back(
        make<kit::ui::Text>(t("cornerRadii"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    for (std::size_t corner = 0; corner < 4; ++corner) {
      fields.push_back(gap());
      const Json& radii = options["radii"];
      // A missing or short radii list gives null for the corner, so four fields appear in any
      // case. Index 0 is labelled R1 and index 3 is labelled R4.
      fields.push_back(numeric(
          "R" + std::to_string(corner + 1) + " (mm)",
          radii.isArray() && corner < radii.size() ? radii[corner] : Json(),
          [this, id, corner](Json typed) {
            changeShape(id, [&](const Json& old) { return withSheetCornerRadius(old, corner, typed); });
          },
          false, "corner" + std::to_string(corner)));
    }
  }
  // Options the shape carries.
  for (const char* option : {"chamfer", "innerDiameter", "web", "radius", "topWidth", "topOffset", "sides",
                             "angle", "startAngle", "sweepAngle"}) {
    // The options present in the shape decide which fields appear, not its kind; the list above
    // fixes their order.
    if (!options.isObject() || !options.contains(option)) continue;
    const std::string key = option;
    fields.push_back(gap());
    fields.push_back(numeric(
        key, options[key],
        [this, id, key](Json typed) {
          changeShape(id, [&](const Json& old) { return withSheetShapeOption(old, key, typed); });
        },
        key == "sides", key));
  }
  // The right triangle.
  if (kind == "triangle") {
    material::CheckboxOptions right{.value = options["right"] == Json(true),
                                    .semanticsIdentifier = "sheet-right-triangle"};
    if (editable) {
      right.onChanged = [this, id](std::optional<bool> ticked) {
        changeShape(id, [&](const Json& old) {
          return withSheetShapeOption(old, "right", Json(ticked.value_or(false)));
        });
      };
    }
    fields.push_back(make<kit::ui::Row>(
        WidgetList{keyed<material::Checkbox>(Key("sheet-right-triangle"), std::move(right)),
                   kit::ui::SizedBox::ofWidth(8),
                   make<kit::ui::Flexible>(make<kit::ui::Text>(t("rightTriangle")))},
        kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
  }
  // The outline dialog.
  if (kind == "polygon" || kind == "custom") {
    material::ButtonOptions edit{.icon = make<kit::ui::Icon>("edit", kit::ui::IconOptions{.size = 18}),
                                 .semanticsIdentifier = "sheet-edit-contour"};
    // The handler holds a copy of the shape, since the reference passed to this method may be gone
    // when the button is pressed.
    if (editable) edit.onPressed = [this, shape] { editContour(shape); };
    fields.push_back(gap());
    fields.push_back(keyed<material::OutlinedButton>(
        Key("sheet-edit-contour"), t(kind == "polygon" ? "editPoints" : "editSegments"), std::move(edit)));
  }
  // A cut's rotation and a slot's directions.
  if (!isOuter) {
    fields.push_back(gap());
    fields.push_back(numeric("rotation", shape["rotation"], value("rotation"), false, "shapeRotation"));
    // The two buttons are shortcuts that set the rotation to 0 or 90. Unlike typing an angle, they
    // pass the edit as structural.
    if (kind == "slot") {
      WidgetList directions;
      for (const auto& direction : {std::pair{"horizontal", 0}, std::pair{"vertical", 90}}) {
        const std::string label = direction.first;
        const int angle = direction.second;
        material::ButtonOptions button{.semanticsIdentifier = "sheet-slot-" + label};
        if (editable) {
          button.onPressed = [this, id, angle] {
            changeShape(
                id, [&](const Json& old) { return withSheetShapeValue(old, "rotation", Json(angle)); }, true);
          };
        }
        directions.push_back(
            keyed<material::TextButton>(Key("sheet-slot-" + label), t(label), std::move(button)));
      }
      fields.push_back(make<kit::ui::Wrap>(std::move(directions), kit::ui::WrapOptions{.spacing = 8}));
    }
  }
  return make<kit::ui::Column>(
      std::move(fields), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

// The dialog works on the shape as it was when opened. On acceptance the list is merged into the
// shape the draft holds under `id` at that moment.
void SheetEditorState::editContour(const Json& shape) {
  if (!canEdit()) return;
  const std::string id = draft_->selectedId();
  // current() alone is not enough after the wait: reset() adopts a new session and makes it true
  // again. Comparing with these saved values rejects an answer meant for the earlier draft.
  const std::optional<std::string> session = sessionFingerprint_;
  const std::optional<std::string> stamp = contextStamp_;
  std::weak_ptr<kit::ui::StateBase> self = retain();
  WidgetPtr dialog = make<SheetContourDialog>(shape, widget().locale);
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<Json>> shown = material::showDialog<Json>(context(), dialog, options);
  shown.onComplete([this, self, id, session, stamp](const kit::Future<std::optional<Json>>& done) {
    // self.expired() has to be tested first, because the later tests read members through `this`.
    // An empty value means the dialog closed without a list, which changes nothing.
    if (self.expired() || !mounted() || done.hasError() || !done.value() || !current() ||
        sessionFingerprint_ != session || contextStamp_ != stamp)
      return;
    const Json list = *done.value();
    // change() clears errorMessage_, so the failure text must be set after it has returned.
    if (!changeShape(
            id, [&](const Json& old) { return withSheetContour(old, list); }, true))
      setState([&] { errorMessage_ = t("sheet.shape_options"); });
  });
}

}  // namespace talvaris::sheet_metal
