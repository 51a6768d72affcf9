#include "localbackend/local_area.h"

#include "localbackend/areas/accounts.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea inventoryArea();
LocalArea personalAccountArea();

std::vector<LocalArea> localAreas() {
  return {
      accountsArea(),  // first: the people and organizations the other areas' rows point at
      inventoryArea(),
      personalAccountArea(),
  };
}

}  // namespace talvaris::localbackend
