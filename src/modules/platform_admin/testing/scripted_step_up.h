// The second factor as a test scripts it: each ask waits until the test answers it.
//
//   auto stepUp = std::make_shared<ScriptedStepUp>();
//   organizationOwnerAccessStepUpProvider.overrideWithValue(stepUp->function());
//   stepUp->asks.back().complete(true);
#pragma once

#include <vector>

#include "kit/async/completer.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"

namespace talvaris::platform_admin::testing {

struct ScriptedStepUp {
  std::vector<kit::Completer<bool>> asks;
  organization_people::OwnerAccessStepUp function() {
    return [this](kit::ui::BuildContext&) {
      asks.emplace_back();
      return asks.back().future();
    };
  }
};

}  // namespace talvaris::platform_admin::testing
