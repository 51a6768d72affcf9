#include "localbackend/local_area.h"

#include "localbackend/areas/accounts.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea inventoryArea();
LocalArea organizationSettingsArea();

std::vector<LocalArea> localAreas() {
  return {
      accountsArea(),  // first: the people and organizations the other areas' rows point at
      inventoryArea(),
      organizationSettingsArea(),
  };
}

}  // namespace talvaris::localbackend
