// OrganizationsTab: the operator's register of organizations (the home's first tab): the header with
// "add" and the archive switch, the counters of the current organizations, and the register's table with
// each row's actions; every action reports its outcome in a transient message.
//
//   make<OrganizationsTab>();
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::platform_admin {

class OrganizationsTab final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::platform_admin
