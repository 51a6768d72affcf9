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

#include "kit/state/provider.h"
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

// The sections other modules place on the page, each bound by that module's entry (the personal account's
// data requests, the organization people's section, the design intakes' offer request); unbound: left out.
using SettingsDataRequestsBuilder = std::function<kit::ui::WidgetPtr(const OrganizationId& organizationId)>;
extern const kit::Provider<SettingsDataRequestsBuilder> settingsDataRequestsProvider;
using SettingsSectionBuilder = std::function<kit::ui::WidgetPtr()>;
extern const kit::Provider<SettingsSectionBuilder> settingsPeopleSectionProvider;
extern const kit::Provider<SettingsSectionBuilder> settingsIndividualOfferRequestProvider;

// "/settings": the page with the sections above, whose extensions entry opens "/extensions" on top of it.
class OrganizationSettingsRoute final : public kit::ui::ConsumerWidget {
 public:
  explicit OrganizationSettingsRoute(std::optional<std::string> section) : section(std::move(section)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::optional<std::string> section;
};

}  // namespace talvaris::organization_settings
