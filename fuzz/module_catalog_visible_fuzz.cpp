// The organization's visible module catalogue from any input (reply statuses, then replies between NUL
// bytes): a fetch settles with the definitions or a failure the source documents.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 2);
  talvaris::module_catalog::SupabaseOrganizationVisibleCommercialCatalogSource source(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  talvaris::fuzz::requireStoreOutcome(backend, source.fetchVisibleForOrganization(organization));
  talvaris::fuzz::requireStoreOutcome(backend, source.fetchVisibleForOrganization(organization));
  return 0;
}
