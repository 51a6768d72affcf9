// The party registry's entry.
#include "src/modules/parties/parties_module.h"

#include "src/core/backend_client_provider.h"
#include "src/modules/parties/data/supabase_customer_party_candidate_source.h"
#include "src/modules/parties/data/supabase_party_directory.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/texts/party_verification_strings.h"

namespace talvaris::parties {

// Returns the entry through which the parties module is set up: its name, its provider overrides
// and two text tables. storeProviders is only stored here; when it runs with a ModuleContext it
// decides which bindings it can offer, while the tables are gathered as soon as this function is
// called.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "parties",
      .storeProviders =
          [](const ModuleContext& context) {
            std::vector<kit::Override> overrides{customerPartyCandidateSourceProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<CustomerPartyCandidateSource> {
                  // The client is watched through its provider when the source is created, so this
                  // override takes nothing from the context and is added with or without a
                  // backend.
                  return std::make_shared<SupabaseCustomerPartyCandidateSource>(
                      ref.watch(backendClientProvider));
                })};
            // Without a backend the directory stays unbound: reading it names the port.
            if (context.ports.backend)
              overrides.push_back(partyDirectoryProvider.overrideWithValue(std::shared_ptr<PartyDirectory>(
                  std::make_shared<SupabasePartyDirectory>(context.ports.backend))));
            // One override without a backend, two with it.
            return overrides;
          },
      .texts = {{.file = "src/modules/parties/texts/party_verification_texts.inc",
                 .rows = partyVerificationTextTable()},
                {.file = "src/modules/parties/texts/parties_keyed_texts.inc",
                 .rows = partiesKeyedTextTable(),
                 .sentenceKeys = PartiesTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::parties
