// The personal account's readers from any input (reply statuses, then replies between NUL bytes): the data
// lifecycle's organizations, cases, preparation, confirmation, history, files, download and account export,
// the privacy notice and its acknowledgement, the industrial network's listings and a listing change; each
// settles with a value or a failure the stores document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/personal_account/data/data_lifecycle_store.h"
#include "src/modules/personal_account/data/industrial_network_directory.h"
#include "src/modules/personal_account/data/privacy_notice.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace account = talvaris::personal_account;

constexpr const char* kCase = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
constexpr const char* kVersion = "5f1d7f4a-3c2b-4e8d-9a1b-2c3d4e5f6a7b";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 13);
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const account::DataLifecycleCaseId caseId = account::DataLifecycleCaseId::require(kCase);
  account::SupabaseDataLifecycleStore lifecycle(backend.client());
  using Pending = account::IndustrialNetworkEnrollmentPending;
  requireStoreOutcome(backend, lifecycle.organizations());
  requireStoreOutcome(backend, lifecycle.cases(std::nullopt, std::nullopt));
  requireStoreOutcome(backend, lifecycle.cases(organization, caseId));
  requireStoreOutcome(backend, lifecycle.prepare(organization, account::DataLifecycleAction::erase, "req-1"));
  requireStoreOutcome(backend, lifecycle.confirm(std::nullopt, account::DataLifecycleCase{.id = caseId}));
  requireStoreOutcome(backend, lifecycle.history(organization, caseId, "customers", "r-1", 2));
  requireStoreOutcome(backend, lifecycle.files(organization, caseId, "documents", std::nullopt));
  requireStoreOutcome(backend,
                      lifecycle.downloadFile(organization, caseId, "documents",
                                             account::DataLifecycleFileVersionId::require(kVersion)));
  requireStoreOutcome(backend, lifecycle.accountExport(caseId));
  requireStoreOutcome(backend, account::getMyPrivacyNotice(backend.client()));
  requireStoreOutcome(backend, account::acknowledgeMyPrivacyNotice(
                                   backend.client(), talvaris::LegalDocumentVersionId::require(kVersion)));
  account::SupabaseIndustrialNetworkDirectory network(backend.client());
  requireStoreOutcome<Pending>(backend, network.list(std::nullopt));
  requireStoreOutcome<Pending>(backend, network.setListing(organization, std::string("machining")));
  return 0;
}
