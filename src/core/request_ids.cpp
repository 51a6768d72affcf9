// Request ids over the secure random source.
#include "src/core/request_ids.h"

#include "kit/crypto/random.h"
#include "kit/crypto/uuid.h"

namespace talvaris {

std::string newOperationRequestId() {
  return kit::uuidV4(kit::secureRandomSource());
}
std::string newOperationRequestId(kit::RandomSource& random) {
  return kit::uuidV4(random);
}

}  // namespace talvaris
