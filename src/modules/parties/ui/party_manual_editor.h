// PartyManualEditor: the form with which a user creates a party by hand or corrects the manual data of an
// existing one (kind, name, country, a declared tax identifier, the registered address). It talks to no
// backend: the host asks its state for a PartyManualDraft on save. A manual entry verifies nothing, so
// every identifier that leaves it is marked not verified.
//
//   auto link = std::make_shared<talvaris::parties::PartyManualEditorLink>();
//   make<talvaris::parties::PartyManualEditor>(PartyManualEditorOptions{.party = party, .link = link});
//   std::optional<talvaris::parties::PartyManualDraft> draft = link->state->validateAndRead();
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

struct PartyManualDraft {
  PartyKind kind{};
  // displayName, countryCode, registeredAddress, identifiers and (when the party has one) registryStatus.
  kit::Json fields{};
};

// The nine address keys of the editor, in order.
const std::vector<std::string>& partyManualAddressKeys();

// The editor's texts as typed.
struct PartyManualTexts {
  std::string name{};
  std::string country{};
  std::string tax{};
  std::vector<std::pair<std::string, std::string>> address{};  // the nine keys
};

// The texts the editor starts with for a party (or a new one), and the index of the identifier that the
// tax field shows (the first "tax" or "PL:NIP" one).
struct PartyManualStart {
  PartyManualTexts texts{};
  std::optional<std::size_t> taxIndex{};
};
PartyManualStart partyManualStart(const std::optional<PartyProjection>& party);

// True when the party's stored address reads as a postal address with a street line.
bool partyAddressHasStreetLine(const PartyProjection& party);

// The draft of valid texts (validation is the form's): the kept identifiers sent back as not verified, the
// typed tax identifier appended as declared, the address with line1 replaced by the street line.
PartyManualDraft buildPartyManualDraft(const std::optional<PartyProjection>& party, PartyKind kind,
                                       const PartyManualTexts& texts, std::optional<std::size_t> taxIndex);

// The form's rules: a blank name gives "partyNameRequired"; a country text that is not blank must be two
// upper-case letters after trimming, else "partyCountryInvalid". Keys of the text table, none when valid.
std::optional<std::string> partyManualNameError(const std::string& text);
std::optional<std::string> partyManualCountryError(const std::string& text);

class PartyManualEditorState;

// Where the host reaches the editor's state while it is shown.
struct PartyManualEditorLink {
  PartyManualEditorState* state = nullptr;
};

struct PartyManualEditorOptions {
  std::optional<PartyProjection> party{};
  std::optional<PartyKind> initialKind{};
  std::function<void()> onChanged{};
  std::shared_ptr<PartyManualEditorLink> link{};
};

class PartyManualEditor final : public kit::ui::StatefulWidget {
 public:
  explicit PartyManualEditor(PartyManualEditorOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PartyManualEditorOptions options;
};

class PartyManualEditorState : public kit::ui::State<PartyManualEditor> {
 public:
  // Runs every validator (messages appear under the fields); none when one fails or no kind is chosen.
  virtual std::optional<PartyManualDraft> validateAndRead() = 0;
};

}  // namespace talvaris::parties
