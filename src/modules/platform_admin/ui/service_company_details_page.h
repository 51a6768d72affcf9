// ServiceCompanyDetailsPage: the platform operator's page of one organization, opened from the register:
// its stored data, its commercial terms as the backend reports them now, the owner access editor, the
// demo-data card of a demonstration organization and the owner card ("assign me as owner"). The title
// bar's action edits the organization and reads it again. Anybody but a resolved operator sees only
// "Brak dostępu" and nothing is read.
//
//   navigator.push(material::pageRoute([company](BuildContext&) {
//     return make<ServiceCompanyDetailsPage>(company); }));
#pragma once

#include "kit/ui/consumer.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_admin {

class ServiceCompanyDetailsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ServiceCompanyDetailsPage(ServiceCompany company) : company(std::move(company)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ServiceCompany company;
};

}  // namespace talvaris::platform_admin
