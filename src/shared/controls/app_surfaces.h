// The application's surfaces: AppCard (a flat outlined card), AppSection (a card with a header, a divider
// and its body), SectionCard (a default card with an icon title), InfoRow (a label and its value) and
// ReadOnlyNotice (a band that says why a screen cannot be edited).
//
//   make<AppSection>(AppSectionOptions{.title = "Dane firmy", .icon = "business"}, body);
//   make<InfoRow>("NIP", company.taxId);   // "-" when empty
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/paint/geometry.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

class AppCard final : public kit::ui::StatelessWidget {
 public:
  explicit AppCard(kit::ui::WidgetPtr child, kit::ui::EdgeInsets padding = kit::ui::EdgeInsets::all(16))
      : child(std::move(child)), padding(padding) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const kit::ui::WidgetPtr child;
  const kit::ui::EdgeInsets padding;
};

struct AppSectionOptions {
  std::string title;
  std::optional<std::string> subtitle{};
  std::string icon{};  // empty: no leading icon
  std::vector<kit::ui::WidgetPtr> actions{};
};

class AppSection final : public kit::ui::StatelessWidget {
 public:
  AppSection(AppSectionOptions options, kit::ui::WidgetPtr child)
      : options(std::move(options)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AppSectionOptions options;
  const kit::ui::WidgetPtr child;
};

class SectionCard final : public kit::ui::StatelessWidget {
 public:
  SectionCard(std::string title, std::string icon, kit::ui::WidgetPtr child,
              std::vector<kit::ui::WidgetPtr> actions = {})
      : title(std::move(title)),
        icon(std::move(icon)),
        child(std::move(child)),
        actions(std::move(actions)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string title;
  const std::string icon;
  const kit::ui::WidgetPtr child;
  const std::vector<kit::ui::WidgetPtr> actions;
};

class InfoRow final : public kit::ui::StatelessWidget {
 public:
  InfoRow(std::string label, std::string value) : label(std::move(label)), value(std::move(value)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string label;
  const std::string value;
};

class ReadOnlyNotice final : public kit::ui::StatelessWidget {
 public:
  explicit ReadOnlyNotice(std::string message) : message(std::move(message)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string message;
};

}  // namespace talvaris::shared::controls
