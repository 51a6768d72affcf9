// PersonalAccountFirstStepSection: the invitations destination: open an invitation from a pasted link
// or code, the collaborations to come, and the way to the tools catalogue.
//
//   make<PersonalAccountFirstStepSection>(PersonalAccountFirstStepOptions{.onOpenInvitation = open});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/widget.h"

namespace talvaris::personal_account {

inline constexpr int kInvitationInputMaxLength = 2048;

struct PersonalAccountFirstStepOptions {
  bool showInvitations = true;
  bool showTools = true;
  // The material as accepted, or none for an empty field; unset: the open button is disabled.
  std::function<void(std::optional<std::string> material)> onOpenInvitation{};
  std::function<void()> onOpenTools{};
};

class PersonalAccountFirstStepSection final : public kit::ui::StatefulWidget {
 public:
  explicit PersonalAccountFirstStepSection(PersonalAccountFirstStepOptions options)
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PersonalAccountFirstStepOptions options;
};

}  // namespace talvaris::personal_account
