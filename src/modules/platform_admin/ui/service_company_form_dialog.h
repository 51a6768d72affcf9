// ServiceCompanyFormDialog: the operator's form of an organization's master data (name, tax number,
// company e-mail and phone, demo flag; when creating, whose organization it becomes). It validates and
// hands the values to the opener's submit callback, closing with true once that succeeded; a failed
// submit keeps the values and says the outcome is unconfirmed.
//
//   make<ServiceCompanyFormDialog>(std::nullopt, [controller](OrganizationSubmission s) {
//     return controller->addCompany(std::move(s)); });
#pragma once

#include <functional>
#include <optional>

#include "kit/async/future.h"
#include "kit/ui/state.h"
#include "src/modules/platform_admin/model/platform_organization.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_admin {

using OrganizationSubmit = std::function<kit::Future<void>(OrganizationSubmission)>;

class ServiceCompanyFormDialog final : public kit::ui::StatefulWidget {
 public:
  ServiceCompanyFormDialog(std::optional<ServiceCompany> organization, OrganizationSubmit submit)
      : organization(std::move(organization)), submit(std::move(submit)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<ServiceCompany> organization;  // none: a new organization
  const OrganizationSubmit submit;
};

}  // namespace talvaris::platform_admin
