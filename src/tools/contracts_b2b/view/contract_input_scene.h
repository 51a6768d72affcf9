// The contracts tool's input screen: the version scene shows the guided creator first and, on its
// "legacy" button, the classic input scene (the saved-project panel above the classic form, the draft's
// revision, the unsaved notice and "Generate DOCX and PDF"), left again by "back". Switching discards the
// scene that is left. The classic scene adopts each run result carrying a draft once (by run id) and
// forgets its draft when the session changes.
//
//   make<ContractVersionScene>(binding, "pl");
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris::contracts_b2b {

class ContractVersionScene final : public kit::ui::StatefulWidget {
 public:
  ContractVersionScene(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

class ContractVersionSceneState final : public kit::ui::State<ContractVersionScene> {
 public:
  bool classic() const { return classic_; }
  void setClassic(bool classic);

 protected:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  bool classic_ = false;
};

class ContractInputScene final : public kit::ui::StatefulWidget {
 public:
  ContractInputScene(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

class ContractInputSceneState final : public kit::ui::State<ContractInputScene> {
 public:
  const std::optional<ContractDraft>& draft() const { return draft_; }
  const std::optional<kit::Json>& draftRef() const { return draftRef_; }
  bool unsaved() const { return unsaved_; }
  std::int64_t formGeneration() const { return formGeneration_; }
  std::int64_t pickerGeneration() const { return pickerGeneration_; }
  // A saved project opened from the panel.
  void open(const kit::Json& draft, const kit::Json& reference);
  void generate();

 protected:
  void initState() override;
  void didUpdateWidget(const ContractInputScene& oldWidget) override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  // Takes the binding's current result once: its draft (a payload without a draft object only notes the
  // run id) and its reference.
  void adopt();
  void changed();

  std::optional<ContractDraft> draft_;
  std::optional<kit::Json> draftRef_;
  std::optional<std::string> adoptedRunId_;
  bool unsaved_ = false;
  std::int64_t formGeneration_ = 0;
  std::int64_t pickerGeneration_ = 0;
  // The delivery's request id per input while its outcome is unconfirmed, so a retry resumes it.
  std::shared_ptr<ToolRequestIds> deliverIds_ = std::make_shared<ToolRequestIds>();
  std::optional<std::string> deliverHash_;
};

}  // namespace talvaris::contracts_b2b
