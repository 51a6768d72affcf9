#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea devicesArea();

std::vector<LocalArea> localAreas() {
  return {devicesArea()};
}

}  // namespace talvaris::localbackend
