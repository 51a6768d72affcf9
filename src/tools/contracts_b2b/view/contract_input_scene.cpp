// The contracts tool's version and classic input scenes.
#include "src/tools/contracts_b2b/view/contract_input_scene.h"

#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/tools/contracts_b2b/contract_executor.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"
#include "src/tools/contracts_b2b/view/contract_form.h"
#include "src/tools/contracts_b2b/view/contract_layout.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_validation.h"
#include "src/tools/platform/sdk/view/saved_draft_picker.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::contracts_b2b {

namespace {

using namespace screen_names;

}  // namespace

// Switches between the guided creator and the classic scene, and runs the classic scene's draft
// cycle. A draft comes in from a run result through adopt or from the saved-project panel through
// open, build hands it to the form, and edits come back through changed, which marks it unsaved.
// generate delivers the stored draft, so it refuses while edits are unsaved. Two counters steer
// the children: formGeneration_ is part of the form's key and forces a new form, while
// pickerGeneration_ tells the panel that something changed.
std::unique_ptr<kit::ui::StateBase> ContractVersionScene::createState() const {
  return std::make_unique<ContractVersionSceneState>();
}

void ContractVersionSceneState::setClassic(bool classic) {
  setState([&] { classic_ = classic; });
}

WidgetPtr ContractVersionSceneState::build(kit::ui::BuildContext&) {
  const ContractVersionScene& scene = widget();
  if (!classic_) {
    // The two branches differ in key and widget type, so switching replaces the subtree and the
    // state of the scene left behind goes with it.
    return keyed<ContractCreatorScene>(Key("contracts-guided"), scene.binding, scene.locale,
                                       [this] { setClassic(true); });
  }
  return keyed<kit::ui::Column>(
      Key("contracts-classic"),
      WidgetList{contractLeft(make<material::TextButton>(
                     creatorText("back", scene.locale),
                     material::ButtonOptions{.onPressed = [this] { setClassic(false); },
                                             .semanticsIdentifier = "contracts-back"})),
                 make<ContractInputScene>(scene.binding, scene.locale)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

std::unique_ptr<kit::ui::StateBase> ContractInputScene::createState() const {
  return std::make_unique<ContractInputSceneState>();
}

void ContractInputSceneState::initState() {
  // The binding may already carry a result when the scene is created, for example on return from
  // the guided creator.
  adopt();
}

void ContractInputSceneState::didUpdateWidget(const ContractInputScene& oldWidget) {
  // The outcome of the last delivery: a result or a definite refusal forgets its request id.
  const ToolInputBinding& now = widget().binding;
  // A disabled binding means a run is still under way, so nothing is settled yet. If it is enabled
  // with neither a result nor issues, the outcome stays open and deliverHash_ is kept, so the next
  // generate reuses the same request id.
  if (deliverHash_ && now.enabled) {
    if (now.result != nullptr) {
      deliverIds_->settle(*deliverHash_, nullptr);
      deliverHash_.reset();
    } else if (!now.issues.empty()) {
      deliverIds_->settle(*deliverHash_, std::make_exception_ptr(ToolExecutionFailure(now.issues)));
      deliverHash_.reset();
    }
  }
  // Has to come before adopt(), which would otherwise compare against the old session's run id and
  // have its new draft wiped here. Raising formGeneration_ also throws away texts typed into the
  // form, even when there was no draft.
  if (oldWidget.binding.sessionFingerprint != widget().binding.sessionFingerprint) {
    draft_.reset();
    draftRef_.reset();
    adoptedRunId_.reset();
    unsaved_ = false;
    ++formGeneration_;
  }
  adopt();
}

void ContractInputSceneState::adopt() {
  const std::shared_ptr<const ToolRunResult>& result = widget().binding.result;
  // Rebuilds bring the same result again; without the run id check each one would overwrite the
  // edited state with the stored draft.
  if (result == nullptr || result->runId() == adoptedRunId_) return;
  // Noted before the payload is read, so a result without a usable draft is not tried again on
  // each rebuild.
  adoptedRunId_ = result->runId();
  const Json& payload = result->payload();
  // A guided delivery carries no draft: only its run id is noted.
  if (!payload["draft"].isObject()) return;
  try {
    // If parsing throws, the assignment does not happen and the previous draft, reference and
    // unsaved flag stay as they were.
    draft_ = ContractDraft::parse(payload["draft"]);
  } catch (const std::exception&) {
    return;
  }
  // The reference always follows the adopted payload: a delivery result without one clears the old
  // reference instead of pairing it with the new draft.
  draftRef_ = payload["draftRef"].isObject() ? std::optional<Json>(payload["draftRef"]) : std::nullopt;
  unsaved_ = false;
}

void ContractInputSceneState::open(const Json& draft, const Json& reference) {
  setState([&] {
    // Parsed first, so a draft that fails to parse throws before any other field changes.
    draft_ = ContractDraft::parse(draft);
    draftRef_ = reference;
    adoptedRunId_.reset();
    unsaved_ = false;
    // The opened project can have the same id and revision as the one on screen. The key then goes
    // from "0:id:1" to "1:id:1", so a new form is built and the old edits do not survive.
    ++formGeneration_;
    ++pickerGeneration_;
  });
}

// Leaves formGeneration_ alone, as a new key would replace the form while the person is typing in
// it.
void ContractInputSceneState::changed() {
  setState([this] {
    unsaved_ = true;
    ++pickerGeneration_;
  });
  // Called after the state is marked unsaved, so a rebuild set off by the host already sees the
  // edit.
  if (widget().binding.invalidateInput) widget().binding.invalidateInput();
}

void ContractInputSceneState::generate() {
  const ToolInputBinding& binding = widget().binding;
  // Repeats the button's conditions, because generate() is public and can be called without the
  // button.
  if (!draft_ || unsaved_ || !binding.enabled || !binding.run) return;
  const Json payload{{"draft", draft_->json()}};
  // The hash covers the draft alone and not the request id. The same draft therefore gives the
  // same hash, and idFor returns the id of a delivery still unconfirmed.
  deliverHash_ = toolInputHash(payload);
  const Json input = contractRequest("deliver", payload);
  // Replaces the request's own id with the kept one, leaving its other fields as contractRequest
  // built them.
  binding.run(Json{{"request", kit::JsonObjectBuilder(input["request"])
                                   .set("requestId", deliverIds_->idFor(*deliverHash_))
                                   .build()}});
}

WidgetPtr ContractInputSceneState::build(kit::ui::BuildContext& context) {
  const ContractInputScene& scene = widget();
  const ToolInputBinding& binding = scene.binding;
  // Captures the locale by value, since the panel receives this function and may call it after
  // build has returned.
  const auto t = [locale = scene.locale](std::string_view key) { return contractText(key, locale); };
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList out;
  out.push_back(make<SavedDraftPicker>(SavedDraftPicker::Config{
      .binding = binding,
      .kind = SavedDraftKind{.toolKey = "contracts_b2b", .serviceKey = kContractEngineKey},
      .editCount = pickerGeneration_,
      .hasUnsavedChanges = unsaved_,
      .text = t,
      .normalize = [](const Json& body) { return ContractDraft::parse(body).json(); },
      .onOpen = [this](const Json& body, const Json& reference) { open(body, reference); },
      .locale = scene.locale}));
  if (draft_)
    out.push_back(keyed<kit::ui::Text>(Key("contract-revision"),
                                       t("revision") + " " + std::to_string(draft_->revision()),
                                       kit::ui::TextOptions{.style = theme.textTheme.labelLarge}));
  if (unsaved_) out.push_back(keyed<kit::ui::Text>(Key("contract-unsaved"), t("unsaved")));
  // A change in any part gives a new form filled from draft_. With no draft the key is
  // "0:null:null"; a save that raises revision 1 to 2 turns "0:id:1" into "0:id:2", while an edit
  // changes nothing here.
  const std::string formKey = std::to_string(formGeneration_) + ":" + (draft_ ? draft_->id() : "null") + ":" +
                              (draft_ ? std::to_string(draft_->revision()) : "null");
  // A null directory is a normal case: the form still works by hand and its identity pickers show
  // their unavailable notice.
  const std::shared_ptr<ToolExternalServicePort> directory =
      binding.externalServices ? binding.externalServices->find("identity_directory") : nullptr;
  out.push_back(keyed<ContractForm>(
      Key("contract-form:" + formKey),
      ContractForm::Options{.locale = scene.locale,
                            .onRun = binding.enabled ? binding.run : std::function<void(const Json&)>(),
                            .draft = draft_,
                            .draftRef = draftRef_,
                            .onChanged = [this] { changed(); },
                            .identityDirectory = directory,
                            .sessionFingerprint = binding.sessionFingerprint}));
  if (draft_) {
    material::ButtonOptions generate{
        .icon = make<kit::ui::Icon>("description", kit::ui::IconOptions{.size = 18}),
        .semanticsIdentifier = "contract-generate"};
    // With unsaved edits the button stays visible but disabled, since draft_ does not yet hold
    // what the form shows.
    if (!unsaved_ && binding.enabled) generate.onPressed = [this] { this->generate(); };
    out.push_back(make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 12, 0, 0),
                                         contractLeft(keyed<material::FilledButton>(
                                             Key("contract-generate"), t("generate"), std::move(generate)))));
  }
  return contractColumn(std::move(out));
}

}  // namespace talvaris::contracts_b2b
