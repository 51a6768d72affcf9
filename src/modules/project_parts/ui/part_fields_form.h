// PartFieldsForm: the dialog in which a part's own fields are entered or confirmed (name, quantity,
// material, thickness, notes), for a new or an existing part, a part card's values or a tool result's
// suggestions. Its primary button validates every field (a broken one shows "invalid" under it) and
// closes the dialog with the part command's payload (kit::Json); cancel closes it with nothing, and a
// given back action replaces closing with going back.
//
//   Route::Builder builder = [=](BuildContext&) { return make<PartFieldsForm>(PartFieldsFormOptions{
//       .existing = part}); };
//   std::optional<kit::Json> payload = co_await showDialog<kit::Json>(context, std::move(builder), options);
#pragma once

#include <functional>
#include <optional>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/modules/project_parts/model/project_part.h"

namespace talvaris::project_parts {

struct PartFieldsFormOptions {
  std::optional<ProjectPart> existing{};
  std::optional<kit::Json> initialValues{};    // for the fields the existing part does not fill
  std::optional<kit::Json> outputReference{};  // given: the part is made from that tool result
  kit::ui::WidgetPtr header{};                 // above the fields
  std::function<void()> back{};                // given: a "back" button calls it
  bool canSubmit = true;                       // false: the primary button is disabled
};

class PartFieldsForm final : public kit::ui::StatefulWidget {
 public:
  explicit PartFieldsForm(PartFieldsFormOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PartFieldsFormOptions options;
};

}  // namespace talvaris::project_parts
