// The party directory's replies from any JSON: each reader maps the reply or refuses it with a
// FormatError (nothing else escapes).
#include <functional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/parties/model/party_identity_verification.h"
#include "src/modules/parties/model/party_profile_link.h"
#include "src/modules/parties/model/party_registry_state.h"
#include "src/parties/model/party_model.h"

namespace {

using Reader = std::function<void(const kit::Json& reply)>;

// The party that three of the readers are given beside the reply: registry state and identity
// verification take the whole reference, link access only its id. It is fixed, so the same input
// meets the same expectation on every run.
const talvaris::PartyRef& expectedRef() {
  static const talvaris::PartyRef ref("6f1c2a4e-0b7d-4c1e-9a35-2f8d6b0e4c11", 1);
  return ref;
}

// Built on the first call and reused for later inputs. The lambdas capture nothing and drop what
// they parse, so only a throw matters; a new reader is run once it has an entry here.
const std::vector<Reader>& readers() {
  static const std::vector<Reader> all = {
      [](const kit::Json& reply) { (void)talvaris::PartyProjection::fromJson(reply); },
      [](const kit::Json& reply) { (void)talvaris::PartyIdentifier::fromJson(reply); },
      [](const kit::Json& reply) { (void)talvaris::parties::PartyRegistryCandidate::fromJson(reply); },
      [](const kit::Json& reply) { (void)talvaris::parties::PartyRegistryConflict::fromJson(reply); },
      [](const kit::Json& reply) {
        (void)talvaris::parties::PartyRegistryState::fromJson(reply, expectedRef());
      },
      [](const kit::Json& reply) { (void)talvaris::parties::PartyProfileLink::parse(reply); },
      [](const kit::Json& reply) {
        (void)talvaris::parties::PartyProfileLinkAccess::parse(reply, expectedRef().id());
      },
      [](const kit::Json& reply) { (void)talvaris::parties::PartyProfileLinkPage::parse(reply); },
      [](const kit::Json& reply) { (void)talvaris::parties::PartyProfileLinkPreview::parse(reply); },
      [](const kit::Json& reply) {
        (void)talvaris::parties::PartyIdentityVerification::parse(reply, expectedRef());
      },
  };
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  // Text that does not parse as JSON ends here, before any reader runs.
  if (!reply) return 0;
  for (const Reader& read : readers()) {
    // The try sits inside the loop so that one reader's refusal does not keep the later ones from
    // the same reply. Another exception type leaves the function uncaught, which the fuzzer
    // reports as a crash.
    try {
      read(*reply);
    } catch (const kit::FormatError&) {
    }
  }
  return 0;
}
