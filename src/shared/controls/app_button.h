// The application's buttons: AppButton (primary, secondary, ghost in three sizes), AppBackButton (back a
// page, else a back action, else a route) and PageHeader (a page title with its add button).
//
//   make<AppButton>("Zapisz", AppButtonOptions{.onPressed = save, .icon = "save"});
//   make<AppBackButton>(AppBackButtonOptions{.fallbackLocation = "/customers"});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/paint/geometry.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

enum class AppButtonVariant { primary, secondary, ghost };
enum class AppButtonSize { small, medium, large };

// The inner padding of a size: small (12, 10), medium (16, 12), large (20, 14).
kit::ui::EdgeInsets appButtonPadding(AppButtonSize size);

struct AppButtonOptions {
  std::function<void()> onPressed{};  // none: disabled
  std::string icon{};                 // a Material icon name shown before the label
  AppButtonVariant variant = AppButtonVariant::primary;
  AppButtonSize size = AppButtonSize::medium;
  bool expand = false;  // the full available width
  std::string semanticsIdentifier{};
};

class AppButton final : public kit::ui::StatelessWidget {
 public:
  AppButton(std::string label, AppButtonOptions options)
      : label(std::move(label)), options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string label;
  const AppButtonOptions options;
};

struct AppBackButtonOptions {
  std::string fallbackLocation{};      // a route path for the router when nothing else applies
  std::function<void()> onBack{};      // runs when the navigator cannot go back
  std::optional<std::string> label{};  // default "Powrót" / "Back" / "Zurück"
};

// Goes back one page when the navigator can, else closes a page pushed on the router (appGoBackProvider);
// else runs the back action; else sends the router (through appNavigateToLocationProvider) to the fallback
// location.
class AppBackButton final : public kit::ui::StatelessWidget {
 public:
  explicit AppBackButton(AppBackButtonOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AppBackButtonOptions options;
};

// A row with the title (30, bold), space, and a filled add button that is always shown (disabled
// without an action).
class PageHeader final : public kit::ui::StatelessWidget {
 public:
  PageHeader(std::string title, std::string addLabel, std::function<void()> onAdd)
      : title(std::move(title)), addLabel(std::move(addLabel)), onAdd(std::move(onAdd)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string title;
  const std::string addLabel;
  const std::function<void()> onAdd;
};

// The buttons' names for a screen's file that uses them unqualified: `using namespace
// shared::controls::button_names;`.
namespace button_names {
using controls::AppBackButton;
using controls::AppBackButtonOptions;
using controls::AppButton;
using controls::AppButtonOptions;
using controls::AppButtonSize;
using controls::AppButtonVariant;
}  // namespace button_names

}  // namespace talvaris::shared::controls
