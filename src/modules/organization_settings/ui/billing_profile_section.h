// BillingProfileSection: the card of the organization's billing details: the state's message, or the form
// (rebuilt afresh for each context epoch) that saves through the billing profile controller.
//
//   make<BillingProfileSection>()
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::organization_settings {

// The form's rules: the message key of a refused value, none when it is accepted.
std::optional<std::string> billingLegalNameProblem(const std::string& text);
std::optional<std::string> billingEmailProblem(const std::string& text);
std::optional<std::string> billingCountryProblem(const std::string& text);

class BillingProfileSection final : public kit::ui::ConsumerWidget {
 public:
  BillingProfileSection(std::function<void()> onSaved = {},
                        std::optional<std::string> saveLabel = std::nullopt)
      : onSaved(std::move(onSaved)), saveLabel(std::move(saveLabel)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::function<void()> onSaved;
  const std::optional<std::string> saveLabel;
};

}  // namespace talvaris::organization_settings
