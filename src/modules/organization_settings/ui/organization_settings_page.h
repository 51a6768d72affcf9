// OrganizationSettingsPage: the organization settings screen ("/settings", query "section"): for the
// owner of the active organization two tabs (organization and people; modules and access), for everybody
// else a notice. Constructible without arguments inside a ProviderScope.
//
//   make<OrganizationSettingsPage>(OrganizationSettingsPageOptions{.section = "modules",
//                                                                  .onOpenExtensions = [&] {
//                                                                  go("/extensions"); }})
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::organization_settings {

struct OrganizationSettingsPageOptions {
  std::optional<std::string> section{};  // "modules" opens the second tab
  std::function<void()> onOpenExtensions{};
  // The organization's data requests button, above the extensions entry.
  std::function<kit::ui::WidgetPtr(const OrganizationId& organizationId)> dataRequests{};
  // Sections of other features, placed where the page shows them; none: left out.
  std::function<kit::ui::WidgetPtr()> logoEditor{};              // tab 0, first
  std::function<kit::ui::WidgetPtr()> peopleSection{};           // tab 0, after the billing details
  std::function<kit::ui::WidgetPtr()> individualOfferRequest{};  // tab 1, after the modules
};

class OrganizationSettingsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrganizationSettingsPage(OrganizationSettingsPageOptions options = {})
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationSettingsPageOptions options;
};

// The tab a section query opens: 1 for "modules", else 0.
int organizationSettingsInitialTab(const std::optional<std::string>& section);

}  // namespace talvaris::organization_settings
