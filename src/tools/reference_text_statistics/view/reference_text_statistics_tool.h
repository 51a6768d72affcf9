// The smallest complete tool: referenceTextStatisticsTool counts a text's characters, words, lines and UTF-8
// bytes on the device. ReferenceExecutor counts, its screens are the input screen (the text
// field and "Calculate") and the result card (four rows and, with the host's export, "Download JSON").
//
//   std::shared_ptr<const TalvarisTool> tool =
//   talvaris::reference_text_statistics::referenceTextStatisticsTool();
#pragma once

#include <memory>
#include <string>

#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"

namespace talvaris::reference_text_statistics {

ToolManifest referenceManifest();

class ReferenceExecutor final : public ToolExecutor {
 public:
  // Cancelled before and after counting (the token is read twice); progress 0.5, then 1.0 on success.
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;
};

class ReferenceTextStatisticsTool final : public ToolParts<ReferenceExecutor> {
 public:
  ReferenceTextStatisticsTool();
  ToolValidationResult validateInput(const kit::Json& input) const override;
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // A successful result is always offered as its JSON file.
  bool canExportResult(const ToolRunResult& result) const override;
};

// The one instance, made at its first use.
std::shared_ptr<const ReferenceTextStatisticsTool> referenceTextStatisticsTool();

// The input screen: the text field (its error the first issue's text) and the run button.
class ReferenceInput final : public kit::ui::StatefulWidget {
 public:
  ReferenceInput(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

class ReferenceInputState final : public kit::ui::State<ReferenceInput> {
 protected:
  void initState() override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::shared_ptr<kit::ui::TextEditingController> text_;
};

ToolPackage toolPackage();

}  // namespace talvaris::reference_text_statistics
