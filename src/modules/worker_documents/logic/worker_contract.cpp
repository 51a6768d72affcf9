// The worker contract draft.
#include "src/modules/worker_documents/logic/worker_contract.h"

#include <utility>

#include "kit/core/errors.h"
#include "src/core/web_address.h"

namespace talvaris::worker_documents {

// Maps a worker's form of employment to a contract type by exact table lookup, then builds the
// creator's address from that type. A form missing from the table gives no type, and the address
// then carries the mode alone. For a file that comes back, the dedupe key names it and the
// attachment check compares it with the document's current version. The functions share no state.
std::optional<std::string> workerContractType(const std::optional<std::string>& employmentForm) {
  static const std::pair<std::string_view, std::string_view> types[] = {
      {"uop_trial", "pl.employment.trial"},     {"uop_fixed", "pl.employment.fixed_term"},
      {"uop_open", "pl.employment.open_ended"}, {"zlecenie", "pl.civil.mandate"},
      {"dzielo", "pl.civil.specific_work"},     {"b2b", "pl.business.b2b_services"}};
  if (!employmentForm) return std::nullopt;
  for (const auto& [form, type] : types) {
    if (*employmentForm == form) return std::string(type);
  }
  return std::nullopt;
}

std::string workerContractLaunchAddress(const std::optional<std::string>& contractType) {
  std::vector<std::pair<std::string, std::string>> query;
  if (contractType) query.emplace_back("contractType", *contractType);
  query.emplace_back("mode", "draft");
  return "/tools/contracts_b2b?" + buildQuery(query);
}

// Both parts go in exactly as given, so the same bytes under two names give two keys.
std::string workerContractDedupeKey(std::string_view safeFileName, std::string_view sha256) {
  return std::string(safeFileName) + ":" + std::string(sha256);
}

void requireAttachedContract(const WorkerDocument& document, const AttachedContractFile& file) {
  const auto& version = document.currentVersion;
  // The order matters: the test for a missing version stands before the first dereference, so a
  // document without one is refused instead of read through an empty optional.
  if (document.organizationId != file.organizationId || document.workerId != file.workerId || !version ||
      !version->verified || version->sha256 != file.sha256 || version->mimeType != file.mimeType ||
      version->byteSize != file.byteSize) {
    throw kit::FormatError("Worker document version mismatch");
  }
}

}  // namespace talvaris::worker_documents
