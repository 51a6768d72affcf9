// The contracts tool's result views: ContractResult for a form delivery or engine answer (the test-template
// notice, the revision line and a PDF and DOCX button per artifact) and CreatorResult for a creator
// delivery (the not-signed note, the test-only notice and one download button per file).
//
//   auto view = kit::ui::make<ContractResult>(binding, "pl");
#pragma once

#include <string>

#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris::contracts_b2b {

class ContractResult final : public kit::ui::StatelessWidget {
 public:
  ContractResult(ToolResultBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ToolResultBinding binding;
  const std::string locale;
};

class CreatorResult final : public kit::ui::StatelessWidget {
 public:
  CreatorResult(ToolResultBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ToolResultBinding binding;
  const std::string locale;
};

}  // namespace talvaris::contracts_b2b
