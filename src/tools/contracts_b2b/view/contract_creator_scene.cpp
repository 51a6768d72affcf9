// The guided contract creator's screen.
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/contracts_b2b/view/contract_layout.h"
#include "src/tools/contracts_b2b/view/creator_type_picker.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/platform/sdk/view/tool_public_site.h"

namespace talvaris::contracts_b2b {

namespace {

using namespace screen_names;

// Width from which form and preview stand side by side. At 650 each half gets (650 - 20) / 2 =
// 315, at the full kMaxWidth of 820 it gets 400; below 650 the user switches between the two
// panes.
constexpr double kSideBySide = 650;
// Cap on the whole screen's column, which is centred at the top when there is more room.
constexpr double kMaxWidth = 820;
// Where a field the issues panel jumps to stands in the visible height.
constexpr double kFieldAlignment = 0.2;

// Reads a JSON value as text and gives an empty string for whatever is not a string, null as well
// as a number. Numbers such as revisions therefore go through creatorValueText instead.
std::string sceneText(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

WidgetPtr sceneGap(double height = 8) {
  return kit::ui::SizedBox::ofHeight(height);
}

// The labels of field paths joined by ", ".
std::string scenePaths(const ContractCreatorFlow& flow, const Json& paths) {
  std::string out;
  for (const Json& path : paths.elements()) {
    if (!out.empty()) out += ", ";
    out += flow.label("fields", sceneText(path));
  }
  return out;
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> ContractCreatorScene::createState() const {
  return std::make_unique<ContractCreatorSceneState>();
}

// Creates the flow that holds the screen's state; the widgets built below read from it and send
// their changes to it. The hooks are copied from the widget so that a missing askLeave can be
// filled in with this scene's own dialog, while one given by the caller is kept.
void ContractCreatorSceneState::initState() {
  description_ = std::make_shared<kit::ui::TextEditingController>();
  // The callbacks below may run after the scene is gone. They hold a weak reference and test it
  // before touching this. The order of the two tests matters, since mounted() is itself a call on
  // this.
  std::weak_ptr<kit::ui::StateBase> self = retain();
  ContractCreatorFlow::Hooks hooks = widget().hooks;
  if (!hooks.askLeave) {
    hooks.askLeave = [this, self]() -> kit::Future<bool> {
      // Without a mounted scene there is nobody to ask, and false means stay, so the draft is
      // kept.
      if (self.expired() || !mounted()) return kit::Future<bool>::ready(false);
      return askLeave();
    };
  }
  // The change callback brings the text controllers in line first and then asks for a rebuild, so
  // the new build finds them current.
  flow_ = ContractCreatorFlow::create(
      widget().binding, widget().locale,
      [this, self] {
        if (self.expired() || !mounted()) return;
        syncControllers();
        setState();
      },
      std::move(hooks));
  // Started after flow_ is set, because the change callback goes through flow_ in syncControllers.
  kit::spawn(flow_->initialise());
}

// The cached rows are dropped because they may show what the old binding allowed; the flow itself
// lives on and takes the new binding.
void ContractCreatorSceneState::didUpdateWidget(const ContractCreatorScene&) {
  rows_.clear();
  flow_->reconfigure(widget().binding);
}

void ContractCreatorSceneState::didChangeDependencies() {
  // Another theme or language: every row is built anew.
  rows_.clear();
}

// The flow is ended first, then each focus node that focusOf made is detached.
void ContractCreatorSceneState::dispose() {
  flow_->dispose();
  for (auto& [path, node] : focusNodes_) node->detach();
}

// Shows the leave dialog and waits for it. The two buttons pop the dialog with false or true.
// Closing it without a button gives no value, which answer == true turns into false, so the draft
// is given up just on the discard button.
kit::Future<bool> ContractCreatorSceneState::askLeave() {
  // The flow is held by copy in the coroutine and in the dialog's builder, so the texts can still
  // be read if the scene goes away while the dialog is open.
  auto flow = flow_;
  const auto t = [flow](std::string_view key) { return flow->t(key); };
  material::Route::Builder builder = [t](kit::ui::BuildContext& c) -> WidgetPtr {
    // The buttons pop through the dialog's own context, so it is the dialog that closes and not
    // the screen behind it.
    kit::ui::BuildContext* at = &c;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("leave"),
        .actions = {
            make<material::TextButton>(
                t("cancel"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); },
                                        .semanticsIdentifier = "creator-leave-keep"}),
            make<material::FilledButton>(
                t("discard"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); },
                                        .semanticsIdentifier = "creator-leave-discard"})}});
  };
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(context(), std::move(builder));
  const std::optional<bool> answer = co_await shown;
  co_return answer == true;
}

// Hands a user's action to the flow's run as a task of its own. The closure holds the flow by
// shared pointer, so the flow outlives the scene if the action takes longer. The action gets the
// flow as its argument and so has no need of this, which may be gone by then.
void ContractCreatorSceneState::foreground(
    std::function<kit::Future<void>(std::shared_ptr<ContractCreatorFlow>)> action) {
  auto flow = flow_;
  kit::spawn(flow->run([flow, action] { return action(flow); }));
}

// Gives the one controller a path has, made on first use and filled from the open document. Later
// builds get the same controller back with its text untouched; changes made by the flow reach it
// through syncControllers.
std::shared_ptr<kit::ui::TextEditingController> ContractCreatorSceneState::controllerOf(
    const std::string& path) {
  auto& controller = controllers_[path];
  if (!controller) {
    controller = std::make_shared<kit::ui::TextEditingController>();
    if (flow_->document())
      controller->setText(creatorValueText((*flow_->document())["fields"][path]["value"]));
  }
  return controller;
}

// A path keeps its node across builds, so focusMissing can find the node of a field that has been
// built and ask it for focus.
std::shared_ptr<kit::ui::FocusNode> ContractCreatorSceneState::focusOf(const std::string& path) {
  auto& node = focusNodes_[path];
  if (!node) node = std::make_shared<kit::ui::FocusNode>(path);
  return node;
}

// The three profiles named here are opened from the start. expand() runs when the controller is
// made and not on later builds, so a section the user has folded stays folded until focusMissing
// opens it.
std::shared_ptr<material::ExpansionTileController> ContractCreatorSceneState::sectionOf(
    const std::string& profileId) {
  auto& controller = sections_[profileId];
  if (!controller) {
    controller = std::make_shared<material::ExpansionTileController>();
    if (profileId == "common_document" || profileId == "work_statement" || profileId == "real_estate_lease")
      controller->expand();
  }
  return controller;
}

// Runs on each change callback, but copies the flow's texts into the controllers just when the
// syncs() count has moved since the last copy. With an unchanged count it leaves what the user has
// typed alone.
void ContractCreatorSceneState::syncControllers() {
  if (flow_->syncs() == synced_) return;
  synced_ = flow_->syncs();
  if (description_->text() != flow_->description()) description_->setText(flow_->description());
  // Without a document the fields are an empty object, so each kept controller gets the text of a
  // missing value instead of the one from the document that was closed.
  const Json fields = flow_->document() ? (*flow_->document())["fields"] : Json::object();
  for (auto& [path, controller] : controllers_) {
    const std::string text = creatorValueText(fields[path]["value"]);
    if (controller->text() != text) controller->setText(text);
  }
}

// Walks the elements below this scene depth first and returns the first whose widget carries the
// key made from the path. Once found is set, the remaining visits return at once. If no built
// element has the key the result is nullptr, and focusMissing then skips the scrolling.
kit::ui::Element* ContractCreatorSceneState::fieldElement(const std::string& path) {
  const Key key(path);
  kit::ui::Element* found = nullptr;
  std::function<void(kit::ui::Element&)> visit = [&](kit::ui::Element& element) {
    if (found != nullptr) return;
    if (element.widget().key() == key) {
      found = &element;
      return;
    }
    element.visitChildren(visit);
  };
  static_cast<kit::ui::Element&>(context()).visitChildren(visit);
  return found;
}

// Brings the field named by an issue into view in steps, because each step needs the frame before
// it. showField goes to the flow first, the next frame has the section controller to expand, and
// the frame after that has the opened section laid out, so the field can be scrolled to and
// focused.
void ContractCreatorSceneState::focusMissing(const std::string& path) {
  if (!flow_->schema() || !flow_->document()) return;
  // Copied now, as the callbacks run one and two frames later, when another document may be open.
  const Json documentId = (*flow_->document())["documentId"];
  const std::int64_t generation = flow_->generation();
  std::weak_ptr<kit::ui::StateBase> self = retain();
  // The jump holds while the scene is mounted, nothing was reset and the same document is open.
  const auto holds = [this, self, documentId, generation] {
    return !self.expired() && mounted() && flow_->generation() == generation && flow_->document() &&
           (*flow_->document())["documentId"] == documentId;
  };
  flow_->showField();
  kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, holds, path](kit::Duration) {
    if (!holds()) return;
    for (const Json& part : (*flow_->schema())["sections"].elements()) {
      // The section is found through the field definition that has the path. sections_ holds
      // controllers just for sections that have been built, hence the test against end().
      for (const Json& definition : part["fields"].elements()) {
        if (definition["path"] != Json(path)) continue;
        const auto section = sections_.find(sceneText(part["profileId"]));
        if (section != sections_.end()) section->second->expand();
      }
    }
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, holds, path](kit::Duration) {
      if (!holds()) return;
      // Scrolling and focusing are tested apart, so a field that lacks an element or a focus node
      // still gets the other half.
      if (kit::ui::Element* field = fieldElement(path)) material::ensureVisible(*field, kFieldAlignment);
      const auto node = focusNodes_.find(path);
      if (node != focusNodes_.end()) node->second->requestFocus();
    });
  });
}

// Opens the type picker and applies its choice. The snapshot taken before the dialog opens is
// checked when it closes: if the flow has moved on in between, the choice belongs to an older
// state and is dropped. Closing without a choice changes nothing either.
void ContractCreatorSceneState::openTypePicker() {
  auto flow = flow_;
  const ContractCreatorFlow::Operation operation = flow->snapshot("typePicker");
  CreatorTypePicker::Options options{
      .types = flow->types(),
      .categories = flow->categories(),
      .subcategories = flow->subcategories(),
      .t = [flow](std::string_view key) { return flow->t(key); },
      .label = [flow](std::string_view group, std::string_view id) { return flow->label(group, id); },
      .typeName = [flow](const Json& type) { return flow->typeName(sceneText(type["typeId"])); },
      .selectedTypeId = flow->contractTypeId(),
      .testFixturesEnabled = flow->testFixtures()};
  WidgetPtr picker = make<CreatorTypePicker>(std::move(options));
  kit::Future<std::optional<std::string>> shown = material::showDialog<std::string>(context(), picker);
  // The callback holds the flow and not this, so it needs no check that the scene is still there.
  shown.onComplete([flow, operation](const kit::Future<std::optional<std::string>>& done) {
    if (done.hasError() || !done.value() || !flow->current(operation)) return;
    flow->selectType(*done.value());
  });
}

// Shows the guide's address in a dialog as text that can be selected. When no address can be
// built, the guideUnavailable text takes its place in the same dialog.
void ContractCreatorSceneState::openGuide() {
  auto flow = flow_;
  // The address is shown, not opened.
  const std::string address =
      creatorGuideUri(toolPublicSiteUrl(context()), flow->locale()).value_or(flow->t("guideUnavailable"));
  material::Route::Builder builder = [flow, address](kit::ui::BuildContext& c) -> WidgetPtr {
    kit::ui::BuildContext* at = &c;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = flow->t("guide"),
        .content = make<material::SelectableText>(address),
        .actions = {make<material::TextButton>(
            flow->t("closeGuide"),
            material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); },
                                    .semanticsIdentifier = "creator-guide-close"})}});
  };
  kit::spawn(material::showDialog<bool>(context(), std::move(builder)));
}

// Lists the flow's issues, each with the text for its code and the labels of its fields. A tap
// jumps to the first field path; an issue with no paths gets no tap. A tile's key is its position,
// "creator-issue:0" for the first, as tiles.size() is read before the tile is added.
WidgetPtr ContractCreatorSceneState::issuesPanel(kit::ui::BuildContext&) {
  ContractCreatorFlow& flow = *flow_;
  WidgetList tiles;
  for (const Json& issue : flow.issues()) {
    const Json paths = issue["fieldPaths"];
    material::ListTileOptions tile{.title = creatorIssue(sceneText(issue["code"]), flow.locale()),
                                   .subtitle = scenePaths(flow, paths),
                                   .dense = true};
    if (!paths.elements().empty()) {
      const std::string first = sceneText(paths[0]);
      std::weak_ptr<kit::ui::StateBase> self = retain();
      tile.onTap = [this, self, first] {
        if (!self.expired() && mounted()) focusMissing(first);
      };
    }
    tiles.push_back(
        keyed<material::ListTile>(Key("creator-issue:" + std::to_string(tiles.size())), std::move(tile)));
  }
  return make<material::ExpansionTile>(
      flow.t("missing"), std::move(tiles),
      material::ExpansionTileOptions{.initiallyExpanded = true, .semanticsIdentifier = "creator-issues"});
}

// Builds the widget for one field definition of the schema, or an empty box when the field is not
// to be shown. Document and schema must both be there, since they are read without a check. The
// value type picks the control: a drop-down for boolean and choice, a list of rows for
// repeat_group, a text field for the rest.
WidgetPtr ContractCreatorSceneState::question(kit::ui::BuildContext& context, const Json& definition) {
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  const std::string path = sceneText(definition["path"]);
  const std::string valueType = sceneText(definition["valueType"]);
  // Fields that get no question of their own. Attachments, for one, have a panel that works on
  // attachmentRefs.
  if (path == kCreatorNotesPath || path == "/attachments/items" || path.ends_with("/canonicalImport") ||
      valueType == "reference") {
    return kit::ui::SizedBox::shrink();
  }
  const Json document = *flow.document();
  const Json typeInfo = (*flow.schema())["type"];
  // The condition has three answers. False hides the question, true shows it, and no answer shows
  // it with the "dependency" note, so the user sees that it is not settled whether the question
  // applies.
  const std::optional<bool> shown = creatorCondition(definition["showWhen"], document, typeInfo);
  if (shown == false) return kit::ui::SizedBox::shrink();
  // Asks what would be required if this document were finalized, by testing requiredWhen on a copy
  // whose mode is "finalization"; the open document is not changed. An undecided condition counts
  // as not required.
  const Json finalDocument = kit::JsonObjectBuilder(document).set("mode", "finalization").build();
  const bool requiredFinal =
      creatorCondition(definition["requiredWhen"], finalDocument, typeInfo).value_or(false);
  const Json entry = document["fields"][path];
  const Json value = entry["value"];
  // In the simple view an advanced question is hidden while it is empty and not needed for
  // finalization. One that already has a value stays in sight, so nothing in the document is
  // hidden by the switch.
  if (definition["advanced"] == Json(true) && !flow.advanced() && value.isNull() && !requiredFinal)
    return kit::ui::SizedBox::shrink();
  std::string label = flow.label("fields", path);
  // In finalization mode a required field gets " *". In the other modes the same field gets the
  // requiredFinal note, which announces what finalization will ask for. The order matters, as
  // requiredFinal is true in both cases.
  if (document["mode"] == Json("finalization") &&
      creatorCondition(definition["requiredWhen"], document, typeInfo).value_or(false)) {
    label += " *";
  } else if (requiredFinal) {
    label += " · " + flow.t("requiredFinal");
  }
  const bool editable = flow.canEdit();
  std::shared_ptr<ContractCreatorFlow> shared = flow_;
  WidgetList box;
  if (!shown) {
    box.push_back(
        make<kit::ui::Text>(flow.t("dependency"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  }
  // Booleans share the drop-down with choices because they need a third state: with a null value
  // nothing matches, options.value stays unset and the hint "unknown" is shown.
  if (valueType == "boolean" || valueType == "choice") {
    material::DropdownOptions<std::string> options{.hint = flow.t("unknown"), .semanticsIdentifier = path};
    std::vector<Json> choices;
    if (valueType == "boolean") {
      choices = {Json(true), Json(false)};
    } else {
      for (const Json& choice : definition["choices"].elements()) choices.push_back(choice);
    }
    for (const Json& choice : choices) {
      // The drop-down works with strings, so each choice is known by its text. onChanged looks the
      // text up again and stores the original JSON value, so true is saved as a boolean and not as
      // "true".
      const std::string key = creatorValueText(choice);
      options.items.push_back({key, flow.label("choices", key)});
      if (choice == value) options.value = key;
    }
    options.decoration = material::InputDecoration{.labelText = label};
    if (editable) {
      options.onChanged = [shared, path, choices](const std::string& key) {
        for (const Json& choice : choices) {
          if (creatorValueText(choice) == key) shared->setField(path, choice);
        }
      };
    }
    // The value is part of the key, so a value changed by the flow and not by the user gives a new
    // element that starts with it, instead of one that keeps the old selection.
    box.push_back(keyed<material::DropdownButton<std::string>>(Key(path + ":" + creatorValueText(value)),
                                                               std::move(options)));
  } else if (valueType == "repeat_group") {
    box.push_back(make<kit::ui::Text>(label, kit::ui::TextOptions{.style = theme.textTheme.labelLarge}));
    const std::vector<Json> items(value.elements().begin(), value.elements().end());
    // The callbacks of a row know it by its index and read the array again from the live document
    // when they run, so that edits made since this build are kept.
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string id = sceneText(items[i]["id"]);
      material::TextFieldOptions field{
          .controller = std::make_shared<kit::ui::TextEditingController>(sceneText(items[i]["text"])),
          .enabled = editable,
          .maxLines = 0,
          .semanticsIdentifier = "item:" + id};
      if (editable) {
        field.onChanged = [shared, path, i](const std::string& text) {
          // The array is not edited in place: it is built anew with the text of row i replaced and
          // the other rows copied over, then stored as the field's value.
          kit::JsonArrayBuilder next;
          const Json current = (*shared->document())["fields"][path]["value"];
          for (std::size_t j = 0; j < current.size(); ++j)
            next.push(j == i ? kit::JsonObjectBuilder(current[j]).set("text", text).build() : current[j]);
          shared->setField(path, std::move(next).build());
        };
      }
      material::IconButtonOptions up{.tooltip = flow.t("up")};
      material::IconButtonOptions remove{.tooltip = flow.t("remove")};
      // The first row has nothing above it, and i - 1 would wrap round for an unsigned 0.
      if (editable && i > 0) {
        up.onPressed = [shared, path, i] {
          kit::JsonArrayBuilder next;
          for (Json& item :
               creatorMoved(creatorEntries((*shared->document())["fields"][path]["value"]), i, i - 1))
            next.push(std::move(item));
          shared->setField(path, std::move(next).build());
        };
      }
      if (editable) {
        remove.onPressed = [shared, path, i] {
          kit::JsonArrayBuilder next;
          const Json current = (*shared->document())["fields"][path]["value"];
          for (std::size_t j = 0; j < current.size(); ++j) {
            if (j != i) next.push(current[j]);
          }
          shared->setField(path, std::move(next).build());
        };
      }
      box.push_back(make<kit::ui::Row>(
          WidgetList{make<kit::ui::Expanded>(keyed<material::TextField>(Key(id), std::move(field))),
                     make<material::IconButton>("arrow_upward", std::move(up)),
                     make<material::IconButton>("delete", std::move(remove))}));
    }
    material::ButtonOptions add{.icon = make<kit::ui::Icon>("add", kit::ui::IconOptions{.size = 18}),
                                .semanticsIdentifier = "add:" + path};
    // At the limit the add button stays visible but has no handler.
    if (editable && items.size() < kCreatorRepeatLimit) {
      add.onPressed = [shared, path] {
        // A field not filled yet may hold something other than an array, so the first row starts
        // from an empty one. A new row gets an id of its own, which becomes the key of its text
        // field and keeps rows apart when they are moved.
        kit::JsonArrayBuilder next((*shared->document())["fields"][path]["value"].isArray()
                                       ? (*shared->document())["fields"][path]["value"]
                                       : Json::array());
        next.push(Json{{"id", newOperationRequestId()}, {"text", ""}});
        shared->setField(path, std::move(next).build());
      };
    }
    box.push_back(
        contractLeft(keyed<material::TextButton>(Key("add:" + path), flow.t("add"), std::move(add))));
  } else {
    // The typed text is handed to setAnswer together with the value type, which leaves the reading
    // of it to the flow. A path the flow lists in invalidPaths shows the flow's text as an error
    // on the field.
    const bool invalid = flow.invalidPaths().contains(path);
    material::TextFieldOptions field{
        .controller = controllerOf(path),
        .focusNode = focusOf(path),
        .decoration =
            material::InputDecoration{
                .labelText = label,
                .hintText = valueType == "date" ? flow.t("dateHint") : "",
                .errorText = invalid ? std::optional<std::string>(flow.invalidText(path)) : std::nullopt},
        .keyboardType = valueType == "integer" || valueType == "decimal_string"
                            ? kit::ui::TextInputType::decimal
                            : (valueType == "long_text" ? kit::ui::TextInputType::multiline
                                                        : kit::ui::TextInputType::text),
        .enabled = editable,
        .maxLines = valueType == "long_text" ? 3 : 1,
        .semanticsIdentifier = path};
    if (editable) {
      field.onChanged = [shared, path, valueType](const std::string& text) {
        shared->setAnswer(path, valueType, text);
      };
    }
    box.push_back(keyed<material::TextField>(Key(path), std::move(field)));
  }
  // A value with confirmed set to false is a proposal: it stands in its field with a note, the
  // quoted evidence if there is any, and an accept button. A missing confirmed flag is not equal
  // to false, so such a value gets no note.
  if (!value.isNull() && entry["confirmed"] == Json(false)) {
    std::string note = flow.t("proposal");
    if (entry["provenance"]["evidenceText"].isString())
      note += " “" + sceneText(entry["provenance"]["evidenceText"]) + "”";
    material::ButtonOptions accept{.semanticsIdentifier = "accept:" + path};
    if (editable) accept.onPressed = [shared, path] { shared->acceptProposal(path); };
    box.push_back(make<kit::ui::Wrap>(
        WidgetList{make<kit::ui::Text>(note, kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
                   make<material::TextButton>(flow.t("accept"), std::move(accept))},
        kit::ui::WrapOptions{.spacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
  }
  return make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(0, 6), contractColumn(std::move(box)));
}

// Builds the form as a column of cards: the schema's sections, the clauses, and then the panels
// for provisions, attachments and links. A schema error replaces all of it with one message, and
// is tested first because the rest reads the schema without a check.
WidgetPtr ContractCreatorSceneState::form(kit::ui::BuildContext& context) {
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  if (flow.schemaError()) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    return keyed<kit::ui::Text>(Key("creator-schema-error"), *flow.schemaError(),
                                kit::ui::TextOptions{.style = style});
  }
  WidgetList cards;
  for (const Json& part : (*flow.schema())["sections"].elements()) {
    const std::string profileId = sceneText(part["profileId"]);
    // The questions are made for folded sections too, and maintainState keeps their state, so
    // folding a section does not lose what its widgets hold.
    WidgetList questions;
    for (const Json& definition : part["fields"].elements())
      questions.push_back(question(context, definition));
    cards.push_back(make<material::Card>(make<material::ExpansionTile>(
        flow.label("sections", profileId), std::move(questions),
        material::ExpansionTileOptions{.controller = sectionOf(profileId),
                                       .maintainState = true,
                                       .semanticsIdentifier = "section:" + profileId})));
  }
  const Json clauses = (*flow.schema())["templateRelease"]["content"]["clauses"];
  if (!clauses.elements().empty()) {
    WidgetList rows;
    std::shared_ptr<ContractCreatorFlow> shared = flow_;
    for (const Json& clause : clauses.elements()) {
      const std::string id = sceneText(clause["id"]);
      // The tick is read from the document on each build and not kept here. A mandatory clause
      // gets no handler, so the user cannot change it.
      material::CheckboxOptions box{.value = creatorClauseSelected(*flow.document(), id),
                                    .semanticsIdentifier = "clause:" + id};
      if (flow.canEdit() && clause["mandatory"] != Json(true)) {
        box.onChanged = [shared, clause](std::optional<bool> ticked) {
          shared->setClause(clause, ticked == true);
        };
      }
      rows.push_back(
          make<material::CheckboxListTile>(sceneText(clause["heading"]) + " (PL)", std::move(box)));
    }
    cards.push_back(make<material::Card>(
        contractColumn({make<kit::ui::Padding>(
                            kit::ui::EdgeInsets::all(12),
                            make<kit::ui::Text>(flow.t("clauses"),
                                                kit::ui::TextOptions{.style = theme.textTheme.titleSmall})),
                        contractColumn(std::move(rows))})));
  }
  cards.push_back(customProvisions(context));
  cards.push_back(attachmentPanel(context));
  cards.push_back(linksPanel(context));
  return contractColumn(std::move(cards));
}

// Gives the controller kept under this key. The text is used when the controller is made and
// ignored afterwards, so the field goes on showing what was typed into it. The prefixes
// "provision:" and "caption:" keep the ids of the two lists apart in one map.
std::shared_ptr<kit::ui::TextEditingController> ContractCreatorSceneState::textOf(const std::string& key,
                                                                                  const std::string& text) {
  auto& controller = texts_[key];
  if (!controller) controller = std::make_shared<kit::ui::TextEditingController>(text);
  return controller;
}

// Panel for the provisions written by the user. Its rows come from the rows_ cache, which takes a
// key, a signature and a builder, so that typing in one provision, which changes the document and
// rebuilds the screen, leaves the row widgets as they are.
WidgetPtr ContractCreatorSceneState::customProvisions(kit::ui::BuildContext&) {
  ContractCreatorFlow& flow = *flow_;
  std::shared_ptr<ContractCreatorFlow> shared = flow_;
  const bool editable = flow.canEdit();
  const std::vector<Json> rows = creatorEntries((*flow.document())["customProvisions"]);
  WidgetList children;
  // The rows in a column of their own, so a rebuild over kept rows leaves it as it was.
  WidgetList provisions;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string id = sceneText(rows[i]["id"]);
    const std::string text = sceneText(rows[i]["text"]);
    // The signature is just "e" for editable or "r" for read-only. Neither text nor position needs
    // to be in it: the text lives in the controller from textOf, and the callbacks look their row
    // up by id, so a kept row still works after others have been removed.
    provisions.push_back(rows_.get("provision:" + id, editable ? "e" : "r", [&] {
      material::TextFieldOptions field{.controller = textOf("provision:" + id, text),
                                       .enabled = editable,
                                       .maxLines = 0,
                                       .semanticsIdentifier = "provision:" + id};
      material::IconButtonOptions remove{.tooltip = flow.t("remove"),
                                         .semanticsIdentifier = "provision-remove:" + id};
      if (editable) {
        field.onChanged = [shared, id](const std::string& typed) {
          // Read from the document at the time of the call, since a cached row may be older than
          // the last change.
          std::vector<Json> next = creatorEntries((*shared->document())["customProvisions"]);
          for (Json& row : next) {
            if (row["id"] == Json(id)) row = kit::JsonObjectBuilder(row).set("text", typed).build();
          }
          shared->setProvisions(next);
        };
        // Keeps the rows whose id differs, so removing one that is already gone changes nothing.
        remove.onPressed = [shared, id] {
          std::vector<Json> next;
          for (const Json& row : creatorEntries((*shared->document())["customProvisions"])) {
            if (row["id"] != Json(id)) next.push_back(row);
          }
          shared->setProvisions(next);
        };
      }
      return keyed<kit::ui::Row>(
          Key("provision-row:" + id),
          WidgetList{make<kit::ui::Expanded>(keyed<material::TextField>(Key(id), std::move(field))),
                     make<material::IconButton>("close", std::move(remove))});
    }));
  }
  children.push_back(contractColumn(std::move(provisions)));
  material::ButtonOptions add{.icon = make<kit::ui::Icon>("add", kit::ui::IconOptions{.size = 18}),
                              .semanticsIdentifier = "provision-add"};
  // Reaching kCreatorProvisionLimit takes the handler from the add button; with a row removed, the
  // next build gives it back.
  if (editable && rows.size() < kCreatorProvisionLimit) add.onPressed = [shared] { shared->addProvision(); };
  children.push_back(
      contractLeft(keyed<material::TextButton>(Key("provision-add"), flow.t("add"), std::move(add))));
  return make<material::Card>(make<material::ExpansionTile>(
      flow.t("custom"), std::move(children),
      material::ExpansionTileOptions{.maintainState = true, .semanticsIdentifier = "creator-provisions"}));
}

// Panel for attachments: the consent to upload, the pending uploads, then the annexes the document
// refers to. Adding and replacing need an editable document, no running operation or save, and the
// consent, so both buttons test the same things.
WidgetPtr ContractCreatorSceneState::attachmentPanel(kit::ui::BuildContext& context) {
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  std::shared_ptr<ContractCreatorFlow> shared = flow_;
  const bool editable = flow.canEdit();
  // The flow reports saving apart from busy, so both are tested. The consent box and the remove
  // buttons of pending uploads ask just for not busy.
  const bool idle = !flow.busy() && !flow.saving();
  WidgetList children{make<kit::ui::Text>(flow.t("attachmentPolicy"),
                                          kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
  material::CheckboxOptions consent{.value = flow.uploadConsent(),
                                    .semanticsIdentifier = "creator-upload-consent"};
  if (editable && !flow.busy())
    consent.onChanged = [shared](std::optional<bool> given) { shared->setUploadConsent(given == true); };
  children.push_back(keyed<material::CheckboxListTile>(Key("creator-upload-consent"), flow.t("uploadConsent"),
                                                       std::move(consent)));
  material::ButtonOptions quarantine{.semanticsIdentifier = "creator-quarantine"};
  // The handler is there once the document has been saved; a draft that has not been saved yet
  // cannot ask for its pending uploads.
  if (flow.saved() && !flow.busy())
    quarantine.onPressed = [this] { foreground([](auto f) { return f->pendingAttachments(); }); };
  children.push_back(contractLeft(
      keyed<material::TextButton>(Key("creator-quarantine"), flow.t("quarantine"), std::move(quarantine))));
  for (const Json& upload : flow.pendingUploads()) {
    // An upload without a file (begun, never sent) has nothing to show or remove.
    if (!upload["safeFileName"].isString() || upload["safeFileName"].asString().empty()) continue;
    const Json& state = upload["state"];
    material::ButtonOptions remove{.semanticsIdentifier =
                                       "upload-remove:" + sceneText(upload["attachmentId"])};
    if (editable && !flow.busy())
      remove.onPressed = [this, upload] {
        foreground([upload](auto f) { return f->removePending(upload); });
      };
    // scan_failed and rejected have texts of their own. Any other state reads as quarantine, so an
    // unknown state is not shown as a finished upload.
    children.push_back(make<material::ListTile>(
        material::ListTileOptions{.title = sceneText(upload["safeFileName"]),
                                  .subtitle = state == Json("scan_failed") ? flow.t("scanFailed")
                                              : state == Json("rejected")  ? flow.t("rejected")
                                                                           : flow.t("quarantine"),
                                  .trailing = make<material::TextButton>(flow.t("remove"), std::move(remove)),
                                  .semanticsIdentifier = "upload:" + sceneText(upload["attachmentId"])}));
  }
  if (flow.attachmentNotice())
    children.push_back(keyed<kit::ui::Text>(Key("creator-attachment-notice"),
                                            flow.t(*flow.attachmentNotice()),
                                            kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  const std::vector<Json> refs = creatorEntries((*flow.document())["attachmentRefs"]);
  const bool canChange = editable;
  const Json& clauses = (*flow.schema())["templateRelease"]["content"]["clauses"];
  // The part of the signature shared by the annexes. Their number is in it because the last one
  // has no move down, and the clauses because the target list is made from them. Whatever a row's
  // look or handlers depend on has to be in the signature, or a cached row would go on showing the
  // old state; the caption is the exception, as its text is in its controller.
  const std::string common = std::to_string(refs.size()) + (canChange ? "e" : "r") +
                             (idle && flow.uploadConsent() ? "i" : "b") + kit::json::compact(clauses);
  WidgetList annexes;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const Json& ref = refs[i];
    const std::string id = sceneText(ref["attachmentId"]);
    const std::string captionText = sceneText(ref["caption"]);
    // An annex without a target belongs to the document as a whole, which is the first entry of
    // the drop-down.
    const std::string target = ref["target"].isString() ? sceneText(ref["target"]) : "document";
    const std::string revision = creatorValueText(ref["revision"]);
    // For the first of three annexes, aimed at the whole document at revision 2, on an editable
    // idle screen with consent and an empty clause array, the four parts are 0, document, 2 and
    // 3ei[]. The index is in it because the target, move and remove handlers work by position:
    // after a move or a removal, annexes with a new index are built anew.
    std::string signature = std::to_string(i) + "\n" + target + "\n" + revision + "\n" + common;
    annexes.push_back(rows_.get("annex:" + id, std::move(signature), [&] {
      WidgetList annex;
      annex.push_back(make<kit::ui::Text>(
          flow.t("annex") + " " + std::to_string(i + 1) + " · " + flow.t("revision") + " " + revision,
          kit::ui::TextOptions{.style = theme.textTheme.labelLarge}));
      material::ButtonOptions replace{.semanticsIdentifier = "annex-replace:" + id};
      if (canChange && idle && flow.uploadConsent())
        replace.onPressed = [this] { foreground([](auto f) { return f->attachment(); }); };
      annex.push_back(
          contractLeft(make<material::TextButton>(flow.t("replaceAttachment"), std::move(replace))));
      material::TextFieldOptions caption{
          .controller = textOf("caption:" + id, captionText),
          .decoration = material::InputDecoration{.labelText = flow.t("caption")},
          .enabled = canChange,
          .semanticsIdentifier = "caption:" + id};
      if (canChange) {
        // Found by id and not by index, and left out of the signature: the controller holds the
        // typed text, so a keystroke updates the document without rebuilding this row.
        caption.onChanged = [shared, id](const std::string& text) {
          std::vector<Json> next = creatorEntries((*shared->document())["attachmentRefs"]);
          for (Json& entry : next) {
            if (entry["attachmentId"] == Json(id))
              entry = kit::JsonObjectBuilder(entry).set("caption", text).build();
          }
          shared->setAttachmentRefs(next);
        };
      }
      annex.push_back(keyed<material::TextField>(Key("caption:" + id), std::move(caption)));
      material::DropdownOptions<std::string> place{.value = target, .semanticsIdentifier = "target:" + id};
      place.items.push_back({"document", flow.t("wholeDocument")});
      for (const Json& clause : (*flow.schema())["templateRelease"]["content"]["clauses"].elements())
        place.items.push_back({sceneText(clause["id"]), sceneText(clause["heading"]) + " (PL)"});
      place.decoration = material::InputDecoration{.labelText = flow.t("target")};
      if (canChange) {
        place.onChanged = [shared, i](const std::string& chosen) {
          std::vector<Json> next = creatorEntries((*shared->document())["attachmentRefs"]);
          // The range test covers a list that has become shorter since the row was built; the list
          // is then stored again as it is.
          if (i < next.size()) next[i] = kit::JsonObjectBuilder(next[i]).set("target", chosen).build();
          shared->setAttachmentRefs(next);
        };
      }
      // Makes a handler that moves this annex to the given position. The list is read when the
      // button is pressed and not when it is built.
      const auto moved = [shared, i](std::size_t to) {
        return [shared, i, to] {
          shared->setAttachmentRefs(
              creatorMoved(creatorEntries((*shared->document())["attachmentRefs"]), i, to));
        };
      };
      material::IconButtonOptions up{.tooltip = flow.t("up"), .semanticsIdentifier = "annex-up:" + id};
      material::IconButtonOptions down{.tooltip = flow.t("down"), .semanticsIdentifier = "annex-down:" + id};
      material::IconButtonOptions remove{.tooltip = flow.t("remove"),
                                         .semanticsIdentifier = "annex-remove:" + id};
      // The ends have nowhere to go: index 0 gets no handler for up, and the last one, where i + 1
      // equals refs.size(), gets none for down. A single annex gets neither.
      if (canChange && i > 0) up.onPressed = moved(i - 1);
      if (canChange && i + 1 < refs.size()) down.onPressed = moved(i + 1);
      if (canChange) {
        remove.onPressed = [shared, i] {
          std::vector<Json> next = creatorEntries((*shared->document())["attachmentRefs"]);
          if (i < next.size()) next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
          shared->setAttachmentRefs(next);
        };
      }
      annex.push_back(make<kit::ui::Row>(
          WidgetList{make<kit::ui::Expanded>(keyed<material::DropdownButton<std::string>>(
                         Key("target:" + id + ":" + target), std::move(place))),
                     keyed<material::IconButton>(Key("annex-up:" + id), "arrow_upward", std::move(up)),
                     keyed<material::IconButton>(Key("annex-down:" + id), "arrow_downward", std::move(down)),
                     keyed<material::IconButton>(Key("annex-remove:" + id), "close", std::move(remove))}));
      return keyed<kit::ui::Column>(
          Key("annex:" + id), std::move(annex),
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    }));
  }
  children.push_back(contractColumn(std::move(annexes)));
  material::ButtonOptions add{.icon = make<kit::ui::Icon>("attach_file", kit::ui::IconOptions{.size = 18}),
                              .semanticsIdentifier = "creator-add-attachment"};
  if (editable && idle && flow.uploadConsent())
    add.onPressed = [this] { foreground([](auto f) { return f->attachment(); }); };
  children.push_back(contractLeft(keyed<material::OutlinedButton>(Key("creator-add-attachment"),
                                                                  flow.t("addAttachment"), std::move(add))));
  return make<material::Card>(make<material::ExpansionTile>(
      flow.t("attachments"), std::move(children),
      material::ExpansionTileOptions{.initiallyExpanded = !refs.empty(),
                                     .maintainState = true,
                                     .semanticsIdentifier = "creator-attachments"}));
}

// Panel for the links between the document and parties or devices. It lists the links there are,
// then offers a search: the source kind picks what is searched, and for a party a second drop-down
// picks which of the two parties' fields it is meant for.
WidgetPtr ContractCreatorSceneState::linksPanel(kit::ui::BuildContext&) {
  ContractCreatorFlow& flow = *flow_;
  const bool editable = flow.canEdit();
  const bool idle = !flow.busy();
  WidgetList children;
  for (const Json& link : (*flow.document())["entityLinks"].elements()) {
    // captureBasis names the link when it is removed and in the semantics identifiers; the entity
    // id is just shown.
    const std::string basis = sceneText(link["captureBasis"]);
    material::IconButtonOptions remove{.tooltip = flow.t("remove"), .semanticsIdentifier = "unlink:" + basis};
    if (editable && idle)
      remove.onPressed = [this, basis] { foreground([basis](auto f) { return f->unlinkEntity(basis); }); };
    children.push_back(make<material::ListTile>(material::ListTileOptions{
        .title = link["sourceKind"] == Json("device") ? flow.t("device") : flow.t("party"),
        .subtitle = sceneText(link["entityId"]) + " · " + flow.t("revision") + " " +
                    creatorValueText(link["sourceRevision"]),
        .trailing = make<material::IconButton>("link_off", std::move(remove)),
        .semanticsIdentifier = "link:" + basis}));
  }
  std::shared_ptr<ContractCreatorFlow> shared = flow_;
  const bool organization = flow.scope() && (*flow.scope())["kind"] == Json("organization");
  material::DropdownOptions<std::string> source{.value = flow.sourceKind(),
                                                .semanticsIdentifier = "creator-link-source"};
  source.items.push_back({"party", flow.t("party")});
  // A device kind kept from an organization's scope stays shown, so the drop-down never lacks its value.
  if (organization || flow.sourceKind() == "device") source.items.push_back({"device", flow.t("device")});
  source.decoration = material::InputDecoration{.labelText = flow.t("source")};
  if (editable) source.onChanged = [shared](const std::string& kind) { shared->setSourceKind(kind); };
  // The key holds the chosen kind and whether the scope is an organization, so the drop-down is
  // made anew when its value or its entries change: "creator-link-source:party:p" becomes
  // "creator-link-source:party:o" on a change from a personal scope to an organization.
  children.push_back(keyed<material::DropdownButton<std::string>>(
      Key("creator-link-source:" + flow.sourceKind() + (organization ? ":o" : ":p")), std::move(source)));
  // A target is asked for parties alone: "first" gives the prefix "/parties/first", labelled with
  // the text of "/parties/first/displayName". For a device no such choice is shown.
  if (flow.sourceKind() == "party") {
    material::DropdownOptions<std::string> target{.value = flow.fieldPrefix(),
                                                  .semanticsIdentifier = "creator-link-target"};
    for (const char* role : {"first", "second"}) {
      const std::string prefix = std::string("/parties/") + role;
      target.items.push_back({prefix, flow.label("fields", prefix + "/displayName")});
    }
    if (editable) target.onChanged = [shared](const std::string& prefix) { shared->setFieldPrefix(prefix); };
    children.push_back(keyed<material::DropdownButton<std::string>>(
        Key("creator-link-target:" + flow.fieldPrefix()), std::move(target)));
  }
  // Reads the query when the user searches and not when the panel is built, because this field has
  // no onChanged that would tell the flow about typing.
  const auto search = [this] {
    const std::string query = entityQuery_->text();
    foreground([query](auto f) { return f->findEntities(query); });
  };
  material::TextFieldOptions query{.controller = entityQuery_,
                                   .decoration = material::InputDecoration{.labelText = flow.t("search")},
                                   .enabled = editable,
                                   .semanticsIdentifier = "creator-link-query"};
  if (editable) query.onSubmitted = [search](const std::string&) { search(); };
  children.push_back(keyed<material::TextField>(Key("creator-link-query"), std::move(query)));
  material::ButtonOptions find{.semanticsIdentifier = "creator-link-search"};
  if (editable && idle && flow.saved()) find.onPressed = search;
  children.push_back(contractLeft(
      keyed<material::TextButton>(Key("creator-link-search"), flow.t("search"), std::move(find))));
  for (const Json& hit : flow.candidates()) {
    const Json& fields = hit["fields"];
    // Hits come in two shapes. The title is fields.displayName, or name when that is not a string,
    // and the id is in partyId for a party and in id for a device.
    const Json& title = fields["displayName"].isString() ? fields["displayName"] : hit["name"];
    const std::string id = sceneText(hit[flow.sourceKind() == "party" ? "partyId" : "id"]);
    material::ButtonOptions link{.semanticsIdentifier = "creator-link:" + id};
    if (editable && idle)
      link.onPressed = [this, hit] { foreground([hit](auto f) { return f->linkEntity(hit); }); };
    children.push_back(make<material::ListTile>(
        material::ListTileOptions{.title = sceneText(title),
                                  .trailing = make<material::TextButton>(flow.t("link"), std::move(link)),
                                  .semanticsIdentifier = "creator-hit:" + id}));
  }
  return make<material::Card>(make<material::ExpansionTile>(
      flow.t("links"), std::move(children),
      material::ExpansionTileOptions{
          .initiallyExpanded = !(*flow.document())["entityLinks"].elements().empty(),
          .maintainState = true,
          .semanticsIdentifier = "creator-links"}));
}

// Shows the last preview the flow holds. One that is out of date stays on screen under a notice,
// so the user keeps something to read until a new one arrives. Without a preview the card has just
// its title and, where it applies, the notice.
WidgetPtr ContractCreatorSceneState::previewPanel(kit::ui::BuildContext& context) {
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList out{
      make<kit::ui::Text>(flow.t("preview"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium})};
  if (!flow.previewFresh())
    out.push_back(keyed<kit::ui::Text>(Key("creator-preview-stale"), flow.t("previewStale"),
                                       kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  if (flow.previewIr()) {
    // The texts go through sceneText, so a part the preview leaves out gives an empty line rather
    // than a failure. Annex numbers go through creatorValueText, which takes values that are not
    // strings.
    const Json& ir = *flow.previewIr();
    out.push_back(sceneGap());
    out.push_back(make<kit::ui::Text>(sceneText(ir["title"]),
                                      kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    out.push_back(make<kit::ui::Text>(sceneText(ir["modeLabel"]),
                                      kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    out.push_back(make<kit::ui::Text>(sceneText(ir["notice"]),
                                      kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    for (const Json& part : ir["sections"].elements()) {
      out.push_back(sceneGap(6));
      out.push_back(make<kit::ui::Text>("§ " + sceneText(part["number"]) + " " + sceneText(part["heading"]),
                                        kit::ui::TextOptions{.style = theme.textTheme.labelLarge}));
      for (const Json& block : part["blocks"].elements()) {
        out.push_back(make<material::SelectableText>(sceneText(block["text"])));
        for (const Json& item : block["items"].elements())
          out.push_back(make<material::SelectableText>("• " + sceneText(item["text"])));
      }
    }
    for (const Json& signature : ir["signatures"].elements())
      out.push_back(make<kit::ui::Text>(sceneText(signature["text"])));
    for (const Json& annex : ir["annexes"].elements()) {
      std::string line =
          flow.t("annex") + " " + creatorValueText(annex["number"]) + " — " + sceneText(annex["caption"]);
      if (annex["presentation"] == Json("separate_file")) line += " · " + flow.t("separateFile");
      out.push_back(make<kit::ui::Text>(line));
    }
  }
  return keyed<material::Card>(
      Key("creator-preview"),
      make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), contractColumn(std::move(out))));
}

// The list is filled on request: the load button runs the flow's list(), and as long as there are
// no documents the "empty" text is shown. A tap on an entry loads that document.
WidgetPtr ContractCreatorSceneState::historySection(kit::ui::BuildContext&) {
  ContractCreatorFlow& flow = *flow_;
  WidgetList children;
  material::ButtonOptions load{.semanticsIdentifier = "creator-load"};
  if (!flow.busy() && !flow.saving() && flow.scope())
    load.onPressed = [this] { foreground([](auto f) { return f->list(); }); };
  children.push_back(contractLeft(make<material::OutlinedButton>(flow.t("load"), std::move(load))));
  if (flow.documents().empty()) children.push_back(make<kit::ui::Text>(flow.t("empty")));
  for (const Json& listed : flow.documents()) {
    material::ListTileOptions tile{
        .title = sceneText(listed["title"]),
        .subtitle = flow.t("revision") + " " + creatorValueText(listed["revision"]),
        .enabled = !flow.busy() && !flow.saving(),
        .semanticsIdentifier = "creator-document:" + sceneText(listed["documentId"])};
    // Set without a condition, since enabled above bars the tap while the flow is busy or saving.
    tile.onTap = [this, listed] { foreground([listed](auto f) { return f->load(listed); }); };
    children.push_back(make<material::ListTile>(std::move(tile)));
  }
  return make<material::ExpansionTile>(
      flow.t("history"), std::move(children),
      material::ExpansionTileOptions{.semanticsIdentifier = "creator-history"});
}

// Adds the owner's drop-down and, for an owner the user may not manage, the read-only note. Both
// screens use it and pass their own list to append to. The drop-down appears when there is a real
// choice, that is more than one enabled scope, though it then lists the disabled ones too, marked
// as such.
void ContractCreatorSceneState::ownerRows(WidgetList& out) {
  ContractCreatorFlow& flow = *flow_;
  const std::vector<Json> scopes = flow.enabledScopes();
  if (scopes.size() > 1 && flow.scope()) {
    material::DropdownOptions<std::string> picker{.value = flow.scopeKey(*flow.scope()),
                                                  .semanticsIdentifier = "creator-scope"};
    for (const Json& scope : flow.scopes()) {
      picker.items.push_back({flow.scopeKey(scope),
                              scope["kind"] == Json("person") ? flow.t("personal") : sceneText(scope["name"]),
                              scope["enabled"] != Json(false)});
    }
    picker.decoration = material::InputDecoration{.labelText = flow.t("scope")};
    // The owner is chosen before a document is open, never while one is.
    if (!flow.busy() && !flow.document()) {
      std::shared_ptr<ContractCreatorFlow> shared = flow_;
      picker.onChanged = [shared](const std::string& key) { shared->selectScope(key); };
    }
    out.push_back(keyed<material::DropdownButton<std::string>>(Key("scope:" + flow.scopeKey(*flow.scope())),
                                                               std::move(picker)));
    out.push_back(sceneGap());
  }
  // canManage has to be false for the note to appear; a scope without the flag does not get it.
  if (flow.scope() && (*flow.scope())["canManage"] == Json(false))
    out.push_back(keyed<kit::ui::Text>(Key("creator-read-only"), flow.t("readOnly")));
}

// The screen without an open document. It takes the description field ready made from build,
// because both screens show the same widget; here it stands between the owner and the type.
WidgetPtr ContractCreatorSceneState::startScreen(kit::ui::BuildContext& context, WidgetPtr description) {
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList out;
  out.push_back(make<kit::ui::Text>(flow.t("startTitle"),
                                    kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}));
  out.push_back(
      make<kit::ui::Text>(flow.t("startHelp"), kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  out.push_back(sceneGap(12));
  ownerRows(out);
  out.push_back(std::move(description));
  out.push_back(sceneGap());
  // kCreatorNoType stands for no chosen type, which is allowed here: the tile then offers to
  // choose one and says that it is optional.
  const bool typed = flow.contractTypeId() != kCreatorNoType;
  material::ListTileOptions tile{.leading = make<kit::ui::Icon>("category"),
                                 .title = typed ? flow.typeName(flow.contractTypeId()) : flow.t("chooseType"),
                                 .subtitle = typed ? flow.t("changeType") : flow.t("typeOptional"),
                                 .trailing = make<kit::ui::Icon>("chevron_right"),
                                 .enabled = !flow.busy(),
                                 .semanticsIdentifier = "creator-choose-type"};
  tile.onTap = [this] { openTypePicker(); };
  out.push_back(make<material::Card>(keyed<material::ListTile>(Key("creator-choose-type"), std::move(tile))));
  for (const Json& issue : flow.intentIssues()) {
    out.push_back(make<kit::ui::Text>(creatorIssue(sceneText(issue["code"]), flow.locale()) + " " +
                                      scenePaths(flow, issue["fieldPaths"])));
  }
  material::ButtonOptions suggest{
      .icon = make<kit::ui::Icon>("auto_awesome", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "creator-suggest-type"};
  // A description of spaces alone trims to nothing and leaves the button without a handler.
  if (!flow.busy() && !kit::text::trim(flow.description()).empty())
    suggest.onPressed = [this] { foreground([](auto f) { return f->suggestType(); }); };
  out.push_back(contractLeft(
      keyed<material::TextButton>(Key("creator-suggest-type"), flow.t("suggestType"), std::move(suggest))));
  for (const Json& proposal : flow.typeProposals()) {
    const std::string id = sceneText(proposal["contractTypeId"]);
    material::ButtonOptions accept{.semanticsIdentifier = "creator-accept-type:" + id};
    if (!flow.busy()) {
      std::shared_ptr<ContractCreatorFlow> shared = flow_;
      accept.onPressed = [shared, id] { shared->acceptTypeProposal(id); };
    }
    out.push_back(make<material::ListTile>(material::ListTileOptions{
        .title = flow.typeName(id),
        .subtitle = flow.t("proposal") + " · " + sceneText(proposal["provenance"]["evidenceText"]),
        .trailing = make<material::TextButton>(flow.t("accept"), std::move(accept)),
        .dense = true}));
  }
  out.push_back(sceneGap());
  out.push_back(
      make<kit::ui::Text>(flow.t("startNote"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  out.push_back(sceneGap());
  material::ButtonOptions start{
      .icon = make<kit::ui::Icon>("arrow_forward", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "creator-start"};
  if (flow.startable()) start.onPressed = [this] { foreground([](auto f) { return f->start(); }); };
  out.push_back(
      contractLeft(keyed<material::FilledButton>(Key("creator-start"), flow.t("start"), std::move(start))));
  return contractColumn(std::move(out));
}

// The screen of an open document, from top to bottom: interpretation and mode, saving and
// versions, the form with its preview, issues, export. flow.document() must be set. The form needs
// the schema as well and is left out until it is there.
WidgetPtr ContractCreatorSceneState::documentScreen(kit::ui::BuildContext& context) {
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  std::shared_ptr<ContractCreatorFlow> shared = flow_;
  const Json& document = *flow.document();
  const bool idle = !flow.busy() && !flow.saving();
  WidgetList out;
  material::ButtonOptions interpret{
      .icon = make<kit::ui::Icon>("auto_awesome", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "creator-interpret"};
  if (flow.canEdit() && !flow.busy())
    interpret.onPressed = [this] { foreground([](auto f) { return f->interpret(); }); };
  // A template released as draft_only offers the mode "draft" alone; blank and finalization are
  // left off the list.
  const bool draftOnly = flow.schema() && (*flow.schema())["templateRelease"]["status"] == Json("draft_only");
  material::DropdownOptions<std::string> mode{.value = sceneText(document["mode"]),
                                              .semanticsIdentifier = "creator-mode"};
  for (const char* option : {"blank", "draft", "finalization"}) {
    if (!draftOnly || std::string_view(option) == "draft") mode.items.push_back({option, flow.t(option)});
  }
  if (flow.canEdit()) mode.onChanged = [shared](const std::string& chosen) { shared->setMode(chosen); };
  out.push_back(make<kit::ui::Wrap>(
      WidgetList{
          make<material::OutlinedButton>(flow.t("interpret"), std::move(interpret)),
          kit::ui::SizedBox::ofWidth(220, keyed<material::DropdownButton<std::string>>(
                                              Key("mode:" + sceneText(document["mode"])), std::move(mode)))},
      kit::ui::WrapOptions{
          .spacing = 12, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
  out.push_back(make<material::SwitchListTile>(
      flow.advanced() ? flow.t("advanced") : flow.t("simple"),
      material::SwitchOptions{.value = flow.advanced(),
                              .onChanged = [shared](bool on) { shared->setAdvanced(on); },
                              .semanticsIdentifier = "creator-advanced"}));
  if (flow.saveStatus()) {
    std::string status = flow.t(*flow.saveStatus());
    // The revision number follows the text for "saved" and no other status: after saving revision
    // 4 the line ends in 4.
    if (*flow.saveStatus() == "saved" && flow.saved())
      status += " " + creatorValueText((*flow.saved())["revision"]);
    // A live region, so that a screen reader announces the new status without the user moving to
    // it.
    out.push_back(make<kit::ui::Semantics>(
        kit::ui::SemanticsProperties{.liveRegion = true},
        keyed<kit::ui::Text>(Key("creator-save-status"), status,
                             kit::ui::TextOptions{.style = theme.textTheme.bodySmall})));
  }
  if (flow.unsaved())
    out.push_back(keyed<kit::ui::Text>(Key("creator-unsaved"), flow.t("unsaved"),
                                       kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  material::ButtonOptions save{.semanticsIdentifier = "creator-save"};
  // Save has a handler just when the document can be edited, there are unsaved changes, and no
  // operation or save is running.
  if (flow.canEdit() && idle && flow.unsaved())
    save.onPressed = [this] { foreground([](auto f) { return f->save(); }); };
  material::ButtonOptions versions{.semanticsIdentifier = "creator-versions"};
  if (flow.saved() && idle) versions.onPressed = [this] { foreground([](auto f) { return f->history(); }); };
  material::ButtonOptions copy{.semanticsIdentifier = "creator-copy"};
  if (flow.canEdit() && flow.saved() && idle) {
    // Taken by value when the button is built, so the copy is made of the revision shown at that
    // time. copyRestore gets true here for a copy and false in the list below for restoring a
    // revision.
    const std::int64_t revision = (*flow.saved())["revision"].asInt();
    copy.onPressed = [this, revision] {
      foreground([revision](auto f) { return f->copyRestore(true, revision); });
    };
  }
  out.push_back(make<kit::ui::Wrap>(
      WidgetList{
          make<material::FilledButton>(flow.saving() ? flow.t("saving") : flow.t("save"), std::move(save)),
          make<material::OutlinedButton>(flow.t("versions"), std::move(versions)),
          make<material::OutlinedButton>(flow.t("copy"), std::move(copy))},
      kit::ui::WrapOptions{.spacing = 12, .runSpacing = 8}));
  for (const Json& revision : flow.revisions()) {
    material::ButtonOptions restore{.semanticsIdentifier =
                                        "creator-restore:" + creatorValueText(revision["revision"])};
    if (flow.binding().enabled && flow.canEdit() && idle) {
      const std::int64_t number = revision["revision"].asInt();
      restore.onPressed = [this, number] {
        foreground([number](auto f) { return f->copyRestore(false, number); });
      };
    }
    out.push_back(make<material::ListTile>(material::ListTileOptions{
        .title = flow.t("revision") + " " + creatorValueText(revision["revision"]),
        .subtitle = sceneText(revision["createdAt"]),
        .trailing = make<material::TextButton>(flow.t("restore"), std::move(restore)),
        .dense = true}));
  }
  if (flow.schema()) {
    std::weak_ptr<kit::ui::StateBase> self = retain();
    out.push_back(sceneGap());
    // The layout builder's closure runs once the width is known and not within this method, so it
    // checks that the scene still exists before it uses this.
    out.push_back(make<kit::ui::LayoutBuilder>(
        [this, self](kit::ui::BuildContext& inner, const kit::ui::BoxConstraints& constraints) -> WidgetPtr {
          if (self.expired()) return kit::ui::SizedBox::shrink();
          if (constraints.maxWidth >= kSideBySide) {
            return make<kit::ui::Row>(
                WidgetList{make<kit::ui::Expanded>(form(inner)), kit::ui::SizedBox::ofWidth(20),
                           make<kit::ui::Expanded>(previewPanel(inner))},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
          }
          std::shared_ptr<ContractCreatorFlow> panes = flow_;
          // The pane is kept in the flow and not in this state: 0 is the form, 1 the preview.
          // While the preview is shown the form is not built, so focusMissing calls showField
          // before it looks for a field.
          const int pane = flow_->pane();
          material::ButtonOptions formPane{.onPressed = [panes] { panes->setPane(0); },
                                           .semanticsIdentifier = "creator-pane-form"};
          material::ButtonOptions previewPane{.onPressed = [panes] { panes->setPane(1); },
                                              .semanticsIdentifier = "creator-pane-preview"};
          // The two arms make different widget types, so one is cast to WidgetPtr to give the
          // conditional a common type. The filled button marks the pane that is shown.
          WidgetPtr formButton = pane == 0
                                     ? static_cast<WidgetPtr>(keyed<material::FilledButton>(
                                           Key("creator-pane-form"), flow_->t("form"), std::move(formPane)))
                                     : keyed<material::OutlinedButton>(Key("creator-pane-form"),
                                                                       flow_->t("form"), std::move(formPane));
          WidgetPtr previewButton =
              pane == 1 ? static_cast<WidgetPtr>(
                              make<material::FilledButton>(flow_->t("preview"), std::move(previewPane)))
                        : make<material::OutlinedButton>(flow_->t("preview"), std::move(previewPane));
          return contractColumn(
              {make<kit::ui::Wrap>(WidgetList{formButton, previewButton}, kit::ui::WrapOptions{.spacing = 8}),
               sceneGap(), pane == 0 ? form(inner) : previewPanel(inner)});
        }));
  }
  out.push_back(issuesPanel(context));
  // Export takes two steps. prepare() comes first; once the flow reports prepared(), the terms box
  // and the deliver button appear, and delivery needs the terms confirmed.
  material::ButtonOptions prepare{
      .icon = make<kit::ui::Icon>("description", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "creator-prepare"};
  if (flow.canEdit() && idle) prepare.onPressed = [this] { foreground([](auto f) { return f->prepare(); }); };
  out.push_back(contractLeft(
      keyed<material::OutlinedButton>(Key("creator-prepare"), flow.t("prepareExport"), std::move(prepare))));
  if (flow.prepared()) {
    // What the delivery costs and the acceptance of the export terms, before "Generate and download".
    out.push_back(keyed<kit::ui::Text>(Key("creator-export-cost"), flow.t("exportCost"),
                                       kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    material::CheckboxOptions terms{.value = flow.exportConfirmed(),
                                    .semanticsIdentifier = "creator-export-terms"};
    if (flow.canEdit() && !flow.busy())
      terms.onChanged = [shared](std::optional<bool> ticked) { shared->confirmExport(ticked == true); };
    out.push_back(keyed<material::CheckboxListTile>(Key("creator-export-terms"), flow.t("exportTerms"),
                                                    std::move(terms)));
    material::ButtonOptions deliver{.icon = make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18}),
                                    .semanticsIdentifier = "creator-deliver"};
    // An unsaved change takes the handler away as well, so the user has to save before the
    // download.
    if (flow.canEdit() && !flow.busy() && !flow.unsaved() && flow.exportConfirmed())
      deliver.onPressed = [this] { foreground([](auto f) { return f->deliver(); }); };
    out.push_back(contractLeft(keyed<material::FilledButton>(
        Key("creator-deliver"), flow.t("generateDownload"), std::move(deliver))));
  }
  return contractColumn(std::move(out));
}

// Puts the screen together: notices and errors at the top, then the start or the document screen,
// then the history and the legacy button, all inside a guard for leaving. What is shown comes from
// the flow, so a setState after a change of the flow is enough to bring the whole screen up to
// date.
kit::ui::WidgetPtr ContractCreatorSceneState::build(kit::ui::BuildContext& context) {
  // Rows the last build did not show are forgotten.
  rows_.beginBuild();
  ContractCreatorFlow& flow = *flow_;
  const material::ThemeData& theme = material::Theme::of(context);
  std::shared_ptr<ContractCreatorFlow> shared = flow_;
  kit::ui::TextStyle danger = theme.textTheme.bodyMedium;
  danger.color = theme.colorScheme.error;
  WidgetList out;
  material::ButtonOptions guide{.onPressed = [this] { openGuide(); },
                                .icon = make<kit::ui::Icon>("help_outline", kit::ui::IconOptions{.size = 18}),
                                .semanticsIdentifier = "creator-guide"};
  out.push_back(make<kit::ui::Align>(
      keyed<material::TextButton>(Key("creator-guide"), flow.t("guide"), std::move(guide)),
      kit::ui::Alignment::centerRight()));
  if (flow.legalBlocked())
    out.push_back(keyed<kit::ui::Text>(Key("creator-test-only"), flow.t("testOnly"),
                                       kit::ui::TextOptions{.style = danger}));
  if (flow.document())
    out.push_back(
        make<kit::ui::Text>(flow.t("notSigned"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  // The error stays on screen with a retry button, which has no handler while something runs, so a
  // retry is not started on top of another operation.
  if (flow.error()) {
    material::ButtonOptions retry{.semanticsIdentifier = "creator-retry"};
    if (!flow.busy()) retry.onPressed = [this] { foreground([](auto f) { return f->retry(); }); };
    out.push_back(make<kit::ui::Semantics>(
        kit::ui::SemanticsProperties{.liveRegion = true},
        make<kit::ui::Wrap>(
            WidgetList{keyed<kit::ui::Text>(Key("creator-error"), *flow.error(),
                                            kit::ui::TextOptions{.style = danger}),
                       make<material::TextButton>(flow.t("retry"), std::move(retry))},
            kit::ui::WrapOptions{.spacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center})));
  }
  if (flow.busy()) out.push_back(make<material::LinearProgressIndicator>());
  // A waiting launch gets a card with its own button, so from this screen it takes a press to
  // apply it, and not while the flow is busy or saving.
  if (flow.pendingLaunch()) {
    material::ButtonOptions apply{.semanticsIdentifier = "creator-apply-launch"};
    if (!flow.busy() && !flow.saving())
      apply.onPressed = [this] { foreground([](auto f) { return f->applyLaunch(); }); };
    out.push_back(make<material::Card>(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(12), contractColumn({make<kit::ui::Text>(flow.t("pendingLaunch")),
                                                      contractLeft(make<material::TextButton>(
                                                          flow.t("applyLaunch"), std::move(apply)))}))));
  }
  out.push_back(sceneGap());
  if (flow.document()) {
    out.push_back(make<kit::ui::Text>(flow.typeName(flow.contractTypeId()),
                                      kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}));
    material::ButtonOptions fresh{.icon = make<kit::ui::Icon>("note_add", kit::ui::IconOptions{.size = 18}),
                                  .semanticsIdentifier = "creator-new-document"};
    if (!flow.busy() && !flow.saving())
      fresh.onPressed = [this] { foreground([](auto f) { return f->newDocument(); }); };
    out.push_back(contractLeft(make<material::TextButton>(flow.t("newDocument"), std::move(fresh))));
  }
  // The description, on both screens.
  material::TextFieldOptions description{
      .controller = description_,
      .decoration = material::InputDecoration{.labelText = flow.t("descriptionInput"),
                                              .hintText = flow.document() ? "" : flow.t("descriptionExample"),
                                              .helperText = flow.t("descriptionHelp"),
                                              .hintMaxLines = 3},
      .keyboardType = kit::ui::TextInputType::multiline,
      .enabled = flow.canEdit() && !flow.busy(),
      .maxLines = 6,
      .minLines = 3,
      .semanticsIdentifier = "creator-description"};
  description.onChanged = [shared](const std::string& text) { shared->setDescription(text); };
  // One widget for both screens, with one key and one controller, so the text carries over when
  // the start screen gives way to the document.
  WidgetPtr descriptionField = keyed<material::TextField>(Key("creator-description"), std::move(description));
  // startScreen places the owner and the description itself. documentScreen leaves both to this
  // method, which adds them and the intent issues before the body.
  WidgetPtr body = flow.document() ? documentScreen(context) : startScreen(context, descriptionField);
  if (flow.document()) {
    ownerRows(out);
    out.push_back(descriptionField);
    for (const Json& issue : flow.intentIssues()) {
      out.push_back(make<kit::ui::Text>(creatorIssue(sceneText(issue["code"]), flow.locale()) + " " +
                                        scenePaths(flow, issue["fieldPaths"])));
    }
    out.push_back(sceneGap());
    out.push_back(std::move(body));
  } else {
    out.push_back(std::move(body));
  }
  out.push_back(sceneGap());
  out.push_back(historySection(context));
  if (flow.legalBlocked())
    out.push_back(make<kit::ui::Text>(flow.t("legalBlocked"), kit::ui::TextOptions{.style = danger}));
  material::ButtonOptions legacy{.semanticsIdentifier = "creator-legacy"};
  if (widget().onLegacy && !flow.busy() && !flow.saving()) {
    // Copied out of the widget, as the answer may come after the widget has been replaced.
    std::function<void()> onLegacy = widget().onLegacy;
    legacy.onPressed = [shared, onLegacy] {
      // leaveDraft settles whether the draft may be left; a failed future or false keeps the user
      // here.
      kit::Future<bool> asked = shared->leaveDraft();
      asked.onComplete([onLegacy](const kit::Future<bool>& done) {
        if (!done.hasError() && done.value()) onLegacy();
      });
    };
  }
  out.push_back(contractLeft(make<material::TextButton>(flow.t("legacy"), std::move(legacy))));

  std::weak_ptr<kit::ui::StateBase> self = retain();
  // Guards the way back. With unsaved changes canPop is false, so the attempt ends in onPopInvoked
  // with didPop false, and leaveDraft asks. On yes the changes are discarded, the scene rebuilds
  // with canPop true, and the pop is tried again after that frame. Popping at once would still
  // meet the old guard.
  return make<material::PopScope>(
      make<kit::ui::Align>(make<kit::ui::ConstrainedBox>(kit::ui::BoxConstraints{.maxWidth = kMaxWidth},
                                                         contractColumn(std::move(out))),
                           kit::ui::Alignment::topCenter()),
      material::PopScope::Options{
          .canPop = !flow.unsaved(), .onPopInvoked = [this, self, shared](bool didPop) {
            // didPop means that the route has already gone, so there is nothing left to ask.
            if (didPop || self.expired()) return;
            kit::Future<bool> asked = shared->leaveDraft();
            asked.onComplete([this, self, shared](const kit::Future<bool>& done) {
              // Tested again, because the scene can go away while the question is open.
              if (done.hasError() || !done.value() || self.expired() || !mounted()) return;
              shared->discardUnsaved();
              // The guard lets the pop through once the scene has rebuilt.
              kit::ui::frameSchedulerOf(this->context()).addPostFrameCallback([this, self](kit::Duration) {
                // A frame has passed since the last test, so the scene is checked once more before
                // its context is used.
                if (!self.expired() && mounted()) material::Navigator::of(this->context()).maybePop();
              });
            });
          }});
}

}  // namespace talvaris::contracts_b2b
