// InvitationActivationPage: a person without an account activates an access invitation: names and a
// password, with the invitation taken from the link (link mode, while the link's session is present) or
// from the invitation's e-mail address and a one-time code of 12 letters and digits (code mode). A person
// who already has an account is sent to sign in and accepts on the acceptance page.
//
//   make<InvitationActivationPage>(entryAddress);   // none: straight into code mode
#pragma once

#include <optional>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::invitations {

// How long the code-mode preview waits after the last keystroke.
inline constexpr int kInvitationCodePreviewPauseMs = 400;

// The code with every character but A-Z, a-z, 0-9 removed, upper-cased, when exactly 12 remain.
std::optional<std::string> normalizedInvitationActivationCode(const std::string& typed);

class InvitationActivationPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit InvitationActivationPage(std::optional<std::string> material = std::nullopt)
      : material(std::move(material)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<std::string> material;
};

}  // namespace talvaris::invitations
