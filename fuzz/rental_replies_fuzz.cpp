// The rentals store's replies from any input (reply statuses, then replies between NUL bytes): a page, the
// lookups, a command's rental and a receipt each settle with a value or a failure the store documents; an
// accepted page holds only the asked organization's rentals.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/rentals/data/supabase_rentals_store.h"

namespace {

using talvaris::fuzz::require;
using talvaris::fuzz::requireStoreOutcome;
namespace rentals = talvaris::rentals;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 5);
  rentals::SupabaseRentalsStore store(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const auto page = requireStoreOutcome<talvaris::WriteFailure>(
      backend,
      store.list(organization, talvaris::rentals::RentalId::require("e4f6a8b0-2c3d-4000-8000-000000000001")));
  if (page.hasValue()) {
    for (const rentals::RentalRecord& record : page.value().records)
      require(record.organizationId == talvaris::fuzz::kFuzzOrganization,
              "a page holds the asked organization's rentals");
  }
  requireStoreOutcome<talvaris::WriteFailure>(
      backend, store.options(organization, "document", "", talvaris::ResourceId::require("r-1")));
  requireStoreOutcome<talvaris::WriteFailure>(
      backend, store.command(organization,
                             rentals::RentalCommand{.operation = "cancel",
                                                    .requestId = "req-1",
                                                    .rentalId = talvaris::rentals::RentalId::require("x"),
                                                    .expectedRevision = 3}));
  requireStoreOutcome<talvaris::WriteFailure>(
      backend,
      store.command(organization, rentals::RentalCommand{.operation = "create", .requestId = "req-2"}));
  requireStoreOutcome<talvaris::WriteFailure>(backend, store.isCommandConfirmed(organization, "req-1"));
  return 0;
}
