// chooseProjectCustomer: finds one customer of the scope's organization by a typed query (at least two
// characters, trimmed) through ProjectStore::searchCustomers and returns it. A tap outside, cancel or a
// change of session or organization closes it without a result; an answer of an older search is dropped.
//
//   std::optional<ProjectCustomerRef> chosen = co_await chooseProjectCustomer(context(), scope);
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/organization_project.h"

namespace talvaris::projects {

class ProjectCustomerPicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectCustomerPicker(ProjectScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
};

kit::Future<std::optional<ProjectCustomerRef>> chooseProjectCustomer(kit::ui::BuildContext& context,
                                                                     ProjectScope scope);

}  // namespace talvaris::projects
