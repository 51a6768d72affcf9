// The register's two small parts: CounterCard (a fixed-width card with an icon, a label and a count in the
// language's digit grouping) and StatusLabel (an organization's status in its words and colour).
//
//   make<CounterCard>("Organizacje aktywne", 1234, "check_circle");
//   make<StatusLabel>(ServiceCompanyStatus::pendingApproval);
#pragma once

#include <cstdint>
#include <string>

#include "kit/paint/color.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/widget.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_admin {

class CounterCard final : public kit::ui::StatelessWidget {
 public:
  CounterCard(std::string label, std::int64_t count, std::string icon)
      : label(std::move(label)), count(count), icon(std::move(icon)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string label;
  const std::int64_t count;
  const std::string icon;
};

// The PlatformAdminTexts key and the colour of a status, from the theme's state roles: awaiting approval
// warning (orange), active success (green), suspended error (red).
struct StatusLook {
  const char* textKey;
  kit::ui::Color color;
};
StatusLook statusLookOf(ServiceCompanyStatus status, const kit::ui::material::ColorScheme& scheme);

class StatusLabel final : public kit::ui::StatelessWidget {
 public:
  explicit StatusLabel(ServiceCompanyStatus status) : status(status) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ServiceCompanyStatus status;
};

}  // namespace talvaris::platform_admin
