// The organization settings' replies from any JSON: the configuration read, the file budget and the
// numbering policy map the reply or refuse it with a FormatError; an accepted configuration gives its
// keys and resolution snapshot.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/numbering/entity_numbering_policy.h"
#include "src/organizations/configuration/organization_configuration_command_read.h"
#include "src/organizations/file_budget/organization_file_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  try {
    auto read = talvaris::OrganizationConfigurationCommandRead::fromJson(*reply);
    (void)read.configuredModuleKeys();
    (void)read.resolutionSnapshot();
  } catch (const kit::FormatError&) {
  }
  try {
    (void)talvaris::OrganizationFileBudget::fromJson(*reply);
  } catch (const kit::FormatError&) {
  }
  try {
    (void)talvaris::EntityNumberingPolicy::fromJson(*reply);
  } catch (const kit::FormatError&) {
  }
  return 0;
}
