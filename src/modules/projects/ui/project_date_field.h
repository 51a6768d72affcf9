// ProjectDateField: a labelled date button ("Termin: 7 mar 2025", or "—" without a date) and, while a date
// is set, a clear button; the list filter and the project dialogs use it. Its width follows the screen
// (screen width minus 128, kept within 120..245 logical pixels).
//
//   make<ProjectDateField>(ProjectDateFieldOptions{.label = text("dueOn"), .date = due_,
//       .onChoose = [this] { chooseDate(false); }, .onClear = [this] { setDue(std::nullopt); }});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/time/date.h"
#include "kit/ui/widget.h"

namespace talvaris::projects {

struct ProjectDateFieldOptions {
  std::string label;
  std::optional<kit::Date> date{};
  std::function<void()> onChoose{};  // none: disabled
  std::function<void()> onClear{};   // none: disabled
  std::string keyPrefix = "project-date";
};

class ProjectDateField final : public kit::ui::StatelessWidget {
 public:
  explicit ProjectDateField(ProjectDateFieldOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ProjectDateFieldOptions options;
};

}  // namespace talvaris::projects
