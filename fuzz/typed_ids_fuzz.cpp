// Typed ids from outside text: from() trims and refuses blanks, fromUuid() also asks for the UUID form,
// require() throws a KernelArgumentError exactly when from() gives none; an id read again is the same id.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "src/core/ids.h"
#include "src/core/kernel_argument_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::optional<talvaris::CustomerId> id = talvaris::CustomerId::from(text);
  require(id.has_value() == !kit::text::isBlank(text), "an id exists exactly for a text that is not blank");
  if (id) {
    require(id->value() == kit::text::trim(text), "an id is the trimmed text");
    require(talvaris::CustomerId::from(id->value()) == id, "an id read again is the same id");
  }
  std::optional<talvaris::DeviceId> uuid = talvaris::DeviceId::fromUuid(text);
  require(uuid.has_value() == kit::isUuid(kit::text::trim(text)), "a UUID id exists exactly for a UUID text");
  bool thrown = false;
  try {
    static_cast<void>(talvaris::OrganizationId::require(text, "organizationId"));
  } catch (const talvaris::KernelArgumentError&) {
    thrown = true;
  }
  require(thrown == !id.has_value(), "require throws exactly when from gives none");
  return 0;
}
