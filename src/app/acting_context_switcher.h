// ActingContextSwitcher: the shell's control for the context a person acts in: a button with the current
// organization's initial or the person's initials, "Działasz teraz jako" and the current label, opening a
// menu of the acting-context options; a retry beside it after a failed directory read.
//
//   make<talvaris::ActingContextSwitcher>(talvaris::ActingContextSwitcherOptions{.compact = true});
#pragma once
#include <optional>
#include <string>

#include "kit/paint/color.h"
#include "kit/ui/consumer.h"

namespace talvaris {

struct ActingContextOptionsView;
struct ActingContextOption;

struct ActingContextSwitcherOptions {
  bool compact = false;
  std::optional<kit::ui::Color> foreground{};  // else the app bar's foreground, else on-surface
};

// The person's trimmed first and last name joined by a space, or "Konto osobiste" (as a AppShellTexts key)
// when both are empty; and the initials (upper-cased first letters) of the non-empty parts.
std::string actingContextPersonName(const std::string& firstName, const std::string& lastName);
std::string actingContextInitials(const std::string& firstName, const std::string& lastName);

class ActingContextSwitcher final : public kit::ui::ConsumerWidget {
 public:
  explicit ActingContextSwitcher(ActingContextSwitcherOptions options = {}) : options(options) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ActingContextSwitcherOptions options;
};

}  // namespace talvaris
