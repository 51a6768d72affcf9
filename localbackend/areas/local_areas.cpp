#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).

std::vector<LocalArea> localAreas() {
  return {};
}

}  // namespace talvaris::localbackend
