// The finance store's replies and the operation readers from any input (reply statuses, then replies between
// NUL bytes): the connections, a documents page, a provider operation's result, and what the readers make of
// a result (a period's retrieval, the invoice's PDF, the counterparties, the companies) settle with a value
// or a failure the store documents; an accepted PDF starts "%PDF-".
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/modules/finance/data/supabase_finance_store.h"
#include "src/modules/finance/logic/finance_operations.h"

namespace {

using talvaris::fuzz::require;
using talvaris::fuzz::requireStoreOutcome;
namespace finance = talvaris::finance;

template <class Read>
void readOrRefuse(const Read& read) {
  try {
    read();
  } catch (const kit::FormatError&) {
  } catch (const finance::FinanceFailure&) {
  }
}

void readResult(const kit::Json& result) {
  readOrRefuse([&] { (void)finance::readFinanceSyncResult(result); });
  readOrRefuse([&] {
    const std::string pdf = finance::readFinancePdf(result);
    require(pdf.size() >= 5 && pdf.rfind("%PDF-", 0) == 0, "an accepted PDF starts %PDF-");
  });
  readOrRefuse([&] {
    const finance::FinanceCounterpartyPage page =
        finance::mergeFinanceCounterparties({finance::FinanceChoice{"a", "A"}}, result);
    require(!page.counterparties.empty() && page.counterparties.front().id == "a", "held choices stay first");
  });
  readOrRefuse([&] { (void)finance::readFinanceCompanies(result); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 5);
  if (std::optional<kit::Json> result = kit::json::tryParse(parts[4])) readResult(*result);
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3], parts[4]});
  finance::SupabaseFinanceStore store(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  requireStoreOutcome<finance::FinanceFailure>(backend, store.connections(organization));
  requireStoreOutcome<finance::FinanceFailure>(backend,
                                               store.documents(organization, std::nullopt, std::nullopt));
  requireStoreOutcome<finance::FinanceFailure>(
      backend, store.documents(organization, talvaris::finance::FinanceDocumentId::require("f-1"),
                               finance::FinanceTarget{talvaris::ProjectId::require("p-1")}));
  const auto pdf = requireStoreOutcome<finance::FinanceFailure>(
      backend, store.providerOperation(organization, "pdf", kit::Json{{"documentId", "f-1"}}, "req-1"));
  if (pdf.hasValue()) readResult(pdf.value());
  return 0;
}
