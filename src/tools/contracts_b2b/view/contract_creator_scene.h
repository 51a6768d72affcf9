// The guided contract creator's screen over ContractCreatorFlow: the start screen (owner, description, type
// tile and picker, type suggestions, "Create draft") and the document screen (mode, advanced questions, save
// status and buttons, revisions, the questions form beside the preview from 650 wide, the issues panel with
// its jump to a field, export preparation and delivery), the history of documents, the guide, and a pop
// guard that asks before unsaved changes are dropped.
//
//   make<ContractCreatorScene>(binding, "pl", [] { showClassicForm(); });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/ui/material/panels.h"
#include "kit/ui/reused_widgets.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"
#include "src/tools/contracts_b2b/creator_flow.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace kit::ui {
class Element;
class FocusNode;
}  // namespace kit::ui

namespace talvaris::contracts_b2b {

class ContractCreatorScene final : public kit::ui::StatefulWidget {
 public:
  ContractCreatorScene(ToolInputBinding binding, std::string locale, std::function<void()> onLegacy = {},
                       ContractCreatorFlow::Hooks hooks = {})
      : binding(std::move(binding)),
        locale(std::move(locale)),
        onLegacy(std::move(onLegacy)),
        hooks(std::move(hooks)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
  const std::function<void()> onLegacy;
  const ContractCreatorFlow::Hooks hooks;
};

class ContractCreatorSceneState final : public kit::ui::State<ContractCreatorScene> {
 public:
  ContractCreatorFlow& flow() { return *flow_; }
  // The jump to a field: the advanced form on its pane, the field's section opened, then the field focused.
  void focusMissing(const std::string& path);

 protected:
  void initState() override;
  void didUpdateWidget(const ContractCreatorScene& oldWidget) override;
  void didChangeDependencies() override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  kit::ui::WidgetPtr startScreen(kit::ui::BuildContext& context, kit::ui::WidgetPtr description);
  kit::ui::WidgetPtr documentScreen(kit::ui::BuildContext& context);
  // The owner picker (more than one enabled owner) and the read-only line, on both screens.
  void ownerRows(std::vector<kit::ui::WidgetPtr>& out);
  kit::ui::WidgetPtr form(kit::ui::BuildContext& context);
  kit::ui::WidgetPtr question(kit::ui::BuildContext& context, const kit::Json& definition);
  kit::ui::WidgetPtr previewPanel(kit::ui::BuildContext& context);
  // The custom provisions and the attachments (annexes: caption, placement, order, removal; the consent).
  kit::ui::WidgetPtr customProvisions(kit::ui::BuildContext& context);
  kit::ui::WidgetPtr attachmentPanel(kit::ui::BuildContext& context);
  // The entity links: the draft's links with their removal, the source kind and target party, the search
  // and its hits with "link".
  kit::ui::WidgetPtr linksPanel(kit::ui::BuildContext& context);
  // The text controller of a row's box, kept by the row's key while the scene lives.
  std::shared_ptr<kit::ui::TextEditingController> textOf(const std::string& key, const std::string& text);
  kit::ui::WidgetPtr issuesPanel(kit::ui::BuildContext& context);
  kit::ui::WidgetPtr historySection(kit::ui::BuildContext& context);
  void syncControllers();
  // The element of the question of `path` (keyed by its path), or null while it is not built.
  kit::ui::Element* fieldElement(const std::string& path);
  void openTypePicker();
  void openGuide();
  kit::Future<bool> askLeave();
  void foreground(std::function<kit::Future<void>(std::shared_ptr<ContractCreatorFlow>)> action);
  std::shared_ptr<kit::ui::TextEditingController> controllerOf(const std::string& path);
  std::shared_ptr<kit::ui::FocusNode> focusOf(const std::string& path);
  std::shared_ptr<kit::ui::material::ExpansionTileController> sectionOf(const std::string& profileId);

  std::shared_ptr<ContractCreatorFlow> flow_;
  std::shared_ptr<kit::ui::TextEditingController> description_;
  std::shared_ptr<kit::ui::TextEditingController> entityQuery_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
  std::map<std::string, std::shared_ptr<kit::ui::FocusNode>> focusNodes_;
  std::map<std::string, std::shared_ptr<kit::ui::material::ExpansionTileController>> sections_;
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> texts_;
  // The list rows (a provision, an annex) built last time for the same signature (everything a row shows
  // or acts on, but the text its kept controller holds), so that a keystroke in a row rebuilds no row.
  kit::ui::ReusedWidgets rows_;
  std::int64_t synced_ = -1;
};

}  // namespace talvaris::contracts_b2b
