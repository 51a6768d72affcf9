// OrganizationRegisterTable: the register's table of organizations (name, e-mail, access, status, creation
// date, actions), its rows built lazily so a long register costs the rows on screen. The current
// organizations' rows hold their status action, details, edit and archive; the archive's rows restore.
//
//   make<OrganizationRegisterTable>(companies, false, OrganizationRowActions{.openDetails = open, ...});
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/ui/widget.h"
#include "src/organizations/service_company.h"

namespace kit {
class DateTime;
}

namespace talvaris::platform_admin {

struct OrganizationRowActions {
  std::function<void(const ServiceCompany&)> openDetails{};
  std::function<void(const ServiceCompany&)> statusAction{};
  std::function<void(const ServiceCompany&)> edit{};
  std::function<void(const ServiceCompany&)> archive{};
  std::function<void(const ServiceCompany&)> restore{};
};

// The row's status action: its PlatformAdminTexts label key, its icon and the status it asks for.
struct StatusAction {
  const char* labelKey;
  const char* icon;
  ServiceCompanyStatus requested;
};
StatusAction statusActionOf(ServiceCompanyStatus status);

// The creation date with the "yMd" pattern of `language` ("24.03.2025", "3/24/2025", "24.3.2025").
std::string registerDate(const kit::DateTime& createdAt, const std::string& language);

class OrganizationRegisterTable final : public kit::ui::StatelessWidget {
 public:
  // A row whose organization is in `writing` has its buttons disabled until that write ends.
  OrganizationRegisterTable(std::vector<ServiceCompany> companies, bool showingArchived,
                            OrganizationRowActions actions, std::set<OrganizationId> writing = {});
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::shared_ptr<const std::vector<ServiceCompany>> companies;  // shared with the lazy rows
  const bool showingArchived;
  const OrganizationRowActions actions;
  const std::set<OrganizationId> writing;
  // What the rows show: other content gets a fresh table.
  const std::string contentKey;
};

}  // namespace talvaris::platform_admin
