// The bend planner's input screen: profile, fields, basis and bend chips, the flip switch, the live
// previews of the solved plan (or the problem's sentence) and the button that starts a run.
//
//   make<BendEditor>(binding, "pl");
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/sheet_bend/bend_plan.h"

namespace talvaris::sheet_bend {

// The text of a field as a number: trimmed, "," read as ".", NaN unless the whole text is a number.
double parseBendField(const std::string& text);

// The screen language as the run sends it: "pl", "de" or, for every other language, "en".
std::string bendRunLocale(const std::string& languageCode);

class BendEditor final : public kit::ui::StatefulWidget {
 public:
  BendEditor(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

class BendEditorState final : public kit::ui::State<BendEditor> {
 public:
  using Controller = std::shared_ptr<kit::ui::TextEditingController>;

  // The input the fields describe now.
  BendInput currentInput() const;

 protected:
  void initState() override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  // Invalidates the host's input, applies `apply` and rebuilds.
  template <class F>
  void change(F&& apply);

  BendProfile profile_ = BendProfile::l;
  BendBasis basis_ = BendBasis::estimatedK;
  bool flip_ = false;
  int highlighted_ = 0;
  // The last plan that solved: its preview keeps its place (faded) while the fields do not solve, so the
  // fields below neither move nor lose their typing.
  std::shared_ptr<const BendPlan> lastPlan_;
  Controller width_, thickness_, k_;
  std::array<Controller, 3> legs_;
  std::array<Controller, 2> angles_, radii_, allowances_;
};

}  // namespace talvaris::sheet_bend
