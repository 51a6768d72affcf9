// The app mode value read as the title bar's colour.
#include "runner/shared/system_theme.h"

namespace talvaris::runner {

std::optional<bool> darkTitleBar(const std::optional<RegistryValue>& value) {
  if (!value || value->type != kRegistryDword || value->data.size() != 4) return std::nullopt;
  const std::uint32_t mode =
      static_cast<std::uint32_t>(value->data[0]) | (static_cast<std::uint32_t>(value->data[1]) << 8) |
      (static_cast<std::uint32_t>(value->data[2]) << 16) | (static_cast<std::uint32_t>(value->data[3]) << 24);
  return mode == 0;
}

}  // namespace talvaris::runner
