#include "localbackend/local_area.h"

#include "localbackend/areas/accounts.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea devicesArea();
LocalArea inventoryArea();
LocalArea partiesArea();
LocalArea personalAccountArea();
LocalArea organizationSettingsArea();
LocalArea serviceRequestsArea();

std::vector<LocalArea> localAreas() {
  return {
      accountsArea(),  // first: the people and organizations the other areas' rows point at
      devicesArea(),
      inventoryArea(),
      partiesArea(),
      personalAccountArea(),
      organizationSettingsArea(),
      serviceRequestsArea(),
  };
}

}  // namespace talvaris::localbackend
