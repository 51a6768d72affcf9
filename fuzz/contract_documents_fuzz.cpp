// The contract tool's readers from any JSON: the draft, party identity, party import, creator document
// and directory page either read or refuse with kit::FormatError (a dotted contracts key, or the shape
// failure); what reads, reads again to the same copy; a read draft gives at most two identity bases;
// the run checks of any value give a verdict and never throw.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/contracts_b2b/contract_checks.h"
#include "src/tools/contracts_b2b/contract_model.h"

namespace {

using talvaris::fuzz::require;
namespace contracts = talvaris::contracts_b2b;

template <class Read>
void readOrRefuse(Read read) {
  try {
    read();
  } catch (const contracts::ContractShapeError&) {
  } catch (const kit::FormatError& e) {
    const std::string message = e.what();
    require(message.rfind("contracts.", 0) == 0 || message.find("JSON") != std::string::npos ||
                message.find("json") != std::string::npos,
            "a refusal names its key");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  readOrRefuse([&] {
    const contracts::ContractDraft draft = contracts::ContractDraft::parse(*json);
    require(contracts::ContractDraft::parse(draft.json()).json() == draft.json(), "a draft reads again");
    require(contracts::contractIdentityBases(draft.json()).size() <= 2, "at most two identity bases");
    require(draft.revision() >= 0, "a read revision is not negative");
  });
  readOrRefuse([&] {
    const contracts::ContractIdentity identity = contracts::ContractIdentity::parse(*json);
    require(identity.addressLines().size() <= 4, "at most four address lines");
    require(!identity.name().empty(), "a card has a name");
  });
  readOrRefuse([&] { contracts::ContractIdentityImport::parse(*json); });
  readOrRefuse([&] {
    const contracts::CreatorDocument document = contracts::CreatorDocument::parse(*json);
    require(document.revision() >= 0, "a read revision is not negative");
  });
  try {
    const contracts::ContractIdentityPage page = contracts::ContractIdentityPage::parse(*json);
    require(page.parties.size() <= 30, "a page holds at most 30 cards");
    require(!page.nextId || !page.parties.empty(), "a cursor follows a card");
  } catch (const kit::FormatError& e) {
    require(std::string(e.what()) == "contracts.identity_unavailable", "a bad page is identity_unavailable");
  }
  contracts::validateContractInput(*json);
  contracts::validateContractOutput(*json);
  return 0;
}
