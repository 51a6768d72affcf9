#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea partiesArea();

std::vector<LocalArea> localAreas() {
  return {
      partiesArea(),
  };
}

}  // namespace talvaris::localbackend
