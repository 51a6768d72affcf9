#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea inventoryArea();

std::vector<LocalArea> localAreas() {
  return {inventoryArea()};
}

}  // namespace talvaris::localbackend
