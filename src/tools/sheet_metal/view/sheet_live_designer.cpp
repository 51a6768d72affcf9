// The live construction section of a version 3/4 part, on the editor's state: the pattern chips, the
// shape and placement modes, the construction operations, the placement section with the pattern editor
// and the positioning panel.
#include <algorithm>
#include <cmath>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/sheet_metal/sheet_editor_model.h"
#include "src/tools/sheet_metal/sheet_live_edit.h"
#include "src/tools/sheet_metal/sheet_templates.h"
#include "src/tools/sheet_metal/view/sheet_editor.h"
#include "src/tools/sheet_metal/view/sheet_painters.h"

namespace talvaris::sheet_metal {
namespace {

using namespace screen_names;

// Stretches the children to the column's full width and takes only the height they need.
WidgetPtr liveColumn(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr liveGap(double height = 8) {
  return kit::ui::SizedBox::ofHeight(height);
}

// A missing, null or non-string value gives `otherwise`, so callers can read optional members
// without checking them first. `otherwise` itself must not be null.
std::string textOf(const Json& value, const char* otherwise) {
  return value.isString() ? std::string(value.asString()) : otherwise;
}

}  // namespace

// Builds a labelled dropdown. Option names come from `text` when it is given and from the
// translation of the option itself otherwise.
WidgetPtr SheetEditorState::choice(const std::string& label, const std::string& value,
                                   const std::vector<std::string>& options,
                                   std::function<void(const std::string&)> onChanged,
                                   std::function<std::string(const std::string&)> text) {
  material::DropdownOptions<std::string> dropdown{.semanticsIdentifier = "sheet-choice-" + label};
  for (const std::string& option : options)
    dropdown.items.push_back({option, text ? text(option) : t(option)});
  // A value that is not among the options is left unset, so the dropdown shows no choice instead
  // of naming an item it does not have.
  if (std::find(options.begin(), options.end(), value) != options.end()) dropdown.value = value;
  dropdown.decoration = material::InputDecoration{.labelText = t(label)};
  // Without a handler the dropdown is disabled but still shows its value.
  if (canEdit()) dropdown.onChanged = std::move(onChanged);
  // The key changes with the form generation, the selection and the label, so a dropdown never
  // carries its state over to another element. With generation 4, the outline selected and no
  // pattern, the positioning choice gets "sheet-choice:4|outer||positioning".
  return keyed<material::DropdownButton<std::string>>(
      Key("sheet-choice:" + std::to_string(draft_->formGeneration()) + "|" + draft_->selectedId() + "|" +
          draft_->selectedPatternId().value_or("") + "|" + label),
      std::move(dropdown));
}

// The common path for edits that turn one part into another: `edit` returns the new data and
// `select` then adjusts the selection in the same change. Callers switch mode only when it returns
// true, so a refused edit leaves the view where it was.
bool SheetEditorState::changeData(const std::function<Json(const Json&)>& edit,
                                  const std::function<void(SheetEdit&)>& select) {
  return change([&](SheetEdit& draft) {
    draft.data = edit(draft.data);
    // Runs after the data is replaced. Callers depend on this order, because they read the id of a
    // newly made element from `draft.data` or from a variable that `edit` filled.
    if (select) select(draft);
  });
}

// A reference pick in progress and the focused dimension belong to the mode being left, so both
// end here. The selection itself stays.
void SheetEditorState::setLiveMode(std::string mode) {
  setState([&] {
    liveMode_ = std::move(mode);
    pickingReference_ = false;
    focusedDimension_.reset();
    draft_->refreshFields();
  });
}

SheetLiveView SheetEditorState::liveView() const {
  return SheetLiveView{.mode = liveMode_,
                       .selectedId = draft_->selectedId(),
                       .patternId = draft_->selectedPatternId(),
                       .pick = livePick_,
                       .focusedDimension = focusedDimension_,
                       .language = widget().locale};
}

// Returns false when the tap is not handled here: an imported profile, another schema version, or
// an invalid part outside reference picking. True means the tap is used up, even if it hit
// nothing. While a reference is being picked the tap edits a placement rule; otherwise it selects
// a contour and may focus the field of the dimension that was hit.
bool SheetEditorState::handleLivePick(kit::ui::Offset position, kit::ui::Size size) {
  const Json& data = draft_->data();
  if (data["importedProfile"].isObject()) return false;
  if (data["schemaVersion"] != Json(3) && data["schemaVersion"] != Json(4)) return false;
  if (!draft_->spec()) {
    // A part that fails only on its rules may still get a new rule.
    if (!pickingReference_) return false;
    // Parses a copy with an empty placement list, and only whether it throws matters. If it
    // passes, the placements are the sole trouble, and picking a new reference can replace the
    // broken rule.
    try {
      (void)SheetSpecification::fromJson(
          kit::JsonObjectBuilder(copySheet(data)).set("placements", Json::array()).build());
    } catch (const std::exception&) {
      return false;
    }
  }
  const std::shared_ptr<const SheetPreview> preview = SheetPreview::of(data);
  const SheetPainter painter(preview);
  const SheetCanvasMapping map = painter.mapping(size);
  kit::ui::Offset point = map.toSheet(position);
  // Snapping comes before the pick, so the pick is made from the snapped point. The hit test
  // further down uses the raw canvas position.
  if (snap_) point = {snapSheetMillimetre(point.dx), snapSheetMillimetre(point.dy)};
  std::optional<SheetCanvasPick> pick;
  try {
    // Dividing by the scale turns a reach of 12 canvas units into sheet units, so the reach looks
    // the same at every zoom: at scale 3 it is 4, at scale 0.5 it is 24.
    pick = sheetCanvasPick(data, point, 12 / map.scale);
  } catch (const std::exception&) {
    pick.reset();  // rings that cannot be built: nothing to pick
  }
  if (pickingReference_) {
    // Only the outer ring can serve as a reference. Any other tap leaves the part unchanged and
    // the picking mode on, and shows the hint again.
    if (!pick || pick->ringId != "outer") {
      setState([&] { referencePickMessage_ = t("pickOuterReference"); });
      return true;
    }
    // A selected pattern takes precedence over the selected contour, here and wherever a rule's
    // target is worked out.
    const std::string target = draft_->selectedPatternId().value_or(draft_->selectedId());
    const std::string reference = positionReference_;
    const SheetCanvasPick picked = *pick;
    // Picking ends and the placement fields open only if the edit is accepted. After a refusal the
    // user is still in picking mode and can tap another place.
    if (changeData([&](const Json& d) { return withSheetReferencePick(d, target, picked, reference); },
                   [](SheetEdit& e) { e.structural = true; })) {
      setState([&] {
        pickingReference_ = false;
        referencePickMessage_.reset();
        livePick_ = picked;
        liveMode_ = "placement";
      });
    }
    return true;
  }
  // The pick decides first. The painter's hit test is asked only when there is no pick, which
  // includes rings that could not be built.
  std::optional<std::string> id =
      pick ? std::optional<std::string>(pick->ringId) : painter.hit(position, size);
  if (!id) return true;  // a tap on nothing
  const std::string contour = *id;
  setState([&] {
    // The id "cut_ring" selects the outline. selectContour clears the pick and the pattern member,
    // so both are set after it; in the other order they would be lost.
    selectContour(contour == "cut_ring" ? "outer" : contour);
    // Keeps the exact member that was tapped although the whole pattern becomes selected.
    // splitPattern uses it to choose which hole stays selected.
    pickedPatternItem_ = draft_->selectedPatternId() ? std::optional<std::string>(contour) : std::nullopt;
    livePick_ = pick;
  });
  // Placement mode has no shape dimension to focus, so the selection is all that happens.
  if (liveMode_ == "placement") return true;
  // Read from the draft after the selection has changed, because the selection decides whose shape
  // is meant. A tapped pattern member leads to the shape that the whole pattern shares.
  const Json& pattern = sheetPatternOf(draft_->data(), draft_->selectedPatternId());
  const Json& shape = pattern.isObject() ? pattern["shape"] : draft_->feature();
  std::optional<std::string> key;
  try {
    key = sheetPickedDimension(draft_->data(), contour, shape, pick);
  } catch (const std::exception&) {
    key.reset();
  }
  setState([&] {
    focusedDimension_ = key;
    // The token grows on each hit, so picking the same dimension twice still counts as a new
    // request to reveal it.
    if (key) ++revealToken_;
  });
  if (key) {
    if (const auto found = dimensionFocusNodes_.find(*key); found != dimensionFocusNodes_.end()) {
      // Held weakly, so the waiting callback does not keep the editor alive.
      std::weak_ptr<kit::ui::StateBase> self = retain();
      std::shared_ptr<kit::ui::FocusNode> node = found->second;
      // The setState above has the fields rebuilt, so focus is requested only after that frame.
      // The callback first checks that the state still exists and is mounted, then looks the node
      // up again because the map may have changed meanwhile.
      kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, self, key](kit::Duration) {
        if (self.expired() || !mounted()) return;
        if (const auto at = dimensionFocusNodes_.find(*key); at != dimensionFocusNodes_.end())
          at->second->requestFocus();
      });
    }
  }
  return true;
}

// Selects a cut, the outline or, for a pattern's member, the pattern. It calls no setState itself,
// so the caller wraps it as handleLivePick does.
void SheetEditorState::selectContour(const std::string& id) {
  // A member of a pattern selects the pattern.
  const std::string prefix = "cut_";
  const Json& patterns = draft_->data()["patterns"];
  std::optional<std::string> pattern;
  // A cut that really has this id wins, so patterns are searched only when the id names no entry
  // of `cuts`.
  if (patterns.isArray() && id.starts_with(prefix) && cutOf(id).isNull()) {
    for (const Json& each : patterns.elements()) {
      const std::string pid = textOf(each["id"], "");
      // The underscore after the pattern id keeps similar ids apart: pattern "ab" claims
      // "cut_ab_3" but not "cut_abc_3". The loop runs to the end, so the last pattern that matches
      // is taken.
      if (!pid.empty() && id.starts_with(prefix + pid + "_")) pattern = pid;
    }
  }
  if (pattern) {
    draft_->setPatternSelection(pattern);
  } else {
    draft_->setSelection(id);
  }
  // Everything tied to the previous selection goes, including an unfinished reference pick, so
  // that a later tap cannot act on the wrong element.
  livePick_.reset();
  pickedPatternItem_.reset();
  pickingReference_ = false;
  placingMode_.reset();
  focusedDimension_.reset();
}

// Used by the pattern chips. They have no handler while editing is off, and the check here holds
// that rule for other callers too.
void SheetEditorState::selectPattern(const std::string& id) {
  if (!canEdit()) return;
  setState([&] { draft_->setPatternSelection(id); });
}

// Appends a small circular cut under a fresh id and selects it within the same change, so data and
// selection never disagree.
void SheetEditorState::addHole() {
  const bool constructed =
      draft_->data()["schemaVersion"] == Json(3) || draft_->data()["schemaVersion"] == Json(4);
  if (change([constructed](SheetEdit& edit) {
        const std::string id = "cut_" + newSheetHexId();
        Json cut = kit::JsonObjectBuilder(smallSheetCut("circle")).set("id", id).build();
        // Only versions 3 and 4 keep the `options` member; for other versions it is removed from
        // the new cut.
        if (!constructed) cut = kit::JsonObjectBuilder(cut).remove("options").build();
        // A missing or malformed list starts as an empty one instead of making the edit fail.
        kit::JsonArrayBuilder cuts(edit.data["cuts"].isArray() ? edit.data["cuts"] : Json::array());
        cuts.push(std::move(cut));
        edit.data = kit::JsonObjectBuilder(edit.data).set("cuts", std::move(cuts).build()).build();
        edit.selectedId = id;
        // A pattern selection would take precedence over `selectedId`, so it has to be cleared for
        // the new hole to be the selected element.
        edit.selectedPatternId.reset();
        // The buttons in this section that add, remove or move elements mark their edit this way.
        // Values typed into the number fields leave the mark unset.
        edit.structural = true;
      }))
    liveMode_ = "shape";
}

void SheetEditorState::addPattern(const std::string& kind) {
  if (changeData(
          [&](const Json& data) {
            // The default pattern gets the width and height of the part as it is now, so its
            // starting values follow the size of the sheet.
            const SheetPartBounds box = sheetPartBounds(data);
            return withSheetPattern(data, defaultSheetPattern(kind, box.width(), box.height()));
          },
          [](SheetEdit& edit) {
            // Relies on withSheetPattern putting the new pattern last, and on this running after
            // the data is replaced.
            edit.selectedPatternId =
                std::string(edit.data["patterns"][edit.data["patterns"].size() - 1]["id"].asString());
            // With a pattern selected the contour falls back to the outline, so no single hole
            // stays selected underneath it.
            edit.selectedId = "outer";
            edit.structural = true;
          }))
    setState([&] { liveMode_ = "placement"; });
}

// Makes a pattern of four corner holes from the current selection and opens its placement. An
// imported part is left alone, as is one that cannot be edited now.
void SheetEditorState::quickSymmetry() {
  if (!canEdit() || draft_->imported()) return;
  const std::string selected = draft_->selectedId();
  const std::optional<std::string> pattern = draft_->selectedPatternId();
  std::string made;
  if (changeData(
          [&](const Json& data) {
            // The id of the new pattern comes back through `made`. The selection step below reads
            // it, which works because the edit runs first.
            return withFourSheetCornerHoles(data, selected, pattern, positionReference_, &made);
          },
          [&](SheetEdit& edit) {
            edit.selectedPatternId = made;
            edit.selectedId = "outer";
            edit.structural = true;
          }))
    setState([&] { liveMode_ = "placement"; });
}

// Replaces the selected pattern by separate holes and leaves one of them selected.
void SheetEditorState::splitPattern() {
  const std::optional<std::string> pattern = draft_->selectedPatternId();
  if (!pattern || !canEdit()) return;
  std::vector<std::string> members;
  changeData([&](const Json& data) { return withSplitSheetPattern(data, *pattern, &members); },
             [&](SheetEdit& edit) {
               // The member picked on the canvas, else the first.
               const bool picked = pickedPatternItem_ && std::find(members.begin(), members.end(),
                                                                   *pickedPatternItem_) != members.end();
               // With members m1 and m2, a picked m2 stays selected; a pick that is not in the
               // list gives m1; an empty list gives the outline.
               edit.selectedId = picked ? *pickedPatternItem_ : members.empty() ? "outer" : members.front();
               edit.selectedPatternId.reset();
               edit.structural = true;
             });
  // Cleared only now, because the selection step above still needs the picked member.
  pickedPatternItem_.reset();
  livePick_.reset();
}

// Builds the column for the current selection: the pattern chips, the mode switch, the fields of
// that mode, the operations and the add buttons. `data` and `pattern` refer into the draft and
// serve this build only. The callbacks therefore copy ids and read the draft again when pressed.
WidgetPtr SheetEditorState::liveConstructionEditor(kit::ui::BuildContext& context) {
  const bool editable = canEdit();
  const Json& data = draft_->data();
  const std::optional<std::string> patternId = draft_->selectedPatternId();
  const Json& pattern = sheetPatternOf(data, patternId);
  const std::string selected = draft_->selectedId();
  // The key also serves as the semantics identifier. A button that is not enabled gets no handler
  // and so appears disabled.
  const auto button = [&](const std::string& key, const std::string& label, bool enabled,
                          std::function<void()> action) -> WidgetPtr {
    material::ButtonOptions options{.semanticsIdentifier = key};
    if (enabled) options.onPressed = std::move(action);
    // Long labels wrap inside the narrow editor column.
    return keyed<material::OutlinedButton>(
        Key(key),
        make<kit::ui::Flexible>(
            make<kit::ui::Text>(label, kit::ui::TextOptions{.align = kit::ui::TextAlign::center})),
        std::move(options));
  };
  WidgetList children;
  children.push_back(
      make<kit::ui::Text>(t("selectedElement"),
                          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
  children.push_back(liveGap(4));
  // The pattern chips.
  if (data["patterns"].isArray() && !data["patterns"].empty()) {
    WidgetList chips;
    std::size_t n = 0;
    for (const Json& each : data["patterns"].elements()) {
      const std::string id = textOf(each["id"], "");
      material::ChipOptions options{.selected = patternId == id,
                                    .semanticsIdentifier = "sheet-pattern-" + id};
      if (editable) options.onSelected = [this, id](bool) { selectPattern(id); };
      // The number is the place in the list, not part of the pattern's identity: after the first
      // of three patterns is removed, the other two become 1 and 2.
      chips.push_back(keyed<material::ChoiceChip>(
          Key("sheet-pattern-" + id), t("patterns") + " " + std::to_string(++n), std::move(options)));
    }
    children.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));
    children.push_back(liveGap());
  }
  // Tells the user that one member was tapped while the fields below still edit the whole pattern.
  if (pickedPatternItem_ && pattern.isObject()) {
    children.push_back(
        make<kit::ui::Text>(t("selectedPatternMember"),
                            kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.bodySmall}));
    children.push_back(liveGap());
  }
  // The modes.
  {
    WidgetList modes;
    for (const auto& [mode, label] :
         {std::pair{"shape", "shapeDimensions"}, std::pair{"placement", "placementDimensions"}}) {
      const std::string value = mode;
      material::ChipOptions options{.selected = liveMode_ == value,
                                    .semanticsIdentifier = "sheet-mode-" + value};
      // Set even when editing is off, unlike the pattern chips, because switching the mode changes
      // the view and not the part.
      options.onSelected = [this, value](bool) { setLiveMode(value); };
      modes.push_back(keyed<material::ChoiceChip>(Key("sheet-mode-" + value), t(label), std::move(options)));
    }
    children.push_back(
        make<kit::ui::Wrap>(std::move(modes), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));
    children.push_back(liveGap());
  }
  if (liveMode_ == "shape") {
    // For a pattern, the shape that its members share is edited. Otherwise it is the selected
    // feature, with the last argument telling the outline from a hole.
    if (pattern.isObject()) {
      children.push_back(shapeFields(context, pattern["shape"], false));
    } else {
      children.push_back(shapeFields(context, draft_->feature(), selected == "outer"));
    }
  } else {
    children.push_back(livePlacement(context));
  }
  children.push_back(liveGap());
  // The operations of the selection.
  WidgetList operations;
  // A pattern can only be split here and a hole has its own six operations. The outline has none,
  // so the list stays empty.
  if (pattern.isObject()) {
    operations.push_back(
        button("sheet-split-pattern", t("splitPattern"), editable, [this] { splitPattern(); }));
  } else if (selected != "outer") {
    // Turns an edit into a button action. The edit is captured by value, since the action runs
    // long after this build has returned.
    const auto onCut = [this, selected](std::function<Json(const Json&)> edit) {
      return [this, selected, edit] { changeData(edit, [](SheetEdit& e) { e.structural = true; }); };
    };
    operations.push_back(button("sheet-center-x", t("centerX"), editable, onCut([selected](const Json& d) {
                                  return withCentredSheetCut(d, selected, true);
                                })));
    operations.push_back(button("sheet-center-y", t("centerY"), editable, onCut([selected](const Json& d) {
                                  return withCentredSheetCut(d, selected, false);
                                })));
    operations.push_back(button("sheet-mirror-x", t("mirrorX"), editable, onCut([selected](const Json& d) {
                                  return withMirroredSheetCut(d, selected, true);
                                })));
    operations.push_back(button("sheet-mirror-y", t("mirrorY"), editable, onCut([selected](const Json& d) {
                                  return withMirroredSheetCut(d, selected, false);
                                })));
    operations.push_back(button("sheet-duplicate", t("duplicate"), editable, [this, selected] {
      // Filled by the edit with the new cut's id and read by the selection step after it, so the
      // copy and not the source ends up selected.
      std::string copy;
      changeData([&](const Json& d) { return withDuplicatedSheetCut(d, selected, &copy); },
                 [&](SheetEdit& e) {
                   e.selectedId = copy;
                   e.structural = true;
                 });
    }));
    operations.push_back(button("sheet-remove", t("remove"), editable, [this, selected] {
      change([&](SheetEdit& edit) {
        kit::JsonArrayBuilder cuts;
        // Copies each cut except the selected one and keeps their order.
        for (const Json& cut : edit.data["cuts"].elements()) {
          if (cut["id"] != Json(selected)) cuts.push(cut);
        }
        edit.data = kit::JsonObjectBuilder(edit.data).set("cuts", std::move(cuts).build()).build();
        // The removed id no longer names anything, so the selection goes back to the outline.
        edit.selectedId = "outer";
        edit.structural = true;
      });
    }));
  }
  for (WidgetPtr& operation : operations) {
    children.push_back(std::move(operation));
    children.push_back(liveGap(6));
  }
  children.push_back(make<material::Divider>());
  const std::size_t cutCount = data["cuts"].isArray() ? data["cuts"].size() : 0;
  children.push_back(
      button("sheet-quick-corners", t("fourCornerHoles"), editable, [this] { quickSymmetry(); }));
  children.push_back(liveGap(6));
  // Goes dead once `cuts` holds kSheetCutLimit entries. A missing list counts as 0.
  children.push_back(
      button("sheet-add", t("add"), editable && cutCount < kSheetCutLimit, [this] { addHole(); }));
  children.push_back(liveGap(6));
  children.push_back(make<kit::ui::Wrap>(
      WidgetList{button("sheet-add-grid", t("addGrid"), editable, [this] { addPattern("grid"); }),
                 button("sheet-add-circle", t("addCircle"), editable, [this] { addPattern("circle"); })},
      kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
  return liveColumn(std::move(children));
}

// Shows from where a distance is measured. Without a rule the chips only set the choice for later;
// with one they rewrite the reference of the target's rule.
WidgetPtr SheetEditorState::referenceChoices(const Json& rule) {
  WidgetList chips;
  // The reference stored in the rule wins over the panel's own choice, so the chip shows what the
  // part really uses.
  const std::string chosen = rule.isObject() && rule["reference"].isString()
                                 ? std::string(rule["reference"].asString())
                                 : positionReference_;
  for (const auto& [value, label] :
       {std::pair{"center", "measureCenter"}, std::pair{"edge", "measureEdge"}}) {
    const std::string reference = value;
    material::ChipOptions options{.selected = chosen == reference,
                                  .semanticsIdentifier = "sheet-reference-" + reference};
    const std::string target = draft_->selectedPatternId().value_or(draft_->selectedId());
    // Reduced to a flag that is copied into the callback, so the callback holds no reference to
    // the rule itself.
    const bool bound = rule.isObject();
    options.onSelected = [this, reference, target, bound](bool) {
      if (!bound) return setState([&] { positionReference_ = reference; });
      // Remembered as well, so that the next reference pick starts with the same choice.
      positionReference_ = reference;
      change([&](SheetEdit& edit) {
        kit::JsonArrayBuilder rules;
        for (const Json& each : edit.data["placements"].elements()) {
          // Only rules for this target change; the others are passed on as they are, in the same
          // order.
          rules.push(each["targetId"] == Json(target)
                         ? kit::JsonObjectBuilder(each).set("reference", reference).build()
                         : each);
        }
        edit.data = kit::JsonObjectBuilder(edit.data).set("placements", std::move(rules).build()).build();
        edit.structural = true;
      });
    };
    chips.push_back(
        keyed<material::ChoiceChip>(Key("sheet-reference-" + reference), t(label), std::move(options)));
  }
  WidgetList rows{make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6})};
  if (rule.isObject()) {
    const std::string kind = textOf(rule["kind"], "");
    // The order of the tests matters: a vertex rule gives "measureVertex" whatever its anchor, and
    // the tangent anchor is looked at only for the remaining kinds.
    const char* measured = kind == "symmetric"                         ? "measureBounds"
                           : kind == "vertex"                          ? "measureVertex"
                           : rule["anchor"]["kind"] == Json("tangent") ? "measureTangent"
                                                                       : "measureChosenEdge";
    rows.push_back(make<kit::ui::Text>("→ " + t(measured)));
  }
  return liveColumn(std::move(rows));
}

// Chooses the placement fields by selection and rule. The outline gets a hint, a pattern goes to
// patternEditor unless its rule is symmetric, and a hole gets either free coordinates or the
// offsets of its rule.
WidgetPtr SheetEditorState::livePlacement(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const Json& data = draft_->data();
  const std::optional<std::string> patternId = draft_->selectedPatternId();
  const Json& pattern = sheetPatternOf(data, patternId);
  const std::string selected = draft_->selectedId();
  const std::string target = patternId.value_or(selected);
  const Json& rule = sheetRuleOf(data, target);
  const bool editable = canEdit();
  const auto hint = [&](const std::string& key) {
    return make<kit::ui::Text>(t(key), kit::ui::TextOptions{.style = theme.textTheme.bodySmall});
  };
  const auto detach = [&]() -> WidgetPtr {
    material::ButtonOptions options{.semanticsIdentifier = "sheet-detach"};
    if (editable) {
      options.onPressed = [this, target] {
        changeData([&](const Json& d) { return withoutSheetRule(d, target); },
                   [](SheetEdit& e) { e.structural = true; });
      };
    }
    return keyed<material::TextButton>(Key("sheet-detach"), t("detachPlacement"), std::move(options));
  };
  WidgetList rows;
  if (!pattern.isObject() && selected == "outer") {
    rows.push_back(hint("chooseHoleForPlacement"));
    return liveColumn(std::move(rows));
  }
  // A pattern without a rule also goes this way, because the kind of a missing rule is not
  // "symmetric".
  if (pattern.isObject() && rule["kind"] != Json("symmetric")) return patternEditor(context, pattern);
  if (pattern.isObject()) {
    rows.push_back(hint("symmetricHint"));
    // A symmetric pattern offers only its counts and margins; origin and spacing have no fields
    // here.
    for (const auto& [key, label] : {std::pair{"countX", "columns"}, std::pair{"countY", "rows"}}) {
      const std::string field = key;
      rows.push_back(liveGap());
      rows.push_back(numeric(
          label, pattern[field],
          [this, target, field](Json v) {
            changeData([&](const Json& d) { return withSheetPatternValue(d, target, field, v); });
          },
          true, field));
    }
    // The margins are the two entries of the rule's offset: index 0 for X and index 1 for Y.
    for (std::size_t i = 0; i < 2; ++i) {
      rows.push_back(liveGap());
      rows.push_back(numeric(
          i == 0 ? "marginX" : "marginY", rule["offset"][i],
          [this, target, i](Json v) {
            changeData([&](const Json& d) { return withSheetRuleOffset(d, target, i, v); });
          },
          false, "margin" + std::to_string(i)));
    }
    rows.push_back(liveGap());
    rows.push_back(referenceChoices(rule));
    rows.push_back(detach());
    return liveColumn(std::move(rows));
  }
  // A hole.
  rows.push_back(referenceChoices(rule));
  rows.push_back(liveGap());
  {
    material::ButtonOptions pick{.semanticsIdentifier = "sheet-pick-reference"};
    if (editable) {
      // The same button starts and cancels the pick. The pick itself is completed in
      // handleLivePick by a tap on the canvas.
      pick.onPressed = [this] {
        setState([&] {
          pickingReference_ = !pickingReference_;
          referencePickMessage_.reset();
        });
      };
    }
    rows.push_back(keyed<material::OutlinedButton>(Key("sheet-pick-reference"),
                                                   t(pickingReference_ ? "cancelReference" : "pickReference"),
                                                   std::move(pick)));
    if (pickingReference_) {
      rows.push_back(make<kit::ui::Text>(t("pickOuterReference"),
                                         kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    }
    if (referencePickMessage_) rows.push_back(make<kit::ui::Text>(*referencePickMessage_));
    rows.push_back(liveGap());
  }
  // A hole without a rule is placed freely, so x and y are edited directly and the distance panel
  // is added. Once a rule exists, only its offsets are offered.
  if (!rule.isObject()) {
    const Json& cut = draft_->feature();
    for (const char* axis : {"x", "y"}) {
      const std::string key = axis;
      rows.push_back(numeric(
          key, cut[key],
          [this, selected, key](Json v) {
            // Builds the list again with the one coordinate replaced in the selected hole. The cut
            // is found by id when the value arrives, not by its position during this build.
            changeData([&](const Json& d) {
              kit::JsonArrayBuilder cuts;
              for (const Json& each : d["cuts"].elements())
                cuts.push(each["id"] == Json(selected) ? kit::JsonObjectBuilder(each).set(key, v).build()
                                                       : each);
              return kit::JsonObjectBuilder(d).set("cuts", std::move(cuts).build()).build();
            });
          },
          false, key));
      rows.push_back(liveGap());
    }
    rows.push_back(make<material::ExpansionTile>(
        t("bboxPlacement"), WidgetList{positioning(context)},
        material::ExpansionTileOptions{.initiallyExpanded = true,
                                       .semanticsIdentifier = "sheet-bbox-placement"}));
    return liveColumn(std::move(rows));
  }
  const std::string kind = textOf(rule["kind"], "");
  const bool vertex = kind == "vertex";
  rows.push_back(hint(vertex                                      ? "vertexOffsetHint"
                      : rule["anchor"]["kind"] == Json("tangent") ? "tangentOffsetHint"
                                                                  : "edgeOffsetHint"));
  // Both kinds of rule store two offsets but name them differently. Index 1 is the signed Y offset
  // for a vertex and the distance along the edge otherwise.
  for (std::size_t i = 0; i < 2; ++i) {
    rows.push_back(liveGap());
    rows.push_back(numeric(
        vertex ? (i == 0 ? "signedOffsetX" : "signedOffsetY") : (i == 0 ? "normalDistance" : "alongDistance"),
        rule["offset"][i],
        [this, target, i](Json v) {
          changeData([&](const Json& d) { return withSheetRuleOffset(d, target, i, v); });
        },
        false, "placementOffset" + std::to_string(i)));
  }
  rows.push_back(detach());
  return liveColumn(std::move(rows));
}

WidgetPtr SheetEditorState::patternEditor(kit::ui::BuildContext& context, const Json& pattern) {
  const material::ThemeData& theme = material::Theme::of(context);
  const std::string id = textOf(pattern["id"], "");
  // A pattern without a readable kind is treated as a grid.
  const std::string kind = textOf(pattern["kind"], "grid");
  const bool circle = kind == "circle";
  const Json& rule = sheetRuleOf(draft_->data(), id);
  // A centre rule determines the origin, so the origin fields are left out. A circle then shows
  // its offset from the centre instead.
  const bool centred = rule["kind"] == Json("center");
  const bool editable = canEdit();
  // Makes the change handler for one member of the pattern. The index is given for a pair, as in
  // value("origin", 1) for the Y origin, and left out for a plain value.
  const auto value = [this, id](std::string key, std::optional<std::size_t> index = std::nullopt) {
    return [this, id, key, index](Json v) {
      changeData([&](const Json& d) { return withSheetPatternValue(d, id, key, v, index); });
    };
  };
  const auto textButton = [&](const std::string& key, const std::string& label,
                              std::function<void()> action) {
    material::ButtonOptions options{.semanticsIdentifier = key};
    if (editable) options.onPressed = std::move(action);
    return keyed<material::TextButton>(Key(key), label, std::move(options));
  };
  WidgetList rows;
  rows.push_back(choice(
      "patterns", kind, {"grid", "circle"},
      [this, id](const std::string& next) {
        changeData([&](const Json& d) { return withSheetPatternKind(d, id, next); },
                   [](SheetEdit& e) { e.structural = true; });
      },
      [this](const std::string& option) { return t(option == "circle" ? "circlePattern" : "grid"); }));
  if (!centred) {
    for (std::size_t i = 0; i < 2; ++i) {
      rows.push_back(liveGap());
      rows.push_back(numeric(i == 0 ? "originX" : "originY", pattern["origin"][i], value("origin", i), false,
                             "patternOrigin" + std::to_string(i)));
    }
  }
  if (circle) {
    rows.push_back(liveGap());
    rows.push_back(
        make<kit::ui::Text>(t("concentricHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    if (centred) {
      for (std::size_t i = 0; i < 2; ++i) {
        rows.push_back(liveGap());
        rows.push_back(numeric(
            i == 0 ? "centreOffsetX" : "centreOffsetY", rule["offset"][i],
            [this, id, i](Json v) {
              changeData([&](const Json& d) { return withSheetRuleOffset(d, id, i, v); });
            },
            false, "centreOffset" + std::to_string(i)));
      }
      rows.push_back(textButton("sheet-detach", t("detachPlacement"), [this, id] {
        changeData([&](const Json& d) { return withoutSheetRule(d, id); },
                   [](SheetEdit& e) { e.structural = true; });
      }));
    } else {
      rows.push_back(textButton("sheet-center-pattern", t("centerPattern"), [this, id] {
        changeData([&](const Json& d) { return withCentredSheetPattern(d, id); },
                   [](SheetEdit& e) { e.structural = true; });
      }));
    }
  }
  // `countX` serves both kinds. A grid adds the second count and the two spacings, a circle the
  // start and sweep angles.
  std::vector<std::string> keys{"countX"};
  if (!circle) keys.insert(keys.end(), {"countY", "spacingX", "spacingY"});
  if (circle) keys.insert(keys.end(), {"startAngle", "sweepAngle"});
  for (const std::string& key : keys) {
    rows.push_back(liveGap());
    rows.push_back(numeric(key, pattern[key], value(key), key.starts_with("count"), key));
  }
  if (circle) {
    rows.push_back(liveGap());
    const Json& radius = pattern["radius"];
    // The field shows the diameter while the part stores the radius: a stored 25 appears as 50,
    // and a typed 60 is stored as 30. A radius that is not a number gives an empty value, and so
    // does such input on the way back.
    rows.push_back(numeric(
        "pcd", radius.isNumber() ? Json(2.0 * radius.asDouble()) : Json(),
        [this, id](Json v) {
          const Json half = v.isNumber() ? Json(v.asDouble() / 2) : Json();
          changeData([&](const Json& d) { return withSheetPatternValue(d, id, "radius", half); });
        },
        false, "pcd"));
    rows.push_back(liveGap());
    // A pattern that names no rotation mode shows as "fixed".
    rows.push_back(choice("patternRotation", textOf(pattern["rotationMode"], "fixed"),
                          {"fixed", "radial", "tangent"}, [this, id](const std::string& mode) {
                            changeData([&](const Json& d) {
                              return withSheetPatternValue(d, id, "rotationMode", Json(mode));
                            });
                          }));
  }
  material::ButtonOptions remove{
      .icon = make<kit::ui::Icon>("delete_outline", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "sheet-remove-pattern"};
  if (editable) {
    remove.onPressed = [this, id] {
      change([&](SheetEdit& edit) {
        kit::JsonArrayBuilder patterns;
        for (const Json& each : edit.data["patterns"].elements()) {
          if (each["id"] != Json(id)) patterns.push(each);
        }
        edit.data = kit::JsonObjectBuilder(edit.data).set("patterns", std::move(patterns).build()).build();
        // Without a pattern selection `selectedId` decides again what is being edited.
        edit.selectedPatternId.reset();
        edit.structural = true;
      });
    };
  }
  rows.push_back(liveGap());
  rows.push_back(keyed<material::TextButton>(Key("sheet-remove-pattern"), t("remove"), std::move(remove)));
  return liveColumn(std::move(rows));
}

// Shows and edits the distance of the selected hole from one side of the part, measured to its
// centre or its edge. Nothing of this panel's choice is stored in the part; typing a distance
// moves the hole.
WidgetPtr SheetEditorState::positioning(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const std::string id = draft_->selectedId();
  std::optional<SheetPositioning> at;
  try {
    at = sheetPositioning(draft_->data(), id, positionSide_, positionReference_ == "edge");
  } catch (const std::exception&) {
    at.reset();  // a hole without a readable centre
  }
  // An empty box of no height, because the caller puts the result into its list without checking
  // it.
  if (!at) return kit::ui::SizedBox::ofHeight(0);
  WidgetList rows;
  rows.push_back(
      make<kit::ui::Text>(t("positioning"), kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
  rows.push_back(
      make<kit::ui::Text>(t("positionHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  rows.push_back(liveGap());
  WidgetList chips;
  for (const auto& [value, label] :
       {std::pair{"center", "referenceCenter"}, std::pair{"edge", "referenceEdge"}}) {
    const std::string reference = value;
    material::ChipOptions options{.selected = positionReference_ == reference,
                                  .semanticsIdentifier = "sheet-position-" + reference};
    options.onSelected = [this, reference](bool) {
      setState([&] {
        positionReference_ = reference;
        // The measured distance changes with the reference although the part does not, so the
        // fields have to be refreshed to show the new number. The side choice below needs the
        // same.
        draft_->refreshFields();
      });
    };
    chips.push_back(
        keyed<material::ChoiceChip>(Key("sheet-position-" + reference), t(label), std::move(options)));
  }
  rows.push_back(make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));
  rows.push_back(liveGap());
  rows.push_back(choice(
      "positioning", positionSide_, {"left", "right", "bottom", "top"},
      [this](const std::string& side) {
        setState([&] {
          positionSide_ = side;
          draft_->refreshFields();
        });
      },
      [this](const std::string& side) { return t("from_" + side); }));
  rows.push_back(liveGap());
  // Rounded to five decimals for display only, so 12.3456789 shows as 12.34568. The measurement
  // passed on below keeps its full value.
  const double shown = std::round(at->distance * 1e5) / 1e5;
  // The handler gets its own copy, since `at` ends with this build.
  const SheetPositioning measured = *at;
  rows.push_back(numeric(
      "distanceMm", Json(shown),
      [this, measured](Json v) {
        // Cleared or unreadable input changes nothing, so the hole stays where it is.
        if (!v.isNumber()) return;
        changeData([&](const Json& d) { return withSheetPositionDistance(d, measured, v.asDouble()); });
      },
      false, "edgeDistance"));
  return liveColumn(std::move(rows));
}

}  // namespace talvaris::sheet_metal
